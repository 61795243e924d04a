// Attaching threads: counted per thread, the first attach detects the
// processor and builds the prototypes, and the last detach releases them;
// each attached thread has its palettes for as long as it is attached.
#include <gtest/gtest.h>

#include <thread>

#include "qvx/surface_library.h"
#include "surfaces/factory/library_attach.h"
#include "surfaces/factory/processor_features.h"
#include "palettes/shared_palette.h"
#include "surfaces/factory/surface_prototypes.h"

namespace qvx::test {
namespace {

constexpr std::uint32_t kMmx = 1u << 23, kSse = 1u << 25, kSse2 = 1u << 26, kBit30 = 1u << 30, kBit31 = 1u << 31;

lib::ProcessorReport g_report{};
lib::ProcessorReport InjectedReport() { return g_report; }

// Restores the processor reader and the feature word after each test.
class LibraryAttach : public ::testing::Test {
 protected:
  ~LibraryAttach() override {
    lib::SetProcessorReportReader(nullptr);
    lib::SetProcessorFeatureWord(savedFeatures_);
  }

 private:
  std::uint32_t savedFeatures_ = lib::ProcessorFeatureWord();
};

TEST_F(LibraryAttach, TheLastDetachOfTheThreadReleasesThePrototypes) {
  AttachSurfaceLibrary();
  AttachSurfaceLibrary();
  EXPECT_EQ(lib::CallingThreadAttachCount(), 2);
  EXPECT_EQ(lib::AttachedThreadCount(), 1);
  EXPECT_TRUE(lib::DibSectionPrototype(24)->IsValid());
  EXPECT_TRUE(lib::RunsOnWindowsNT());
  DetachSurfaceLibraryThread();
  EXPECT_TRUE(lib::DibSectionPrototype(24)->IsValid());
  DetachSurfaceLibraryThread();
  EXPECT_FALSE(lib::DibSectionPrototype(24)->IsValid());
  EXPECT_FALSE(lib::DibWithDCPrototype(8)->IsValid());
  EXPECT_EQ(lib::AttachedThreadCount(), 0);
  // A detach too many finds nothing to undo.
  DetachSurfaceLibraryThread();
  EXPECT_EQ(lib::CallingThreadAttachCount(), 0);
}

TEST_F(LibraryAttach, TheFeatureWordComesFromTheReportedProcessor) {
  struct Case {
    lib::ProcessorReport report;
    std::uint32_t word;
  };
  const Case cases[] = {
      {{PROCESSOR_INTEL_PENTIUM, 1, kMmx}, 1},
      {{PROCESSOR_INTEL_PENTIUM, 1, kMmx | kSse | kSse2}, 7},
      {{PROCESSOR_INTEL_PENTIUM, 1, kSse | kSse2}, 0},
      {{PROCESSOR_INTEL_PENTIUM, 1, kBit31 | kBit30 | kMmx | kSse}, 27},
      {{PROCESSOR_INTEL_486, 1, kMmx}, 0},
  };
  lib::SetProcessorReportReader(&InjectedReport);
  for (const Case& c : cases) {
    g_report = c.report;
    AttachSurfaceLibrary();
    EXPECT_EQ(lib::ProcessorFeatureWord(), c.word);
    // Every surface made now carries the word in its flags.
    EXPECT_EQ(lib::DibSectionPrototype(32)->implementation->flags & 0xFFu, c.word);
    DetachSurfaceLibraryThread();
  }
}

TEST_F(LibraryAttach, EachThreadIsCountedAndHasItsPalettesWhileAttached) {
  AttachSurfaceLibrary();
  std::int32_t palettesWhileAttached = 0;
  std::int32_t palettesAfterDetach = 0;
  std::int32_t threadsWhileAttached = 0;
  bool prototypesAfterWorker = false;
  std::thread worker([&] {
    AttachSurfaceLibrary();
    threadsWhileAttached = lib::AttachedThreadCount();
    palettesWhileAttached = lib::ThreadPaletteCount();
    DetachSurfaceLibraryThread();
    palettesAfterDetach = lib::ThreadPaletteCount();
    prototypesAfterWorker = lib::DibSectionPrototype(16)->IsValid();
  });
  worker.join();
  EXPECT_EQ(threadsWhileAttached, 2);
  EXPECT_GE(palettesWhileAttached, 1);
  EXPECT_EQ(palettesAfterDetach, -1);  // the thread is no longer registered
  EXPECT_TRUE(prototypesAfterWorker);
  DetachSurfaceLibraryThread();
  EXPECT_FALSE(lib::DibSectionPrototype(16)->IsValid());
}

}  // namespace
}  // namespace qvx::test

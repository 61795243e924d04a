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

// Restores the processor reader, the feature word and the kernels' level
// after each test.
class LibraryAttach : public ::testing::Test {
 protected:
  ~LibraryAttach() override {
    lib::SetProcessorReportReader(nullptr);
    lib::SetProcessorFeatureWord(savedFeatures_);
    pixel::SelectVectorLevel(savedLevel_);
  }

 private:
  std::uint32_t savedFeatures_ = lib::ProcessorFeatureWord();
  pixel::VectorLevel savedLevel_ = pixel::SelectedVectorLevel();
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

// The feature word keeps its five bits whatever else the processor has; the
// vector kernels' level comes from the same report.
TEST_F(LibraryAttach, TheFeatureWordAndTheKernelsComeFromTheReportedProcessor) {
  constexpr std::uint32_t kAvxAndSavedState = (1u << 27) | (1u << 28), kAvx2 = 1u << 5;
  struct Case {
    lib::ProcessorReport report;
    std::uint32_t word;
    pixel::VectorLevel level;
  };
  const Case cases[] = {
      {{PROCESSOR_INTEL_PENTIUM, 1, kMmx}, 1, pixel::VectorLevel::kSse2},
      {{PROCESSOR_INTEL_PENTIUM, 1, kMmx | kSse | kSse2}, 7, pixel::VectorLevel::kSse2},
      {{PROCESSOR_INTEL_PENTIUM, 7, kMmx | kSse | kSse2, kAvxAndSavedState, kAvx2, 0x7}, 7, pixel::VectorLevel::kAvx2},
      {{PROCESSOR_INTEL_PENTIUM, 1, kSse | kSse2}, 0, pixel::VectorLevel::kSse2},
      {{PROCESSOR_INTEL_PENTIUM, 1, kBit31 | kBit30 | kMmx | kSse}, 27, pixel::VectorLevel::kSse2},
      {{PROCESSOR_INTEL_486, 1, kMmx}, 0, pixel::VectorLevel::kSse2},
  };
  lib::SetProcessorReportReader(&InjectedReport);
  for (const Case& c : cases) {
    g_report = c.report;
    AttachSurfaceLibrary();
    EXPECT_EQ(lib::ProcessorFeatureWord(), c.word);
    EXPECT_EQ(pixel::SelectedVectorLevel(), c.level);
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

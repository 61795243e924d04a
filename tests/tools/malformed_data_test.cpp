#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "appdata/application_builder.h"
#include "appdata/application_data_writer.h"
#include "appdata/data_mutators.h"
#include "library/services/temp_file.h"
#include "player/program_environment.h"
#include "player/runner/data/data_file.h"
#include "qvx/errors.h"
#include "runner/data/load_errors.h"
#include "support/counted_heap.h"
#include "tools/appdata_reader.h"

namespace qvx::tools {
namespace {

// Damaged copies per source; QVX_CORPUS_SIZE asks for a longer run.
int DataCorpusSize() {
  const char* size = std::getenv("QVX_CORPUS_SIZE");
  return size ? std::atoi(size) : 1500;
}

ApplicationDataWriter SourceData(StringWidth width) {
  ApplicationDataWriter writer(width);
  writer.AddString(test::kNameChunk, L"Game");
  writer.AddString(test::kAuthoringFilePathChunk, L"C:\\Dev\\game.src");
  writer.SetKeyTexts(L"Game", L"", L"C:\\Dev\\game.src");
  const ChunkRecord region = writer.AddString(0x222F, L"C:\\Dev\\");
  std::uint32_t seed = 11;
  for (std::uint16_t form : kBodyForms) {
    writer.AddChunk(0x3334, test::Pattern(300, seed++), form);
    writer.AddChunk(0x3337, test::Pattern(40, seed++), form);
  }
  writer.AddDataChecksum(0x2242, region.offset);
  writer.End();
  return writer;
}

// Malformed data is refused with a reader's error: never a crash, an
// overrun or a hang, and never a body larger than the file could hold.
TEST(MalformedData, IsRefusedCleanly) {
  const std::set<std::int32_t> refusals = {
      player::kErrorSilent,
      player::kErrorNotEnoughMemory,
      player::kErrorFile,
      player::kErrorIncompatibleVersion,
      player::kErrorNotAnApplication,
      static_cast<std::int32_t>(LibErrorRead),
      static_cast<std::int32_t>(LibErrorEndOfFile),
      static_cast<std::int32_t>(LibErrorCompression),
      static_cast<std::int32_t>(LibErrorNoMemory),
  };
  test::DataFile file({});
  int refused = 0;
  int total = 0;
  for (StringWidth width : {StringWidth::Narrow, StringWidth::Wide}) {
    const ApplicationDataWriter source = SourceData(width);
    DataMutator mutator(source.bytes(), source.chunks(), width == StringWidth::Wide ? 2 : 1);
    for (int n = 0; n < DataCorpusSize(); ++n, ++total) {
      const std::vector<std::uint8_t> damaged = mutator.Next();
      file.Replace(damaged);
      const test::ReadBack back = test::ReadApplicationData(file.At(0));
      if (back.result != 0) {
        ++refused;
        ASSERT_TRUE(refusals.count(back.result)) << "result " << back.result << " for damage " << n;
      }
      for (const auto& chunk : back.chunks) {
        ASSERT_LE(chunk.second.size(), damaged.size() * 1032) << "damage " << n;
      }
    }
  }
  EXPECT_GT(refused, total / 4) << "the damage reaches the readers";
}

// Whole applications opened as the program opens them.
class MalformedApplicationData : public test::ProgramEnvironment {
 protected:
  // What a file of `size` bytes can make the program allocate at once: a
  // body inflated to its limit, or the program's own records.
  static std::size_t AllocationLimit(std::size_t size) { return 64 * 1024 + size * 1032; }

  ApplicationRecord* Open(const std::vector<std::uint8_t>& data) {
    EXPECT_TRUE(WriteWholeFile(file_.path(), data));
    return test::OpenAsTheProgram(file_.path());
  }

 private:
  test::TempFile file_;
};

// A header whose frame count the file could never hold is damaged data: the
// open fails at once with the file error, without sizing any table by it.
TEST_F(MalformedApplicationData, AFrameCountTheFileCannotHoldIsAFileError) {
  ApplicationSpec spec;
  spec.frameCount = 0x20000001;
  const std::vector<std::uint8_t> data = WriteApplication(spec).bytes();
  test::CountedHeap heap;
  ASSERT_TRUE(heap.counting());
  EXPECT_EQ(Open(data), nullptr);
  EXPECT_EQ(platform.messageBoxes, std::vector<std::wstring>{L"File error!"}) << data.size() << " bytes";
  EXPECT_LE(heap.largest(), AllocationLimit(data.size()));
}

// Damaged copies of a whole application, with plug-in lists and frames,
// open or are refused, and no count in them makes the program allocate
// more than their bytes could hold.
TEST_F(MalformedApplicationData, NoCountAllocatesBeyondWhatTheFileHolds) {
  player::Options().reportFlags = 0;
  player::CloseApplication(Open(WriteApplication(ApplicationSpec{}).bytes()));  // the main window stays
  int opened = 0;
  int total = 0;
  for (StringWidth width : {StringWidth::Narrow, StringWidth::Wide}) {
    ApplicationSpec spec;
    spec.width = width;
    spec.extensionSlots = 3;
    spec.movementPlugins = {L"moves"};
    spec.globalValues = std::vector<GlobalValue>{1, 2.5};
    spec.globalStrings = std::vector<std::wstring>{L"one"};
    spec.frameHandles = {0, 1};
    spec.frames = {FrameSpec{}, FrameSpec{}};
    spec.frames[1].password = L"secret";
    const ApplicationDataWriter source = WriteApplication(spec);
    DataMutator mutator(source.bytes(), source.chunks(), width == StringWidth::Wide ? 19 : 17);
    for (int n = 0; n < DataCorpusSize() / 3; ++n, ++total) {
      const std::vector<std::uint8_t> damaged = mutator.Next();
      test::CountedHeap heap;
      ASSERT_TRUE(heap.counting());
      if (ApplicationRecord* application = Open(damaged)) {
        ++opened;
        player::CloseApplication(application);
      }
      ASSERT_LE(heap.largest(), AllocationLimit(damaged.size())) << "damage " << n << ", " << damaged.size() << " bytes";
      ASSERT_EQ(player::OpenApplicationCount(), 0) << n;
    }
  }
  EXPECT_GT(opened, 0) << "some damage is harmless";
  EXPECT_LT(opened, total) << "the damage reaches the readers";
}

}  // namespace
}  // namespace qvx::tools

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "appdata/application_data_writer.h"
#include "appdata/data_mutators.h"
#include "player/runner/data/data_file.h"
#include "qvx/errors.h"
#include "runner/data/load_errors.h"
#include "tools/appdata_reader.h"

namespace qvx::tools {
namespace {

// Damaged copies per source; QVX_CORPUS_SIZE asks for a longer run.
int CorpusSize() {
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
    for (int n = 0; n < CorpusSize(); ++n, ++total) {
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

}  // namespace
}  // namespace qvx::tools

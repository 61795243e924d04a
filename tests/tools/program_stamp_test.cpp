#include <gtest/gtest.h>

#include <cstring>

#include "appdata/application_data_writer.h"
#include "appdata/program_stamp.h"
#include "shell/exe_stamp.h"
#include "shell/program_options.h"

namespace qvx::tools {
namespace {

// The stamp survives the compiler and the linker: the built program holds
// exactly one, with no data offset, which the writer can point at data.
TEST(ProgramStamp, TheBuiltProgramHoldsOneStampToPointAtAppendedData) {
  const std::vector<std::uint8_t> program = ReadWholeFile(player::ProgramFolder() + L"\\qvxplay.exe");
  ASSERT_FALSE(program.empty());
  const std::optional<std::size_t> stamp = FindExeStamp(program);
  ASSERT_TRUE(stamp);
  player::ExeStampRecord record;
  std::memcpy(&record, program.data() + *stamp, sizeof record);
  EXPECT_EQ(record.dataOffset, 0u);

  const std::uint8_t data[] = {'P', 'A', 'M', 'E'};
  const auto stamped = AppendToProgram(program, data);
  ASSERT_TRUE(stamped);
  ASSERT_EQ(stamped->size(), program.size() + sizeof data);
  std::memcpy(&record, stamped->data() + *stamp, sizeof record);
  EXPECT_EQ(record.dataOffset, program.size());
  EXPECT_EQ(std::memcmp(stamped->data() + program.size(), data, sizeof data), 0);

  EXPECT_FALSE(AppendToProgram(data, data)) << "no stamp, nothing to point";
}

// An image of `size` bytes holding the stamp, written out by hand, at
// `at`, with the data offset `offset`.
std::vector<std::uint8_t> ImageWithStamp(std::size_t size, std::size_t at, std::uint32_t offset) {
  std::vector<std::uint8_t> image(size, 0x90);
  image[0] = 'M';
  image[1] = 'Z';
  const std::uint8_t stamp[16] = {0x77, 0x77, 0x00, 0x00, 0x49, 0x87, 0x47, 0x12, 0, 0, 0, 0,
                                  static_cast<std::uint8_t>(offset), static_cast<std::uint8_t>(offset >> 8),
                                  static_cast<std::uint8_t>(offset >> 16), static_cast<std::uint8_t>(offset >> 24)};
  std::memcpy(image.data() + at, stamp, sizeof stamp);
  std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(at + sizeof stamp), 16, 0);
  return image;
}

std::vector<std::uint8_t> CutAt(std::vector<std::uint8_t> image, std::size_t size) {
  image.resize(size);
  return image;
}

// Appended data is found from the program's own stamp, the first one:
// only an offset behind the stamp and inside the file points at data.
TEST(ProgramStamp, AppendedDataIsFoundOnlyWhereTheFirstStampPointsBehindItselfInsideTheFile) {
  const struct {
    const char* what;
    std::vector<std::uint8_t> image;
    std::optional<std::uint32_t> offset;
  } cases[] = {
      {"data at 200", ImageWithStamp(300, 64, 200), 200},
      {"data right behind the stamp", ImageWithStamp(300, 64, 96), 96},
      {"no data appended", ImageWithStamp(300, 64, 0), std::nullopt},
      {"an offset inside the stamp", ImageWithStamp(300, 64, 95), std::nullopt},
      {"an offset at the end of the file", ImageWithStamp(300, 64, 300), std::nullopt},
      {"an offset past the end", ImageWithStamp(300, 64, 0xFFFFFFF0), std::nullopt},
      {"a stamp cut by the end of the file", CutAt(ImageWithStamp(300, 64, 70), 64 + 14), std::nullopt},
      {"no stamp", std::vector<std::uint8_t>(300, 0x90), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(AppendedDataOffset(c.image), c.offset) << c.what;

  // A stamp inside the appended data (a program embedded in it) is not the program's.
  std::vector<std::uint8_t> image = ImageWithStamp(300, 64, 200);
  const std::vector<std::uint8_t> inner = ImageWithStamp(100, 10, 50);
  std::copy(inner.begin(), inner.end(), image.begin() + 200);
  EXPECT_EQ(AppendedDataOffset(image), 200u);
}

TEST(ProgramStamp, TheBuiltProgramPointsAtDataOnlyOnceItIsAppended) {
  const std::vector<std::uint8_t> program = ReadWholeFile(player::ProgramFolder() + L"\\qvxplay.exe");
  ASSERT_FALSE(program.empty());
  EXPECT_FALSE(AppendedDataOffset(program));
  const std::uint8_t data[] = {'P', 'A', 'M', 'E'};
  const auto stamped = AppendToProgram(program, data);
  ASSERT_TRUE(stamped);
  EXPECT_EQ(AppendedDataOffset(*stamped), program.size());
}

}  // namespace
}  // namespace qvx::tools

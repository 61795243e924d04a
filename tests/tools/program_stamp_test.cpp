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

}  // namespace
}  // namespace qvx::tools

/*
 * Checks whole written applications, first through the writer in this process and then through the
 * qvxwrite program run as a child. The flag test looks at the stored bytes of the header chunk
 * directly. The qvxwrite tests give the child temporary files to work on, require exit code 0, and
 * only then read its output back, as a chunk stream or as a program with modules packed behind it.
 * The child is started from the folder that ProgramFolder names, so qvxwrite.exe and qvxplay.exe
 * must lie there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "appdata/application_builder.h"
#include "appdata/packed_modules.h"
#include "objects/packed_modules.h"
#include "library/services/temp_file.h"
#include "player/runner/data/data_file.h"
#include "shell/program_options.h"
#include "tools/appdata_reader.h"

namespace qvx::tools {
namespace {

// Keeps file order and repeated ids, so the same list serves both a search for one id and a count
// of the frame chunks.
std::vector<std::uint16_t> Ids(const test::ReadBack& back) {
  std::vector<std::uint16_t> ids;
  for (const auto& chunk : back.chunks) ids.push_back(chunk.first);
  return ids;
}

// The body ends in a two-byte terminator, which is left out: "Demo" is stored in 10 bytes, and 10
// / 2 - 1 gives 4 characters. The body must hold at least the terminator, since an empty one would
// wrap the length.
std::wstring WideText(const std::vector<std::uint8_t>& body) {
  return std::wstring(reinterpret_cast<const wchar_t*>(body.data()), body.size() / 2 - 1);
}

// Returns the child's exit code, or -1 if it could not be started. CreateProcessW may write to the
// command line it is given, so the line is built in a string of its own.
int RunQvxwrite(std::wstring arguments) {
  std::wstring line = L"\"" + player::ProgramFolder() + L"\\qvxwrite.exe\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return -1;
  }
  // A child still running after a minute reports STILL_ACTIVE (259) below, which is not 0, so the
  // caller's check fails instead of the test run hanging.
  WaitForSingleObject(process.hProcess, 60000);
  // Starts as a failure, so that an exit code that cannot be read does not pass for success.
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

// Flag word 2 of the written header (bytes 6 and 7 of its body).
std::uint16_t WrittenFlags2(const ApplicationSpec& spec) {
  const ApplicationDataWriter writer = WriteApplication(spec);
  for (const ChunkRecord& chunk : writer.chunks()) {
    if (chunk.id != kApplicationHeaderChunk) continue;
    // The body starts 8 bytes after the chunk's offset, behind the chunk header. It is read as
    // stored, neither deciphered nor inflated.
    const std::uint8_t* body = writer.bytes().data() + chunk.offset + 8;
    return static_cast<std::uint16_t>(body[6] | body[7] << 8);
  }
  // Stands for a missing header chunk; it equals neither value the test expects.
  return 0xFFFF;
}

// Bit 0x04 of flag word 2 ends the run after its first frame and drops the
// frame passwords: it is written only when the application written asks for one frame
// only, never because a header copied from elsewhere carries it.
TEST(ApplicationBuilder, TheOneFrameBitIsWrittenOnlyWhenAskedFor) {
  ApplicationSpec spec;
  spec.frames = {FrameSpec{}, FrameSpec{}};
  // Together 0x0204: the first write must drop 0x0004 and keep 0x0200, the second must set 0x0004
  // again because it was asked for.
  spec.header.flags2 = 0x0004 | 0x0200;
  EXPECT_EQ(WrittenFlags2(spec), 0x0200);
  spec.oneFrameOnly = true;
  EXPECT_EQ(WrittenFlags2(spec), 0x0204);
}

// qvxwrite writes a whole application whose keyed chunks the reader
// deciphers with the key built from its texts.
TEST(ApplicationBuilder, QvxwriteWritesAWholeApplication) {
  test::TempFile embedded(test::Pattern(40));
  test::TempFile out;
  ASSERT_EQ(RunQvxwrite(L"-application \"" + out.path() + L"\" -wide -name Demo -frames 2 -palette -password 1 pw "
                        L"-help help.txt -embed data.bin \"" + embedded.path() + L"\" -extension 0 Lumbrix"),
            0);
  test::DataFile file(ReadWholeFile(out.path()));
  const test::ReadBack back = test::ReadApplicationData(file.At(0));
  ASSERT_EQ(back.result, 0);
  const std::vector<std::uint16_t> ids = Ids(back);
  // Only presence is checked here, not order.
  for (std::uint16_t id : {kApplicationHeaderChunk, kApplicationNameChunk, kAboutLineChunk, kAuthoringFolderPathChunk,
                           kAuthoringFilePathChunk, kReservedBlockChunk, kExtensionListChunk2, kHelpFileChunk,
                           kEmbeddedFilesChunk, kFrameChunk, kDataChecksumChunk}) {
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << std::hex << id;
  }
  EXPECT_EQ(std::count(ids.begin(), ids.end(), kFrameChunk), 2);
  for (const auto& [id, body] : back.chunks) {
    if (id == kApplicationNameChunk) {
      EXPECT_EQ(WideText(body), L"Demo");
    }
    if (id == kHelpFileChunk) {
      EXPECT_EQ(WideText(body), L"help.txt") << "deciphered with the key";
    }
    if (id == kApplicationHeaderChunk) {
      ApplicationHeader header;
      // The sizes must agree before the copy, which takes sizeof header bytes from the body.
      ASSERT_EQ(body.size(), sizeof header);
      std::memcpy(&header, body.data(), sizeof header);
      EXPECT_EQ(header.frameCount, 2);
    }
  }
}

// qvxwrite packs plug-in modules behind a copy of the program.
TEST(ApplicationBuilder, QvxwritePacksModulesBehindTheProgram) {
  const std::wstring program = player::ProgramFolder() + L"\\qvxplay.exe";
  test::TempFile module(test::Pattern(40));
  test::TempFile out;
  // The same module file goes in under two names, so the count of 2 below is one of entries, not
  // of different contents.
  ASSERT_EQ(RunQvxwrite(L"-pack \"" + program + L"\" \"" + out.path() + L"\" one.zpx \"" + module.path() +
                        L"\" two.zpx \"" + module.path() + L"\""),
            0);
  const std::vector<std::uint8_t> packed = ReadWholeFile(out.path());
  const std::size_t programSize = ReadWholeFile(program).size();
  const auto stamp = FindModulesStamp(packed);
  ASSERT_TRUE(stamp);
  player::PackedModulesStamp record;
  // Copied out because the stamp may lie at any byte offset, aligned or not.
  std::memcpy(&record, packed.data() + *stamp, sizeof record);
  // The packed data begins exactly where the copied program ends.
  EXPECT_EQ(record.offset, programSize);
  EXPECT_EQ(record.count, 2);
  EXPECT_GT(packed.size(), programSize);
}

}  // namespace
}  // namespace qvx::tools

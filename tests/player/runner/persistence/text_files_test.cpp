/*
 * Checks LoadTextFile and SaveTextFile against real files in a test folder, comparing text on one
 * side and exact bytes on the other. The load tests write bytes to disk, load them under an
 * encoding code and turn the returned block into a string. The save tests go the other way, and
 * the table of encodings is also loaded back. Some tests swap process-wide state, namely the host
 * routines in Globals() and the current application, so each change has to be undone before
 * another test runs.
 */
#include "runner/persistence/text_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "qvx/memory.h"
#include "shell/current_application.h"
#include "shell/program_state.h"
#include "support/filter_folder.h"

namespace qvx::player {
namespace {

using Bytes = std::vector<std::uint8_t>;

class TextFilesTest : public ::testing::Test {
 protected:
  // One test registers an ApplicationRecord that is local to its body. Clearing the pointer here
  // keeps a later test from reading that dead record.
  ~TextFilesTest() override { SetCurrentApplication(nullptr); }

  // The loaded text, or "<null>".
  std::wstring Load(const Bytes& bytes, std::int32_t encoding) {
    return Taken(LoadTextFile(folder.Write(L"in.txt", bytes).c_str(), encoding, false));
  }
  // Takes ownership of the block: the text is copied first, then released with FreeBlock. A null
  // result becomes "<null>", which keeps a failed load distinct from an empty file, whose result
  // is L"". No case should therefore use "<null>" as its real text.
  static std::wstring Taken(wchar_t* text) {
    if (!text) return L"<null>";
    std::wstring copy(text);
    FreeBlock(text);
    return copy;
  }

  test::FilterFolder folder{};
};

struct LoadCase {
  const char* what;
  Bytes bytes;
  std::int32_t encoding;
  std::wstring expected;
};

TEST_F(TextFilesTest, LoadsEachEncodingAndLetsAMarkDecide) {
  // Codes 0 to 6 are accepted and -1 is the default; 7 and -2 give null. A mark overrides the code
  // and is dropped from the text: FF FE AC 20 under code 6 is read low byte first, giving U+20AC.
  // With an odd length, big-endian keeps the last byte as a high half (0x41 becomes U+4100), while
  // little-endian drops it.
  const LoadCase cases[] = {
      {"ANSI", {'A', 'b', 0xE9}, 0, L"Ab\u00E9"},
      {"ANSI up to a zero byte", {'A', 'B', 0, 'C'}, 0, L"AB"},
      {"default loads as ANSI", {'x', 0xE9}, -1, L"x\u00E9"},
      {"UTF-8 with its mark", {0xEF, 0xBB, 0xBF, 'h', 0xC3, 0xA9}, 1, L"h\u00E9"},
      {"UTF-8 without a mark, asked as 1", {'h', 0xC3, 0xA9}, 1, L"h\u00E9"},
      {"UTF-8 without a mark", {0xE2, 0x82, 0xAC}, 2, L"\u20AC"},
      {"UTF-16LE mark beats code 0", {0xFF, 0xFE, 'A', 0, 'B', 0}, 0, L"AB"},
      {"UTF-16LE mark beats code 6", {0xFF, 0xFE, 0xAC, 0x20}, 6, L"\u20AC"},
      {"UTF-16LE without a mark, asked as 3", {'A', 0, 'B', 0}, 3, L"AB"},
      {"UTF-16LE, code 4", {0xAC, 0x20, 'z', 0}, 4, L"\u20ACz"},
      {"UTF-16BE with its mark", {0xFE, 0xFF, 0, 'A', 0x20, 0xAC}, 5, L"A\u20AC"},
      {"UTF-16BE mark beats code 2", {0xFE, 0xFF, 0, 'Q'}, 2, L"Q"},
      {"UTF-16BE, code 6", {0, 'O', 0, 'K'}, 6, L"OK"},
      // Five bytes after the mark: two characters, then the odd byte high.
      {"UTF-16BE odd length", {0xFE, 0xFF, 0, 'A', 0, 'B', 0x41}, 5, L"AB\u4100"},
      {"UTF-16LE odd length", {'A', 0, 0x42}, 4, L"AB"},
      {"UTF-8 mark, asked as UTF-16", {0xEF, 0xBB, 0xBF, 'u', 't', 'f'}, 4, L"utf"},
      {"a mark alone", {0xFF, 0xFE}, 0, L""},
      {"an empty file", {}, 2, L""},
      {"code 7", {'a'}, 7, L"<null>"},
      {"code -2", {'a'}, -2, L"<null>"},
  };
  for (const LoadCase& c : cases) EXPECT_EQ(Load(c.bytes, c.encoding), c.expected) << c.what;
}

TEST_F(TextFilesTest, LoadRefusesWhatItCannotOpen) {
  EXPECT_EQ(Taken(LoadTextFile(nullptr, 0, false)), L"<null>");
  EXPECT_EQ(Taken(LoadTextFile(folder.File(L"absent.txt").c_str(), 0, false)), L"<null>");
  // Without the host's embedded-file routine nothing embedded is found.
  const auto open = Globals().openEmbeddedFileW;
  Globals().openEmbeddedFileW = nullptr;
  // The file does exist on disk, so null here shows that an embedded load does not fall back to
  // opening the plain file.
  EXPECT_EQ(Taken(LoadTextFile(folder.Write(L"in.txt", {'a'}).c_str(), 0, true)), L"<null>");
  Globals().openEmbeddedFileW = open;
}

// The host's embedded-file routines, answering with a plain file.
HANDLE WINAPI OpenAsEmbedded(const wchar_t* name, std::uint32_t* size, Word) {
  HANDLE file = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  *size = GetFileSize(file, nullptr);
  return file;
}
int g_embeddedCloses = 0;
// Counts its calls so that the test can tell the handle came back through this routine.
void WINAPI CloseEmbedded(HANDLE file) {
  ++g_embeddedCloses;
  CloseHandle(file);
}

TEST_F(TextFilesTest, AnEmbeddedFileIsOpenedAndClosedThroughTheHost) {
  RuntimeGlobals& globals = Globals();
  // The routines are process-wide, so the old pointers are kept and put back at the end. EXPECT_EQ
  // carries on after a mismatch, so the restoring lines still run; an ASSERT in between could skip
  // them.
  const auto open = globals.openEmbeddedFileW;
  const auto close = globals.closeEmbeddedFile;
  globals.openEmbeddedFileW = OpenAsEmbedded;
  globals.closeEmbeddedFile = CloseEmbedded;
  g_embeddedCloses = 0;
  EXPECT_EQ(Taken(LoadTextFile(folder.Write(L"in.txt", {0xFF, 0xFE, 'E', 0}).c_str(), 0, true)), L"E");
  EXPECT_EQ(g_embeddedCloses, 1);
  globals.openEmbeddedFileW = open;
  globals.closeEmbeddedFile = close;
}

struct SaveCase {
  const char* what;
  std::wstring text;
  std::int32_t encoding;
  Bytes expected;
};

TEST_F(TextFilesTest, SavesEachEncodingWithItsMarkAndNoTerminator) {
  const SaveCase cases[] = {
      {"ANSI", L"Ab\u00E9", 0, {'A', 'b', 0xE9}},
      {"UTF-8 with its mark", L"h\u00E9", 1, {0xEF, 0xBB, 0xBF, 'h', 0xC3, 0xA9}},
      {"UTF-8", L"\u20AC", 2, {0xE2, 0x82, 0xAC}},
      {"UTF-16LE with its mark", L"AB", 3, {0xFF, 0xFE, 'A', 0, 'B', 0}},
      {"UTF-16LE", L"\u20AC", 4, {0xAC, 0x20}},
      {"UTF-16BE with its mark", L"A\u20AC", 5, {0xFE, 0xFF, 0, 'A', 0x20, 0xAC}},
      {"UTF-16BE", L"OK", 6, {0, 'O', 0, 'K'}},
      {"empty, UTF-8 with its mark", L"", 1, {0xEF, 0xBB, 0xBF}},
      {"empty, UTF-16LE", L"", 4, {}},
      {"empty, ANSI", L"", 0, {}},
  };
  for (const SaveCase& c : cases) {
    // Every case reuses out.txt, so a save must also discard longer old contents: the empty
    // UTF-16LE case follows one that left three bytes and expects none.
    const std::wstring file = folder.File(L"out.txt");
    EXPECT_EQ(SaveTextFile(file.c_str(), c.text.c_str(), c.encoding), 1) << c.what;
    EXPECT_EQ(folder.Read(file), c.expected) << c.what;
    EXPECT_EQ(Load(folder.Read(file), c.encoding), c.text) << c.what << " (read back)";
  }
}

TEST_F(TextFilesTest, TheDefaultSavesWithTheApplicationsTextFileEncoding) {
  const std::wstring file = folder.File(L"out.txt");
  EXPECT_EQ(SaveTextFile(file.c_str(), L"A", -1), 1);
  EXPECT_EQ(folder.Read(file), (Bytes{0xFF, 0xFE, 'A', 0}));  // no application: code 3
  ApplicationRecord application{};
  application.textFileEncoding = 6;
  SetCurrentApplication(&application);
  // The same call now follows the record's code 6: big-endian without a mark, so two bytes replace
  // the earlier four.
  EXPECT_EQ(SaveTextFile(file.c_str(), L"A", -1), 1);
  EXPECT_EQ(folder.Read(file), (Bytes{0, 'A'}));
}

// A refused save leaves no file behind and an existing one as it was.
TEST_F(TextFilesTest, AFailedSaveLeavesTheFileAsItWas) {
  const std::wstring file = folder.Write(L"kept.txt", {'o', 'l', 'd'});
  // Three separate refusals: an unknown code, null text, and a target whose directory does not
  // exist.
  EXPECT_EQ(SaveTextFile(file.c_str(), L"new", 9), 0);
  EXPECT_EQ(SaveTextFile(file.c_str(), nullptr, 3), 0);
  EXPECT_EQ(SaveTextFile(folder.File(L"absent\\x.txt").c_str(), L"new", 3), 0);
  EXPECT_EQ(folder.Read(file), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(SaveTextFile(folder.File(L"new.txt").c_str(), L"new", 9), 0);
  EXPECT_EQ(folder.Listing(L"*"), std::vector<std::wstring>{L"kept.txt"});
  // A file that cannot be replaced keeps its contents; no temporary file stays.
  HANDLE locked = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // The open handle has share mode 0, so Windows denies other opens and replacement of the file
  // until it is closed.
  EXPECT_EQ(SaveTextFile(file.c_str(), L"new", 3), 0);
  // Must come before the read below, which the exclusive handle would otherwise block.
  CloseHandle(locked);
  EXPECT_EQ(folder.Read(file), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(folder.Listing(L"*"), std::vector<std::wstring>{L"kept.txt"});
}

}  // namespace
}  // namespace qvx::player

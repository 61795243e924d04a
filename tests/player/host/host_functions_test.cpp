/*
 * Drives the single host entry point, which picks a service by its code and takes three words;
 * pointers travel as words, and so does the result. Most codes are tried alone on records built in
 * the test, while the modal pair needs an application that is really running. Blocks returned by
 * the memory and text codes belong to the caller, who frees them through code 103 or FreeMemory.
 * Ink names are looked up in the current application, which must be set before the call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/host_functions.h"
#include "library/services/temp_file.h"
#include "player/shell/test_application.h"
#include "qvx/memory.h"
#include "runner/frames/frame_record.h"
#include "shell/application_run.h"
#include "shell/current_application.h"

namespace qvx::player {
namespace {

// Arguments left out are passed as 0, which the codes that take pointers receive as null.
Word Call(std::int32_t code, Word a = 0, Word b = 0, Word c = 0) { return CallHostFunction(0, code, a, b, c); }

// Only the address is passed on, so the object must outlive the call.
template <typename T>
Word WordOf(T* pointer) {
  return reinterpret_cast<Word>(pointer);
}

TEST(HostFunctionsTest, CodeTwentyFourFillsTheRecordsItIsGivenAndToleratesNulls) {
  // The 7s mark what is not written: each record is two 32-bit words, and the third must stay.
  std::uint32_t first[3] = {7, 7, 7};
  std::uint32_t second[3] = {7, 7, 7};
  EXPECT_EQ(Call(24, WordOf(first), WordOf(second)), 1);
  EXPECT_EQ(first[0], 0x123u);
  EXPECT_EQ(first[1], 0u);
  EXPECT_EQ(first[2], 7u) << "8 bytes only";
  EXPECT_EQ(second[0], 0u);
  EXPECT_EQ(second[1], 0u);
  EXPECT_EQ(second[2], 7u);

  EXPECT_EQ(Call(24), 1) << "both null";
  first[0] = 7;
  EXPECT_EQ(Call(24, 0, WordOf(second)), 1);
  EXPECT_EQ(Call(24, WordOf(first), 0), 1);
  EXPECT_EQ(first[0], 0x123u);
}

TEST(HostFunctionsTest, CodesWithoutMeaningGiveZero) {
  // 0x10064 is 0x10000 + 100: if the code were cut to 16 bits it would become 100 and allocate
  // memory instead of giving 0.
  for (std::int32_t code : {-1, 0, 1, 18, 20, 23, 25, 99, 119, 200, 0x10064}) {
    EXPECT_EQ(Call(code, 1, 2, 3), 0) << code;
  }
  EXPECT_EQ(Call(112), 1);
  EXPECT_EQ(Call(113), 1);
}

TEST(HostFunctionsTest, TheApplicationsStringWidthAndCodePage) {
  ApplicationRecord wide{};
  wide.wideStrings = 1;
  wide.codePage = 65001;
  ApplicationRecord narrow{};
  narrow.codePage = 1252;
  const struct {
    const char* what;
    std::int32_t code;
    ApplicationRecord* application;
    Word expected;
  } cases[] = {
      {"wide", 114, &wide, 1},      {"narrow", 114, &narrow, 0},    {"no application", 114, nullptr, 1},
      {"UTF-8", 115, &wide, 65001}, {"1252", 115, &narrow, 1252}, {"no application", 115, nullptr, 0},
  };
  // With no application the strings count as wide, but the code page is 0.
  for (const auto& c : cases) EXPECT_EQ(Call(c.code, WordOf(c.application)), c.expected) << c.code << " " << c.what;
}

TEST(HostFunctionsTest, MemoryFromTheLibrarysHeap) {
  auto* zeroed = reinterpret_cast<std::uint8_t*>(Call(101, 64));
  ASSERT_NE(zeroed, nullptr);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(zeroed[i], 0) << i;
  // Marks the last byte of the old block, so growth that copied too little would show.
  zeroed[63] = 0x5A;
  // The block may move as it grows, so only the returned pointer is used from here on.
  auto* grown = reinterpret_cast<std::uint8_t*>(Call(102, WordOf(zeroed), 4096));
  ASSERT_NE(grown, nullptr);
  EXPECT_GE(GetMemorySize(grown), 4096u);
  EXPECT_EQ(grown[63], 0x5A) << "kept across the move";
  EXPECT_EQ(Call(103, WordOf(grown)), 1);

  auto* plain = reinterpret_cast<std::uint8_t*>(Call(100, 10));
  ASSERT_NE(plain, nullptr);
  EXPECT_GE(GetMemorySize(plain), 10u);
  // A block from code 100 can be freed directly, since both use the same heap.
  FreeMemory(reinterpret_cast<void**>(&plain));
  EXPECT_EQ(Call(100, -1), 0) << "a size no heap has";
  EXPECT_EQ(Call(103, 0), 1) << "freeing null";
}

TEST(HostFunctionsTest, TheFrameAsksForAnEffectSurfaceOnlyWhenTold) {
  FrameRecord frame{};
  EXPECT_EQ(Call(111, WordOf(&frame), 0), 0);
  EXPECT_EQ(frame.effectSurfaceAlways, 0);
  // The result is 0 either way, so the field is what tells; any nonzero word, here 5, is stored as
  // 1.
  EXPECT_EQ(Call(111, WordOf(&frame), 5), 0);
  EXPECT_EQ(frame.effectSurfaceAlways, 1);
  EXPECT_EQ(Call(111, 0, 1), 0) << "no frame";
}

TEST(HostFunctionsTest, InkEffectNamesResolveForTheCurrentApplication) {
  ApplicationRecord application{};
  const ScopedCurrentApplication current(&application);
  std::int32_t number = -1;
  // Starts as a non-null pointer, so null afterwards proves that the call wrote it.
  void* effect = &number;
  EXPECT_EQ(Call(108, WordOf(L"xor"), WordOf(&number), WordOf(&effect)), 1);
  EXPECT_EQ(number, 3);
  EXPECT_EQ(effect, nullptr) << "a built-in ink has no effect object";
  EXPECT_EQ(Call(108, WordOf(L"Add"), WordOf(&number), 0), 1) << "no place for an effect object";
  EXPECT_EQ(number, 9);

  number = -1;
  EXPECT_EQ(Call(108, WordOf(L"Nowhere"), WordOf(&number), WordOf(&effect)), 0) << "an application without effects";
  EXPECT_EQ(number, -1) << "nothing written for a name not found";
  // The same name resolved above, so the failure comes from the missing application alone.
  SetCurrentApplication(nullptr);
  EXPECT_EQ(Call(108, WordOf(L"xor"), WordOf(&number), WordOf(&effect)), 0) << "no current application";
  EXPECT_EQ(number, -1);
  EXPECT_EQ(Call(109, 13, 0), 1) << "no effect object to delete";
}

TEST(HostFunctionsTest, TextFilesAreSavedAndLoadedThroughTheirCodes) {
  test::TempFile file;
  const wchar_t text[] = L"h\u00E9llo";
  EXPECT_EQ(Call(118, WordOf(file.path().c_str()), WordOf(text), 3), 1);
  // Two bytes a character, low byte first, after the mark FF FE: the accented letter U+00E9
  // becomes E9 00. No terminator is written.
  EXPECT_EQ(file.Read(), (test::Bytes{0xFF, 0xFE, 'h', 0, 0xE9, 0, 'l', 0, 'l', 0, 'o', 0}));
  auto* loaded = reinterpret_cast<wchar_t*>(Call(117, WordOf(file.path().c_str()), 0, 0));
  ASSERT_NE(loaded, nullptr);
  EXPECT_STREQ(loaded, text) << "the mark decides the encoding";
  FreeMemory(reinterpret_cast<void**>(&loaded));
  EXPECT_EQ(Call(117, 0, 0, 0), 0) << "no name";
}

// Extensions pause the application around their own modal loops through
// 106 and 107; the pauses nest by one flag.
class HostModalLoopTest : public test::ApplicationTest {
 protected:
  // The window must exist before the run begins, because the modal timer is set on it.
  HostModalLoopTest() : mainWindow_(L"QvxHostModalLoopTest") {
    Globals().mainWindow = mainWindow_.handle;
    BeginApplicationRun(application);
    // One step brings the application to the running frame that the test asserts first.
    StepApplication(application, false);
  }
  // Ends the run in the destructor's body, while the member window still exists.
  ~HostModalLoopTest() override { EndApplicationRun(application); }

  test::TestWindow mainWindow_;
};

TEST_F(HostModalLoopTest, ANestedPauseNeitherPausesTwiceNorOutlivesTheOuterResume) {
  ASSERT_EQ(application.state, ApplicationFrameRunning);
  EXPECT_EQ(Call(106), 1);
  EXPECT_EQ(Call(106), 1);
  EXPECT_EQ(run.Count("PauseRunningFrame"), 1);
  EXPECT_EQ(application.modalCount, 1u);
  EXPECT_EQ(Globals().modalLoopPause, 1);
  // One resume undoes both pauses, because a flag is kept and not a depth; the second resume finds
  // it clear and changes nothing.
  EXPECT_EQ(Call(107), 1);
  EXPECT_EQ(run.Count("ResumeRunningFrame"), 1);
  EXPECT_EQ(application.modalCount, 0u);
  EXPECT_EQ(Call(107), 1);
  EXPECT_EQ(run.Count("ResumeRunningFrame"), 1) << "nothing left to resume";
  EXPECT_EQ(Globals().modalLoopPause, 0);

  // An application that keeps running gets one timer, however deep.
  application.header.flags2 = kHeaderKeepRunningInModalLoops;
  Call(106);
  Call(106);
  EXPECT_EQ(application.timerRunning, 1u);
  // Still 1 from the first part: with the flag set, the pause starts a timer and leaves the frame
  // running.
  EXPECT_EQ(run.Count("PauseRunningFrame"), 1);
  Call(107);
  EXPECT_EQ(application.timerRunning, 0u);
  // KillTimer fails when the window has no timer of that number, so FALSE means none was left
  // behind.
  EXPECT_FALSE(KillTimer(mainWindow_.handle, 11)) << "the resume killed the one timer";
}

}  // namespace
}  // namespace qvx::player

/*
 * Checks the texts of the shell's error messages. A fake platform collects the message boxes in
 * order, so the tests compare the texts without anything on screen. The numbered errors are looked
 * up, the named ones put a file name into a pattern, and FormatWithName is also called directly
 * for its edge cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "qvx/errors.h"
#include "shell/error_messages.h"
#include "shell/program_state.h"
#include "support/fake_platform.h"

namespace qvx::player {
namespace {

TEST(ErrorMessages, TextsComeFromTheStringTable) {
  test::FakePlatform platform;
  const std::wstring file = L"C:\\games\\game.dat";
  // Only a pointer is lent to the program state, so it is cleared again before the string goes
  // away.
  Program().fileBeingOpened = file.c_str();
  const struct {
    std::int32_t error;
    const wchar_t* text;
  } cases[] = {
      {4, L"C:\\games\\game.dat : Error while opening file."},
      {8, L"Not enough memory!"},
      {static_cast<std::int32_t>(LibErrorRead), L"File error!"},
      {static_cast<std::int32_t>(LibErrorEndOfFile), L"File error!"},
      {static_cast<std::int32_t>(LibErrorOpen), L"File error!"},
      {19, L"This application has been built with an incompatible version of Zeltacraft or Plinkworks."},
      {23, L"Cannot initialize Application."},
      // Messages that name a file have no name to put in here.
      {13, L"File error!"},
      {21, L"File error!"},
  };
  for (const auto& c : cases) ShowErrorMessage(nullptr, c.error);
  Program().fileBeingOpened = nullptr;
  ASSERT_EQ(platform.messageBoxes.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(platform.messageBoxes[i], cases[i].text);
}

TEST(ErrorMessages, NamedMessagesAreCutToTheirBuffer) {
  test::FakePlatform platform;
  ShowCannotFindMessage(L"LumbrixMA.zpx");
  ShowCannotLoadMessage(std::wstring(2000, L'n').c_str());
  ASSERT_EQ(platform.messageBoxes.size(), 2u);
  EXPECT_EQ(platform.messageBoxes[0], L"Cannot find LumbrixMA.zpx!");
  EXPECT_EQ(platform.messageBoxes[1].size(), 515u);
  EXPECT_EQ(platform.messageBoxes[1].substr(0, 13), L"Cannot load n");

  // Two percent signs give one, the first %s takes the name, and a later %s stays as written.
  EXPECT_EQ(FormatWithName(L"100%% of %s, not %s", L"x", 100), L"100% of x, not %s");
  // A null name counts as empty.
  EXPECT_EQ(FormatWithName(L"%s!", nullptr, 100), L"!");
  // The limit counts the characters of the result: abcdef is cut to four.
  EXPECT_EQ(FormatWithName(L"ab%s", L"cdef", 4), L"abcd");
}

}  // namespace
}  // namespace qvx::player

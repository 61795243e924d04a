/*
 * Checks how the display mode is settled in two stages. First the command line options and the
 * application's header give the wanted mode flags; then ChooseDisplayMode puts requests to a
 * library callback and falls back according to the answers. FakeLibrary is that callback, set up
 * with a screen depth and the drivers present. A last test checks that the surface prototype takes
 * its depth from the global mode. Options and mode are global, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include "qvx/media_app.h"
#include "shell/display_mode.h"
#include "shell/program_options.h"
#include "shell/program_state.h"

namespace qvx::player {
namespace {

// Answers mode requests as the library does on a screen of one depth with
// the display drivers it has.
struct FakeLibrary {
  std::uint16_t screen = kMode32Bit;
  bool direct3D9 = false;
  bool direct3D8 = false;

  std::uint32_t operator()(std::uint32_t mode) {
    std::uint32_t depth = mode & kDepthModeMask;
    // The screen's depth is filled in before the next test, so a request for it is not reduced to
    // 8 bits there.
    if (depth == kModeOfScreen) depth = screen;
    // Codes from kMode15Bit up pass unchanged, as do 8 and 24 bits. Any lower code becomes 8 bits
    // unless it is the screen's own.
    if (depth != kMode8Bit && depth != kMode24Bit && depth < kMode15Bit && depth != screen) depth = kMode8Bit;
    // Direct3D 9 answers unless version 8 was asked for, then Direct3D 8 if present. With neither,
    // the driver bits are missing from the answer, which is how a caller learns of the refusal.
    // Asking for version 8 when only 9 exists is refused too.
    if (mode & kModeDisplayDriver) {
      const bool prefer8 = mode & kModeDirect3D8;
      if (!prefer8 && direct3D9) return depth | kModeDisplayDriver;
      if (direct3D8) return depth | kModeDisplayDriver | kModeDirect3D8;
    }
    return depth;
  }
};

class DisplayModeTest : public ::testing::Test {
 protected:
  DisplayModeTest() {
    Options() = ProgramOptions{};
    application.header.graphicMode = kMode8Bit;
  }
  ~DisplayModeTest() override {
    Options() = ProgramOptions{};
    Globals().displayMode = 0;
    Globals().displayModePrivate = 0;
  }

  DisplayModeChoice Choose(FakeLibrary& library) {
    return ChooseDisplayMode(application, [&](std::uint32_t mode) { return library(mode); });
  }

  ApplicationRecord application{};
};

TEST_F(DisplayModeTest, TheModeFlagsComeFromTheCommandLineOrTheHeader) {
  // Settings pile up through this test: ignoreApplicationDisplayMode stays on to the end, and the
  // header's driver flags still count under it.
  application.header.graphicMode = kMode24Bit;
  EXPECT_EQ(ComputeDisplayModeFlags(application), 0u) << "not full screen: the screen's depth";
  application.header.flags1 = kHeaderStartFullScreen;
  EXPECT_EQ(ComputeDisplayModeFlags(application), kMode24Bit);
  Options().ignoreApplicationDisplayMode = true;
  EXPECT_EQ(ComputeDisplayModeFlags(application), 0u) << "/NOF";
  application.header.flags3 = kHeaderDisplayDriver8;
  EXPECT_EQ(ComputeDisplayModeFlags(application), kModeDisplayDriver | kModeDirect3D8);
  // With both driver flags set the plain one decides, so kModeDirect3D8 is absent from the result.
  application.header.flags3 = kHeaderDisplayDriver | kHeaderDisplayDriver8;
  EXPECT_EQ(ComputeDisplayModeFlags(application), kModeDisplayDriver) << "the depth is dropped";
  Options().displayModeForced = true;
  Options().displayMode = kMode16Bit;
  EXPECT_EQ(ComputeDisplayModeFlags(application), kMode16Bit) << "a forced mode wins";
}

TEST_F(DisplayModeTest, TheModeFallsBackToWhatTheScreenAndTheDriversOffer) {
  // The library's braces list the screen depth, then Direct3D 9, then Direct3D 8. What is left out
  // keeps its default of no driver.
  struct Case {
    const char* what;
    bool forced;
    std::uint16_t forcedMode;
    std::uint16_t applicationMode;
    std::uint16_t flags3;
    FakeLibrary library;
    std::uint32_t mode;
  } cases[] = {
      {"/DIB forcing 0 takes the screen's depth", true, 0, kMode8Bit, 0, {kMode32Bit}, kMode32Bit},
      {"a 4-bit screen becomes 8-bit", true, 0, kMode8Bit, 0, {kMode4Bit}, kMode8Bit},
      {"a 4-bit image mode becomes 8-bit", true, 0, kMode8Bit, 0, {kMode4BitImage}, kMode8Bit},
      {"an 8-bit application keeps 8 bits on a 32-bit screen", false, 0, kMode8Bit, 0, {kMode32Bit}, kMode8Bit},
      {"a 24-bit application takes the screen's depth", false, 0, kMode24Bit, 0, {kMode16Bit}, kMode16Bit},
      {"Direct3D 9 first", false, 0, kMode8Bit, kHeaderDisplayDriver, {kMode32Bit, true, true},
       kMode32Bit | kModeDisplayDriver},
      {"then Direct3D 8", false, 0, kMode8Bit, kHeaderDisplayDriver, {kMode32Bit, false, true},
       kMode32Bit | kModeDisplayDriver | kModeDirect3D8},
      {"no driver: as without one", false, 0, kMode8Bit, kHeaderDisplayDriver, {kMode32Bit}, kMode8Bit},
      {"/D3D8", true, kModeDisplayDriver | kModeDirect3D8, kMode8Bit, 0, {kMode16Bit, true, true},
       kMode16Bit | kModeDisplayDriver | kModeDirect3D8},
  };
  for (Case& c : cases) {
    Options().displayModeForced = c.forced;
    Options().displayMode = c.forcedMode;
    application.header.graphicMode = c.applicationMode;
    application.header.flags3 = c.flags3;
    const DisplayModeChoice choice = Choose(c.library);
    EXPECT_EQ(choice.mode, c.mode) << c.what;
    // The depth is reported apart from the mode, without the driver bits.
    EXPECT_EQ(choice.depthMode, c.mode & kDepthModeMask) << c.what;
  }
}

TEST_F(DisplayModeTest, ThePrototypeHasTheDepthOfTheModeInUse) {
  const struct {
    std::uint16_t depthMode;
    std::int32_t bits;
  } cases[] = {{kMode8Bit, 8}, {kMode24Bit, 24}, {kMode15Bit, 15}, {kMode16Bit, 16}, {kMode32Bit, 32}};
  for (const auto& c : cases) {
    // The same record serves every pass, so a depth left over from the pass before would show up
    // here.
    Globals().displayMode = c.depthMode;
    Globals().displayModePrivate = c.depthMode;
    EXPECT_TRUE(PrepareSurfacePrototype(application)) << c.bits;
    EXPECT_EQ(application.bitsPerPixel, c.bits);
    ASSERT_NE(application.surfacePrototype, nullptr);
  }
}

}  // namespace
}  // namespace qvx::player

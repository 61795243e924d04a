#include "demo/demo_application.h"

#include <algorithm>

#include "qvx/media_app.h"
#include "qvx/player_controls.h"

namespace qvx::tools {

namespace {

constexpr std::uint32_t kDemoFrameRate = 60;
// Up, down, left, right, fire 1 to 4.
constexpr std::uint16_t kPlayerOneKeys[kControlKeyCount] = {VK_UP,    VK_DOWN,    VK_LEFT,  VK_RIGHT,
                                                            VK_SHIFT, VK_CONTROL, VK_SPACE, VK_RETURN};

// The runtime's own commands, and the demo's accelerator: Ctrl+Q quits.
constexpr std::uint16_t kCommandQuit = 1008;
constexpr std::uint16_t kCommandPause = 1012;
constexpr std::uint16_t kCommandSamples = 1020;
constexpr std::uint16_t kCommandMusic = 1021;
constexpr std::uint16_t kCommandAbout = 1024;

std::vector<std::uint8_t> DemoMenu() {
  const std::vector<std::uint8_t> bar = EncodeMenuTemplate({
      MenuPopup(L"&Game", {MenuCommand(L"&Pause", kCommandPause), MenuSeparator(),
                           MenuCommand(L"&Quit\tCtrl+Q", kCommandQuit)}),
      MenuPopup(L"&Options", {MenuCommand(L"&Samples", kCommandSamples), MenuCommand(L"&Music", kCommandMusic)}),
      MenuPopup(L"&Help", {MenuCommand(L"&About...", kCommandAbout)}),
  });
  return EncodeMenu(bar, EncodeAccelerators({{kAcceleratorControl, 'Q', kCommandQuit}}));
}

}  // namespace

ApplicationSpec DemoApplication() {
  ApplicationSpec spec;
  spec.width = StringWidth::Wide;
  spec.name = L"qvx demo";
  // True colour, so that the screen shows the frame's colours as they are.
  spec.header.graphicMode = kMode32Bit;
  spec.header.windowWidth = kDemoWidth;
  spec.header.windowHeight = kDemoHeight;
  spec.header.frameRate = kDemoFrameRate;
  // The menu bar shows as the first frame starts.
  spec.header.flags1 |= kHeaderHasMenuBar;
  spec.menu = DemoMenu();
  spec.header.playerControls.types[0] = kControlKeyboard;
  std::copy_n(kPlayerOneKeys, kControlKeyCount, spec.header.playerControls.keys[0]);
  FrameSpec frame;
  frame.width = kDemoWidth;
  frame.height = kDemoHeight;
  frame.background = kDemoBackground;
  frame.virtualRect = RECT{0, 0, kDemoWidth, kDemoHeight};
  // Events without groups: the frame runs with nothing to evaluate.
  frame.events = EventsHeaderSpec{};
  spec.frames = {frame};
  return spec;
}

}  // namespace qvx::tools

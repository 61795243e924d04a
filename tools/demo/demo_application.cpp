#include "demo/demo_application.h"

#include <algorithm>

#include "demo/demo_backdrops.h"
#include "qvx/media_app.h"
#include "qvx/player_controls.h"

namespace qvx::tools {

namespace {

constexpr std::uint32_t kDemoFrameRate = 60;
// Up, down, left, right, fire 1 to 4.
constexpr std::uint16_t kPlayerOneKeys[kControlKeyCount] = {VK_UP,    VK_DOWN,    VK_LEFT,  VK_RIGHT,
                                                            VK_SHIFT, VK_CONTROL, VK_SPACE, VK_RETURN};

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
  AddDemoBackdrops(spec);
  return spec;
}

}  // namespace qvx::tools

#include "demo/demo_application.h"

#include "qvx/media_app.h"

namespace qvx::tools {

namespace {

constexpr std::uint32_t kDemoFrameRate = 60;
constexpr std::uint16_t kKeyboard = 5;
// Up, down, left, right, fire 1 to 4.
constexpr std::uint16_t kPlayerOneKeys[8] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_SHIFT, VK_CONTROL, VK_SPACE, VK_RETURN};
constexpr std::size_t kControlTypes = 4;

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
  spec.header.playerControls[0] = kKeyboard;
  for (std::size_t i = 0; i < std::size(kPlayerOneKeys); ++i) spec.header.playerControls[kControlTypes + i] = kPlayerOneKeys[i];
  FrameSpec frame;
  frame.width = kDemoWidth;
  frame.height = kDemoHeight;
  spec.frames = {frame};
  return spec;
}

}  // namespace qvx::tools

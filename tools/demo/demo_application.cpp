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

// A rich-text object without scroll bars: one line of red text on red
// highlight (a solid red bar whatever the font draws) over its own
// background colour.
DefinitionSpec RichTextDefinition() {
  PropertyBlockSpec block;
  block.secondFlags = 0x08;  // visible at start
  block.kindData = EncodeRichTextKindData(
      0, kDemoRichTextBackground, static_cast<std::uint16_t>(kDemoRichText.right - kDemoRichText.left),
      static_cast<std::uint16_t>(kDemoRichText.bottom - kDemoRichText.top),
      "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
      "\\f0\\fs24\\cf1\\highlight1 qvx rich text\\par}");
  DefinitionSpec definition;
  definition.handle = kDemoRichTextHandle;
  definition.kind = 8;
  definition.name = L"Rich text";
  definition.properties = EncodePropertyBlock(block);
  return definition;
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
  spec.header.playerControls.types[0] = kControlKeyboard;
  std::copy_n(kPlayerOneKeys, kControlKeyCount, spec.header.playerControls.keys[0]);
  FrameSpec frame;
  frame.width = kDemoWidth;
  frame.height = kDemoHeight;
  frame.background = kDemoBackground;
  frame.virtualRect = RECT{0, 0, kDemoWidth, kDemoHeight};
  // Events without groups: the frame runs with nothing to evaluate.
  frame.events = EventsHeaderSpec{};
  frame.instances = std::vector<player::StoredFrameInstance>{
      {0, kDemoRichTextHandle, kDemoRichText.left, kDemoRichText.top, 0, 0, 0, 0}};
  spec.definitions = {RichTextDefinition()};
  spec.frames = {frame};
  return spec;
}

std::span<const DemoPoint> DemoPoints() {
  // The rich text's line is a red bar from its top-left corner; below it
  // lies the object's background.
  static constexpr DemoPoint kPoints[] = {
      {kDemoRichText.left + 4, kDemoRichText.top + 4, RGB(0xFF, 0, 0), L"the rich text's red line"},
      {kDemoRichText.left + 4, kDemoRichText.bottom - 4, kDemoRichTextBackground, L"the rich text's background"},
      {kDemoRichText.right - 4, kDemoRichText.bottom - 4, kDemoRichTextBackground, L"the rich text's background"},
  };
  return kPoints;
}

}  // namespace qvx::tools

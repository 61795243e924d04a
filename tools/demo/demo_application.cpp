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

// Written events that change nothing visible: every cycle, global value 1
// becomes 1 + 2 * 3, then a nested group that holds nothing. The frame
// loads only when they pass the runtime's checks.
EventsHeaderSpec DemoEvents() {
  constexpr std::int16_t kSpecial = -1;
  RecordSpec always = Record(kSpecial, -1);  // always true
  always.flags = player::kConditionEveryCycle;
  const RecordSpec setValue =
      Record(kSpecial, 3, {ExpressionParameter(player::kParameterValueIndex, Tokens(L"1")),
                           ExpressionParameter(player::kParameterExpression, Tokens(L"1 + 2 * 3"))});
  const RecordSpec groupStart = Record(kSpecial, player::EventNumber(player::kGroupStartCode),
                                       {GroupDefinitionParameter(0, 1, L"Demo group", L"", 0)});
  const RecordSpec groupEnd = Record(kSpecial, player::EventNumber(player::kGroupEndCode));

  EventsHeaderSpec events;
  events.groups = {GroupSpec{0, {always}, {setValue}}, GroupSpec{0, {groupStart}, {}}, GroupSpec{0, {groupEnd}, {}}};
  return events;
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
  frame.events = DemoEvents();
  spec.frames = {frame};
  return spec;
}

}  // namespace qvx::tools

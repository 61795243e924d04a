#include "demo/demo_application.h"

#include <algorithm>

#include "appdata/bank_chunks.h"
#include "appdata/definition_chunks.h"
#include "appdata/movement_records.h"
#include "demo/demo_backdrops.h"
#include "demo/demo_late_background.h"
#include "demo/demo_loops_and_inks.h"
#include "objects/display_flags.h"
#include "qvx/media_app.h"
#include "qvx/object_definition.h"
#include "qvx/player_controls.h"
#include "shell/menu_commands.h"

namespace qvx::tools {

namespace {

constexpr std::uint32_t kDemoFrameRate = 60;
constexpr std::uint32_t kDemoFadeInMs = 500;
// Up, down, left, right, fire 1 to 4.
constexpr std::uint16_t kPlayerOneKeys[kControlKeyCount] = {VK_UP,    VK_DOWN,    VK_LEFT,  VK_RIGHT,
                                                            VK_SHIFT, VK_CONTROL, VK_SPACE, VK_RETURN};

// A rich-text object without scroll bars: one line of red text on red
// highlight (a solid red bar whatever the font draws) over its own
// background colour.
DefinitionSpec RichTextDefinition() {
  PropertyBlockSpec block;
  block.secondFlags = player::kPropertiesVisibleAtStart;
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

// The animated object: 32 x 32, its hot spot at its top-left corner, two
// solid colours that take turns at frame speed 6 (a frame every 17 cycles).
constexpr std::uint16_t kAnimatedHandle = 1;
constexpr std::int32_t kAnimatedX = 40;
constexpr std::int32_t kAnimatedY = 150;
constexpr std::int16_t kAnimatedSize = 32;
constexpr COLORREF kAnimatedColours[] = {RGB(0xD0, 0x40, 0x20), RGB(0xE0, 0xD0, 0x40)};
constexpr std::uint8_t kAnimatedFrameSpeed = 6;
// An active object's definition over its property block, visible at start.
DefinitionSpec ActiveDefinition(std::uint16_t handle, const wchar_t* name, PropertyBlockSpec block) {
  block.secondFlags = player::kPropertiesVisibleAtStart;
  DefinitionSpec definition;
  definition.handle = handle;
  definition.kind = kKindActive;
  definition.name = name;
  definition.properties = EncodePropertyBlock(block);
  return definition;
}

// Movement, animations, values and a sprite: the static movement animates it.
constexpr std::uint32_t kAnimatedFlags = 0x0330;

DefinitionSpec AnimatedObject() {
  AnimationDirectionSpec turns;
  turns.images = {0, 1};
  turns.minimumSpeed = turns.maximumSpeed = kAnimatedFrameSpeed;
  PropertyBlockSpec block;
  block.animations = EncodeAnimationBlock({{turns}});
  block.objectFlags = kAnimatedFlags;
  return ActiveDefinition(kAnimatedHandle, L"Animated", block);
}

// The path object: 16 x 16 in one colour, its hot spot at its top-left
// corner, on a band of its own (y 90 to 110, x 200 to 300). It goes 83
// pixels right at 2 pixels a cycle and back for ever (reverse at the end,
// then loop), pausing 1 s at each end: the first node's pause at the near
// end, and at the far end a 1-pixel node's, taken as it arrives and again
// as it turns back over it.
constexpr std::uint16_t kPathHandle = 2;
constexpr std::int32_t kPathX = 200;
constexpr std::int32_t kPathY = 92;
constexpr std::int32_t kPathSize = 16;
constexpr std::int32_t kPathReach = 84;
constexpr COLORREF kPathColour = RGB(0x30, 0xC0, 0x60);
constexpr std::uint16_t kPathImage = 2;
constexpr std::uint8_t kPathSpeed = 16;
constexpr std::uint16_t kOneSecondPause = 50;  // 20 ms units
// Movement, animations and a sprite that saves what lies under it, so that
// it leaves no trail where it moves.
constexpr std::uint32_t kPathObjectFlags = 0x0230 | player::kObjectSavesBackground;

DefinitionSpec PathObject() {
  PathSpec path;
  path.nodes = {{kPathReach - 1, 0, kPathSpeed, kOneSecondPause, L"out"},
                {kPathReach, 0, kPathSpeed, kOneSecondPause, L"far end"}};
  path.loop = true;
  path.reverse = true;
  MovementSpec movement;
  movement.type = 5;
  movement.body = EncodePathBody(StringWidth::Wide, path);
  AnimationDirectionSpec still;
  still.images = {kPathImage};
  PropertyBlockSpec block;
  block.movements = EncodeMovements(StringWidth::Wide, {movement});
  block.animations = EncodeAnimationBlock({{still}});
  block.objectFlags = kPathObjectFlags;
  return ActiveDefinition(kPathHandle, L"Path", block);
}

// Two objects of one colour each on a band of their own (y 212 to 228):
// A goes right 4 pixels a cycle while its x is below 200, and as it
// reaches B, B is put away at a fixed point of its own band.
constexpr std::uint16_t kMoverHandle = 3;
constexpr std::uint16_t kTargetHandle = 4;
constexpr std::int32_t kMoverX = 100;
constexpr std::int32_t kMoverRestX = 200;
constexpr std::int32_t kTargetX = 150;
constexpr std::int32_t kBandY = 212;
constexpr POINT kTargetPlace{20, 112};
constexpr std::int16_t kMoverSize = 16;
constexpr std::int32_t kMoverStep = 4;
constexpr COLORREF kMoverColour = RGB(0xE0, 0x60, 0xC0);
constexpr COLORREF kTargetColour = RGB(0x60, 0x30, 0x10);
constexpr std::uint16_t kMoverImage = 3;
constexpr std::uint16_t kTargetImage = 4;

DefinitionSpec StillObject(std::uint16_t handle, const wchar_t* name, std::uint16_t image) {
  AnimationDirectionSpec still;
  still.images = {image};
  PropertyBlockSpec block;
  block.animations = EncodeAnimationBlock({{still}});
  block.objectFlags = kPathObjectFlags;
  return ActiveDefinition(handle, name, block);
}

// Group 1: x of A < 200 -> x of A := x of A + 4. Group 2: A overlaps B ->
// B goes to its fixed point.
std::vector<GroupSpec> MoverEvents() {
  constexpr std::int16_t kActive = kKindActive;
  constexpr std::int16_t kCompareX = -17;
  constexpr std::int16_t kOverlaps = -4;
  constexpr std::int16_t kSetX = 2;
  constexpr std::int16_t kSetPosition = 1;
  constexpr std::int16_t kExpressionX = 11;
  constexpr std::int16_t kLess = 3;
  RecordSpec below = Record(kActive, kCompareX, {ComparisonParameter(23, kLess, Tokens().Integer(kMoverRestX))});
  below.objectInfo = kMoverHandle;
  below.flags = player::kConditionEveryCycle;
  RecordSpec step = Record(
      kActive, kSetX,
      {ExpressionParameter(player::kParameterExpression,
                           Tokens().Object(kActive, kExpressionX, kMoverHandle).Operator(player::kOperatorAdd).Integer(kMoverStep))});
  step.objectInfo = kMoverHandle;
  RecordSpec overlaps = Record(kActive, kOverlaps, {ObjectParameter(kTargetHandle, kActive)});
  overlaps.objectInfo = kMoverHandle;
  overlaps.flags = player::kConditionEveryCycle;
  PositionSpec place;
  place.x = static_cast<std::int16_t>(kTargetPlace.x);
  place.y = static_cast<std::int16_t>(kTargetPlace.y);
  RecordSpec putAway = Record(kActive, kSetPosition, {PositionParameter(9, place)});
  putAway.objectInfo = kTargetHandle;
  return {GroupSpec{0, {below}, {step}}, GroupSpec{0, {overlaps}, {putAway}}};
}

// The marker: 16 x 16 in one colour, on a spot of its own, not made as
// the frame starts; the timer makes it half a second into the frame.
constexpr std::uint16_t kMarkerHandle = 5;
constexpr std::uint16_t kMarkerInstance = 5;
constexpr POINT kMarkerPlace{100, 76};
constexpr std::int16_t kMarkerSize = 16;
constexpr COLORREF kMarkerColour = RGB(0x20, 0xE0, 0xE0);
constexpr std::uint16_t kMarkerImage = 5;
constexpr std::int32_t kMarkerDelayMs = 500;
// A frame instance whose parent type is not 0 is made only by an action.
constexpr std::uint16_t kMadeByAction = 1;

// Timer reached 500 ms -> create the marker at its place.
GroupSpec MarkerEvents() {
  constexpr std::int16_t kTimer = -4;
  constexpr std::int16_t kTimerReached = -3;
  constexpr std::int16_t kCreate = -5;
  constexpr std::int16_t kCreateObject = 0;
  const RecordSpec reached = Record(kTimer, kTimerReached, {WordParameter(2, kMarkerDelayMs)});
  PositionSpec place;
  place.x = static_cast<std::int16_t>(kMarkerPlace.x);
  place.y = static_cast<std::int16_t>(kMarkerPlace.y);
  place.definition = kMarkerHandle;
  RecordSpec create = Record(kCreate, kCreateObject, {PositionParameter(21, place)});
  create.objectInfo = kMarkerHandle;  // preparation writes its frame instance
  return GroupSpec{0, {reached}, {create}};
}

// Written events: every cycle, global value 1 becomes 1 + 2 * 3, then a
// nested group that holds nothing, then the two objects' groups. The frame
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
  for (GroupSpec& group : MoverEvents()) events.groups.push_back(std::move(group));
  events.groups.push_back(MarkerEvents());
  return events;
}

// The counter at 42: digits type, the images of "4" and "2" given, the
// others none; drawn by the runtime into the window.
constexpr std::uint16_t kCounterHandle = 6;
constexpr std::uint16_t kCounterInstance = 6;
constexpr std::uint16_t kTextHandle = 7;
constexpr std::uint16_t kTextInstance = 7;
constexpr std::uint32_t kDrawnByRuntime = 0x0200 | player::kObjectInRedrawList;

DefinitionSpec CounterDefinition(std::uint16_t four, std::uint16_t two) {
  CounterKindSpec kind;
  kind.displayType = 1;
  kind.images.assign(14, 0);
  kind.images[4] = four;
  kind.images[2] = two;
  PropertyBlockSpec block;
  block.secondFlags = player::kPropertiesVisibleAtStart;
  block.objectFlags = kDrawnByRuntime;
  block.kindData = EncodeCounterKindData(kind);
  block.counter = CounterBlockSpec{42, 0, 99};
  DefinitionSpec definition;
  definition.handle = kCounterHandle;
  definition.kind = kKindCounter;
  definition.name = L"Counter";
  definition.properties = EncodePropertyBlock(block);
  return definition;
}

// A text object of one paragraph in the system font.
DefinitionSpec TextDefinition() {
  PropertyBlockSpec block;
  block.secondFlags = player::kPropertiesVisibleAtStart;
  block.objectFlags = kDrawnByRuntime;
  block.kindData = EncodeTextKindData(StringWidth::Wide, {{0, 0, kDemoTextColour, L"qvx text"}},
                                      kDemoText.right - kDemoText.left, kDemoText.bottom - kDemoText.top);
  DefinitionSpec definition;
  definition.handle = kTextHandle;
  definition.kind = kKindText;
  definition.name = L"Text";
  definition.properties = EncodePropertyBlock(block);
  return definition;
}

// The runtime's own commands, and the demo's accelerator: Ctrl+Q quits.
std::vector<std::uint8_t> DemoMenu() {
  const std::vector<std::uint8_t> bar = EncodeMenuTemplate({
      MenuPopup(L"&Game", {MenuCommand(L"&Pause", player::kCommandPause), MenuSeparator(),
                           MenuCommand(L"&Quit\tCtrl+Q", player::kCommandQuit)}),
      MenuPopup(L"&Options",
                {MenuCommand(L"&Samples", player::kCommandSamples), MenuCommand(L"&Music", player::kCommandMusic)}),
      MenuPopup(L"&Help", {MenuCommand(L"&About...", player::kCommandAbout)}),
  });
  return EncodeMenu(bar, EncodeAccelerators({{kAcceleratorControl, 'Q', player::kCommandQuit}}));
}

// The sub-application: the demo's own second frame (flag 0x4000, start
// frame 1) in a child window of the object's size, visible at start.
constexpr std::uint16_t kChildHandle = 8;
constexpr std::uint16_t kChildInstance = 8;
constexpr std::uint32_t kRunOwnFrames = 0x4000;

DefinitionSpec ChildDefinition() {
  SubApplicationSpec settings;
  settings.width = kDemoChild.right - kDemoChild.left;
  settings.height = kDemoChild.bottom - kDemoChild.top;
  settings.startFrame = 1;
  settings.flags = kRunOwnFrames;
  PropertyBlockSpec block;
  block.secondFlags = player::kPropertiesVisibleAtStart;
  block.kindData = EncodeSubApplicationKindData(StringWidth::Wide, settings);
  DefinitionSpec definition;
  definition.handle = kChildHandle;
  definition.kind = kKindSubApplication;
  definition.name = L"Child";
  definition.properties = EncodePropertyBlock(block);
  return definition;
}

FrameSpec ChildFrame() {
  FrameSpec frame;
  frame.width = kDemoChild.right - kDemoChild.left;
  frame.height = kDemoChild.bottom - kDemoChild.top;
  frame.background = kDemoChildBackground;
  frame.virtualRect = RECT{0, 0, frame.width, frame.height};
  frame.layers = {LayerSpec{}};
  frame.events = EventsHeaderSpec{};
  return frame;
}

}  // namespace

std::vector<DemoSample> DemoSamples() {
  std::vector<DemoSample> samples{
      // The rich text's line is a red bar from its top-left corner; below
      // it lies the object's background.
      {kDemoRichText.left + 4, kDemoRichText.top + 4, {RGB(0xFF, 0, 0)}, L"the rich text's red line"},
      {kDemoRichText.left + 4, kDemoRichText.bottom - 4, {kDemoRichTextBackground}, L"the rich text's background"},
      {kDemoRichText.right - 4, kDemoRichText.bottom - 4, {kDemoRichTextBackground}, L"the rich text's background"},
      {kAnimatedX + kAnimatedSize / 2, kAnimatedY + kAnimatedSize / 2,
       std::vector<COLORREF>(std::begin(kAnimatedColours), std::end(kAnimatedColours)), L"the animated object"},
      // The path object shows at both ends of its path.
      {kPathX + kPathSize / 2, kPathY + kPathSize / 2, {kPathColour}, L"the path object's near end", false},
      {kPathX + kPathReach - 1 + kPathSize / 2, kPathY + kPathSize / 2, {kPathColour}, L"the path object's far end", false},
      // Once A has gone its way (25 cycles): A rests where its x reached
      // 200, B stands at its fixed point, and the band shows the background
      // where both started; at first each shows otherwise.
      {kMoverRestX + kMoverSize / 2, kBandY + kMoverSize / 2, {kMoverColour}, L"the mover where it rests", false},
      {kTargetPlace.x + kMoverSize / 2, kTargetPlace.y + kMoverSize / 2, {kTargetColour}, L"the target at its new place",
       false},
      {kMoverX + kMoverSize / 2, kBandY + kMoverSize / 2, {kDemoBackground}, L"the background where the mover started",
       false, 0, {}, kDemoLateBackground},
      {kTargetX + kMoverSize / 2, kBandY + kMoverSize / 2, {kDemoBackground}, L"the background where the target stood",
       false, 0, {}, kDemoLateBackground},
      // Made by the timer's event half a second into the frame.
      {kMarkerPlace.x + kMarkerSize / 2, kMarkerPlace.y + kMarkerSize / 2, {kMarkerColour},
       L"the marker the timer made", false},
      // The counter's digits end at its position: "4" then "2".
      {kDemoCounterPlace.x - 2 * kDemoDigitWidth + kDemoDigitWidth / 2, kDemoCounterPlace.y - kDemoDigitHeight / 2,
       {kDemoFourColour}, L"the counter's 4"},
      {kDemoCounterPlace.x - kDemoDigitWidth / 2, kDemoCounterPlace.y - kDemoDigitHeight / 2, {kDemoTwoColour},
       L"the counter's 2"},
      {kDemoText.left, kDemoText.top, {kDemoTextColour}, L"the text object's text", true, 0, kDemoText},
      // The child's frame shows once the child has taken its first steps.
      {(kDemoChild.left + kDemoChild.right) / 2, (kDemoChild.top + kDemoChild.bottom) / 2, {kDemoChildBackground},
       L"the sub-application's frame", false},
  };
  AddDemoBackdropSamples(samples);
  AddDemoLoopAndInkSamples(samples);
  AddDemoLateBackgroundSamples(samples);
  return samples;
}

bool SampleShows(const DemoSample& sample, COLORREF expected, COLORREF seen) {
  const auto within = [&](BYTE a, BYTE b) { return (a > b ? a - b : b - a) <= sample.tolerance; };
  const auto matches = [&](COLORREF colour) {
    return within(GetRValue(colour), GetRValue(seen)) && within(GetGValue(colour), GetGValue(seen)) &&
           within(GetBValue(colour), GetBValue(seen));
  };
  return matches(expected) || (sample.late && matches(*sample.late));
}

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
  frame.events = DemoEvents();
  // The frame fades in from black through the project's cross-fade,
  // shipped beside the program.
  TransitionSpec fade;
  fade.identifier = 0;
  fade.duration = kDemoFadeInMs;
  fade.colour = RGB(0, 0, 0);
  fade.library = L"qvxfade";
  frame.fadeIn = fade;
  frame.instances = std::vector<StoredFrameInstance>{
      {0, kDemoRichTextHandle, kDemoRichText.left, kDemoRichText.top, 0, 0, 0, 0},
      {1, kAnimatedHandle, kAnimatedX, kAnimatedY, 0, 0, 0, 0},
      {2, kPathHandle, kPathX, kPathY, 0, 0, 0, 0},
      {3, kMoverHandle, kMoverX, kBandY, 0, 0, 0, 0},
      {4, kTargetHandle, kTargetX, kBandY, 0, 0, 0, 0},
      {kMarkerInstance, kMarkerHandle, kMarkerPlace.x, kMarkerPlace.y, kMadeByAction, 0, 0, 0},
      {kCounterInstance, kCounterHandle, kDemoCounterPlace.x, kDemoCounterPlace.y, 0, 0, 0, 0},
      {kTextInstance, kTextHandle, kDemoText.left, kDemoText.top, 0, 0, 0, 0},
      {kChildInstance, kChildHandle, kDemoChild.left, kDemoChild.top, 0, 0, 0, 0}};
  spec.frames = {frame, ChildFrame()};
  spec.definitions = {RichTextDefinition(), AnimatedObject(), PathObject(), StillObject(kMoverHandle, L"A", kMoverImage),
                      StillObject(kTargetHandle, L"B", kTargetImage),
                      StillObject(kMarkerHandle, L"Marker", kMarkerImage), ChildDefinition()};
  // Transparent in a colour the images do not use.
  for (const COLORREF colour : kAnimatedColours)
    spec.banks.images.push_back(SolidImage(kAnimatedSize, kAnimatedSize, colour, RGB(0xFF, 0x00, 0xFF)));
  spec.banks.images.push_back(SolidImage(kPathSize, kPathSize, kPathColour, RGB(0xFF, 0x00, 0xFF)));
  spec.banks.images.push_back(SolidImage(kMoverSize, kMoverSize, kMoverColour, RGB(0xFF, 0x00, 0xFF)));
  spec.banks.images.push_back(SolidImage(kMoverSize, kMoverSize, kTargetColour, RGB(0xFF, 0x00, 0xFF)));
  spec.banks.images.push_back(SolidImage(kMarkerSize, kMarkerSize, kMarkerColour, RGB(0xFF, 0x00, 0xFF)));
  const auto four = static_cast<std::uint16_t>(spec.banks.images.size());
  spec.banks.images.push_back(SolidImage(kDemoDigitWidth, kDemoDigitHeight, kDemoFourColour, RGB(0xFF, 0x00, 0xFF)));
  spec.banks.images.push_back(SolidImage(kDemoDigitWidth, kDemoDigitHeight, kDemoTwoColour, RGB(0xFF, 0x00, 0xFF)));
  spec.definitions.push_back(CounterDefinition(four, static_cast<std::uint16_t>(four + 1)));
  spec.definitions.push_back(TextDefinition());
  // Its definitions and instances take the numbers after those above.
  AddDemoLoopAndInk(spec);
  AddDemoBackdrops(spec);
  AddDemoLateBackground(spec);
  return spec;
}

}  // namespace qvx::tools

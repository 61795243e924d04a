// The keyboard and mouse object: key states from the active window or the
// recording played back, a key pressed once per press, clicks against the
// one raised and the last of the cycle, zones, the objects under the mouse
// (in frame coordinates whatever the scroll), the cursor actions and the
// wheel.
#include <gtest/gtest.h>

#include <vector>

#include "events/records/event_layout.h"
#include "events/selection/object_lists.h"
#include "events/system/keyboard_mouse_object.h"
#include "player/events/system/system_fixture.h"
#include "runner/persistence/input_recorder.h"

namespace qvx::test {
namespace {

using tools::ClickParameter;
using tools::KeyParameter;
using tools::ObjectParameter;
using tools::Record;
using tools::RecordSpec;
using tools::ZoneParameter;
using Numbers = std::vector<std::int16_t>;

constexpr std::int16_t kMouse = -6;
const HWND kFrame = reinterpret_cast<HWND>(0x100);
const HWND kMain = reinterpret_cast<HWND>(0x200);
const HWND kTop = reinterpret_cast<HWND>(0x300);
const HWND kOther = reinterpret_cast<HWND>(0x400);


class KeyboardMouse : public SystemFixture {
 protected:
  KeyboardMouse() {
    header.frameWindow = kFrame;
    header.mainWindow = kMain;
    header.topWindow = kTop;
    platform.activeWindow = kFrame;
    Events().currentGroup = group_.data();
  }

  // A record whose parameter n is an object parameter, with its list set
  // as preparation sets it.
  std::byte* WithList(const RecordSpec& spec, std::int32_t n, std::int16_t list) {
    std::byte* record = Keep(spec);
    std::byte* parameter = record + player::kConditionHeaderSize;
    for (std::int32_t i = 0; i < n; ++i) parameter += player::Load<std::int16_t>(parameter);
    EXPECT_EQ(player::Load<std::int16_t>(parameter + player::kParameterCode), player::kParameterObject);
    player::Store(parameter + player::kParameterHeaderSize, list);
    return record;
  }
  // Four boxes of 10 x 10 at x = 0, 100, 200, 300, y = 0.
  std::int16_t AddRow() {
    const std::int16_t info = AddInfo(kActive);
    for (std::int16_t i = 0; i < 4; ++i) AddActive(info, static_cast<std::int16_t>(first_ + i), 100 * i, 0);
    first_ = static_cast<std::int16_t>(first_ + 4);
    header.liveObjects = first_;
    return info;
  }
  void MouseAt(std::int32_t x, std::int32_t y) { State().mouseFrame = POINT{x, y}; }

  std::array<std::byte, player::kEventGroupHeaderSize> group_{};
  std::int16_t first_ = 0;
  bool last_ = false;
};

TEST_F(KeyboardMouse, AKeyIsDownOnlyWhileARunWindowIsActiveOrAsReplayed) {
  platform.keysDown['A'] = true;
  struct Case {
    HWND active;
    bool down;
  } cases[] = {{kFrame, true}, {kMain, true}, {kTop, true}, {kOther, false}, {nullptr, false}};
  for (const Case& c : cases) {
    platform.activeWindow = c.active;
    EXPECT_EQ(player::IsKeyDown(header, 'A'), c.down) << c.active;
    EXPECT_FALSE(player::IsKeyDown(header, 'B'));
  }
  // A run without windows, and no window active: not down.
  header.frameWindow = header.mainWindow = header.topWindow = nullptr;
  EXPECT_FALSE(player::IsKeyDown(header, 'A'));

  // Playing back, the recording's bytes answer whatever the keyboard says.
  player::InputRecorder recorder{};
  recorder.keys['B'] = 1;
  State().recorder = &recorder;
  State().recorderMode = player::kRecorderPlayingBack;
  EXPECT_TRUE(player::IsKeyDown(header, 'B'));
  EXPECT_FALSE(player::IsKeyDown(header, 'A'));
  EXPECT_FALSE(player::IsKeyDown(header, 256));
  EXPECT_FALSE(player::IsKeyDown(header, -1));
  State().recorder = nullptr;
  EXPECT_FALSE(player::IsKeyDown(header, 'B'));
  State().recorderMode = player::kRecorderNone;

  // -2 and -8 in both forms, with negation.
  header.frameWindow = kFrame;
  platform.activeWindow = kFrame;
  for (const std::int16_t n : {-2, -8}) {
    EXPECT_TRUE(Holds(Record(kMouse, n, {KeyParameter('A')})));
    EXPECT_FALSE(Triggered(Negated(Record(kMouse, n, {KeyParameter('A')}))));
    EXPECT_TRUE(Holds(Negated(Record(kMouse, n, {KeyParameter('C')}))));
    EXPECT_FALSE(Holds(Record(kMouse, n)));
  }
}

TEST_F(KeyboardMouse, AKeyHeldForTenCyclesIsPressedInTheFirstOnly) {
  std::byte* pressed = Keep(Record(kMouse, -1, {KeyParameter(VK_SPACE)}));
  std::byte* notPressed = Keep(Negated(Record(kMouse, -1, {KeyParameter(VK_SPACE)})));
  std::array<std::byte, player::kEventGroupHeaderSize> otherGroup{};
  auto cycle = [&](std::uint32_t n, bool down) {
    State().cycleCount = n;
    platform.keysDown[VK_SPACE] = down;
    Events().currentGroup = group_.data();
    const bool a = Holds(pressed);
    Events().currentGroup = otherGroup.data();
    const bool b = Holds(notPressed);
    return std::pair(a, b);
  };
  using Both = std::pair<bool, bool>;
  EXPECT_EQ(cycle(5, false), Both(false, true));
  EXPECT_EQ(cycle(6, true), Both(true, false));
  for (std::uint32_t n = 7; n <= 15; ++n) EXPECT_EQ(cycle(n, true), Both(false, true)) << n;
  // Up for one cycle, then down again: a new press.
  EXPECT_EQ(cycle(16, false), Both(false, true));
  EXPECT_EQ(cycle(17, true), Both(true, false));
  // Evaluated twice in one cycle: one press.
  EXPECT_EQ(cycle(17, true), Both(false, true));
  // Not evaluated for a cycle while held: a new press.
  EXPECT_EQ(cycle(19, true), Both(true, false));
}

TEST_F(KeyboardMouse, ClicksMatchTheirCodeAndZonesTheirEdges) {
  const std::int32_t left = 0, middle = 1, leftDouble = 0x100;
  Events().triggerParameters[0] = leftDouble;
  State().lastClick = middle;
  // The second click of a double click is not a single click.
  EXPECT_FALSE(Triggered(Record(kMouse, -5, {ClickParameter(left)})));
  EXPECT_TRUE(Triggered(Record(kMouse, -5, {ClickParameter(leftDouble)})));
  EXPECT_TRUE(Holds(Record(kMouse, -5, {ClickParameter(middle)})));
  EXPECT_FALSE(Holds(Record(kMouse, -5, {ClickParameter(leftDouble)})));
  EXPECT_FALSE(Holds(Record(kMouse, -5)));

  MouseAt(10, 20);
  struct Case {
    std::int16_t l, t, r, b;
    bool inside;
  } zones[] = {{10, 20, 11, 21, true}, {0, 0, 10, 30, false}, {0, 0, 30, 20, false}, {-5, -5, 11, 21, true}};
  for (const Case& z : zones) {
    EXPECT_EQ(Holds(Record(kMouse, -3, {ZoneParameter(4, z.l, z.t, z.r, z.b)})), z.inside) << z.l << " " << z.t;
    EXPECT_EQ(Holds(Negated(Record(kMouse, -3, {ZoneParameter(4, z.l, z.t, z.r, z.b)}))), !z.inside);
    EXPECT_EQ(Triggered(Record(kMouse, -6, {ClickParameter(leftDouble), ZoneParameter(4, z.l, z.t, z.r, z.b)})),
              z.inside);
    EXPECT_EQ(Holds(Record(kMouse, -6, {ClickParameter(middle), ZoneParameter(4, z.l, z.t, z.r, z.b)})), z.inside);
    EXPECT_FALSE(Holds(Record(kMouse, -6, {ClickParameter(left), ZoneParameter(4, z.l, z.t, z.r, z.b)})));
  }
  // The zone takes the position's low 16 bits, signed.
  MouseAt(0x10000 + 10, 0xFFFF);
  EXPECT_TRUE(Holds(Record(kMouse, -3, {ZoneParameter(4, 10, -1, 11, 0)})));
  // A zone too short to read: never inside, even negated it reads nothing.
  EXPECT_FALSE(Holds(Record(kMouse, -3, {KeyParameter(0)})));
}

TEST_F(KeyboardMouse, ObjectsUnderTheMouseAreFoundInFrameCoordinates) {
  const std::int16_t row = AddRow();
  auto over = [&](bool negated) {
    NextEvent();
    RecordSpec spec = Record(kMouse, -4, {ObjectParameter(Info(row).number, kActive)});
    spec.negated = negated;
    last_ = Holds(WithList(spec, 0, row));
    return Selected(row);
  };
  MouseAt(105, 5);
  EXPECT_EQ(over(false), Numbers({1}));
  EXPECT_TRUE(last_);
  // Negated: false while one is under the mouse, the selection untouched.
  EXPECT_EQ(over(true), Numbers({0, 1, 2, 3}));
  EXPECT_FALSE(last_);
  // Scrolled by 100: the mouse at frame x 205 is over the object at 200.
  header.displayOriginX = 100;
  MouseAt(205, 5);
  EXPECT_EQ(over(false), Numbers({2}));
  // Between the boxes: nothing; negated true.
  MouseAt(150, 5);
  over(false);
  EXPECT_FALSE(last_);
  over(true);
  EXPECT_TRUE(last_);
  // A hidden-at-creation object is not under the mouse.
  MouseAt(305, 9);
  Object(3).state = kStateCreatedHidden;
  over(false);
  EXPECT_FALSE(last_);
  Object(3).state = 0;
  EXPECT_EQ(over(false), Numbers({3}));
  // The room is kept: evaluating again takes no new block.
  ObjectHeader** room = Events().underMouse;
  over(false);
  EXPECT_EQ(Events().underMouse, room);
  EXPECT_EQ(Events().underMouseRoom, 5u);
}

TEST_F(KeyboardMouse, AListWithoutInstancesIsNeverUnderTheMouse) {
  const std::int16_t empty = AddInfo(kActive);
  AddRow();
  MouseAt(5, 5);
  EXPECT_FALSE(Holds(WithList(Record(kMouse, -4, {ObjectParameter(Info(empty).number, kActive)}), 0, empty)));
  EXPECT_TRUE(Holds(WithList(Negated(Record(kMouse, -4, {ObjectParameter(Info(empty).number, kActive)})), 0, empty)));
  EXPECT_FALSE(Holds(Record(kMouse, -4)));
}

TEST_F(KeyboardMouse, AClickOnAnObjectSelectsTheClickedObject) {
  const std::int16_t a = AddRow();
  const std::int16_t b = AddRow();
  const std::int16_t both = AddQualifierList({a, b});
  auto clickOn = [&](std::int16_t number, std::int32_t code) {
    Events().triggerParameters[0] = code;
    Events().triggerParameters[1] = static_cast<std::uint16_t>(Object(number).definitionHandle);
    Events().clickedObject = &Object(number);
  };
  auto on = [&](std::int16_t list, std::int16_t info, bool trigger) {
    NextEvent();
    std::byte* record = WithList(Record(kMouse, -7, {ClickParameter(0), ObjectParameter(Info(info).number, kActive)}),
                                 1, list);
    return trigger ? Triggered(record) : Holds(record);
  };
  clickOn(6, 0);
  EXPECT_TRUE(on(b, b, true));
  EXPECT_EQ(Selected(b), Numbers({6}));
  EXPECT_FALSE(on(a, a, true));
  // Through the qualifier: the member clicked selects the object, the
  // others select nothing.
  EXPECT_TRUE(on(both, a, true));
  EXPECT_EQ(Selected(b), Numbers({6}));
  EXPECT_EQ(Info(a).selectionStamp, Events().selectionStamp);
  EXPECT_EQ(Info(a).selectedCount, 0);
  // Another button: nothing.
  clickOn(6, 2);
  EXPECT_FALSE(on(b, b, true));
  // The loop form: the last click of the cycle and the objects under the mouse.
  State().lastClick = 0;
  MouseAt(205, 5);
  EXPECT_TRUE(on(a, a, false));
  EXPECT_EQ(Selected(a), Numbers({2}));
  State().lastClick = 0x100;
  EXPECT_FALSE(on(a, a, false));
}

TEST_F(KeyboardMouse, TheCursorIsHiddenAndShownOnceAndLeftToTheMouseMovement) {
  auto act = [&](std::int16_t n) { Act(Record(kMouse, n)); };
  EXPECT_TRUE(Holds(Record(kMouse, -10)));
  act(0);
  EXPECT_EQ(State().cursorDisplayCount, -1);
  EXPECT_EQ(platform.cursorCalls, 1);
  act(0);  // already hidden: ShowCursor is not called
  EXPECT_EQ(platform.cursorCalls, 1);
  EXPECT_FALSE(Holds(Record(kMouse, -10)));
  EXPECT_TRUE(Holds(Negated(Record(kMouse, -10))));
  // The system's count lower still (as other code left it): shown only
  // once it reaches 0.
  platform.cursorCount = -3;
  act(1);
  EXPECT_EQ(State().cursorDisplayCount, 0);
  EXPECT_EQ(platform.cursorCalls, 4);
  act(1);
  EXPECT_EQ(platform.cursorCalls, 4);
  // While the mouse moves an object, neither action does anything.
  State().mouseControlledPlayers = 1;
  act(0);
  EXPECT_EQ(platform.cursorCalls, 4);
  EXPECT_EQ(State().cursorDisplayCount, 0);
}

TEST_F(KeyboardMouse, WheelAndMouseExpressions) {
  Events().wheelCycle = 5;
  Events().wheelDelta = 120;
  struct Case {
    std::uint32_t cycle;
    std::int16_t delta;
    bool up, down;
  } cases[] = {{6, 120, true, false}, {7, 120, false, false}, {5, 120, false, false},
               {6, -120, false, true}, {6, 0, false, false}};
  for (const Case& c : cases) {
    State().cycleCount = c.cycle;
    Events().wheelDelta = c.delta;
    EXPECT_EQ(Holds(Record(kMouse, -11)), c.up) << c.cycle << " " << c.delta;
    EXPECT_EQ(Holds(Record(kMouse, -12)), c.down) << c.cycle << " " << c.delta;
    EXPECT_TRUE(Triggered(Record(kMouse, -11)));
    EXPECT_EQ(IntegerExpression(kMouse, 2), c.delta);
  }
  MouseAt(-40, 70000);
  EXPECT_EQ(IntegerExpression(kMouse, 0), -40);
  EXPECT_EQ(IntegerExpression(kMouse, 1), 70000);
  State().mouseControlledPlayers = 2;
  EXPECT_EQ(IntegerExpression(kMouse, 0), 0);
  EXPECT_EQ(IntegerExpression(kMouse, 1), 0);
}

}  // namespace
}  // namespace qvx::test

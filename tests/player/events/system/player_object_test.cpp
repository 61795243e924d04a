// The player object: scores and lives held complemented in the
// application's tables, "no lives left" queued once per change to 0, the
// control bits and mask, control types and keys, names bounded to 99
// units, and player indexes outside 0 to 3 naming nobody.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "events/evaluation/deferred_events.h"
#include "player/events/system/system_fixture.h"
#include "qvx/application_record.h"
#include "qvx/player_controls.h"

namespace qvx::test {
namespace {

using tools::ComparisonParameter;
using tools::ExpressionParameter;
using tools::Record;
using tools::RecordSpec;
using tools::Tokens;
using tools::WordParameter;

// Object type of the player object, used both in the event records and in the system tokens of
// expressions.
constexpr std::int16_t kPlayer = -7;

// Puts the player's index in the record's objectInfo as an unsigned 16-bit value, so -1 is stored
// as 65535. The spec is taken by value and the caller's own copy stays as it was.
RecordSpec For(std::int16_t player, RecordSpec spec) {
  spec.objectInfo = static_cast<std::uint16_t>(player);
  return spec;
}

class PlayerObject : public SystemFixture {
 protected:
  // Points the application record at arrays owned by the fixture, so a test can read the raw
  // tables directly. Each player starts with score 0 (held as ~0), 3 lives (held as ~3) and the
  // keyboard.
  PlayerObject() {
    application_.scores = scores_;
    application_.lives = lives_;
    application_.controls = &controls_;
    application_.playerNames = names_;
    header.application = &application_;
    for (int p = 0; p < 4; ++p) {
      scores_[p] = ~0;
      lives_[p] = ~3;
      controls_.types[p] = kControlKeyboard;
    }
    // Starts with every bit set, so that a byte cleared by an action stands out.
    State().controlMask = 0xFFFFFFFF;
  }

  // Hides the fixture's Act, hence the qualified call, and adds the player to the record.
  void Act(std::int16_t player, std::int16_t action, std::vector<tools::ParameterSpec> parameters = {}) {
    SystemFixture::Act(For(player, Record(kPlayer, action, std::move(parameters))));
  }
  // The codes and players of the deferred events queued, which the queue
  // keeps until the end of the game cycle.
  std::vector<std::pair<std::uint32_t, int>> Queued() {
    std::vector<std::pair<std::uint32_t, int>> queued;
    // Walks the list without taking anything off it, so the queue can be read again or freed
    // afterwards.
    for (const player::DeferredEvent* e = Events().deferredHead; e; e = e->next) queued.emplace_back(e->code, e->extra);
    return queued;
  }
  // In an expression the player travels in the two bytes that follow the system token, not in
  // objectInfo. An argument, where there is one, is followed by the closing token; expressions
  // without one must not get it.
  RunValue PlayerExpression(std::int16_t player, std::int16_t number, std::optional<std::int32_t> argument = {}) {
    std::vector<std::uint8_t> field(2);
    std::memcpy(field.data(), &player, 2);
    Tokens tokens;
    tokens.System(kPlayer, number, field);
    if (argument) tokens.Integer(*argument).Close();
    return Evaluate(tokens, -1);
  }

  ApplicationRecord application_{};
  std::int32_t scores_[4]{};
  std::int32_t lives_[4]{};
  PlayerControls controls_{};
  // One block of 100 units per player, 99 and the terminator: player p's name starts at p * 100.
  wchar_t names_[4 * 100]{};
};

using Queue = std::vector<std::pair<std::uint32_t, int>>;

// Action 0 sets, 4 adds and 6 subtracts. From 100, taking away 101 would give -1 and stops at 0,
// whereas adding -7 to 0 goes through to -7: the floor belongs to the subtraction.
TEST_F(PlayerObject, ScoresAreHeldComplementedAndStopAtZeroGoingDown) {
  Act(1, 0, {Integer(120)});
  EXPECT_EQ(scores_[1], ~120);
  Act(1, 4, {Integer(30)});
  EXPECT_EQ(scores_[1], ~150);
  Act(1, 6, {Integer(50)});
  EXPECT_EQ(scores_[1], ~100);
  Act(1, 6, {Integer(101)});
  EXPECT_EQ(scores_[1], ~0);
  EXPECT_EQ(scores_[0], ~0) << "another player's score";
  Act(2, 4, {Integer(-7)});
  EXPECT_EQ(PlayerExpression(2, 0).integer, -7);
  // Comparison 3 against 0 passes for player 2's -7 and fails for player 1's 0.
  EXPECT_TRUE(Holds(For(2, Record(kPlayer, -2, {ComparisonParameter(23, 3, Tokens(L"0"))}))));
  EXPECT_FALSE(Holds(For(1, Record(kPlayer, -2, {ComparisonParameter(23, 3, Tokens(L"0"))}))));
}

TEST_F(PlayerObject, LivesReachingZeroRaiseTheirEventOncePerChange) {
  // The steps build on each other: each starts from the lives the one before it left, beginning
  // with 3. Action 1 sets, 5 adds and 7 subtracts.
  struct Step {
    std::int16_t action;
    std::int32_t value;
    std::int32_t lives;
    bool queues;
  } steps[] = {
      {7, 5, 0, true},    // 3 - 5: 0
      {7, 1, 0, false},   // 0 - 1: still 0
      {1, 0, 0, false},   // set 0 at 0
      {5, 3, 3, false},
      {5, -3, 0, true},   // 3 + -3
      {1, 2, 2, false},
      {1, 0, 0, true},
  };
  for (const Step& s : steps) {
    // Each step starts with an empty queue, so Queued shows what this action alone added.
    Events().deferredHead = Events().deferredTail = nullptr;
    Act(3, s.action, {Integer(s.value)});
    EXPECT_EQ(~lives_[3], s.lives) << s.action << " " << s.value;
    // The code packs two 16-bit halves: 0xFFFB is condition -5 and 0xFFF9 is object type -7. The
    // player, 3, goes in the event's extra value.
    EXPECT_EQ(Queued(), s.queues ? Queue({{0xFFFBFFF9u, 3}}) : Queue()) << s.action << " " << s.value;
    player::FreeDeferredEvents(Events());
  }
  EXPECT_EQ(lives_[0], ~3);
  // -5 holds while the lives are 0; -3 compares them.
  EXPECT_TRUE(Holds(For(3, Record(kPlayer, -5))));
  EXPECT_FALSE(Holds(For(0, Record(kPlayer, -5))));
  EXPECT_TRUE(Triggered(For(0, Record(kPlayer, -3, {ComparisonParameter(23, 0, Tokens(L"3"))}))));
  EXPECT_EQ(PlayerExpression(0, 1).integer, 3);
}

TEST_F(PlayerObject, ControlsPressedAndHeldReadTheBitsOfThePlayer) {
  // Two separate bits, so that a mask of both, 0x11, shows whether one matching bit is enough.
  constexpr std::int32_t kFire1 = 0x10, kUp = 0x01;
  // Both controls are down, but fire alone changed in this cycle; that difference separates
  // condition -4 from condition -6.
  header.controls[1] = kFire1 | kUp;
  State().changedControls[1] = kFire1;
  auto pressed = [&](std::int32_t mask) { return Holds(For(1, Record(kPlayer, -4, {WordParameter(3, mask)}))); };
  auto held = [&](std::int32_t mask, bool negated = false) {
    RecordSpec spec = For(1, Record(kPlayer, -6, {WordParameter(3, mask)}));
    spec.negated = negated;
    return Holds(spec);
  };
  EXPECT_TRUE(pressed(kFire1));
  EXPECT_FALSE(pressed(kFire1 | kUp));  // up was already down
  EXPECT_TRUE(held(kFire1 | kUp));
  EXPECT_FALSE(held(kFire1 | kUp, true));
  // The next cycle: still down, no longer newly pressed.
  State().changedControls[1] = 0;
  EXPECT_FALSE(pressed(kFire1));
  EXPECT_TRUE(held(kFire1));
  EXPECT_FALSE(held(0x20));
  EXPECT_TRUE(held(0x20, true));
  // The trigger form reads the control event being raised.
  State().controlEventPlayer = 1;
  State().controlEventChanged = kFire1;
  EXPECT_TRUE(Triggered(For(1, Record(kPlayer, -4, {WordParameter(3, kFire1)}))));
  EXPECT_FALSE(Triggered(For(2, Record(kPlayer, -4, {WordParameter(3, kFire1)}))));
  // The event carries 0x10 and the mask asks for 0x11: every bit of the mask has to be in the
  // event.
  EXPECT_FALSE(Triggered(For(1, Record(kPlayer, -4, {WordParameter(3, kFire1 | kUp)}))));

  // The mask: the player's byte only.
  Act(2, 2);
  // Player 2 owns bits 16 to 23. Action 2 clears that byte and action 3 sets it again.
  EXPECT_EQ(State().controlMask, 0xFF00FFFFu);
  Act(2, 3);
  EXPECT_EQ(State().controlMask, 0xFFFFFFFFu);
}

TEST_F(PlayerObject, ControlTypesKeysAndNames) {
  // The one joystick this test plugs in: type 2 is kept thanks to it, while type 4 below finds
  // none.
  FakePlatform::Joystick& stick = platform.joysticks[1];
  stick.plugged = true;
  Act(0, 8, {Integer(2)});
  EXPECT_EQ(controls_.types[0], 2);
  EXPECT_EQ(PlayerExpression(0, 2).integer, 2);
  // A joystick that does not answer turns the player to the keyboard.
  Act(1, 8, {Integer(4)});
  EXPECT_EQ(controls_.types[1], kControlKeyboard);
  Act(0, 8, {Integer(0)});
  EXPECT_EQ(controls_.types[0], kControlKeyboard);
  // The expression gives 0 for the keyboard, whatever number the table holds for it.
  EXPECT_EQ(PlayerExpression(0, 2).integer, 0);
  Act(0, 8, {Integer(5)});
  EXPECT_EQ(controls_.types[0], kControlKeyboard);

  Act(2, 9, {Integer(4), WordParameter(3, VK_SPACE)});
  EXPECT_EQ(controls_.keys[2][4], VK_SPACE);
  // Controls 8 and -1 lie just outside the eight keys, so 'X' must not turn up in the player's
  // row.
  Act(2, 9, {Integer(8), WordParameter(3, 'X')});
  Act(2, 9, {Integer(-1), WordParameter(3, 'X')});
  for (const std::uint16_t key : controls_.keys[2]) EXPECT_NE(key, 'X');
  // The key's name, as a string; nothing for a control outside 0 to 7.
  const RunValue name = PlayerExpression(2, 3, 4);
  // Stops the test here if the value is not text, since its pointer is read next.
  ASSERT_EQ(name.type, kRunValueText);
  EXPECT_GT(std::wcslen(name.text), 0u);
  EXPECT_STREQ(PlayerExpression(2, 3, 8).text, L"");

  const std::wstring longName(150, L'n');
  // Player 3's block is the last of the array, from 300 to 399, so a name of 150 units copied
  // whole would run past its end.
  Act(3, 10, {ExpressionParameter(45, Tokens().String(longName))});
  EXPECT_EQ(std::wstring(names_ + 300), std::wstring(99, L'n'));
  Act(0, 10, {ExpressionParameter(45, Tokens(L"\"Ann\""))});
  EXPECT_STREQ(PlayerExpression(0, 4).text, L"Ann");
  EXPECT_EQ(names_[100], L'\0') << "player 1's name untouched";
}

TEST_F(PlayerObject, IndexesOutsideTheFourPlayersNameNobody) {
  // Copies of the tables as they stood, compared at the end once every action has run with bad
  // indexes.
  std::int32_t scores[4], lives[4];
  std::copy(std::begin(scores_), std::end(scores_), scores);
  std::copy(std::begin(lives_), std::end(lives_), lives);
  const PlayerControls controls = controls_;
  // The first index past the table, the one just before it, and one far away.
  for (const std::int16_t player : {4, -1, 100}) {
    for (std::int16_t action = 0; action <= 10; ++action) Act(player, action, {Integer(1), WordParameter(3, 'X')});
    EXPECT_FALSE(Holds(For(player, Record(kPlayer, -5))));
    // A mask of 0 asks for no control at all, and still does not hold when there is no such
    // player.
    EXPECT_FALSE(Holds(For(player, Record(kPlayer, -6, {WordParameter(3, 0)}))));
    EXPECT_EQ(PlayerExpression(player, 0).integer, 0);
    EXPECT_EQ(PlayerExpression(player, 2).integer, 0);
    EXPECT_STREQ(PlayerExpression(player, 4).text, L"");
  }
  // 65535 as the record's field is -1.
  Act(static_cast<std::int16_t>(65535), 0, {Integer(9)});
  EXPECT_TRUE(std::equal(std::begin(scores), std::end(scores), std::begin(scores_)));
  EXPECT_TRUE(std::equal(std::begin(lives), std::end(lives), std::begin(lives_)));
  EXPECT_EQ(std::memcmp(&controls, &controls_, sizeof controls), 0);
  EXPECT_EQ(State().controlMask, 0xFFFFFFFFu);
  EXPECT_EQ(Events().deferredHead, nullptr);
}

}  // namespace
}  // namespace qvx::test

/*
 * Serves the events that read and change the scores, lives, controls and names of the players. A
 * routine first resolves the player from its record or from the current token, then works on the
 * application's tables or on the control state kept in the run header. Scores and lives are
 * changed through SetScore and SetLives, which store the complemented number and then update the
 * counters showing it. Key names are built as temporary strings, while player names are given
 * straight from their table.
 */
#include "events/system/player_object.h"

#include <optional>

#include "events/common/common_records.h"
#include "events/evaluation/deferred_events.h"
#include "events/evaluation/event_evaluation.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/temporary_strings.h"
#include "events/expressions/value_conversions.h"
#include "events/special/expression_arguments.h"
#include "objects/kinds/counter_object.h"
#include "qvx/application_record.h"
#include "qvx/memory.h"
#include "qvx/object_definition.h"
#include "qvx/player_controls.h"
#include "runner/cycle/joysticks.h"
#include "runner/header/run_header_state.h"
#include "shell/dialogs/key_names.h"

namespace qvx::player {

namespace {

constexpr std::size_t kTokenPlayer = 6;  // the object-info field of a token
constexpr std::size_t kNameUnits = 100;  // per player, the last always 0
constexpr std::size_t kKeyNameUnits = 102;

// The tables' layouts that authoring tools, dialog 704 and plug-ins share.
static_assert(kNameUnits * sizeof(wchar_t) == 200, "names lie 200 bytes apart");
static_assert(sizeof(PlayerControls) == 72);
// The condition number is the high word and the object kind the low one: -5 is 0xFFFB and -7 is
// 0xFFF9, which makes 0xFFFBFFF9.
static_assert(kNoLivesLeftCode == EventCode(-5, -7));
QVX_ASSERT_OFFSET_I686(RunHeader, controls, 0x02C);

bool IsPlayer(std::int32_t player) { return player >= 0 && player < kPlayerCount; }

std::optional<std::int32_t> PlayerOf(const std::byte* record) {
  // The field is read as signed, so 0xFFFF becomes -1 and is refused by IsPlayer instead of
  // indexing far beyond the tables.
  const std::int32_t player = Load<std::int16_t>(record + kRecordObjectInfo);
  return IsPlayer(player) ? std::optional(player) : std::nullopt;
}
std::optional<std::int32_t> TokenPlayer(RunHeader& header) {
  // The length asked for counts from the end of the token's header and reaches just past the
  // two-byte field at offset 6. The pointer serves only as proof that the field is there; the load
  // below starts from the token itself.
  const std::byte* data = CurrentTokenData(header.state->events, kTokenPlayer - kTokenHeaderSize + 2);
  if (!data) return std::nullopt;
  const std::int32_t player = Load<std::int16_t>(header.state->events.token + kTokenPlayer);
  return IsPlayer(player) ? std::optional(player) : std::nullopt;
}

// The application's tables (its parent's when it shares them): scores and
// lives are held complemented.
std::int32_t* ScoreWord(RunHeader& header, std::int32_t player) {
  return header.application && header.application->scores ? header.application->scores + player : nullptr;
}
std::int32_t* LivesWord(RunHeader& header, std::int32_t player) {
  return header.application && header.application->lives ? header.application->lives + player : nullptr;
}
PlayerControls* Controls(RunHeader& header) { return header.application ? header.application->controls : nullptr; }

// A score of 250 is stored as -251 and a stored -1 reads as 0. A missing table also reads as 0, so
// a caller that must tell the two apart has to test the pointer itself.
std::int32_t Read(const std::int32_t* word) { return word ? ~*word : 0; }

// The control byte mask m of parameter 0.
std::optional<std::int32_t> MaskOf(const std::byte* record) {
  // An absent parameter gives no mask, which is different from a mask of 0: the latter passes the
  // bit tests below because no bit is asked for.
  const std::byte* data = ParameterData(ConditionParameter(record, 0), sizeof(std::int16_t));
  if (!data) return std::nullopt;
  return Load<std::int16_t>(data);
}

// The value of the action's parameter 0.
std::int32_t Value(RunHeader& header, const std::byte* record) {
  return ParameterInteger(header, ActionParameter(record, 0));
}

// Unlike SetLives, this updates the counters even when the score stays the same.
void SetScore(RunHeader& header, std::int32_t player, std::int32_t score) {
  std::int32_t* word = ScoreWord(header, player);
  if (!word) return;
  *word = ~score;
  UpdatePlayerCounters(header, player, static_cast<std::int16_t>(kKindScore), score);
}

// A change of lives to 0 raises "no lives left" once, at the end of the
// game cycle.
void SetLives(RunHeader& header, std::int32_t player, std::int32_t lives) {
  std::int32_t* word = LivesWord(header, player);
  // Leaving when nothing changes is what keeps the event from being queued again while lives stay
  // at 0. With 1 life less 1, Read gives 1, the event is queued, -1 is stored and the counters get
  // 0.
  if (!word || Read(word) == lives) return;
  if (lives == 0) {
    QueueDeferredEvent(header, RaiseSystemEventWithCode, kNoLivesLeftCode, 0, nullptr,
                       static_cast<std::uint16_t>(player));
  }
  *word = ~lives;
  UpdatePlayerCounters(header, player, static_cast<std::int16_t>(kKindLives), lives);
}

std::int32_t Add(std::int32_t a, std::int32_t b) {
  // The sum is made unsigned because signed overflow is undefined; it wraps, so 2147483647 plus 1
  // becomes -2147483648.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
// Less v, but 0 when v is larger.
std::int32_t Subtract(std::int32_t a, std::int32_t v) {
  // 5 less 8 gives 0 and 5 less -3 gives 8. A negative number less 0 also gives 0, since 0 is
  // larger than it. The unsigned subtraction wraps when a negative v carries the result past the
  // top of the range.
  return v > a ? 0 : static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(v));
}

void SetControlMask(RunHeader& header, std::byte* record, std::uint8_t mask) {
  const std::optional<std::int32_t> player = PlayerOf(record);
  if (!player) return;
  std::uint32_t& masks = header.state->controlMask;
  // Each player owns one byte of the 32-bit word. Player 2 has shift 16, so bits 16 to 23 are
  // cleared and refilled while the other three players keep theirs.
  const std::uint32_t shift = 8u * static_cast<std::uint32_t>(*player);
  masks = (masks & ~(0xFFu << shift)) | (std::uint32_t{mask} << shift);
}


}  // namespace

bool CompareScore(RunHeader& header, std::byte* record) {
  const std::optional<std::int32_t> player = PlayerOf(record);
  // Without a valid player the comparison parameter is not evaluated at all. Without a score table
  // the comparison is made against 0.
  return player && CompareWithParameterExpression(header, record, Read(ScoreWord(header, *player)));
}

bool CompareLives(RunHeader& header, std::byte* record) {
  const std::optional<std::int32_t> player = PlayerOf(record);
  return player && CompareWithParameterExpression(header, record, Read(LivesWord(header, *player)));
}

bool ControlsPressedEvent(RunHeader& header, std::byte* record, Word) {
  const std::optional<std::int32_t> player = PlayerOf(record);
  const std::optional<std::int32_t> mask = MaskOf(record);
  const RunHeaderState& state = *header.state;
  // Every bit of the mask must be among the changed ones: mask 0x11 against changed bits 0x10
  // leaves 0x10, so the condition fails.
  return player && mask && state.controlEventPlayer == *player && (*mask & state.controlEventChanged) == *mask;
}

bool ControlsPressedThisCycle(RunHeader& header, std::byte* record) {
  const std::optional<std::int32_t> player = PlayerOf(record);
  const std::optional<std::int32_t> mask = MaskOf(record);
  if (!player || !mask) return false;
  // A bit counts only when it is both down now and changed in this cycle. A control just released
  // has its changed bit set but its control bit clear, so it drops out, as does one held since an
  // earlier cycle.
  return *mask == (header.controls[*player] & header.state->changedControls[*player] & *mask);
}

bool NoLivesLeft(RunHeader& header, std::byte* record) {
  const std::optional<std::int32_t> player = PlayerOf(record);
  const std::int32_t* word = player ? LivesWord(header, *player) : nullptr;
  // The stored -1 is the complement of 0. The raw word is tested rather than Read's result,
  // because Read gives 0 for a missing table and the condition would then hold.
  return word && *word == -1;
}

bool ControlsHeld(RunHeader& header, std::byte* record) {
  const std::optional<std::int32_t> player = PlayerOf(record);
  const std::optional<std::int32_t> mask = MaskOf(record);
  if (!player || !mask) return false;
  // Negation is applied after the record has been found valid, so a bad player or a missing mask
  // gives false in the negated form too.
  return ((header.controls[*player] & *mask) == *mask) != IsNegated(record);
}

void ActionSetScore(RunHeader& header, std::byte* record) {
  if (const std::optional<std::int32_t> player = PlayerOf(record)) SetScore(header, *player, Value(header, record));
}
void ActionAddToScore(RunHeader& header, std::byte* record) {
  if (const std::optional<std::int32_t> player = PlayerOf(record)) {
    SetScore(header, *player, Add(Read(ScoreWord(header, *player)), Value(header, record)));
  }
}
void ActionSubtractFromScore(RunHeader& header, std::byte* record) {
  if (const std::optional<std::int32_t> player = PlayerOf(record)) {
    // The score stops at 0 when the amount is larger: 30 less 50 stores 0.
    SetScore(header, *player, Subtract(Read(ScoreWord(header, *player)), Value(header, record)));
  }
}

void ActionSetLives(RunHeader& header, std::byte* record) {
  if (const std::optional<std::int32_t> player = PlayerOf(record)) SetLives(header, *player, Value(header, record));
}
void ActionAddToLives(RunHeader& header, std::byte* record) {
  if (const std::optional<std::int32_t> player = PlayerOf(record)) {
    SetLives(header, *player, Add(Read(LivesWord(header, *player)), Value(header, record)));
  }
}
void ActionSubtractFromLives(RunHeader& header, std::byte* record) {
  if (const std::optional<std::int32_t> player = PlayerOf(record)) {
    // Taking more lives than are left ends at 0 and so still queues the event: 2 less 5 gives 0,
    // which differs from 2.
    SetLives(header, *player, Subtract(Read(LivesWord(header, *player)), Value(header, record)));
  }
}

void ActionIgnoreControls(RunHeader& header, std::byte* record) { SetControlMask(header, record, 0); }
void ActionRestoreControls(RunHeader& header, std::byte* record) { SetControlMask(header, record, 0xFF); }

void ActionSetControlType(RunHeader& header, std::byte* record) {
  const std::optional<std::int32_t> player = PlayerOf(record);
  PlayerControls* controls = Controls(header);
  const std::int32_t type = Value(header, record);
  // The keyboard cannot be asked for by its own constant; 0 is the number that selects it, and the
  // next line turns that 0 into kControlKeyboard.
  if (!player || !controls || type >= kControlKeyboard) return;
  controls->types[*player] = static_cast<std::uint16_t>(type == 0 ? kControlKeyboard : type);
  // Joystick types are numbered one above the joystick index, hence type - 1.
  if (type >= kControlJoystick1 && type <= kControlJoystick4) ReadJoystickRange(*controls, *player, type - 1);
}

void ActionSetControlKey(RunHeader& header, std::byte* record) {
  const std::optional<std::int32_t> player = PlayerOf(record);
  PlayerControls* controls = Controls(header);
  const std::int32_t control = Value(header, record);
  const std::byte* key = ParameterData(ActionParameter(record, 1), sizeof(std::int16_t));
  // The control index is checked against both ends because it comes from an expression and indexes
  // the player's row of keys directly.
  if (!player || !controls || !key || control < 0 || control >= kControlKeyCount) return;
  controls->keys[*player][control] = Load<std::uint16_t>(key);
}

void ActionSetPlayerName(RunHeader& header, std::byte* record) {
  const std::optional<std::int32_t> player = PlayerOf(record);
  if (!player || !header.application || !header.application->playerNames) return;
  const wchar_t* text = ParameterText(header, ActionParameter(record, 0));
  wchar_t* name = header.application->playerNames + kNameUnits * static_cast<std::size_t>(*player);
  std::size_t length = 0;
  // At most 99 units are copied, which leaves room for the ending 0 at index 99. A name of 120
  // units is cut there and cannot run into the next player's, which starts 100 units further on.
  while (length < kNameUnits - 1 && text[length]) {
    name[length] = text[length];
    ++length;
  }
  name[length] = L'\0';
}

void ScoreExpression(RunHeader& header) {
  const std::optional<std::int32_t> player = TokenPlayer(header);
  PutInteger(header, player ? Read(ScoreWord(header, *player)) : 0);
}

void LivesExpression(RunHeader& header) {
  const std::optional<std::int32_t> player = TokenPlayer(header);
  PutInteger(header, player ? Read(LivesWord(header, *player)) : 0);
}

void ControlTypeExpression(RunHeader& header) {
  const std::optional<std::int32_t> player = TokenPlayer(header);
  const PlayerControls* controls = Controls(header);
  const std::int32_t type = player && controls ? controls->types[*player] : 0;
  // A type for which JoystickOfControlType finds no joystick is reported as 0, the same number
  // ActionSetControlType takes for the keyboard.
  PutInteger(header, JoystickOfControlType(static_cast<std::uint16_t>(type)) >= 0 ? type : 0);
}

void ControlKeyNameExpression(RunHeader& header) {
  EventState& state = header.state->events;
  // The player has to be read before StepOverToken, since TokenPlayer looks at the token the
  // pointer stands on and the next step moves on to the argument.
  const std::optional<std::int32_t> player = TokenPlayer(header);
  StepOverToken(state);
  const std::int32_t control = ValueAsInteger(EvaluateExpression(header));
  const PlayerControls* controls = Controls(header);
  const wchar_t* result = kEmptyText;
  wchar_t* name = nullptr;
  // The allocation comes last in the test, so no block is taken for a bad player or control. If it
  // fails, the result stays the empty string.
  if (player && controls && control >= 0 && control < kControlKeyCount && AllocateBlock(kKeyNameUnits, name)) {
    GetKeyName(name, controls->keys[*player][control]);
    // The last unit is forced to 0 before the string is handed on, so reading it ends inside the
    // block however long the key's name was.
    name[kKeyNameUnits - 1] = L'\0';
    result = AddTemporaryString(state, name);
  }
  CurrentValue(state) = TextValue(result);
}

void PlayerNameExpression(RunHeader& header) {
  const std::optional<std::int32_t> player = TokenPlayer(header);
  const wchar_t* names = header.application ? header.application->playerNames : nullptr;
  // TextValue receives a pointer into the name table itself, not a temporary string. Player 2's
  // name starts at unit 200.
  CurrentValue(header.state->events) =
      TextValue(player && names ? names + kNameUnits * static_cast<std::size_t>(*player) : kEmptyText);
}

}  // namespace qvx::player

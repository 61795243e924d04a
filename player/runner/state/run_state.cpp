/*
 * Builds, shares and releases the tables an application holds while it runs.
 * InitApplicationRunState drops the old tables and then fills new ones from the header and the two
 * global chunks. Controls, player names, lives and scores that are shared are borrowed by copying
 * the parent's pointer, while shared global values and strings are simply left null in the
 * sub-application. The same sharing flags later tell FreeRunStateTables what is owned, so a flag
 * may change only after the borrowed pointer is dropped, as StopSharingRunState does.
 */
#include "runner/state/run_state.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "events/expressions/owned_values.h"
#include "qvx/memory.h"
#include "qvx/run_value.h"
#include "runner/state/global_values.h"
#include "runner/data/heap_string.h"
#include "runner/cycle/joysticks.h"
#include "runner/data/unaligned.h"

namespace qvx::player {

namespace {

// Elements reserved for each player in the one playerNames block.
constexpr std::size_t kPlayerNameLength = 100;

// The flag alone does not count: an application without a parent owns its tables even when its
// header asks for sharing.
bool Shares(const ApplicationRecord& application, Bool32 shares) { return shares && application.parent; }

void FreeStrings(ApplicationRecord& application) {
  // The count is only meaningful together with the array, so a null array ends the work here.
  if (!application.globalStrings) return;
  for (std::int32_t i = 0; i < application.globalStringCount; ++i) FreeBlock(application.globalStrings[i]);
  FreeBlock(application.globalStrings);
}

void SetUpControls(ApplicationRecord& application) {
  if (Shares(application, application.sharesControls)) {
    application.controls = application.parent->controls;
    application.playerNames = application.parent->playerNames;
    return;
  }
  // On failure the player names are not allocated either; both pointers were cleared by
  // FreeRunStateTables beforehand.
  if (!AllocateBlock(1, application.controls)) return;
  PlayerControls& controls = *application.controls;
  // The run works on a copy, so a restart finds the header's original controls again.
  controls = application.header.playerControls;
  for (int player = 0; player < kPlayerCount; ++player) {
    std::uint16_t& type = controls.types[player];
    // Types beyond the keyboard's become none before anything is derived from them, so
    // JoystickOfControlType sees only values in range.
    if (type > kControlKeyboard) type = kControlNone;
    if (const int joystick = JoystickOfControlType(type); joystick >= 0) ReadJoystickRange(controls, player, joystick);
  }
  AllocateBlock(kPlayerCount * kPlayerNameLength, application.playerNames);
}

// Four players' copies of the initial value, held complemented as every
// score and lives word is.
void SetUpPlayerTable(ApplicationRecord& application, Bool32 ApplicationRecord::*shares,
                      std::int32_t* ApplicationRecord::*table, std::int32_t initial) {
  // A reference to the record's own field, picked by member pointer, so that one routine serves
  // both lives and scores.
  std::int32_t*& own = application.*table;
  if (Shares(application, application.*shares)) {
    own = application.parent->*table;
    return;
  }
  // An initial value of 3 is stored as ~3, which is -4; complementing the word again gives 3.
  if (AllocateBlock(kPlayerCount, own)) std::fill_n(own, kPlayerCount, ~initial);
}

// The chunk: u16 count N, N 4-byte slots, N type bytes (0 integer, else
// double). A double is read as the 8 bytes from its slot on; those past
// the body (the last entries' read into the type bytes and beyond) read 0.
void SetUpGlobalValues(ApplicationRecord& application) {
  // Leaving here keeps the null table and zero count that FreeRunStateTables has set.
  if (Shares(application, application.sharesGlobalValues) || !application.globalValuesBlock) return;
  const auto* body = static_cast<const std::uint8_t*>(application.globalValuesBlock);
  const std::uint16_t count = Load<std::uint16_t>(body);
  const std::uint8_t* slots = body + sizeof count;
  // With N = 3 the slots begin at byte 2, the types at byte 14, and the body ends at byte 17.
  const std::uint8_t* types = slots + std::size_t{count} * 4;
  const std::uint8_t* end = types + count;
  RunValue* values;
  if (count == 0 || !AllocateBlock(count, values)) return;
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::uint8_t* slot = slots + std::size_t{i} * 4;
    if (types[i] == 0) {
      values[i].type = kRunValueInteger;
      values[i].integer = Load<std::int32_t>(slot);
    } else {
      // A double spans its own slot and the next one. With N = 3 the last slot begins at byte 10,
      // so only 7 bytes remain before the end at 17; they are copied and the eighth stays 0.
      // Without the limit the copy would read past the body.
      std::uint8_t bytes[sizeof(double)]{};
      std::memcpy(bytes, slot, std::min<std::size_t>(sizeof bytes, static_cast<std::size_t>(end - slot)));
      values[i].type = kRunValueDouble;
      values[i].real = Load<double>(bytes);
    }
  }
  // Table and count are set together, after every entry has its type and value.
  application.globalValues = values;
  application.globalValueCount = count;
}

// The chunk (checked when it was read): u32 count, then that many
// zero-terminated wide strings one after the other.
void SetUpGlobalStrings(ApplicationRecord& application) {
  if (Shares(application, application.sharesGlobalStrings) || !application.globalStringsBlock) return;
  const auto* body = static_cast<const std::uint8_t*>(application.globalStringsBlock);
  const std::uint32_t count = Load<std::uint32_t>(body);
  wchar_t** strings;
  // The limit also keeps the count within the signed field it is stored in below.
  if (count == 0 || count > static_cast<std::uint32_t>(kGlobalTableLimit) || !AllocateBlock(count, strings)) return;
  application.globalStrings = strings;
  application.globalStringCount = static_cast<std::int32_t>(count);
  const auto* text = reinterpret_cast<const wchar_t*>(body + sizeof count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t length = std::wcslen(text);
    strings[i] = NewHeapString({text, length});
    // The step is in wide characters and includes the terminator: "ab" advances by 3, an empty
    // string by 1.
    text += length + 1;
  }
}

}  // namespace

void InitApplicationRunState(ApplicationRecord& application) {
  // This must come first: the set-up routines leave fields untouched when they return early, and
  // rely on finding them null. Passing false keeps the chunk blocks, which are read again below.
  FreeRunStateTables(application, false);
  SetUpControls(application);
  SetUpPlayerTable(application, &ApplicationRecord::sharesLives, &ApplicationRecord::lives,
                   application.header.initialLives);
  SetUpPlayerTable(application, &ApplicationRecord::sharesScores, &ApplicationRecord::scores,
                   application.header.initialScore);
  SetUpGlobalValues(application);
  SetUpGlobalStrings(application);
}

bool StopSharingRunState(ApplicationRecord& application) {
  // Taken before the flags are cleared. It looks at the flags only, so it can be true without a
  // parent; shared controls are not counted and stay shared.
  const bool shared = application.sharesLives || application.sharesScores || application.sharesGlobalValues ||
                      application.sharesGlobalStrings;
  // What was shared is the parent's: let go of it before anything frees
  // this application's tables, which from now on are its own.
  if (Shares(application, application.sharesLives)) application.lives = nullptr;
  if (Shares(application, application.sharesScores)) application.scores = nullptr;
  if (Shares(application, application.sharesGlobalValues)) {
    application.globalValues = nullptr;
    application.globalValueCount = 0;
  }
  if (Shares(application, application.sharesGlobalStrings)) {
    application.globalStrings = nullptr;
    application.globalStringCount = 0;
  }
  // Cleared last, because Shares reads these flags in the tests above.
  application.sharesLives = application.sharesScores = 0;
  application.sharesGlobalValues = application.sharesGlobalStrings = 0;
  return shared;
}

void FreeRunStateTables(ApplicationRecord& application, bool all) {
  // The chunk blocks are freed whether or not the tables are shared; after that the global tables
  // cannot be set up from them again.
  if (all) FreeMemory(&application.globalStringsBlock);
  if (!Shares(application, application.sharesGlobalStrings)) FreeStrings(application);
  application.globalStrings = nullptr;
  application.globalStringCount = 0;
  if (all) FreeMemory(&application.globalValuesBlock);
  if (!Shares(application, application.sharesGlobalValues)) {
    // The values are released while their array still exists, since the count and array are needed
    // to reach them.
    ReleaseValues(application.globalValues, application.globalValueCount);
    FreeBlock(application.globalValues);
  }
  application.globalValues = nullptr;
  application.globalValueCount = 0;
  if (!Shares(application, application.sharesScores)) FreeBlock(application.scores);
  if (!Shares(application, application.sharesLives)) FreeBlock(application.lives);
  if (!Shares(application, application.sharesControls)) {
    FreeBlock(application.controls);
    FreeBlock(application.playerNames);
  }
  // Borrowed pointers are dropped here too, without freeing what the parent still uses.
  application.scores = application.lives = nullptr;
  application.controls = nullptr;
  application.playerNames = nullptr;
}

}  // namespace qvx::player

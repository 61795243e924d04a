// The player object (kind -7): the scores, lives, control types, keys and
// names of the four players, and conditions on the control bits the game
// cycle reads. The player is named by the record's object-info field (or
// the token's): an index outside 0 to 3 names none, and the routine then
// does nothing (an expression gives 0 or the empty string).
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/run_header.h"

namespace qvx::player {

// The event code of "no lives left", which a change of lives to 0 queues.
inline constexpr std::uint32_t kNoLivesLeftCode = 0xFFFBFFF9;

bool CompareScore(RunHeader& header, std::byte* record);                     // -2
bool CompareLives(RunHeader& header, std::byte* record);                     // -3
bool ControlsPressedEvent(RunHeader& header, std::byte* record, Word trigger);  // -4
bool ControlsPressedThisCycle(RunHeader& header, std::byte* record);
bool NoLivesLeft(RunHeader& header, std::byte* record);                      // -5
bool ControlsHeld(RunHeader& header, std::byte* record);                     // -6

void ActionSetScore(RunHeader& header, std::byte* record);        // 0
void ActionSetLives(RunHeader& header, std::byte* record);        // 1
void ActionIgnoreControls(RunHeader& header, std::byte* record);  // 2
void ActionRestoreControls(RunHeader& header, std::byte* record); // 3
void ActionAddToScore(RunHeader& header, std::byte* record);      // 4
void ActionAddToLives(RunHeader& header, std::byte* record);      // 5
void ActionSubtractFromScore(RunHeader& header, std::byte* record);  // 6
void ActionSubtractFromLives(RunHeader& header, std::byte* record);  // 7
void ActionSetControlType(RunHeader& header, std::byte* record);  // 8
void ActionSetControlKey(RunHeader& header, std::byte* record);   // 9
void ActionSetPlayerName(RunHeader& header, std::byte* record);   // 10

void ScoreExpression(RunHeader& header);        // 0
void LivesExpression(RunHeader& header);        // 1
void ControlTypeExpression(RunHeader& header);  // 2
void ControlKeyNameExpression(RunHeader& header);  // 3
void PlayerNameExpression(RunHeader& header);   // 4

}  // namespace qvx::player

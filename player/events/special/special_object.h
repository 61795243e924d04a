// The special object (kind -1): conditions that restrict how often a
// group's actions run, comparisons, event groups activated and deactivated,
// named loops, the menu, the window's close request, dropped files, the
// clipboard, programs, embedded files and the random seed. The global
// values and the expression library have their own files.
#pragma once

#include <cstddef>

#include "qvx/abi.h"
#include "qvx/run_header.h"

namespace qvx::player {

// Conditions; one routine serves both forms unless a form is named.
bool CompareTwoValues(RunHeader& header, std::byte* record);          // -3
bool EveryInterval(RunHeader& header, std::byte* record);             // -4
bool RepeatCount(RunHeader& header, std::byte* record);               // -5
bool OnlyOnce(RunHeader& header, std::byte* record);                  // -6, -23
bool FirstOfConsecutiveCycles(RunHeader& header, std::byte* record);  // -7
bool GroupIsActive(RunHeader& header, std::byte* record);             // -12
bool MenuCommandTriggered(RunHeader& header, std::byte* record, Word trigger);  // -14
bool MenuCommandHolds(RunHeader& header, std::byte* record);
bool FilesWereDropped(RunHeader& header, std::byte* record);          // -15, loop form
// Holds only while a loop is running and its name matches, ignoring case. The trigger word is not
// used.
bool OnLoopTriggered(RunHeader& header, std::byte* record, Word trigger);  // -16
bool MenuItemChecked(RunHeader& header, std::byte* record);           // -17
bool MenuItemEnabled(RunHeader& header, std::byte* record);           // -18
bool MenuBarShown(RunHeader& header, std::byte* record);              // -19
bool CloseRequestTriggered(RunHeader& header, std::byte* record, Word trigger);  // -21
bool CloseRequestHolds(RunHeader& header, std::byte* record);
bool ClipboardHoldsText(RunHeader& header, std::byte* record);        // -22
bool RandomChance(RunHeader& header, std::byte* record);              // -26
bool ValueIsZero(RunHeader& header, std::byte* record);               // -40

// Actions.
void ActionRunProgram(RunHeader& header, std::byte* record);            // 2
void ActionActivateGroup(RunHeader& header, std::byte* record);         // 6
void ActionDeactivateGroup(RunHeader& header, std::byte* record);       // 7
void ActionEnableMenuItem(RunHeader& header, std::byte* record);        // 8
void ActionDisableMenuItem(RunHeader& header, std::byte* record);       // 9
void ActionCheckMenuItem(RunHeader& header, std::byte* record);         // 10
void ActionUncheckMenuItem(RunHeader& header, std::byte* record);       // 11
void ActionShowMenuBar(RunHeader& header, std::byte* record);           // 12
void ActionHideMenuBar(RunHeader& header, std::byte* record);           // 13
// Runs the whole loop before returning. The index starts at 0 and rises after each pass, so a
// count of 3 gives passes 0, 1 and 2 and leaves 3. A negative count goes on until a stop request,
// or until a pass finds every group of the body disabled. The surrounding loop's name and the
// current group are put back at the end, which lets loops nest.
void ActionStartLoop(RunHeader& header, std::byte* record);             // 14
// Only sets a flag, which the start action reads after the pass: the rest of that pass still runs,
// and the index keeps the value it had. Starting the loop again clears the flag.
void ActionStopLoop(RunHeader& header, std::byte* record);              // 15
// The start action still adds 1 after the pass, so setting 5 inside the body makes the next pass
// 6. An unknown name changes nothing, and its index expression is not evaluated.
void ActionSetLoopIndex(RunHeader& header, std::byte* record);          // 16
void ActionSetRandomSeed(RunHeader& header, std::byte* record);         // 17
void ActionSendMenuCommand(RunHeader& header, std::byte* record);       // 18
void ActionSetClipboardText(RunHeader& header, std::byte* record);      // 20
void ActionEmptyClipboard(RunHeader& header, std::byte* record);        // 21
void ActionRunProgramOfExpressions(RunHeader& header, std::byte* record);  // 22
void ActionMakeEmbeddedFileCopy(RunHeader& header, std::byte* record);  // 25
void ActionReleaseEmbeddedFileCopy(RunHeader& header, std::byte* record);  // 26

// Expressions.
void DroppedFileCountExpression(RunHeader& header);   // 36
void DroppedFileNameExpression(RunHeader& header);    // 37
// Writes into the event data itself: when the argument is a single constant naming a known loop,
// the loop's position replaces the start of the name and this token's code becomes 66. A computed
// or unknown name is looked up each time, and an unknown one gives 0.
void LoopIndexByNameExpression(RunHeader& header);    // 46
void ClipboardTextExpression(RunHeader& header);      // 55
// Expects the stored position in the token after its own and steps over both, leaving the token
// pointer where the by-name form would.
void LoopIndexAtPositionExpression(RunHeader& header);  // 66

}  // namespace qvx::player

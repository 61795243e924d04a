// The create object (kind -5): conditions that count, pick and filter
// objects across definitions (the active ones of kind 2, or every kind),
// the two actions that create objects while the frame runs, and the count
// of live objects. One condition table serves both forms; no condition
// reads the negation flag.
#pragma once

#include <cstddef>

#include "qvx/abi.h"
#include "qvx/run_header.h"

namespace qvx::player {

bool NoActiveInZone(RunHeader& header, std::byte* record, Word trigger);            // -1
bool CompareActivesInZone(RunHeader& header, std::byte* record, Word trigger);      // -2
bool CompareActiveCount(RunHeader& header, std::byte* record, Word trigger);        // -3
bool PickActiveInZone(RunHeader& header, std::byte* record, Word trigger);          // -4
bool PickActive(RunHeader& header, std::byte* record, Word trigger);                // -5
bool KeepActivesInZone(RunHeader& header, std::byte* record, Word trigger);         // -6
bool PickByFixedValue(RunHeader& header, std::byte* record, Word trigger);          // -7, -19
bool KeepActivesByValue(RunHeader& header, std::byte* record, Word trigger);        // -8
bool KeepActivesWithFlagOn(RunHeader& header, std::byte* record, Word trigger);     // -11
bool KeepActivesWithFlagOff(RunHeader& header, std::byte* record, Word trigger);    // -12
bool NoObjectInZone(RunHeader& header, std::byte* record, Word trigger);            // -13
bool CompareObjectsInZone(RunHeader& header, std::byte* record, Word trigger);      // -14
bool CompareLiveObjects(RunHeader& header, std::byte* record, Word trigger);        // -15
bool PickObjectInZone(RunHeader& header, std::byte* record, Word trigger);          // -16
bool PickObject(RunHeader& header, std::byte* record, Word trigger);                // -17
bool KeepObjectsInZone(RunHeader& header, std::byte* record, Word trigger);         // -18
bool KeepObjectsByValue(RunHeader& header, std::byte* record, Word trigger);        // -20
bool KeepObjectsWithFlagOn(RunHeader& header, std::byte* record, Word trigger);     // -21
bool KeepObjectsWithFlagOff(RunHeader& header, std::byte* record, Word trigger);    // -22
bool KeepObjectsOnLine(RunHeader& header, std::byte* record, Word trigger);         // -23

void ActionCreateObject(RunHeader& header, std::byte* record);        // 0
void ActionCreateObjectByName(RunHeader& header, std::byte* record);  // 1

void LiveObjectCountExpression(RunHeader& header);  // 0

}  // namespace qvx::player

// The conditions every object kind from 2 on answers (-1 to -43, less the
// fonts' -37 to -40 and the object loops' -41). Loop forms narrow the
// selection of the record's object list; trigger forms answer for the
// object that fired the event, whose routine the engine calls first.
#pragma once

#include <cstddef>

#include "qvx/abi.h"
#include "qvx/run_header.h"

namespace qvx::player {

// Loop forms (and the trigger forms of the conditions whose one routine
// serves both).
bool CompareAnimationFrame(RunHeader& header, std::byte* record);             // -1
bool AnimationHasEnded(RunHeader& header, std::byte* record);                 // -2
bool AnimationIsPlaying(RunHeader& header, std::byte* record);                // -3
bool OverlapsObject(RunHeader& header, std::byte* record);                    // -4, -14
bool IsReversing(RunHeader& header, std::byte* record);                       // -5
bool HasBounced(RunHeader& header, std::byte* record);                        // -6
bool IsStopped(RunHeader& header, std::byte* record);                         // -7
bool FacesDirection(RunHeader& header, std::byte* record);                    // -8
bool IsInPlayArea(RunHeader& header, std::byte* record);                      // -9
bool IsOutOfPlayArea(RunHeader& header, std::byte* record);                   // -10
bool EnteredPlayArea(RunHeader& header, std::byte* record);                   // -11
bool LeftPlayArea(RunHeader& header, std::byte* record);                      // -12
bool CompareSpeed(RunHeader& header, std::byte* record);                      // -15
bool CompareY(RunHeader& header, std::byte* record);                          // -16
bool CompareX(RunHeader& header, std::byte* record);                          // -17
bool CompareDeceleration(RunHeader& header, std::byte* record);               // -18
bool CompareAcceleration(RunHeader& header, std::byte* record);               // -19
bool ReachedPathNode(RunHeader& header, std::byte* record);                   // -20
bool ReachedPathEnd(RunHeader& header, std::byte* record);                    // -21
bool IsOutsideWindowMargin(RunHeader& header, std::byte* record);             // -22
bool OverlapsBackground(RunHeader& header, std::byte* record);                // -23, -13
bool FlagIsOff(RunHeader& header, std::byte* record);                         // -24
bool FlagIsOn(RunHeader& header, std::byte* record);                          // -25
bool CompareFixedValue(RunHeader& header, std::byte* record);                 // -26
bool CompareAlterableValue(RunHeader& header, std::byte* record);             // -27
bool IsHidden(RunHeader& header, std::byte* record);                          // -28
bool IsShown(RunHeader& header, std::byte* record);                           // -29
bool CompareCountInZone(RunHeader& header, std::byte* record);                // -30
bool NoneInZone(RunHeader& header, std::byte* record);                        // -31
bool CompareInstanceCount(RunHeader& header, std::byte* record);              // -32
bool NoInstanceLeft(RunHeader& header, std::byte* record);                    // -33
bool PickRandomInstance(RunHeader& header, std::byte* record);                // -34
bool ReachedNamedNode(RunHeader& header, std::byte* record);                  // -35
bool CompareAlterableString(RunHeader& header, std::byte* record);            // -36
bool CompareAlterableValueWithConstant(RunHeader& header, std::byte* record);  // -42, -43

// Trigger forms of the conditions raised by an event.
bool AnimationEnded(RunHeader& header, std::byte* record, Word trigger);      // -2
bool CrossedPlayAreaSides(RunHeader& header, std::byte* record, Word trigger);  // -11, -12
bool CollidedWithBackground(RunHeader& header, std::byte* record, Word trigger);  // -13
bool CollidedWithObject(RunHeader& header, std::byte* record, Word trigger);  // -14
bool LastInstanceDestroyed(RunHeader& header, std::byte* record, Word trigger);  // -33
bool NodeNameReached(RunHeader& header, std::byte* record, Word trigger);     // -35

// The one routine of a condition that serves both forms.
template <bool (*Loop)(RunHeader&, std::byte*)>
bool EitherForm(RunHeader& header, std::byte* record, Word) {
  return Loop(header, record);
}

}  // namespace qvx::player

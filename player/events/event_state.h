// The event engine's state in a frame's run header (RunHeaderState::events):
// made zero-filled with the run header, which is the state every field
// starts from, and given back by FreeEventState when the header is freed.
// Each part of the engine keeps its fields here, grouped by concern; keep
// the record trivially constructible.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "events/expressions/pointer_vector.h"
#include "qvx/abi.h"
#include "qvx/run_value.h"

struct ObjectHeader;
struct ObjectInfo;
struct RunHeader;

namespace qvx::player {

// The evaluator's levels: one value slot and one pending operator each.
inline constexpr std::int32_t kExpressionLevels = 256;
// The kind-reset set: a bit per object kind 0 to 127.
inline constexpr std::int32_t kKindResetWords = 4;
// The system kinds, -1 (special) to -7 (player), each with a trigger table.
inline constexpr std::int32_t kSystemKinds = 7;

struct QualifierMember;
struct DeferredEvent;
struct NamedTimer;
struct NamedLoop;
struct ObjectLoop;

// Where a condition walk is (events/selection/condition_walk.h): the object
// it is at, the link that leads to the next one (that object's
// next-selected field, or the one that took over its successor when it was
// removed) and the link that led to it (an ObjectInfo's chain head or an
// object's next-selected field); over a qualifier, the member being walked
// and the end of the list's members (null when the walk is over one
// ObjectInfo). A step stores the link that the next step reads: the
// fields a step writes are kept apart, so that the compiler stores the
// link alone and the next load takes it straight from that store (a wide
// store of two fields would make the load of the upper one wait).
struct WalkPlace {
  std::int16_t* link;
  const QualifierMember* member;
  ObjectHeader* object;
  const QualifierMember* membersEnd;
  std::int16_t* previous;
};

}  // namespace qvx::player

struct EventState {
  // The expression evaluator (events/expressions/expression_evaluator.h).
  // The token being read, and where the stream being read ends: from
  // there on every read gives the end token.
  const std::byte* token;
  const std::byte* tokenEnd;
  std::int32_t level;  // the current level
  // The level the evaluation of the stream being read started from, and
  // whether it needed more levels than there are.
  std::int32_t streamLevel;
  std::uint8_t levelsExhausted;
  // Slot n holds the value of level n (all zero: integer 0); the pending
  // operator of level n combines slots n and n + 1 (0: none).
  RunValue values[qvx::player::kExpressionLevels];
  std::uint32_t pendingOperators[qvx::player::kExpressionLevels];

  // The strings expressions and services made in this frame cycle
  // (events/expressions/temporary_strings.h).
  wchar_t** temporaryStrings;
  std::int32_t temporaryCount;
  std::int32_t temporaryCapacity;

  // Object selection (events/selection/). A selection belongs to the
  // event whose stamp it carries; the stamp grows with every group, OR
  // alternative and restricted action run.
  std::int32_t selectionStamp;
  std::int32_t orCounter;
  std::uint16_t alternativeFailed;  // a condition of the current OR alternative failed
  std::uint8_t emptyMeansNone;      // an action on an emptied selection applies to nothing
  std::uint32_t kindReset[qvx::player::kKindResetWords];  // bit k: kind k's selections reset in this group
  // The walk of the engine's conditions (a runner may walk on a place of
  // its own and leave it here when done).
  qvx::player::WalkPlace walk;
  // A kind walk: its kind (-1 all) and the ObjectInfo it is in.
  std::int16_t walkKind;
  ObjectInfo* walkInfo;
  // The qualifiers' object lists, which preparation builds: list
  // references hold their offsets here with bit 15 set.
  std::byte* qualifierLists;
  std::size_t qualifierListsSize;

  // Action runs: counters that make the action iterators start again, the
  // passes asked for, and the action being run.
  std::int32_t actionRunCounter;
  std::int32_t passCounter;
  std::uint8_t repeatRequest;
  std::uint8_t actionsRunning;
  std::byte* currentAction;

  // The prepared lists (events/preparation/): the frame's event buffer
  // that pairs point into, the block of event lists that tables name by
  // offset, the trigger tables of the system kinds (kind -1 first) with
  // their sizes, the every-cycle list and the list of the timer kind's
  // condition -3 (null when empty).
  std::byte* eventBuffer;
  const std::byte* eventLists;
  std::int32_t* systemTables[qvx::player::kSystemKinds];
  std::uint32_t systemTableEntries[qvx::player::kSystemKinds];
  const std::int32_t* everyCycleList;
  const std::int32_t* timerList;

  // Evaluation (events/evaluation/): the group whose conditions or actions
  // run, the values the trigger-form routines are handed, how deeply
  // evaluations nest, and what waits for a later cycle.
  std::byte* currentGroup;
  std::uint8_t collisionActionsOnly;  // set by collision conditions; cleared per list
  qvx::Word triggerParameters[2];
  std::uint16_t triggerExtra;  // the pushing object's object-info number, or 0
  std::int16_t otherObjectNumber;  // the second object of the collision being raised
  std::int32_t evaluationDepth;
  void (*afterActions)(RunHeader& header);  // after every group's actions, when set
  // The instance a condition walk is testing, and the object list it walks:
  // expressions evaluated for the instance see it as their object when
  // they name that list or the instance's own ObjectInfo.
  ObjectHeader* testedObject;
  std::int16_t testedList;
  qvx::player::DeferredEvent* deferredHead;
  qvx::player::DeferredEvent* deferredTail;
  qvx::player::NamedTimer* timers;
  std::uint8_t startOfFrameInFade;  // the start-of-frame list ran during the fade-in
  std::uint8_t cancelRequest;       // an action cancels the menu command or close request
  // Named loops (events/preparation/named_loops.h): the names the frame's
  // events use, the loop running, the groups preparation linked to the
  // start-loop actions, and whether some on-loop condition computes its name.
  qvx::player::NamedLoop* loops;
  std::int32_t loopCount;
  std::int32_t loopCapacity;
  const wchar_t* currentLoopName;
  qvx::player::PointerVector loopGroups;
  std::uint16_t loopsUnresolved;
  // Object loops (events/object_state/object_loops.h): the entries the
  // run-object-loop actions registered, in order, and while a loop runs
  // the entry being run and its pair (null outside a loop run).
  qvx::player::ObjectLoop* objectLoops;
  qvx::player::ObjectLoop* currentObjectLoop;
  qvx::player::ObjectLoop* pairedObjectLoop;

  // What the window triggers leave for the conditions they raise.
  std::uint16_t menuValue;
  std::uint32_t closeRequestCycle;
  std::uint32_t wheelCycle;
  std::int16_t wheelDelta;
  // The object of the click on an object being raised (its number and its
  // record); while clicksDisabled is set, clicks raise nothing.
  std::int16_t clickedObjectNumber;
  ObjectHeader* clickedObject;
  std::uint8_t clicksDisabled;
  // The files dropped last: how many, and their names one after the other,
  // each ended by 0 (owned).
  std::uint16_t droppedFileCount;
  wchar_t* droppedFiles;
  // The objects under the mouse that the keyboard and mouse object's
  // conditions collect: room kept from evaluation to evaluation, grown
  // when the frame holds more objects (events/system/objects_under_mouse.h).
  ObjectHeader** underMouse;
  std::size_t underMouseRoom;

  // The swap-position slice of the action run in progress (groups with a
  // swap-positions action): a slot per object slot of the frame, taken
  // from the scratch pool; where the action writes next and how many it
  // wrote. Null when the pool could not give it.
  std::uint32_t* swapSlice;
  std::uint32_t* swapSliceCursor;
  std::int32_t swapSliceUsed;

  // The extension routines' runners (events/dispatch/): the values their
  // comparison parameters keep for index 0 and 1, and the end of the
  // parameters of the record being run, which the parameter services read
  // no further than.
  RunValue comparedValues[2];
  const std::byte* parameterEnd;
};

static_assert(std::is_trivially_default_constructible_v<EventState>, "made zero-filled with the run header");

namespace qvx::player {

// Gives back what the state holds (the run header's record itself stays).
void FreeEventState(EventState& state);
// As a frame's run starts: nothing queued, no named timer, no trigger
// values, nothing being evaluated.
void ResetEvaluationState(EventState& state);

}  // namespace qvx::player

// The built-in movement types' own state, laid over the per-type area of
// ObjectMovement (from 0x17E; the types overlap there). Movement plug-ins
// and extensions read these words in place, so their offsets are a
// contract on the release target; on a 64-bit target the pointers take
// their natural size and the words after them move along, within the area.
// Offsets in the comments are from the object record's start.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/object_parts.h"

#pragma pack(push, 2)

// Type 1.
struct MouseMovementState {
  std::int32_t left;  // 0x17E: absolute limits
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
  std::int32_t stillCycles;  // 0x18E: since the mouse last moved the object
  std::int32_t shownSpeed;   // 0x192: the speed shown while still
  std::uint8_t unused196[0x1A6 - 0x196];
  std::int32_t options;  // 0x1A6: the record's option byte
};

// Type 3.
struct EightDirectionState {
  std::int32_t bounceCount;  // 0x17E
  std::uint32_t allowedDirections;
  std::int32_t recordWord18;  // kept, not used
  std::int32_t accumulator;  // 0x18A: speed x 256
  std::int32_t lastBounceCycle;
  std::uint8_t unused192[0x196 - 0x192];
  std::int32_t options;  // 0x196
};

// Type 2 (its reversing flag is ObjectMovement::reversing).
struct RaceCarState {
  std::int32_t bounceCount;   // 0x17E: nonzero while the bounce pushes it back
  std::int32_t recordWord20;  // kept, not used
  std::int32_t accumulator;   // 0x186
  std::int32_t rotationSpeed;
  std::int32_t rotationAccumulator;
  std::int32_t fineDirection;   // 0x192: 0 to 31
  std::uint32_t directionMask;  // 0x196
  std::int32_t reverseAllowed;
  std::int32_t previousControls;  // 0x19E: the low four bits
  std::int32_t lastBounceCycle;
  std::int32_t options;  // 0x1A6
};

// Type 9.
enum PlatformState : std::int32_t {
  kPlatformOnGround,
  kPlatformOnLadder,
  kPlatformJumping,
  kPlatformFalling,
  kPlatformCrouching,
  kPlatformGettingUp,
};

struct PlatformMovementState {
  std::int32_t state;  // 0x17E: PlatformState
  std::uint8_t unused182[0x18A - 0x182];
  std::int32_t horizontal;  // 0x18A: speed x 256, negative left
  std::int32_t gravity;
  std::int32_t jumpStrength;
  std::int32_t vertical;  // 0x196: speed x 256, negative up
  std::int32_t footX;     // added to x: the foot point's window x
  std::int32_t footY;     // added to y: the window y of the image's bottom edge
  std::int32_t footDepth;  // 0x1A2: three eighths of the image's height
  std::int32_t jumpControl;
  std::int32_t horizontalLock;  // 0x1AA: the controls leave the horizontal speed alone
  std::int32_t initialDirection;
  ObjectHeader* platform;  // 0x1B2: the object it stands on, null none
  std::int32_t platformX;  // at the previous step
  std::int32_t platformY;
  std::int32_t jumpLock;  // 0x1BE
};

// Type 4 (its stopped word, bounced flag and deceleration per cycle are
// ObjectMovement's).
struct BallState {
  std::uint8_t unused17E[0x182 - 0x17E];
  std::int32_t angleSetting;  // 0x182: 0, 1, 2 for 8, 16, 32 directions
  std::int32_t securityReset;
  std::int32_t securityCounter;
  std::int32_t randomizer;  // 0x18E: 0 to 100
  std::int32_t accumulator;
  std::uint32_t directionMask;  // 0x196
  std::int32_t lastBounceCycle;
  std::int32_t backOffMode;  // 0x19E: 1, the next back-off ignores its own definition
};

struct PhysicsBodyRecord;

// Type 13.
struct LaunchedState {
  std::int32_t waiting;   // 0x17E: until the shot is launched
  ObjectHeader* shooter;  // 0x182
  std::uint32_t body;     // the engine's handle, 0 none
  PhysicsBodyRecord* bodyRecord;  // owned, null none
};

// Type 5 (its stopped word is ObjectMovement's).
struct PathState {
  std::int32_t pathSpeed;  // 0x17E: 0 while stopped or pausing
  std::int32_t yStep;      // x 16384, negated when travelling backwards
  std::int32_t xStep;
  std::int32_t length;  // 0x18A: of the current segment
  std::int32_t startX;
  std::int32_t startY;
  std::int32_t endX;  // 0x196
  std::int32_t endY;
  std::int32_t nodeIndex;      // 0x19E
  const std::uint8_t* node;    // 0x1A2: the current node, in the record
  std::int32_t backwards;      // 0x1A6
  const std::uint8_t* path;    // 0x1AA: the record's path, read in place
  std::uint32_t distance;      // 0x1AE: on the segment, 16.16 pixels
  std::int32_t originX;
  std::int32_t originY;
  std::int32_t pauseLeft;      // 0x1BA: milliseconds
  wchar_t* targetName;         // 0x1BE: owned copy, null none
  std::int32_t nodeCount;      // 0x1C2: the nodes that lie whole in the record
};

#pragma pack(pop)

// Each type's fields must stay inside ObjectMovement's area.
static_assert(sizeof(MouseMovementState) <= sizeof(ObjectMovement::typeArea));
static_assert(sizeof(EightDirectionState) <= sizeof(ObjectMovement::typeArea));
static_assert(sizeof(RaceCarState) <= sizeof(ObjectMovement::typeArea));
static_assert(sizeof(PlatformMovementState) <= sizeof(ObjectMovement::typeArea));
static_assert(sizeof(BallState) <= sizeof(ObjectMovement::typeArea));
static_assert(sizeof(LaunchedState) <= sizeof(ObjectMovement::typeArea));
static_assert(sizeof(PathState) <= sizeof(ObjectMovement::typeArea));

#define QVX_ASSERT_STATE_I686(type, field, offset) QVX_ASSERT_OFFSET_I686(type, field, (offset) - 0x17E)
QVX_ASSERT_STATE_I686(MouseMovementState, stillCycles, 0x18E);
QVX_ASSERT_STATE_I686(MouseMovementState, shownSpeed, 0x192);
QVX_ASSERT_STATE_I686(MouseMovementState, options, 0x1A6);
QVX_ASSERT_STATE_I686(EightDirectionState, allowedDirections, 0x182);
QVX_ASSERT_STATE_I686(EightDirectionState, accumulator, 0x18A);
QVX_ASSERT_STATE_I686(EightDirectionState, lastBounceCycle, 0x18E);
QVX_ASSERT_STATE_I686(EightDirectionState, options, 0x196);
QVX_ASSERT_STATE_I686(RaceCarState, accumulator, 0x186);
QVX_ASSERT_STATE_I686(RaceCarState, fineDirection, 0x192);
QVX_ASSERT_STATE_I686(RaceCarState, directionMask, 0x196);
QVX_ASSERT_STATE_I686(RaceCarState, previousControls, 0x19E);
QVX_ASSERT_STATE_I686(RaceCarState, lastBounceCycle, 0x1A2);
QVX_ASSERT_STATE_I686(RaceCarState, options, 0x1A6);
QVX_ASSERT_STATE_I686(PlatformMovementState, horizontal, 0x18A);
QVX_ASSERT_STATE_I686(PlatformMovementState, vertical, 0x196);
QVX_ASSERT_STATE_I686(PlatformMovementState, footDepth, 0x1A2);
QVX_ASSERT_STATE_I686(PlatformMovementState, horizontalLock, 0x1AA);
QVX_ASSERT_STATE_I686(PlatformMovementState, platform, 0x1B2);
QVX_ASSERT_STATE_I686(PlatformMovementState, platformY, 0x1BA);
QVX_ASSERT_STATE_I686(PlatformMovementState, jumpLock, 0x1BE);
QVX_ASSERT_STATE_I686(BallState, angleSetting, 0x182);
QVX_ASSERT_STATE_I686(BallState, accumulator, 0x192);
QVX_ASSERT_STATE_I686(BallState, backOffMode, 0x19E);
QVX_ASSERT_STATE_I686(LaunchedState, shooter, 0x182);
QVX_ASSERT_STATE_I686(LaunchedState, body, 0x186);
QVX_ASSERT_STATE_I686(LaunchedState, bodyRecord, 0x18A);
QVX_ASSERT_STATE_I686(PathState, length, 0x18A);
QVX_ASSERT_STATE_I686(PathState, nodeIndex, 0x19E);
QVX_ASSERT_STATE_I686(PathState, node, 0x1A2);
QVX_ASSERT_STATE_I686(PathState, backwards, 0x1A6);
QVX_ASSERT_STATE_I686(PathState, path, 0x1AA);
QVX_ASSERT_STATE_I686(PathState, distance, 0x1AE);
QVX_ASSERT_STATE_I686(PathState, originX, 0x1B2);
QVX_ASSERT_STATE_I686(PathState, pauseLeft, 0x1BA);
QVX_ASSERT_STATE_I686(PathState, targetName, 0x1BE);
QVX_ASSERT_STATE_I686(PathState, nodeCount, 0x1C2);
#undef QVX_ASSERT_STATE_I686

namespace qvx {

// The state of the object's current type; the object has a movement part.
template <typename State>
State* MovementStateOf(ObjectHeader* object) {
  return reinterpret_cast<State*>(MovementOf(object)->typeArea);
}

}  // namespace qvx

// Movements of the engine's nodes: in a straight line or along waypoints to
// a point, reporting the arrival, or without end in a direction, each at its
// own speed, one movement per node. Once per frame the object computes the
// new position of every moving node and sends it to the movement's engine.
#pragma once

#include <cstddef>
#include <cstdint>

#include "nodes/movement/movement_run_data.h"
#include "qvx/abi.h"
#include "qvx/object_create_params.h"
#include "qvx/object_header.h"

namespace qvx::nodes::movement {

// "%o : Node's: %0 Path Movement is complete", raised on arrival.
inline constexpr std::int32_t kPathCompleteCondition = 2;

std::int32_t CreateMovementObject(ObjectHeader* object, const std::byte* editData, const ObjectCreateParams* params);
void DestroyMovementObject(ObjectHeader* object, Bool32 fast);
// Steps every movement, then keeps the cursor position. Returns 0: called
// every frame, never redisplayed.
std::int32_t HandleMovementObject(ObjectHeader* object);

// The object named by a Fixed Value parameter or argument, null for none,
// and the same taken as an engine only when it is one.
ObjectHeader* ObjectByFixedValue(ObjectHeader* object, std::int32_t fixedValue);
ObjectHeader* EngineByFixedValue(ObjectHeader* object, std::int32_t fixedValue);

// The starts: nothing happens without a node and an engine, or for a node
// the engine does not know (its running movement goes on). A new movement
// replaces the node's movement and goes to the end of the list.
void StartPointMove(ObjectHeader* object, ObjectHeader* node, const Vector3& target, float speed,
                    ObjectHeader* engine);
void StartWaypointMove(ObjectHeader* object, ObjectHeader* node, const char* waypoints, const Vector3& target,
                       float speed, ObjectHeader* engine);
void StartAngleDirectionMove(ObjectHeader* object, ObjectHeader* node, const Vector3& angles, float speed,
                             ObjectHeader* engine);
void StartVectorDirectionMove(ObjectHeader* object, ObjectHeader* node, const Vector3& direction, float speed,
                              ObjectHeader* engine);

// Ends the node's movement, if it has one, without any condition.
void RemoveMovementRecord(ObjectHeader* object, const ObjectHeader* node);
// The node's movement, or null.
MovementRecord* FindMovementRecord(ObjectHeader* object, const ObjectHeader* node);

// The point at a covered fraction of a path of that length.
Vector3 PointAlongPath(const MovementRecord& record, float progress, float length);

// The rows of the movements. The point, angle and vector moves read the
// node, three numbers (x, y, z or pitch, yaw, roll), the speed and the
// engine, in that order.
using StartRoutine = void (*)(ObjectHeader* object, ObjectHeader* node, const Vector3& numbers, float speed,
                              ObjectHeader* engine);
template <StartRoutine Start>
Word QVX_STDCALL MoveNode(ObjectHeader* object, Word, Word);
Word QVX_STDCALL MoveNodeAlongWaypoints(ObjectHeader* object, Word, Word);
Word QVX_STDCALL SetNodeMovementSpeed(ObjectHeader* object, Word, Word);
Word QVX_STDCALL PauseNodeMovement(ObjectHeader* object, Word, Word);
Word QVX_STDCALL ResumeNodeMovement(ObjectHeader* object, Word, Word);
Word QVX_STDCALL StopNodeMovement(ObjectHeader* object, Word, Word);
Word QVX_STDCALL HandleNodeCollisionAt(ObjectHeader* object, Word, Word);
Word QVX_STDCALL HasNodeMovement(ObjectHeader* object, Word, Word);
Word QVX_STDCALL IsNodeMovementPaused(ObjectHeader* object, Word, Word);
Word QVX_STDCALL IsNodePathMovementComplete(ObjectHeader* object, Word, Word);
Word NodeMovementSpeed(ObjectHeader* object, Word p);
Word NodeMovementPathProgress(ObjectHeader* object, Word p);
Word DistanceBetweenPoints(ObjectHeader* object, Word p);
// "YAngleBetween(" (z and x), "ZAngleBetween(" (y and x), "XAngleBetween("
// (z and y): the angle of the difference A - B on the plane of the two axes.
template <Axis V, Axis U>
Word AngleBetweenPoints(ObjectHeader* object, Word p);

}  // namespace qvx::nodes::movement

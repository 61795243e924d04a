/*
 * Keeps a list of node movements and advances each running one by a step per call of
 * HandleMovementObject. Actions turn fixed values into objects and start, change or end records;
 * conditions and expressions look records up by node. Positions live in the engine, which is asked
 * for them and told them through messages. Such a request, like a raised condition, can run events
 * that change the list, so code after it must not rely on a record reference taken before it.
 */
#include "nodes/movement/node_movements.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

#include "framework/events.h"
#include "framework/expression_reader.h"
#include "framework/object_lookup.h"
#include "framework/parameters.h"
#include "framework/results.h"
#include "nodes/engine_requests.h"
#include "nodes/movement/mouse_cursor.h"
#include "nodes/movement/movement_math.h"
#include "nodes/movement/waypoints.h"

namespace qvx::nodes::movement {

namespace {

// Scene units per frame at a speed of 100.
float StepOf(float speed) { return speed / 100.0f * 12.5f; }

MovementList& MovementsOf(ObjectHeader* object) { return *MovementOf(object).movements; }

// A request naming a node by its run data.
EngineMessage NodeObjectRequest(ObjectHeader* engine, const ObjectHeader* node) {
  // Starting from zeros leaves the vector empty for the caller, so one message can first ask for
  // the position and then, once SendPosition has filled the vector, set it.
  EngineMessage message{};
  message.SetAddress(MessageSlot::k84, engine);
  message.SetAddress(MessageSlot::k88, node);
  return message;
}

void SendPosition(EngineMessage& input, ObjectHeader* engine, const Vector3& position) {
  std::copy(position.begin(), position.end(), input.vector);
  SendEngineRequest(engine, kReqSetNodePositionOfObject, input, nullptr);
}

Vector3 ReadPoint(ObjectHeader* object) {
  Vector3 point;
  // Each read takes the next parameter, so the order x, y, z and the place of this call among the
  // caller's other reads both matter.
  for (float& value : point) value = extension::ReadFloatParameter(object);
  return point;
}

Vector3 ReadPointArgument(ObjectHeader* object, Word p) {
  Vector3 point;
  for (float& value : point) value = extension::ReadFloatArgument(object, p);
  return point;
}

// Adds a movement of the node once its engine has told where the node is.
template <typename FillPoints>
void StartMovement(ObjectHeader* object, ObjectHeader* node, ObjectHeader* engine, float speed, bool path,
                   FillPoints fill) {
  if (node == nullptr || engine == nullptr) return;
  EngineMessage input = NodeObjectRequest(engine, node);
  EngineMessage reply{};
  SendEngineRequest(engine, kReqGetNodePositionOfObject, input, &reply);
  // Without a position there is no start point. The node's earlier movement, if it has one, is
  // still in the list and goes on.
  if (reply.flag == 0) return;
  MovementRecord record{.engine = engine,
                        .node = node,
                        .progress = 0.0f,
                        .speed = speed,
                        .paused = false,
                        .path = path,
                        .start = {reply.vector[0], reply.vector[1], reply.vector[2]},
                        .points = {},
                        .serial = 0};
  fill(record.points);
  // The old record goes only now that the new one is complete. This keeps one record per node, and
  // the push_back below puts the new one behind all others, where its higher serial belongs.
  RemoveMovementRecord(object, node);
  MovementList& list = MovementsOf(object);
  record.serial = ++list.lastSerial;
  list.records.push_back(std::move(record));
}

float PathLength(const MovementRecord& record) {
  float length = 0.0f;
  const Vector3* previous = &record.start;
  for (const Vector3& point : record.points) {
    // PointAlongPath adds the same distances in the same order, so at progress 1 its float sum
    // reaches this length exactly.
    length = length + Distance(*previous, point);
    previous = &point;
  }
  return length;
}

// One frame of a path movement; true when it has arrived. The engine may
// call back into events that change the list: the record is not touched
// once the request is sent.
bool StepPath(MovementRecord& record) {
  const float length = PathLength(record);
  // A path of no length has arrived at its last point, whatever the speed.
  if (length == 0.0f) {
    record.progress = 1.0f;
  } else {
    // Progress is a fraction, so the step is added in scene units and divided back: at length 50,
    // speed 100 and progress 0.5 this is (12.5 + 25) / 50 = 0.75.
    record.progress = (StepOf(record.speed) + record.progress * length) / length;
    if (record.progress > 1.0f) record.progress = 1.0f;
  }
  // The exact comparison works because progress is either set to 1 or capped at 1 above. It is
  // made before the request, after which the record may be gone.
  const bool arrived = record.progress == 1.0f;
  EngineMessage input = NodeObjectRequest(record.engine, record.node);
  SendPosition(input, record.engine, PointAlongPath(record, record.progress, length));
  return arrived;
}

// One frame of a direction movement, from wherever the engine has the node.
void StepDirection(const MovementRecord& record) {
  ObjectHeader* engine = record.engine;
  // Direction and step are copied because the position request below may already run events that
  // move or remove the record.
  const Vector3 direction = record.points.front();
  const float step = StepOf(record.speed);
  EngineMessage input = NodeObjectRequest(engine, record.node);
  EngineMessage reply{};
  SendEngineRequest(engine, kReqGetNodePositionOfObject, input, &reply);
  // The node stays where it is for this frame, but its record remains and is tried again on the
  // next one.
  if (reply.flag == 0) return;
  Vector3 position;
  // The length of the direction scales the step: (2, 0, 0) at speed 100 moves the node 25 units
  // along x per frame.
  for (int axis = 0; axis < 3; ++axis) position[axis] = direction[axis] * step + reply.vector[axis];
  SendPosition(input, engine, position);
}

// The place of the first record started after the one with `serial`.
std::size_t PlaceAfter(const std::vector<MovementRecord>& records, std::uint64_t serial) {
  // With serials 3, 5, 8 and a serial of 5 the result is 2. If 5 has been removed, leaving 3 and
  // 8, it is 1, which again is the place of 8.
  auto next = std::upper_bound(records.begin(), records.end(), serial,
                               [](std::uint64_t s, const MovementRecord& record) { return s < record.serial; });
  return static_cast<std::size_t>(next - records.begin());
}

// Raises the arrival while the record is still listed with progress 1, then
// removes it if it is still there. The walk goes on after it.
std::size_t CompletePath(ObjectHeader* object, std::uint64_t serial) {
  extension::RaiseCondition(object, kPathCompleteCondition);
  std::vector<MovementRecord>& records = MovementsOf(object).records;
  const std::size_t after = PlaceAfter(records, serial);
  // The event may have stopped the node or started it anew. A new start has a new serial at the
  // end of the list, so it is not mistaken for the finished movement and stays.
  if (after == 0 || records[after - 1].serial != serial) return after;
  records.erase(records.begin() + static_cast<std::ptrdiff_t>(after - 1));
  // The erase has moved the next record into this place, so the walk must not step past it.
  return after - 1;
}

// The records are visited in list order. Events run inside a request or an
// arrival may start and end movements; since every start appends, the list
// stays in serial order and the walk finds its place again by serial.
void StepMovements(ObjectHeader* object) {
  std::vector<MovementRecord>& records = MovementsOf(object).records;
  std::size_t at = 0;
  // The size is read on every turn because events change it. A movement started during the walk is
  // appended and so still gets its first step in the same call.
  while (at < records.size()) {
    MovementRecord& record = records[at];
    const std::uint64_t serial = record.serial;
    // Nothing names an object that has left the frame.
    if (record.paused || !IsEngineLive(record.engine, object) || !extension::IsObjectInFrame(record.node, object)) {
      ++at;
      continue;
    }
    bool arrived = false;
    if (record.path) {
      arrived = StepPath(record);
    } else {
      StepDirection(record);
    }
    if (arrived) {
      at = CompletePath(object, serial);
    } else {
      // If the record is still in its place, the next one follows directly. If an event removed an
      // earlier record, the places have shifted, and counting on by one would skip a movement.
      at = at < records.size() && records[at].serial == serial ? at + 1 : PlaceAfter(records, serial);
    }
  }
}

MovementRecord* RecordOfParameter(ObjectHeader* object) {
  // Takes one parameter off the list. The pointer is null if the node has no movement, and it
  // holds only until the list next changes.
  return FindMovementRecord(object, ObjectByFixedValue(object, extension::ReadIntegerParameter(object)));
}

MovementRecord* RecordOfArgument(ObjectHeader* object, Word p) {
  return FindMovementRecord(object, ObjectByFixedValue(object, extension::ReadIntegerArgument(object, p)));
}

}  // namespace

std::int32_t CreateMovementObject(ObjectHeader* object, const std::byte*, const ObjectCreateParams* params) {
  MovementRunData& movement = MovementOf(object);
  object->x = params->x;
  object->y = params->y;
  movement.movements = new (std::nothrow) MovementList;
  if (movement.movements == nullptr) return 1;
  // A first expression of the camera then computes rather than hits a
  // cache of zeros.
  movement.firstPerson = {};
  movement.firstPerson.oldX = std::rand();
  movement.lastCursorX = -1;
  movement.lastCursorY = -1;
  return 0;
}

void DestroyMovementObject(ObjectHeader* object, Bool32) {
  delete MovementOf(object).movements;
  // Clearing the pointer makes a second call harmless, since deleting null does nothing.
  MovementOf(object).movements = nullptr;
}

std::int32_t HandleMovementObject(ObjectHeader* object) {
  StepMovements(object);
  RememberCursorPosition(object);
  return 0;
}

ObjectHeader* ObjectByFixedValue(ObjectHeader* object, std::int32_t fixedValue) {
  return extension::FindObjectByFixedValue(fixedValue, object);
}

ObjectHeader* EngineByFixedValue(ObjectHeader* object, std::int32_t fixedValue) {
  ObjectHeader* engine = ObjectByFixedValue(object, fixedValue);
  // An object that is not an engine counts as none, so callers need to test for null only.
  return IsEngineObject(engine) ? engine : nullptr;
}

void StartPointMove(ObjectHeader* object, ObjectHeader* node, const Vector3& target, float speed,
                    ObjectHeader* engine) {
  // A negative speed becomes 0: the movement is listed but does not advance. The lambda may
  // capture by reference because StartMovement runs it before returning.
  StartMovement(object, node, engine, std::max(speed, 0.0f), true,
                [&target](std::vector<Vector3>& points) { points.push_back(target); });
}

void StartWaypointMove(ObjectHeader* object, ObjectHeader* node, const char* waypoints, const Vector3& target,
                       float speed, ObjectHeader* engine) {
  StartMovement(object, node, engine, std::max(speed, 0.0f), true, [&](std::vector<Vector3>& points) {
    ParseWaypoints(waypoints, points);
    // The target goes in last, so the path ends there whatever the text contained, and points is
    // never empty.
    points.push_back(target);
  });
}

void StartAngleDirectionMove(ObjectHeader* object, ObjectHeader* node, const Vector3& angles, float speed,
                             ObjectHeader* engine) {
  StartMovement(object, node, engine, std::max(speed, 0.0f), false, [&angles](std::vector<Vector3>& points) {
    // The turns start from +y and their order matters: (90, 90, 0) takes it to +z about x and then
    // to -x about y. The result keeps unit length, so the speed alone sets the step.
    Vector3 direction{0.0f, 1.0f, 0.0f};
    RotateAboutX(angles[0], direction);
    RotateAboutY(angles[1], direction);
    RotateAboutZ(angles[2], direction);
    points.push_back(direction);
  });
}

void StartVectorDirectionMove(ObjectHeader* object, ObjectHeader* node, const Vector3& direction, float speed,
                              ObjectHeader* engine) {
  // A negative speed moves the node against the vector.
  StartMovement(object, node, engine, speed, false,
                [&direction](std::vector<Vector3>& points) { points.push_back(direction); });
}

void RemoveMovementRecord(ObjectHeader* object, const ObjectHeader* node) {
  std::vector<MovementRecord>& records = MovementsOf(object).records;
  auto record = std::find_if(records.begin(), records.end(), [node](const MovementRecord& r) { return r.node == node; });
  // Erasing moves the later records down, so pointers and references into the list are no longer
  // valid after this.
  if (record != records.end()) records.erase(record);
}

MovementRecord* FindMovementRecord(ObjectHeader* object, const ObjectHeader* node) {
  if (node == nullptr) return nullptr;
  std::vector<MovementRecord>& records = MovementsOf(object).records;
  auto record = std::find_if(records.begin(), records.end(), [node](const MovementRecord& r) { return r.node == node; });
  return record != records.end() ? &*record : nullptr;
}

Vector3 PointAlongPath(const MovementRecord& record, float progress, float length) {
  // With start (0, 0, 0), points (10, 0, 0) and (10, 30, 0) and progress 0.5, the length is 40 and
  // covering is 20. The first segment ends at 10, the second at 40, so t = (20 - 10) / 30 and the
  // result is (10, 10, 0).
  const float covering = progress * length;
  const Vector3* previous = &record.start;
  float covered = 0.0f;
  for (const Vector3& point : record.points) {
    const float before = covered;
    covered = covered + Distance(*previous, point);
    if (covered >= covering) {
      // A segment of no length is its own end.
      if (covered == before) return point;
      // The divisor cannot be 0 here. That would need a first segment of no length at progress 0,
      // and the test above has already returned its end.
      const float t = (covering - before) / (covered - before);
      Vector3 result;
      for (int axis = 0; axis < 3; ++axis) result[axis] = point[axis] * t + (*previous)[axis] * (1.0f - t);
      return result;
    }
    previous = &point;
  }
  // Reached when the sum stays below covering, and also for a record without points, which yields
  // the start.
  return *previous;
}

template <StartRoutine Start>
Word QVX_STDCALL MoveNode(ObjectHeader* object, Word, Word) {
  ObjectHeader* node = ObjectByFixedValue(object, extension::ReadIntegerParameter(object));
  const Vector3 numbers = ReadPoint(object);
  const float speed = extension::ReadFloatParameter(object);
  // The engine is the last parameter and the only one read inside the call. Two reads among the
  // arguments could run in either order and swap their values.
  Start(object, node, numbers, speed, EngineByFixedValue(object, extension::ReadIntegerParameter(object)));
  return 0;
}

Word QVX_STDCALL MoveNodeAlongWaypoints(ObjectHeader* object, Word, Word) {
  ObjectHeader* node = ObjectByFixedValue(object, extension::ReadIntegerParameter(object));
  const char* waypoints = extension::ReadTextParameter(object);
  const Vector3 target = ReadPoint(object);
  const float speed = extension::ReadFloatParameter(object);
  StartWaypointMove(object, node, waypoints, target, speed,
                    EngineByFixedValue(object, extension::ReadIntegerParameter(object)));
  return 0;
}

Word QVX_STDCALL SetNodeMovementSpeed(ObjectHeader* object, Word, Word) {
  MovementRecord* record = RecordOfParameter(object);
  const float speed = extension::ReadFloatParameter(object);
  // The clamp applies to direction movements too, so one started with a negative speed cannot be
  // given another negative speed here. Progress is untouched, and a path goes on from where it is.
  if (record != nullptr) record->speed = std::max(speed, 0.0f);
  return 0;
}

Word QVX_STDCALL PauseNodeMovement(ObjectHeader* object, Word, Word) {
  // The record keeps its progress and its place in the list. Starting the node again makes a fresh
  // record that is not paused.
  if (MovementRecord* record = RecordOfParameter(object)) record->paused = true;
  return 0;
}

Word QVX_STDCALL ResumeNodeMovement(ObjectHeader* object, Word, Word) {
  if (MovementRecord* record = RecordOfParameter(object)) record->paused = false;
  return 0;
}

Word QVX_STDCALL StopNodeMovement(ObjectHeader* object, Word, Word) {
  ObjectHeader* node = ObjectByFixedValue(object, extension::ReadIntegerParameter(object));
  // Stopping a path this way does not raise its arrival, which comes from CompletePath alone.
  if (node != nullptr) RemoveMovementRecord(object, node);
  return 0;
}

Word QVX_STDCALL HandleNodeCollisionAt(ObjectHeader* object, Word, Word) {
  ObjectHeader* node = ObjectByFixedValue(object, extension::ReadIntegerParameter(object));
  ObjectHeader* engine = EngineByFixedValue(object, extension::ReadIntegerParameter(object));
  const Vector3 point = ReadPoint(object);
  // The tests come after all reads, so the parameters are consumed in full even when nothing is
  // sent.
  if (node == nullptr || engine == nullptr) return 0;
  EngineMessage input = NodeObjectRequest(engine, node);
  std::copy(point.begin(), point.end(), input.vector);
  SendEngineRequest(engine, kReqHandleNodeCollisionAt, input, nullptr);
  return 0;
}

Word QVX_STDCALL HasNodeMovement(ObjectHeader* object, Word, Word) {
  return RecordOfParameter(object) != nullptr ? 1 : 0;
}

Word QVX_STDCALL IsNodeMovementPaused(ObjectHeader* object, Word, Word) {
  const MovementRecord* record = RecordOfParameter(object);
  return record != nullptr && record->paused ? 1 : 0;
}

Word QVX_STDCALL IsNodePathMovementComplete(ObjectHeader* object, Word, Word) {
  const MovementRecord* record = RecordOfParameter(object);
  // A direction movement keeps progress 0 and therefore never counts as complete.
  return record != nullptr && record->progress >= 1.0f ? 1 : 0;
}

Word NodeMovementSpeed(ObjectHeader* object, Word p) {
  const MovementRecord* record = RecordOfArgument(object, p);
  // The speed comes back as it was stored, in the scale of the actions and not in scene units. A
  // node without a movement gives 0, just like one whose speed is 0.
  return extension::FloatResult(object, record != nullptr ? record->speed : 0.0f);
}

Word NodeMovementPathProgress(ObjectHeader* object, Word p) {
  const MovementRecord* record = RecordOfArgument(object, p);
  return extension::FloatResult(object, record != nullptr ? record->progress : 0.0f);
}

Word DistanceBetweenPoints(ObjectHeader* object, Word p) {
  // Separate statements make sure that the three numbers of A are read before those of B.
  const Vector3 a = ReadPointArgument(object, p);
  const Vector3 b = ReadPointArgument(object, p);
  return extension::FloatResult(object, Distance(a, b));
}

template <Axis V, Axis U>
Word AngleBetweenPoints(ObjectHeader* object, Word p) {
  const Vector3 a = ReadPointArgument(object, p);
  const Vector3 b = ReadPointArgument(object, p);
  // The angle belongs to the direction from B to A. With Z and X as axes, A = (0, 0, 5) and B =
  // (0, 0, 2) give atan2(3, 0), which is 90; exchanging the points gives 270.
  return extension::FloatResult(object, AngleBetween(a[V] - b[V], a[U] - b[U]));
}

// The template bodies are in this file, while the action table that names them is in a header used
// elsewhere. Each start routine used with MoveNode needs its line here, or linking fails.
template Word QVX_STDCALL MoveNode<&StartPointMove>(ObjectHeader*, Word, Word);
template Word QVX_STDCALL MoveNode<&StartAngleDirectionMove>(ObjectHeader*, Word, Word);
template Word QVX_STDCALL MoveNode<&StartVectorDirectionMove>(ObjectHeader*, Word, Word);
// The same holds for the axis pairs of the angle expressions: a new pair in the table needs a line
// here.
template Word AngleBetweenPoints<kAxisZ, kAxisX>(ObjectHeader*, Word);
template Word AngleBetweenPoints<kAxisY, kAxisX>(ObjectHeader*, Word);
template Word AngleBetweenPoints<kAxisZ, kAxisY>(ObjectHeader*, Word);

}  // namespace qvx::nodes::movement

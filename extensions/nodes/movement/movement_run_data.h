// The run data of the node-movement object: its movements, one per node, in
// the order in which they were started, and what the first-person camera
// and the cursor keep between calls.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/run_data.h"
#include "nodes/node_definition.h"

namespace qvx::nodes::movement {

inline constexpr std::uint32_t kObjectFlags = 0x901;

// One movement of one node.
struct MovementRecord {
  ObjectHeader* engine;  // every request of the movement goes to it
  ObjectHeader* node;    // handed to the engine as the node's identity, never read
  float progress;        // path: the covered fraction, 0 to 1; direction: 0
  float speed;           // speed / 100 * 12.5 scene units per frame
  bool paused;
  bool path;             // to a point or along waypoints; else a direction
  Vector3 start;         // the node's position when the movement started
  // Path: the waypoints, then the target. Direction: the one vector, not
  // normalised.
  std::vector<Vector3> points;
  // Increases with every start: the list is always in serial order, which
  // finds a walk's place again after events have changed the list.
  std::uint64_t serial;
};

struct MovementList {
  std::vector<MovementRecord> records;
  std::uint64_t lastSerial = 0;
};

// The last step the first-person camera computed, keyed by its mouse values.
struct FirstPersonCache {
  std::int32_t oldX;
  std::int32_t oldY;
  std::int32_t newX;
  std::int32_t newY;
  Vector3 position;
  Vector3 target;
};

struct MovementRunData {
  extension::RuntimeObjectParts<kObjectFlags> runtime;
  extension::ExpressionParameterReader* reader;
  MovementList* movements;
  FirstPersonCache firstPerson;
  // Screen pixels; (-1, -1) until a position is read or set.
  std::int32_t lastCursorX;
  std::int32_t lastCursorY;
};

QVX_ASSERT_SIZE_I686(MovementRunData, 416);
QVX_ASSERT_OFFSET_I686(MovementRunData, reader, 360);
QVX_ASSERT_OFFSET_I686(MovementRunData, movements, 364);
QVX_ASSERT_OFFSET_I686(MovementRunData, firstPerson, 368);
QVX_ASSERT_OFFSET_I686(MovementRunData, firstPerson.position, 384);
QVX_ASSERT_OFFSET_I686(MovementRunData, firstPerson.target, 396);
QVX_ASSERT_OFFSET_I686(MovementRunData, lastCursorX, 408);

inline MovementRunData& MovementOf(ObjectHeader* object) { return *reinterpret_cast<MovementRunData*>(object); }

}  // namespace qvx::nodes::movement

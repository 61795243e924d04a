// LumbrixMO linked into the test program, as the runtime drives it through
// its exports, in a fake frame with fake engines and nodes of any kind. The
// nodes' positions live in the engine, which answers for them and moves
// them; the tests put their own cursor in place.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "extensions/nodes/node_base/node_harness.h"
#include "nodes/movement/movement_run_data.h"

namespace qvx::test {

// Routine numbers of the movement object that every suite here uses.
inline constexpr int kMoveToPoint = 0;  // action
inline constexpr int kHasMovement = 0;  // condition

using nodes::Vector3;
using nodes::movement::MovementRecord;

// The exports of the plug-in linked in.
const PluginExports& LinkedMovementExports();

class MovementTest : public ::testing::Test {
 protected:
  MovementTest();

  ObjectHeader* NewMover() { return harness_.Create(NodeHarness::EditData(20, 1)); }
  // A node the engines know at `position`; they move it on request 74.
  ObjectHeader* NewNode(Vector3 position);
  // An engine that answers requests 73 and 74 for the nodes it knows.
  FakeEngine& NewEngine();
  Vector3& PositionOf(ObjectHeader* node) { return positions_.at(node); }

  static std::vector<MovementRecord>& Records(ObjectHeader* mover) {
    return nodes::movement::MovementOf(mover).movements->records;
  }
  // The positions that request 74 carried, in order.
  std::vector<Vector3> SentPositions(const FakeEngine& engine) const;

  NodeHarness harness_;
  std::map<const ObjectHeader*, Vector3> positions_;
};

}  // namespace qvx::test

// What a node plug-in tells the node-base suite about itself: where its
// edit data keeps the node base's settings, its run-data layout, the numbers
// under which it carries the node base's rows (-1: it has no such row), and
// the points where it departs from the node base.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "nodes/node_definition.h"
#include "support/engine_request_forms.h"

namespace qvx::test {

struct NodeRows {
  // Actions.
  int add = -1;
  int remove = -1;
  int setParent = -1;
  int setCoordinate[3] = {-1, -1, -1};
  int setAngle[3] = {-1, -1, -1};
  int setScale[3] = {-1, -1, -1};
  int show = -1;
  int hide = -1;
  int setVisibility = -1;
  int cullingOff = -1;
  int cullingBox = -1;
  int cullingFrustumBox = -1;
  int cullingFrustumSphere = -1;
  int setCulling = -1;
  int debugOff = -1;
  int debugOn = -1;
  int setDebug = -1;
  int setPosition = -1;
  int setRotation = -1;  // "Set Rotation to" or "Set Euler Rotation to"
  int setScales = -1;
  int collisionsOn = -1;
  int collisionsOff = -1;
  int setCollisions = -1;
  int setRadius[3] = {-1, -1, -1};
  int setTranslation[3] = {-1, -1, -1};
  // Conditions.
  int addedToEngine = -1;
  int hasParent = -1;
  int comparePosition[3] = {-1, -1, -1};
  int isVisible = -1;
  int isDrawingDebug = -1;
  int isTrulyVisible = -1;
  int usesCollisions = -1;
  int hasCollided = -1;
  int hasCollidedWithNode = -1;
  // Expressions.
  int parentNode = -1;
  int position[3] = {-1, -1, -1};
  int rotation[3] = {-1, -1, -1};
  int scale[3] = {-1, -1, -1};
  int autoCull = -1;
  int absolutePosition[3] = {-1, -1, -1};
  int absoluteRotation[3] = {-1, -1, -1};
  int absoluteScale[3] = {-1, -1, -1};
  int radius[3] = {-1, -1, -1};
  int translation[3] = {-1, -1, -1};
  int intersection[3] = {-1, -1, -1};
  int lastCollision = -1;
  int location[3] = {-1, -1, -1};
};

// Edit-data offsets as the authoring tool writes them (0: none). From
// `transform` on, the node base's settings lie at the same distances in
// every kind that has them all: position, rotation, scale (12 bytes each),
// visible at 36, culling at 38, debug at 40, collisions at 41, radii at 44,
// translations at 56. A kind without them (transform 0) checks its creation
// in its own tests.
struct NodeEditOffsets {
  std::uint16_t size;
  std::uint16_t version;
  std::uint16_t transposition;
  std::uint16_t transform;
  std::uint16_t autoAdd;
};

enum class AutoAdd { kEveryEngine, kFirstEngineOnly };
enum class FrameRefresh { kNone, kWithoutCallback, kWithCallback };

struct NodeQuirks {
  std::int32_t handleResult = 2;
  AutoAdd autoAdd = AutoAdd::kEveryEngine;
  // The refresh of a node that follows its 2D position (transposition).
  FrameRefresh frameRefresh = FrameRefresh::kWithoutCallback;
  bool visibilityMinusOneSends99 = true;
  bool collisionsOffEmptiesResults = true;
  bool collisionConditionsUpdateFirst = true;
  // The coordinate, position and visibility setters send nothing for the
  // stored value.
  bool onlyOnChangeSetters = false;
  // The add action (and the first-frame add) also appends the node to the
  // engine's camera stack, and destruction takes it out of the stack again.
  bool joinsCameraStack = false;
  // How the add-or-update request names the node.
  nodes::UpdateForm updateForm = nodes::UpdateForm::kWithCallback;
};

// Whether the kind opens its tables with the node base's rows under their
// usual numbers (actions 0 to 22, conditions 0 to 6, expressions 0 to 10, as
// nodes/node_rows.h gives them), as every kind but the camera and the sky
// does.
enum class SharedRows { kNone, kNodeBase };

struct NodeProfile {
  const char* plugin;
  std::int32_t addOrUpdate;
  NodeEditOffsets edit;
  nodes::NodeLayout layout;  // on this target, from the plug-in's run data
  SharedRows sharedRows = SharedRows::kNone;
  NodeRows rows;  // with kNodeBase, only those beyond the node base's
  NodeQuirks quirks;
};

// The profile's rows: its own, and with kNodeBase the node base's too,
// except the rotation and scale rows of a kind whose layout has neither
// (such rows do nothing there). A row the profile lists itself stands.
NodeRows RowsOf(const NodeProfile& profile);

inline std::ostream& operator<<(std::ostream& out, const NodeProfile& profile) { return out << profile.plugin; }

}  // namespace qvx::test

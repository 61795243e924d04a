// A node collides with the scene as an ellipsoid: three radii around its
// world position moved by a translation. The engine links its findings into
// the node's chain of result blocks, and the node raises its two collision
// conditions once per result, with the result's index stored first, all
// before the test returns.
#pragma once

#include <cstdint>

#include "nodes/node_definition.h"
#include "qvx/abi.h"
#include "qvx/engine_protocol.h"
#include "qvx/object_header.h"

namespace qvx::nodes {

// The node's NodeCallback, handed over with every update: event 0 runs the
// collision test of a node that uses collisions; other events do nothing.
void QVX_CDECL NodeEngineCallback(std::int32_t event, EngineMessage* message);

// The test against `engine`: the world position (request 35), then request
// 33 with the emptied chain, then the two conditions for each result.
void UpdateNodeCollisions(ObjectHeader* node, ObjectHeader* engine);

// Unlinks every result from the node's chain.
void ClearNodeCollisionResults(ObjectHeader* node);

// "Use Collisions: On" (neither empties the chain nor tests), "Use
// Collisions: Off" (empties the chain) and "Use Collisions: %0".
Word QVX_STDCALL UseCollisionsOn(ObjectHeader* node, Word, Word);
Word QVX_STDCALL UseCollisionsOff(ObjectHeader* node, Word, Word);
Word QVX_STDCALL SetUseCollisions(ObjectHeader* node, Word, Word);
// The forms that keep the results while collisions are off: every
// collision condition and expression tests the switch first, so the results
// show again when collisions are switched back on, until the next test.
Word QVX_STDCALL UseCollisionsOffKeepingResults(ObjectHeader* node, Word, Word);
Word QVX_STDCALL SetUseCollisionsKeepingResults(ObjectHeader* node, Word, Word);

enum class CollisionShape { kRadius, kTranslation };

template <CollisionShape S, Axis A>
struct CollisionShapeAxis {
  // "Set Collision X Radius to %0"...: an unchanged value does nothing; a
  // changed one is stored and, with collisions on and a live engine, tested
  // at once. No update is sent.
  static Word QVX_STDCALL Set(ObjectHeader* node, Word, Word);
  // "CollisionXRadius("...
  static Word Value(ObjectHeader* node, Word p);
};

#define QVX_COLLISION_SHAPE_AXES(prefix)                                    \
  prefix struct CollisionShapeAxis<CollisionShape::kRadius, kAxisX>;        \
  prefix struct CollisionShapeAxis<CollisionShape::kRadius, kAxisY>;        \
  prefix struct CollisionShapeAxis<CollisionShape::kRadius, kAxisZ>;        \
  prefix struct CollisionShapeAxis<CollisionShape::kTranslation, kAxisX>;   \
  prefix struct CollisionShapeAxis<CollisionShape::kTranslation, kAxisY>;   \
  prefix struct CollisionShapeAxis<CollisionShape::kTranslation, kAxisZ>;
QVX_COLLISION_SHAPE_AXES(extern template)

using CollisionRadiusX = CollisionShapeAxis<CollisionShape::kRadius, kAxisX>;
using CollisionRadiusY = CollisionShapeAxis<CollisionShape::kRadius, kAxisY>;
using CollisionRadiusZ = CollisionShapeAxis<CollisionShape::kRadius, kAxisZ>;
using CollisionTranslationX = CollisionShapeAxis<CollisionShape::kTranslation, kAxisX>;
using CollisionTranslationY = CollisionShapeAxis<CollisionShape::kTranslation, kAxisY>;
using CollisionTranslationZ = CollisionShapeAxis<CollisionShape::kTranslation, kAxisZ>;

// The result for the node with the Fixed Value of the expression's argument
// (the first in chain order); 0.0 with collisions off or no such result.
template <Axis A>
struct CollisionResultAxis {
  static Word Intersection(ObjectHeader* node, Word p);  // "XCollisionIntersection("...
  static Word Location(ObjectHeader* node, Word p);      // "XCollisionLocation("...
};

extern template struct CollisionResultAxis<kAxisX>;
extern template struct CollisionResultAxis<kAxisY>;
extern template struct CollisionResultAxis<kAxisZ>;

// "%o : Uses collisions".
Word QVX_STDCALL UsesCollisions(ObjectHeader* node, Word, Word);
// "%o : Has collided with a node" and "%o : Has collided with node: %0":
// raised once per result by the test; when tested, they first send the
// update to a live engine, then answer from the chain.
Word QVX_STDCALL HasCollided(ObjectHeader* node, Word, Word);
Word QVX_STDCALL HasCollidedWithNode(ObjectHeader* node, Word, Word);
// The forms that answer from the chain as the last test left it, without
// the update first.
Word QVX_STDCALL HasCollidedAsLastTested(ObjectHeader* node, Word, Word);
Word QVX_STDCALL HasCollidedWithNodeAsLastTested(ObjectHeader* node, Word, Word);

// "FVLastCollision(": the other node of the result being reported.
Word LastCollisionFixedValue(ObjectHeader* node, Word p);

}  // namespace qvx::nodes

/*
 * Tests a node for collisions through its engine and answers the conditions and expressions about
 * the outcome. A test starts from the engine's callback or from a changed radius or translation,
 * and leaves its findings in a chain that begins with a block inside the node's run data. While
 * the test raises its conditions, the first block's index tells which result is being reported.
 * The readers check the collision switch before they look at the chain, so kept results stay
 * hidden while it is off.
 */
#include "nodes/node_collisions.h"

#include "framework/events.h"
#include "framework/expression_reader.h"
#include "framework/parameters.h"
#include "framework/results.h"
#include "nodes/collision_results.h"
#include "nodes/engine_requests.h"
#include "nodes/node_engine.h"

namespace qvx::nodes {

namespace {

// Picks the vector at compile time and returns a reference into the run data, so Set can compare
// and store through it.
template <CollisionShape S>
Vector3& ShapeOf(ObjectHeader* node) {
  if constexpr (S == CollisionShape::kRadius) return kNode.layout.collisionRadius.In(node);
  if constexpr (S == CollisionShape::kTranslation) return kNode.layout.collisionTranslation.In(node);
}

// `keepResults` matters only when switching off, as switching on leaves the chain alone. The
// switch is stored before the update because NodeEngineCallback, which the update hands to the
// engine, tests it.
Word SwitchCollisions(ObjectHeader* node, bool on, bool keepResults) {
  UsesCollisionsOf(node) = on ? 1 : 0;
  if (!on && !keepResults) ClearNodeCollisionResults(node);
  UpdateNode(node);
  return 0;
}

bool AnyResult(ObjectHeader* node) {
  return UsesCollisionsOf(node) != 0 && CountCollisionResults(&FirstResultOf(node)) > 0;
}

// Null means either that collisions are off or that no result matches; callers treat both alike.
const CollisionResultBlock* ResultFor(ObjectHeader* node, std::int32_t fixedValue) {
  if (UsesCollisionsOf(node) == 0) return nullptr;
  return FindCollisionResult(&FirstResultOf(node), fixedValue);
}

// The block for the node named by the expression's argument, or null.
const CollisionResultBlock* ResultForArgument(ObjectHeader* node, Word p) {
  return ResultFor(node, extension::ReadIntegerArgument(node, p));
}

}  // namespace

void QVX_CDECL NodeEngineCallback(std::int32_t event, EngineMessage* message) {
  if (event != 0 || message == nullptr) return;
  ObjectHeader* node = message->Address<ObjectHeader>(MessageSlot::k84);
  if (node == nullptr || UsesCollisionsOf(node) == 0) return;
  // A node whose engine was removed or has left the frame has nobody to ask.
  if (ObjectHeader* engine = LiveEngineOf(node)) UpdateNodeCollisions(node, engine);
}

// Does not test the collision switch or whether `engine` is live: a caller must have done both, as
// the callback and CollisionShapeAxis::Set do.
void UpdateNodeCollisions(ObjectHeader* node, ObjectHeader* engine) {
  EngineMessage positionInput = NodeRequest(node, engine);
  EngineMessage world{};
  SendEngineRequest(engine, kReqGetAbsolutePosition, positionInput, &world);

  const Vector3& translation = kNode.layout.collisionTranslation.In(node);
  // The radii travel in a message of their own, since the vector of `test` is taken by the centre.
  // Only its address is passed, so it must last until the request returns.
  EngineMessage radii{};
  const Vector3& radius = kNode.layout.collisionRadius.In(node);
  for (int axis = 0; axis < 3; ++axis) radii.vector[axis] = radius[axis];
  EngineMessage test = NodeRequest(node, engine);
  // The translation is added in world axes and is not turned with the node: a world x of 10 and a
  // translation of -2 put the centre at 8.
  for (int axis = 0; axis < 3; ++axis) test.vector[axis] = world.vector[axis] + translation[axis];
  test.SetAddress(MessageSlot::k96, &radii);

  // Emptied before the request, because the engine links its new findings into this same chain and
  // those of the previous test would otherwise still be there.
  ClearNodeCollisionResults(node);
  CollisionResultBlock& first = FirstResultOf(node);
  EngineMessage results{};
  results.SetAddress(MessageSlot::k84, &first);
  SendEngineRequest(engine, kReqTestNodeCollisions, test, &results);

  // Read once, so the number of rounds stays that of this test even if an event raised below
  // changes the chain.
  const std::int32_t count = results.first;
  for (std::int32_t index = 0; index < count; ++index) {
    // Must be stored before the conditions are raised: LastCollisionFixedValue follows this many
    // links from the first block, so index 2 reports the third result. Both conditions are raised
    // for one result before the next is taken.
    first.resultIndex = index;
    extension::RaiseCondition(node, kNode.collidedCondition);
    extension::RaiseCondition(node, kNode.collidedWithNodeCondition);
  }
}

void ClearNodeCollisionResults(ObjectHeader* node) { ClearCollisionResults(&FirstResultOf(node)); }

Word QVX_STDCALL UseCollisionsOn(ObjectHeader* node, Word, Word) { return SwitchCollisions(node, true, false); }
Word QVX_STDCALL UseCollisionsOff(ObjectHeader* node, Word, Word) { return SwitchCollisions(node, false, false); }
Word QVX_STDCALL SetUseCollisions(ObjectHeader* node, Word, Word) {
  return SwitchCollisions(node, extension::ReadIntegerParameter(node) != 0, false);
}
Word QVX_STDCALL UseCollisionsOffKeepingResults(ObjectHeader* node, Word, Word) {
  return SwitchCollisions(node, false, true);
}
Word QVX_STDCALL SetUseCollisionsKeepingResults(ObjectHeader* node, Word, Word) {
  return SwitchCollisions(node, extension::ReadIntegerParameter(node) != 0, true);
}

template <CollisionShape S, Axis A>
Word QVX_STDCALL CollisionShapeAxis<S, A>::Set(ObjectHeader* node, Word, Word) {
  const float value = extension::ReadFloatParameter(node);
  float& stored = ShapeOf<S>(node)[A];
  // An event that sets the same value again, for example in every frame, thus causes no new test
  // and no repeated conditions.
  if (value == stored) return 0;
  stored = value;
  // The test request carries the radii and the translated centre itself, so the new shape takes
  // effect in it without an update.
  if (UsesCollisionsOf(node) != 0) {
    if (ObjectHeader* engine = LiveEngineOf(node)) UpdateNodeCollisions(node, engine);
  }
  return 0;
}

template <CollisionShape S, Axis A>
Word CollisionShapeAxis<S, A>::Value(ObjectHeader* node, Word) {
  return extension::FloatResult(node, ShapeOf<S>(node)[A]);
}

// Instantiates the six combinations that the header declares as extern; a further one has to be
// added to the macro.
QVX_COLLISION_SHAPE_AXES(template)

template <Axis A>
Word CollisionResultAxis<A>::Intersection(ObjectHeader* node, Word p) {
  // The argument is read even when collisions are off, since the switch is tested only afterwards.
  // A result of 0.0 can also be a real coordinate.
  const CollisionResultBlock* block = ResultForArgument(node, p);
  return extension::FloatResult(node, block != nullptr ? block->intersection[A] : 0.0f);
}

template <Axis A>
Word CollisionResultAxis<A>::Location(ObjectHeader* node, Word p) {
  const CollisionResultBlock* block = ResultForArgument(node, p);
  return extension::FloatResult(node, block != nullptr ? block->location[A] : 0.0f);
}

template struct CollisionResultAxis<kAxisX>;
template struct CollisionResultAxis<kAxisY>;
template struct CollisionResultAxis<kAxisZ>;

Word QVX_STDCALL UsesCollisions(ObjectHeader* node, Word, Word) { return UsesCollisionsOf(node) != 0 ? 1 : 0; }

Word QVX_STDCALL HasCollided(ObjectHeader* node, Word, Word) {
  // Comes before the answer so that a test the engine runs through the callback during the update
  // is already in the chain.
  UpdateNode(node);
  return AnyResult(node) ? 1 : 0;
}

Word QVX_STDCALL HasCollidedWithNode(ObjectHeader* node, Word, Word) {
  // Read before the update, which can lead through the callback to a test that raises conditions
  // on this same node.
  const std::int32_t other = extension::ReadIntegerParameter(node);
  UpdateNode(node);
  return ResultFor(node, other) != nullptr ? 1 : 0;
}

Word QVX_STDCALL HasCollidedAsLastTested(ObjectHeader* node, Word, Word) { return AnyResult(node) ? 1 : 0; }

Word QVX_STDCALL HasCollidedWithNodeAsLastTested(ObjectHeader* node, Word, Word) {
  return ResultFor(node, extension::ReadIntegerParameter(node)) != nullptr ? 1 : 0;
}

// Gives 0 when collisions are off, when the chain ends before the index is reached, or when the
// block has no entry. Index 0 skips the loop and reads the first block.
Word LastCollisionFixedValue(ObjectHeader* node, Word) {
  if (UsesCollisionsOf(node) == 0) return 0;
  const CollisionResultBlock* block = &FirstResultOf(node);
  const std::int32_t index = block->resultIndex;
  for (std::int32_t step = 0; step < index; ++step) {
    // Bounds the walk, whatever the index and the links hold.
    if (step >= kMaxCollisionResults) return 0;
    block = block->next;
    if (block == nullptr) return 0;
  }
  return block->entry != nullptr ? block->entry->otherFixedValue : 0;
}

}  // namespace qvx::nodes

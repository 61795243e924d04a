/*
 * Reads and writes a node's position, rotation and scale, whole or by axis. Writes go to the run
 * data first and UpdateNode then passes them on, so they also work without a live engine. Plain
 * reads ask a live engine and store its answer; absolute reads leave the stored value alone.
 * Rotation about an axis is computed by the engine and needs a live one.
 */
#include "nodes/node_transform.h"

#include "framework/parameters.h"
#include "framework/results.h"
#include "nodes/engine_requests.h"
#include "nodes/node_engine.h"

namespace qvx::nodes {

namespace {

struct VectorRequests {
  EngineRequest relative;
  EngineRequest absolute;
};

// Scale leaves the switch and returns below, so every path returns a value.
constexpr VectorRequests RequestsOf(NodeVector vector) {
  switch (vector) {
    case NodeVector::kPosition: return {kReqGetNodePosition, kReqGetAbsolutePosition};
    case NodeVector::kRotation: return {kReqGetNodeRotation, kReqGetAbsoluteRotation};
    case NodeVector::kScale: break;
  }
  return {kReqGetNodeScale, kReqGetAbsoluteScale};
}

// Returns a reference into the run data, so assigning through it changes the node.
template <NodeVector V>
Vector3& VectorOf(ObjectHeader* node) {
  if constexpr (V == NodeVector::kPosition) return PositionOf(node);
  if constexpr (V == NodeVector::kRotation) return RotationOf(node);
  if constexpr (V == NodeVector::kScale) return ScaleOf(node);
}

// The stored value of one axis after a live engine has refreshed it.
template <NodeVector V, Axis A>
float RefreshedValue(ObjectHeader* node) {
  float& value = VectorOf<V>(node)[A];
  if (ObjectHeader* engine = LiveEngineOf(node)) {
    EngineMessage input = NodeRequest(node, engine);
    // The request names the axis and the answer comes in the first slot, whichever axis was asked
    // for.
    input.first = A;
    EngineMessage reply{};
    SendEngineRequest(engine, RequestsOf(V).relative, input, &reply);
    value = reply.vector[0];
  }
  return value;
}

template <NodeVector V>
Word SetAllAxes(ObjectHeader* node) {
  Vector3& vector = VectorOf<V>(node);
  // One read per axis, X to Z, matching the order of the entry's parameters.
  for (float& value : vector) value = extension::ReadFloatParameter(node);
  UpdateNode(node);
  return 0;
}

}  // namespace

template <NodeVector V, Axis A>
Word QVX_STDCALL NodeVectorAxis<V, A>::Set(ObjectHeader* node, Word, Word) {
  VectorOf<V>(node)[A] = extension::ReadFloatParameter(node);
  UpdateNode(node);
  return 0;
}

template <NodeVector V, Axis A>
Word QVX_STDCALL NodeVectorAxis<V, A>::SetWhenChanged(ObjectHeader* node, Word, Word) {
  // Read before the comparison, which is exact: a repeated equal value sends no refresh.
  const float value = extension::ReadFloatParameter(node);
  float& stored = VectorOf<V>(node)[A];
  if (value == stored) return 0;
  stored = value;
  UpdateNode(node);
  return 0;
}

template <NodeVector V, Axis A>
Word QVX_STDCALL NodeVectorAxis<V, A>::Compare(ObjectHeader* node, Word, Word) {
  return TruncateToInteger(RefreshedValue<V, A>(node));
}

template <NodeVector V, Axis A>
Word NodeVectorAxis<V, A>::Value(ObjectHeader* node, Word) {
  return extension::FloatResult(node, RefreshedValue<V, A>(node));
}

template <NodeVector V, Axis A>
Word NodeVectorAxis<V, A>::AbsoluteValue(ObjectHeader* node, Word) {
  float value = VectorOf<V>(node)[A];
  // Without a parent the stored value is the answer and no request is made.
  if (ParentOf(node) != 0) {
    if (ObjectHeader* engine = LiveEngineOf(node)) {
      EngineMessage input = NodeRequest(node, engine);
      EngineMessage reply{};
      SendEngineRequest(engine, RequestsOf(V).absolute, input, &reply);
      // This reply carries all three axes, so the axis picks the slot here.
      value = reply.vector[A];
    }
  }
  return extension::FloatResult(node, value);
}

// Instantiates the member templates defined above for users of the header, such as the tables in
// node_rows.h.
QVX_NODE_VECTOR_AXES(template)

Word QVX_STDCALL SetNodePosition(ObjectHeader* node, Word, Word) { return SetAllAxes<NodeVector::kPosition>(node); }
Word QVX_STDCALL SetNodeRotation(ObjectHeader* node, Word, Word) { return SetAllAxes<NodeVector::kRotation>(node); }
Word QVX_STDCALL SetNodeScale(ObjectHeader* node, Word, Word) { return SetAllAxes<NodeVector::kScale>(node); }

Word QVX_STDCALL SetNodePositionWhenChanged(ObjectHeader* node, Word, Word) {
  Vector3 value;
  for (float& axis : value) axis = extension::ReadFloatParameter(node);
  Vector3& stored = PositionOf(node);
  // One differing axis is enough to store and send all three.
  if (value[0] == stored[0] && value[1] == stored[1] && value[2] == stored[2]) return 0;
  stored = value;
  UpdateNode(node);
  return 0;
}

Word RotateNodeByAxisAngle(ObjectHeader* node, RotationFrame frame, AngleForm angle) {
  ObjectHeader* engine = LiveEngineOf(node);
  if (engine == nullptr) return 0;
  EngineMessage input = NodeRequest(node, engine);
  for (float& axis : input.vector) axis = extension::ReadFloatParameter(node);
  // The two forms put the angle in different message fields and read the parameter by different
  // types, so 22.5 needs the float form.
  if (angle == AngleForm::kIntegerAt56) {
    input.first = extension::ReadIntegerParameter(node);
  } else {
    input.wide = extension::ReadFloatParameter(node);
  }
  input.second = static_cast<std::int32_t>(frame);
  EngineMessage reply{};
  SendEngineRequest(engine, kReqRotateNodeByAxisAngle, input, &reply);
  // Whatever the reply holds, even the zeros of one the engine left alone.
  Vector3& rotation = RotationOf(node);
  for (int axis = 0; axis < 3; ++axis) rotation[axis] = reply.vector[axis];
  // Sends the rotation just stored back with the rest of the run data.
  UpdateNode(node);
  return 0;
}

}  // namespace qvx::nodes

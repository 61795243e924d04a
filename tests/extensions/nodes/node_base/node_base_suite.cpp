/*
 * Runs one set of behaviour tests over the node plug-ins, each described by a profile that gives
 * its edit data offsets, run data layout, row numbers and quirks. A test creates a node, usually
 * attaches it to a fake engine, runs rows by number, and then compares the stored fields with the
 * requests the engine logged. A row number below zero means that the node lacks the row, and the
 * test or case is then skipped. The collision suite builds on this with a node already attached
 * and three prepared results.
 */
#include "extensions/nodes/node_base/node_base_suite.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "framework/edit_data.h"
#include "framework/run_data.h"
#include "nodes/node_definition.h"

namespace qvx::test {

using nodes::Vector3;

// The test parameter is the node's profile, and everything that differs between nodes comes from
// it. The harness also gets the add-or-update code and the offset of the handle, both of which
// vary from node to node.
NodeBaseTest::NodeBaseTest()
    : harness_(GetParam().plugin, GetParam().addOrUpdate, GetParam().layout.handle.offset),
      rows_(RowsOf(GetParam())) {}

// A fatal failure in SetUp keeps the test body from running, so no test works on a plug-in that
// did not load.
void NodeBaseTest::SetUp() { ASSERT_TRUE(harness_.loaded()) << profile().plugin << ".zpx"; }

std::vector<std::byte> NodeBaseTest::EditData() const {
  return NodeHarness::EditData(profile().edit.size, profile().edit.version);
}

// Attaches through the node's own add action, so the add request, and for a camera the stack
// request, are already in the engine's log. Tests that count later requests call Forget first.
ObjectHeader* NodeBaseTest::AddedNode(FakeEngine& engine) {
  ObjectHeader* node = harness_.Create(EditData());
  EXPECT_NE(node, nullptr);
  harness_.Act(rows().add, node, {engine.object()});
  return node;
}

namespace {

// A vector lies in the edit data as three floats in a row, so y is at offset + 4 and z at offset +
// 8.
void WriteVector(std::vector<std::byte>& edit, std::size_t offset, Vector3 value) {
  for (std::size_t axis = 0; axis < 3; ++axis) {
    extension::WriteEditField<float>(edit.data(), offset + 4 * axis, value[axis]);
  }
}

// An add-or-update request to `engine` for `node`, with or without callback
// where the node's kind hands one over.
void ExpectUpdate(const NodeProfile& profile, const EngineCall& call, const FakeEngine& engine,
                  const ObjectHeader* node, bool callback) {
  // The engine's slot is the same in both forms of the request. What differs is where the node
  // stands: in slot 88, which then leaves no room for a callback, or in slot 92 with slot 88
  // carrying the callback or null.
  EXPECT_EQ(call.input.Address<ObjectHeader>(MessageSlot::k84), engine.object());
  if (profile.quirks.updateForm == nodes::UpdateForm::kRunDataAt88) {
    EXPECT_EQ(call.input.Address<ObjectHeader>(MessageSlot::k88), node);
    return;
  }
  EXPECT_EQ(call.input.Address<ObjectHeader>(MessageSlot::k92), node);
  EXPECT_EQ(call.input.Callback(MessageSlot::k88) != nullptr, callback);
}

// GTEST_SKIP returns from the function it stands in, so this works in a test body but would only
// leave a helper. The row is printed as it was written, which names the missing one.
#define REQUIRE_ROW(row) \
  if ((row) < 0) GTEST_SKIP() << #row " is not one of this node's rows"

}  // namespace

// Culling is taken as it stands; only the actions clamp it.
TEST_P(NodeBaseTest, CreationTakesTheEditedSettingsAndSendsNothing) {
  // An offset of 0 means that the profile has no such block of settings.
  if (profile().edit.transform == 0) GTEST_SKIP() << "keeps other settings, elsewhere";
  FakeEngine& engine = harness_.AddEngine();
  std::vector<std::byte> edit = EditData();
  // The offsets below count from the start of the block: position, rotation and scale in 12 bytes
  // each, then visibility at 36, culling as 16 bits at 38, debug at 40, collisions at 41, radius
  // at 44 and translation at 56. A rotation or scale the node lacks still takes up its place.
  const std::size_t at = profile().edit.transform;
  WriteVector(edit, at, {1, 2, 3});
  if (layout().rotation.present()) WriteVector(edit, at + 12, {4, 5, 6});
  if (layout().scale.present()) WriteVector(edit, at + 24, {7, 8, 9});
  edit[at + 36] = std::byte{1};
  // The setters limit culling to 0 through 3, so 7 shows that creation does not.
  extension::WriteEditField<std::int16_t>(edit.data(), at + 38, 7);
  edit[at + 40] = std::byte{1};
  edit[at + 41] = std::byte{1};
  WriteVector(edit, at + 44, {10, 11, 12});
  WriteVector(edit, at + 56, {13, 14, 15});

  // The creation position 40, 50 must leave no trace in the position checked next, which comes
  // from the edit data alone.
  ObjectHeader* node = harness_.Create(edit, 40, 50);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(layout().position.In(node), (Vector3{1, 2, 3}));
  if (layout().rotation.present()) {
    EXPECT_EQ(layout().rotation.In(node), (Vector3{4, 5, 6}));
  }
  if (layout().scale.present()) {
    EXPECT_EQ(layout().scale.In(node), (Vector3{7, 8, 9}));
  }
  EXPECT_EQ(layout().visible.In(node), 1);
  EXPECT_EQ(layout().culling.In(node), 7);
  EXPECT_EQ(layout().debug.In(node), 1);
  EXPECT_EQ(layout().useCollisions.In(node), 1);
  EXPECT_EQ(layout().collisionRadius.In(node), (Vector3{10, 11, 12}));
  EXPECT_EQ(layout().collisionTranslation.In(node), (Vector3{13, 14, 15}));
  // An engine is in the frame, yet creation attaches to none. That is left to the first frame or
  // to the add action.
  EXPECT_EQ(layout().engine.In(node), nullptr);
  // The flags and the mode read back as they stand.
  for (int condition : {rows().isVisible, rows().isDrawingDebug, rows().usesCollisions}) {
    if (condition < 0) continue;
    EXPECT_EQ(harness_.Test(condition, node), 1) << condition;
  }
  if (rows().autoCull >= 0) {
    EXPECT_EQ(harness_.Evaluate(rows().autoCull, node).AsInteger(), 7);
  }
  EXPECT_TRUE(engine.calls.empty());
}

// Modes 1 to 7 replace the axes they fill with the creation position (7
// negates y); an invalid mode leaves the position at zero.
TEST_P(NodeBaseTest, TranspositionPlacesTheCreatedNode) {
  if (profile().edit.transposition == 0) GTEST_SKIP() << "no transposition";
  // The modes send the creation position 40, 50 to x and y, x and z, y and x, y and z, z and x,
  // and z and y, in that order from 1 to 6. Mode 2 thus gives 40, 2, 50 with y kept from the edit
  // data, and 7 is the same with z as -50. Mode 0 changes nothing.
  const struct {
    std::int16_t mode;
    Vector3 position;
  } cases[] = {{0, {1, 2, 3}},   {1, {40, 50, 3}}, {2, {40, 2, 50}}, {3, {50, 40, 3}},  {4, {1, 40, 50}},
               {5, {50, 2, 40}}, {6, {1, 50, 40}}, {7, {40, 2, -50}}, {8, {0, 0, 0}}, {-1, {0, 0, 0}}};
  for (const auto& c : cases) {
    std::vector<std::byte> edit = EditData();
    WriteVector(edit, profile().edit.transform, {1, 2, 3});
    extension::WriteEditField(edit.data(), profile().edit.transposition, c.mode);
    ObjectHeader* node = harness_.Create(edit, 40, 50);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(layout().position.In(node), c.position) << "mode " << c.mode;
    // The mode is stored as given, even the invalid 8 and -1 that cleared the position.
    EXPECT_EQ(layout().transposition.In(node), c.mode);
    harness_.runtime().Destroy(node);
  }
}

// In each frame the node takes its 2D position over by the same modes as at creation and sends an
// update if a mode is set. The add comes before Forget, so the update counted below can only come
// from the frame.
TEST_P(NodeBaseTest, FollowsItsTwoDimensionalPositionEveryFrame) {
  if (profile().edit.transposition == 0 || profile().quirks.frameRefresh == FrameRefresh::kNone) {
    GTEST_SKIP() << "does not follow its 2D position";
  }
  FakeEngine& engine = harness_.AddEngine();
  const struct {
    std::int16_t mode;
    Vector3 position;
    bool refresh;
  } cases[] = {{7, {10, 2, -20}, true}, {3, {20, 10, 3}, true}, {0, {1, 2, 3}, false}, {9, {0, 0, 0}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    std::vector<std::byte> edit = EditData();
    WriteVector(edit, profile().edit.transform, {1, 2, 3});
    extension::WriteEditField(edit.data(), profile().edit.transposition, c.mode);
    ObjectHeader* node = harness_.Create(edit, 40, 50);
    harness_.Act(rows().add, node, {engine.object()});
    engine.Forget();
    // Moved after creation at 40, 50, so a position left over from creation cannot pass for a
    // followed one.
    node->x = 10;
    node->y = 20;

    EXPECT_EQ(harness_.Handle(node), profile().quirks.handleResult);
    EXPECT_EQ(layout().position.In(node), c.position);
    EXPECT_EQ(extension::MotionChangedFlag(node), c.mode != 0 ? 1 : 0);
    ASSERT_EQ(engine.CountOf(profile().addOrUpdate), c.refresh ? 1u : 0u);
    if (c.refresh) {
      ExpectUpdate(profile(), engine.calls.back(), engine, node,
                   profile().quirks.frameRefresh == FrameRefresh::kWithCallback);
    }
    harness_.runtime().Destroy(node);
  }
}

// A node marked for automatic adding joins on its first frame. Depending on its quirk it asks only
// the first engine or each of them, and in the second case the one stored is the last, because
// each add replaces the engine before it.
TEST_P(NodeBaseTest, FirstFrameAddsTheNodeToTheFramesEngines) {
  FakeEngine& first = harness_.AddEngine();
  FakeEngine& second = harness_.AddEngine();
  std::vector<std::byte> edit = EditData();
  edit[profile().edit.autoAdd] = std::byte{1};
  ObjectHeader* node = harness_.Create(edit);

  EXPECT_EQ(harness_.Handle(node), profile().quirks.handleResult);
  const bool every = profile().quirks.autoAdd == AutoAdd::kEveryEngine;
  ASSERT_EQ(first.CountOf(profile().addOrUpdate), 1u);
  ExpectUpdate(profile(), first.Last(profile().addOrUpdate), first, node, true);
  EXPECT_EQ(second.CountOf(profile().addOrUpdate), every ? 1u : 0u);
  EXPECT_EQ(layout().engine.In(node), every ? second.object() : first.object());
  // The mark is cleared once used, and that is what keeps the next frame from adding the node
  // again.
  EXPECT_EQ(layout().autoAdd.In(node), 0);

  // The walk is made once.
  first.Forget();
  second.Forget();
  harness_.Handle(node);
  EXPECT_EQ(first.CountOf(profile().addOrUpdate) + second.CountOf(profile().addOrUpdate), 0u);
}

// The first frame uses up the mark even when it finds no engine, so one that appears later is not
// picked up by itself.
TEST_P(NodeBaseTest, NoEngineOnTheFirstFrameLeavesTheNodeDetachedForGood) {
  std::vector<std::byte> edit = EditData();
  edit[profile().edit.autoAdd] = std::byte{1};
  ObjectHeader* node = harness_.Create(edit);
  harness_.Handle(node);
  FakeEngine& engine = harness_.AddEngine();
  harness_.Handle(node);
  EXPECT_EQ(layout().engine.In(node), nullptr);
  EXPECT_TRUE(engine.calls.empty());
}

TEST_P(NodeBaseTest, AddActionTakesOnlyAnEngine) {
  // Neither another kind of object nor a null one may attach the node, though a real engine is in
  // the frame and could have been taken by mistake.
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* node = harness_.Create(EditData());
  harness_.Act(rows().add, node, {harness_.AddOtherObject()});
  harness_.Act(rows().add, node, {static_cast<ObjectHeader*>(nullptr)});
  EXPECT_EQ(layout().engine.In(node), nullptr);
  EXPECT_TRUE(engine.calls.empty());

  harness_.Act(rows().add, node, {engine.object()});
  // A camera sends a second request for its place in the camera stack, after the add, when the
  // engine already knows the node.
  ASSERT_EQ(engine.Codes(), profile().quirks.joinsCameraStack
                                ? (std::vector<std::int32_t>{profile().addOrUpdate, kRequestInsertCameraIntoStack})
                                : std::vector<std::int32_t>{profile().addOrUpdate});
  ExpectUpdate(profile(), engine.calls[0], engine, node, true);
  EXPECT_EQ(layout().engine.In(node), engine.object());
  ASSERT_NE(engine.NodeOf(node), nullptr);
  // The handle is given out by the engine during the add. Later requests name the node by it, so
  // the stored copy has to match.
  EXPECT_EQ(layout().handle.In(node), engine.NodeOf(node)->handle);
}

// The removal goes to the selected engine, whichever engine is stored.
TEST_P(NodeBaseTest, RemoveActionTellsTheSelectedEngineAndForgetsTheStoredOne) {
  // Two engines are needed to tell the stored one from the selected one. The show row is required
  // too, since the last step uses it to see whether the node still sends anything.
  REQUIRE_ROW(rows().remove);
  REQUIRE_ROW(rows().show);
  FakeEngine& stored = harness_.AddEngine();
  FakeEngine& selected = harness_.AddEngine();
  ObjectHeader* node = AddedNode(stored);
  const std::uint32_t handle = layout().handle.In(node);
  stored.Forget();

  // An object that is no engine changes nothing: the stored engine and the handle both survive it.
  harness_.Act(rows().remove, node, {harness_.AddOtherObject()});
  EXPECT_EQ(layout().engine.In(node), stored.object());
  EXPECT_EQ(layout().handle.In(node), handle);

  harness_.Act(rows().remove, node, {selected.object()});
  EXPECT_TRUE(stored.calls.empty());
  ASSERT_EQ(selected.Codes(), std::vector<std::int32_t>{kRequestRemoveNode});
  // The request carries the handle from before the removal, so the node must send it before it
  // sets its own copy to 0.
  EXPECT_EQ(selected.calls[0].input.Value(MessageSlot::k88), handle);
  EXPECT_EQ(layout().handle.In(node), 0u);
  EXPECT_EQ(layout().engine.In(node), nullptr);

  // Detached: setters only store.
  harness_.Act(rows().show, node);
  EXPECT_TRUE(stored.calls.empty());
  EXPECT_EQ(selected.calls.size(), 1u);
}

// Destruction takes back what adding did: first the node and then, for a camera, its place in the
// stack. The handle must still be intact when the first of these requests is sent.
TEST_P(NodeBaseTest, DestructionRemovesTheNodeOnlyFromALiveEngine) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* node = AddedNode(engine);
  const std::uint32_t handle = layout().handle.In(node);
  harness_.runtime().Destroy(node);
  ASSERT_EQ(engine.Codes(), profile().quirks.joinsCameraStack
                                ? (std::vector<std::int32_t>{profile().addOrUpdate, kRequestInsertCameraIntoStack,
                                                             kRequestRemoveNode, kRequestRemoveCameraFromStack})
                                : (std::vector<std::int32_t>{profile().addOrUpdate, kRequestRemoveNode}));
  EXPECT_EQ(engine.Last(kRequestRemoveNode).input.Value(MessageSlot::k88), handle);
  EXPECT_EQ(engine.NodeCount(), 0u);

  FakeEngine& departed = harness_.AddEngine();
  ObjectHeader* orphan = AddedNode(departed);
  departed.Forget();
  // The engine leaves the frame before the node does. The node still has it stored, so it has to
  // check that the engine is alive before sending anything.
  harness_.runtime().Destroy(departed.object());
  harness_.runtime().Destroy(orphan);
  EXPECT_TRUE(departed.calls.empty());
}

// Each setter stores its value; an added node sends one update, a detached
// or orphaned one sends nothing.
TEST_P(NodeBaseTest, SettersStoreAndUpdateOnlyALiveEngine) {
  const NodeRows& r = rows();
  const nodes::NodeLayout& l = layout();
  using Check = std::function<bool(ObjectHeader*)>;
  // The field is captured by reference, so it has to be a member of the layout and not a
  // temporary. A field the node lacks does no harm here, because the check runs only when the
  // matching row exists.
  auto axis = [](const nodes::Field<Vector3>& field, int a, float v) -> Check {
    return [&field, a, v](ObjectHeader* node) { return field.In(node)[a] == v; };
  };
  auto byte = [](const nodes::Field<std::uint8_t>& field, int v) -> Check {
    return [&field, v](ObjectHeader* node) { return field.In(node) == v; };
  };
  auto culling = [&l](int v) -> Check { return [&l, v](ObjectHeader* node) { return l.culling.In(node) == v; }; };
  auto vector = [](const nodes::Field<Vector3>& field) -> Check {
    return [&field](ObjectHeader* node) { return field.In(node) == Vector3{1, 2, 3}; };
  };
  // Sets the flag beforehand where a case expects 0. Without that, a setter that did nothing would
  // pass on a field that was 0 already.
  auto preset = [](const nodes::Field<std::uint8_t>& field) {
    return [&field](ObjectHeader* node) { field.In(node) = 1; };
  };
  auto presetCulling = [&l](ObjectHeader* node) { l.culling.In(node) = 2; };
  // Each case names a row, its parameters and the value that must be stored. Flags are brought to
  // 0 or 1, so 2 and 5 both store 1. Culling is limited to 0 through 3, so -5 stores 0 and 9
  // stores 3. The whole number 4 for the z coordinate must arrive as 4.0.
  const struct {
    std::string name;
    int row;
    std::vector<Value> parameters;
    Check stored;
    std::function<void(ObjectHeader*)> before = {};
  } cases[] = {
      {"X coordinate", r.setCoordinate[0], {2.5f}, axis(l.position, 0, 2.5f)},
      {"Y coordinate", r.setCoordinate[1], {-3.25f}, axis(l.position, 1, -3.25f)},
      {"Z coordinate", r.setCoordinate[2], {4}, axis(l.position, 2, 4.0f)},
      {"X angle", r.setAngle[0], {45.5f}, axis(l.rotation, 0, 45.5f)},
      {"Y angle", r.setAngle[1], {-90.0f}, axis(l.rotation, 1, -90.0f)},
      {"Z angle", r.setAngle[2], {180.0f}, axis(l.rotation, 2, 180.0f)},
      {"X scale", r.setScale[0], {1.5f}, axis(l.scale, 0, 1.5f)},
      {"Y scale", r.setScale[1], {2.0f}, axis(l.scale, 1, 2.0f)},
      {"Z scale", r.setScale[2], {0.5f}, axis(l.scale, 2, 0.5f)},
      {"position", r.setPosition, {1.0f, 2.0f, 3.0f}, vector(l.position)},
      {"rotation", r.setRotation, {1.0f, 2.0f, 3.0f}, vector(l.rotation)},
      {"scale", r.setScales, {1.0f, 2.0f, 3.0f}, vector(l.scale)},
      {"show", r.show, {}, byte(l.visible, 1)},
      {"hide", r.hide, {}, byte(l.visible, 0), preset(l.visible)},
      {"visibility 2", r.setVisibility, {2}, byte(l.visible, 1)},
      {"visibility 0", r.setVisibility, {0}, byte(l.visible, 0), preset(l.visible)},
      {"culling box", r.cullingBox, {}, culling(1)},
      {"culling frustum box", r.cullingFrustumBox, {}, culling(2)},
      {"culling frustum sphere", r.cullingFrustumSphere, {}, culling(3)},
      {"culling off", r.cullingOff, {}, culling(0), presetCulling},
      {"culling -5", r.setCulling, {-5}, culling(0), presetCulling},
      {"culling 9", r.setCulling, {9}, culling(3)},
      {"culling 1", r.setCulling, {1}, culling(1)},
      {"debug on", r.debugOn, {}, byte(l.debug, 1)},
      {"debug off", r.debugOff, {}, byte(l.debug, 0), preset(l.debug)},
      {"debug 2", r.setDebug, {2}, byte(l.debug, 1)},
      {"debug 0", r.setDebug, {0}, byte(l.debug, 0), preset(l.debug)},
      {"collisions on", r.collisionsOn, {}, byte(l.useCollisions, 1)},
      {"collisions off", r.collisionsOff, {}, byte(l.useCollisions, 0), preset(l.useCollisions)},
      {"collisions 5", r.setCollisions, {5}, byte(l.useCollisions, 1)},
      {"collisions 0", r.setCollisions, {0}, byte(l.useCollisions, 0), preset(l.useCollisions)},
  };
  FakeEngine& engine = harness_.AddEngine();
  for (const auto& c : cases) {
    if (c.row < 0) continue;
    SCOPED_TRACE(c.name);
    ObjectHeader* added = AddedNode(engine);
    ObjectHeader* detached = harness_.Create(EditData());
    // The same setter runs on an attached and on a detached node: both must store the value, and
    // only the first may send an update.
    for (ObjectHeader* node : {added, detached}) {
      if (c.before) c.before(node);
      // Clears the add request, and also the requests left by the nodes destroyed in earlier
      // rounds.
      engine.Forget();
      harness_.Act(c.row, node, c.parameters);
      EXPECT_TRUE(c.stored(node));
      EXPECT_EQ(engine.Codes(), node == added ? std::vector<std::int32_t>{profile().addOrUpdate}
                                              : std::vector<std::int32_t>{});
      harness_.runtime().Destroy(node);
    }
    // The parameters must be read on every path, including the one where a detached node has
    // nothing to send.
    EXPECT_EQ(harness_.runtime().UnreadParameters(), 0u);
  }

  // Orphaned: the engine has left the frame.
  if (r.show < 0) return;
  FakeEngine& departed = harness_.AddEngine();
  ObjectHeader* orphan = AddedNode(departed);
  departed.Forget();
  harness_.runtime().Destroy(departed.object());
  harness_.Act(r.show, orphan);
  // The value is stored although the engine is gone, just as for a node that was never attached.
  EXPECT_EQ(l.visible.In(orphan), 1);
  EXPECT_TRUE(departed.calls.empty());
}

// Most importantly for nodes that send only on change, an equal value must be recognised. The
// quirk decides between no update and two, one for each repeated setter.
TEST_P(NodeBaseTest, StoredValuesAreSentAgainUnlessTheNodeSparesThem) {
  REQUIRE_ROW(rows().setCoordinate[0]);
  REQUIRE_ROW(rows().setVisibility);
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* node = AddedNode(engine);
  // These two calls bring the stored values to 2.5 and visible, so the calls after Forget repeat
  // them exactly.
  harness_.Act(rows().setCoordinate[0], node, {2.5f});
  harness_.Act(rows().show, node);
  engine.Forget();
  harness_.Act(rows().setCoordinate[0], node, {2.5f});
  harness_.Act(rows().setVisibility, node, {1});
  EXPECT_EQ(engine.CountOf(profile().addOrUpdate), profile().quirks.onlyOnChangeSetters ? 0u : 2u);
}

// -1 shows the node and, where the node knows it, asks the engine first.
TEST_P(NodeBaseTest, VisibilityMinusOneShowsTheNode) {
  REQUIRE_ROW(rows().setVisibility);
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* node = AddedNode(engine);
  engine.Forget();
  // An ordinary flag setter would turn -1 into 1 as well. The special part is the extra request,
  // which on nodes that know it must come before the update.
  harness_.Act(rows().setVisibility, node, {-1});
  EXPECT_EQ(layout().visible.In(node), 1);
  const std::vector<std::int32_t> expected =
      profile().quirks.visibilityMinusOneSends99
          ? std::vector<std::int32_t>{kRequestSetVisibilityMinusOne, profile().addOrUpdate}
          : std::vector<std::int32_t>{profile().addOrUpdate};
  EXPECT_EQ(engine.Codes(), expected);

  // Without an engine neither request is sent, but the node still becomes visible.
  ObjectHeader* detached = harness_.Create(EditData());
  engine.Forget();
  harness_.Act(rows().setVisibility, detached, {-1});
  EXPECT_EQ(layout().visible.In(detached), 1);
  EXPECT_TRUE(engine.calls.empty());
}

// A getter asks the engine for one axis, stores the answer in the node's field and returns it. The
// axis goes out in the request's first value and the answer comes back in element 0 of the vector,
// whichever axis was asked for.
TEST_P(NodeBaseTest, GettersRefreshFromALiveEngine) {
  FakeEngine& engine = harness_.AddEngine();
  const struct {
    std::int32_t request;
    const nodes::Field<Vector3>& field;
    const int* rows;
    float base;
  } vectors[] = {{kRequestGetNodePosition, layout().position, rows().position, 5.5f},
                 {kRequestGetNodeRotation, layout().rotation, rows().rotation, 10.5f},
                 {kRequestGetNodeScale, layout().scale, rows().scale, 20.5f}};
  for (const auto& v : vectors) {
    engine.OnRequest(v.request, [&v](const EngineMessage& input, EngineMessage* reply) {
      // Adding the axis to a base of its own for each vector makes the nine answers differ: the y
      // position is 6.5 and the z scale 22.5. A mixed-up axis or request would therefore show.
      reply->vector[0] = v.base + static_cast<float>(input.first);
    });
  }
  ObjectHeader* node = AddedNode(engine);
  ObjectHeader* detached = harness_.Create(EditData());
  for (const auto& v : vectors) {
    for (int a = 0; a < 3; ++a) {
      if (v.rows[a] < 0) continue;
      SCOPED_TRACE(v.request);
      engine.Forget();
      const ExpressionResult result = harness_.Evaluate(v.rows[a], node);
      ASSERT_EQ(result.kind, ExpressionResult::Kind::kFloat);
      EXPECT_EQ(result.AsFloat(), v.base + static_cast<float>(a));
      // The stored copy is refreshed along with the returned value, so a later update does not
      // send an outdated one.
      EXPECT_EQ(v.field.In(node)[a], v.base + static_cast<float>(a));
      ASSERT_EQ(engine.Codes(), std::vector<std::int32_t>{v.request});
      EXPECT_EQ(engine.calls[0].input.first, a);

      // A detached node has no one to ask, so it returns what it has stored.
      v.field.In(detached)[a] = 0.25f;
      EXPECT_EQ(harness_.Evaluate(v.rows[a], detached).AsFloat(), 0.25f);
      EXPECT_EQ(engine.calls.size(), 1u);
    }
  }
}

// Conditions compare the refreshed value truncated toward zero; values no
// integer holds saturate.
TEST_P(NodeBaseTest, PositionComparisonsTruncateTheRefreshedValue) {
  REQUIRE_ROW(rows().comparePosition[0]);
  FakeEngine& engine = harness_.AddEngine();
  float engineValue = 0;
  // The same reply serves all three axes, since each comparison asks for one axis at a time.
  engine.OnRequest(kRequestGetNodePosition, [&engineValue](const EngineMessage&, EngineMessage* reply) {
    reply->vector[0] = engineValue;
  });
  ObjectHeader* node = AddedNode(engine);
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  const struct {
    float value;
    // The condition hands back a word, which is read as signed below so that -2 and the lower
    // limit compare properly. Both 2.9 and -2.9 lose their fraction towards zero, a value that is
    // not a number gives 0, and 1e20 stops at the largest integer.
    std::int32_t compared;
  } cases[] = {{2.9f, 2}, {-2.9f, -2}, {std::nanf(""), 0}, {1e20f, kMax}, {-1e20f, kMin}, {-0.5f, 0}};
  for (const auto& c : cases) {
    engineValue = c.value;
    for (int a = 0; a < 3; ++a) {
      EXPECT_EQ(static_cast<std::int32_t>(harness_.Test(rows().comparePosition[a], node)), c.compared)
          << c.value << " axis " << a;
    }
  }
  ObjectHeader* detached = harness_.Create(EditData());
  // The stored value of a detached node is truncated in the same way, so the rule is not tied to
  // the engine's reply.
  layout().position.In(detached)[1] = -2.9f;
  EXPECT_EQ(static_cast<std::int32_t>(harness_.Test(rows().comparePosition[1], detached)), -2);
}

// Without a parent the absolute value equals the node's own, so the stored one is returned and no
// request is made. With a parent only the engine can work it out.
TEST_P(NodeBaseTest, AbsoluteValuesComeFromTheEngineOnlyForANodeWithAParent) {
  REQUIRE_ROW(rows().absolutePosition[0]);
  REQUIRE_ROW(rows().setParent);
  FakeEngine& engine = harness_.AddEngine();
  engine.ReplyVector(kRequestGetAbsolutePosition, 100, 200, 300);
  engine.ReplyVector(kRequestGetAbsoluteRotation, 110, 210, 310);
  engine.ReplyVector(kRequestGetAbsoluteScale, 120, 220, 320);
  engine.ReplyFlag(kRequestSetParentNode, 1);
  ObjectHeader* node = AddedNode(engine);
  layout().position.In(node) = {1, 2, 3};
  engine.Forget();
  // The engine would have answered 300 here; 3 shows that it was not asked.
  EXPECT_EQ(harness_.Evaluate(rows().absolutePosition[2], node).AsFloat(), 3.0f);
  EXPECT_TRUE(engine.calls.empty());

  // The engine's own fixed value serves as the parent. The node only needs an object that exists
  // and the engine's consent, which the flag reply above gives.
  harness_.Act(rows().setParent, node, {engine.fixedValue()});
  const struct {
    const int* rows;
    std::int32_t request;
    float base;
  } cases[] = {{rows().absolutePosition, kRequestGetAbsolutePosition, 100},
               {rows().absoluteRotation, kRequestGetAbsoluteRotation, 110},
               {rows().absoluteScale, kRequestGetAbsoluteScale, 120}};
  for (const auto& c : cases) {
    for (int a = 0; a < 3; ++a) {
      if (c.rows[a] < 0) continue;
      engine.Forget();
      const ExpressionResult result = harness_.Evaluate(c.rows[a], node);
      EXPECT_EQ(result.kind, ExpressionResult::Kind::kFloat);
      // The three replies start at 100, 110 and 120 and rise by 100 for each axis, so the z
      // rotation must read 310. Each one shows which request and which axis it came from.
      EXPECT_EQ(result.AsFloat(), c.base + 100.0f * static_cast<float>(a));
      EXPECT_EQ(engine.Codes(), std::vector<std::int32_t>{c.request});
    }
  }
  // Unlike the plain getters, the absolute ones must leave the node's stored position alone. It is
  // relative to the parent and would otherwise be overwritten with 100, 200, 300.
  EXPECT_EQ(layout().position.In(node), (Vector3{1, 2, 3}));
}

// The node stores its parent as a fixed value and keeps it only while the engine agrees. The two
// flags let the test change the engine's answer to setting a parent and to asking for one, each on
// its own.
TEST_P(NodeBaseTest, ParentIsWhatTheEngineConfirms) {
  REQUIRE_ROW(rows().setParent);
  REQUIRE_ROW(rows().hasParent);
  REQUIRE_ROW(rows().parentNode);
  FakeEngine& engine = harness_.AddEngine();
  std::uint8_t accepts = 1;
  std::uint8_t hasParent = 1;
  engine.OnRequest(kRequestSetParentNode, [&](const EngineMessage&, EngineMessage* reply) { reply->flag = accepts; });
  engine.OnRequest(kRequestGetParentNode, [&](const EngineMessage&, EngineMessage* reply) { reply->flag = hasParent; });
  ObjectHeader* node = AddedNode(engine);
  ObjectHeader* parent = harness_.AddOtherObject();
  ObjectHeader* gone = harness_.AddOtherObject();
  // The fixed value has to be read before the object is destroyed, because the pointer may not be
  // used afterwards.
  const std::int32_t goneValue = FixedValueOf(*gone);
  harness_.runtime().Destroy(gone);

  // A parent that no longer exists: the engine is asked with none.
  engine.Forget();
  // The engine accepts, so the dead value is stored at first. The condition then finds no object
  // behind it, answers 0 although the engine would say yes, and clears the field.
  harness_.Act(rows().setParent, node, {goneValue});
  ASSERT_EQ(engine.Codes(), std::vector<std::int32_t>{kRequestSetParentNode});
  EXPECT_EQ(engine.calls[0].input.Address(MessageSlot::k92), nullptr);
  EXPECT_EQ(layout().parent.In(node), goneValue);
  EXPECT_EQ(harness_.Test(rows().hasParent, node), 0);
  EXPECT_EQ(layout().parent.In(node), 0);

  harness_.Act(rows().setParent, node, {FixedValueOf(*parent)});
  EXPECT_EQ(engine.Last(kRequestSetParentNode).input.Address(MessageSlot::k92), parent);
  EXPECT_EQ(harness_.Test(rows().hasParent, node), 1);
  EXPECT_EQ(harness_.Evaluate(rows().parentNode, node).AsInteger(), FixedValueOf(*parent));
  hasParent = 0;
  // The parent still exists, but the engine no longer confirms it. The expression then returns 0
  // and also clears the stored value.
  EXPECT_EQ(harness_.Evaluate(rows().parentNode, node).AsInteger(), 0);
  EXPECT_EQ(layout().parent.In(node), 0);

  accepts = 0;
  // When the engine refuses, nothing is kept, so a later question about the parent cannot return
  // one that was never set.
  harness_.Act(rows().setParent, node, {FixedValueOf(*parent)});
  EXPECT_EQ(layout().parent.In(node), 0);

  // Without an engine the node has no parent and nothing is sent.
  ObjectHeader* detached = harness_.Create(EditData());
  engine.Forget();
  harness_.Act(rows().setParent, detached, {FixedValueOf(*parent)});
  EXPECT_EQ(layout().parent.In(detached), 0);
  // Written into the field directly, because the action stores nothing without an engine. The
  // condition is satisfied with an object that exists, whereas the expression needs the engine's
  // word, returns 0 and clears the field.
  layout().parent.In(detached) = FixedValueOf(*parent);
  EXPECT_EQ(harness_.Test(rows().hasParent, detached), 1);
  EXPECT_EQ(harness_.Evaluate(rows().parentNode, detached).AsInteger(), 0);
  EXPECT_EQ(layout().parent.In(detached), 0);
  EXPECT_TRUE(engine.calls.empty());
}

// A node without a parent is as visible as its own flag says. A hidden parent can hide the node as
// well, so with a parent the engine is asked.
TEST_P(NodeBaseTest, TrueVisibilityIsTheEnginesForANodeWithAParent) {
  REQUIRE_ROW(rows().isTrulyVisible);
  REQUIRE_ROW(rows().setParent);
  FakeEngine& engine = harness_.AddEngine();
  engine.ReplyFlag(kRequestSetParentNode, 1);
  ObjectHeader* node = AddedNode(engine);
  layout().visible.In(node) = 1;
  engine.Forget();
  EXPECT_EQ(harness_.Test(rows().isTrulyVisible, node), 1);
  EXPECT_TRUE(engine.calls.empty());

  harness_.Act(rows().setParent, node, {engine.fixedValue()});
  engine.Forget();
  // The node's own flag is still 1, so the answer 0 can only have come from the engine.
  EXPECT_EQ(harness_.Test(rows().isTrulyVisible, node), 0);
  EXPECT_EQ(engine.Codes(), std::vector<std::int32_t>{kRequestIsNodeTrulyVisible});
}

TEST_P(NodeBaseTest, AddedToEngineNamesTheStoredEngine) {
  REQUIRE_ROW(rows().addedToEngine);
  FakeEngine& stored = harness_.AddEngine();
  FakeEngine& other = harness_.AddEngine();
  ObjectHeader* node = AddedNode(stored);
  ObjectHeader* notAnEngine = harness_.AddOtherObject();
  // Only the engine the node is stored with may match. Another engine in the same frame, an object
  // of another kind and a fixed value of 0 must all give 0.
  const struct {
    std::int32_t fixedValue;
    Word expected;
  } cases[] = {{stored.fixedValue(), 1}, {other.fixedValue(), 0}, {FixedValueOf(*notAnEngine), 0}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(harness_.Test(rows().addedToEngine, node, {c.fixedValue}), c.expected);
}

// Setting a radius or translation to its value does nothing; a new value
// runs the collision test at once, without an update.
TEST_P(NodeBaseTest, ChangedCollisionShapeRunsTheTest) {
  REQUIRE_ROW(rows().setRadius[0]);
  FakeEngine& engine = harness_.AddEngine();
  engine.ReplyVector(kRequestGetAbsolutePosition, 10, 20, 30);
  ObjectHeader* node = AddedNode(engine);
  layout().useCollisions.In(node) = 1;
  // Gives the radius a known value of 1 on each axis, so that setting 1 again is no change and
  // setting 2 is one.
  layout().collisionRadius.In(node) = {1, 1, 1};
  engine.Forget();
  harness_.Act(rows().setRadius[0], node, {1.0f});
  EXPECT_TRUE(engine.calls.empty());

  harness_.Act(rows().setRadius[0], node, {2.0f});
  harness_.Act(rows().setTranslation[1], node, {5.0f});
  // Two changes make two runs, each asking for the absolute position before it sends the test. No
  // add-or-update request appears among them.
  ASSERT_EQ(engine.Codes(), (std::vector<std::int32_t>{kRequestGetAbsolutePosition, kRequestTestNodeCollisions,
                                                         kRequestGetAbsolutePosition, kRequestTestNodeCollisions}));
  // The second test carries both changes. Its centre is the absolute position plus the
  // translation, so y is 20 + 5 = 25, and the second message holds the radius with the new 2
  // beside the untouched 1.
  const EngineCall& test = engine.calls[3];
  EXPECT_EQ(test.input.vector[0], 10.0f);
  EXPECT_EQ(test.input.vector[1], 25.0f);
  EXPECT_EQ(test.input.vector[2], 30.0f);
  EXPECT_EQ(test.input.Value(MessageSlot::k88), layout().handle.In(node));
  EXPECT_EQ(test.second.vector[0], 2.0f);
  EXPECT_EQ(test.second.vector[1], 1.0f);
  EXPECT_EQ(harness_.Evaluate(rows().radius[0], node).AsFloat(), 2.0f);
  EXPECT_EQ(harness_.Evaluate(rows().translation[1], node).AsFloat(), 5.0f);

  // With collisions off, or without a live engine, the value is only stored.
  layout().useCollisions.In(node) = 0;
  engine.Forget();
  harness_.Act(rows().setRadius[2], node, {7.0f});
  ObjectHeader* detached = harness_.Create(EditData());
  layout().useCollisions.In(detached) = 1;
  harness_.Act(rows().setTranslation[0], detached, {7.0f});
  EXPECT_EQ(layout().collisionRadius.In(node)[2], 7.0f);
  EXPECT_EQ(layout().collisionTranslation.In(detached)[0], 7.0f);
  EXPECT_TRUE(engine.calls.empty());
}

// Nodes without the collision rows are skipped here, before the test body is reached. For the
// others the results are ready and the node is attached, but no collision test has run yet; each
// test starts that itself.
void NodeCollisionTest::SetUp() {
  NodeBaseTest::SetUp();
  if (rows().hasCollided < 0) GTEST_SKIP() << "no collisions";
  engine_ = &harness_.AddEngine();
  engine_->ReplyVector(kRequestGetAbsolutePosition, 10, 20, 30);
  a_ = harness_.AddOtherObject();
  b_ = harness_.AddOtherObject();
  c_ = harness_.AddOtherObject();
  // b is named by two results; the first of them in chain order counts.
  engine_->collisionResults = {{FixedValueOf(*a_), {1, 2, 3}, {4, 5, 6}},
                               {FixedValueOf(*b_), {7, 8, 9}, {10, 11, 12}},
                               {FixedValueOf(*b_), {13, 14, 15}, {16, 17, 18}}};
  node_ = AddedNode(*engine_);
  // Set straight in the field, so that no update is sent and the action that switches collisions
  // on is not needed.
  layout().useCollisions.In(node_) = 1;
}

// One collision test reports three results and raises two conditions for each. The answers are
// taken inside the handlers, since the result being reported changes from one event to the next.
TEST_P(NodeCollisionTest, EveryResultRaisesBothConditionsWithItsIndex) {
  std::vector<std::int32_t> indices;
  std::vector<std::int32_t> others;
  std::vector<Word> namesB;
  int withNode = 0;
  harness_.runtime().OnEvent(rows().hasCollided, [&](ObjectHeader* raiser) {
    ASSERT_EQ(raiser, node_);
    indices.push_back(layout().firstResult.In(raiser).resultIndex);
    others.push_back(harness_.Evaluate(rows().lastCollision, raiser).AsInteger());
    EXPECT_EQ(harness_.Test(rows().hasCollided, raiser, {}, true), 1);
  });
  harness_.runtime().OnEvent(rows().hasCollidedWithNode, [&](ObjectHeader* raiser) {
    ++withNode;
    namesB.push_back(harness_.Test(rows().hasCollidedWithNode, raiser, {FixedValueOf(*b_)}, true));
    EXPECT_EQ(harness_.Test(rows().hasCollidedWithNode, raiser, {FixedValueOf(*c_)}, true), 0);
  });

  CollideOnce();
  EXPECT_EQ(indices, (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(others, (std::vector<std::int32_t>{FixedValueOf(*a_), FixedValueOf(*b_), FixedValueOf(*b_)}));
  EXPECT_EQ(withNode, 3);
  // The condition looks through all the results and not only the one being reported: b is named
  // even during the first event, which reports a.
  EXPECT_EQ(namesB, (std::vector<Word>{1, 1, 1}));
  std::vector<std::int32_t> raised;
  for (const auto& event : harness_.runtime().raised) raised.push_back(event.condition);
  const std::int32_t c10 = rows().hasCollided;
  const std::int32_t c12 = rows().hasCollidedWithNode;
  // The two conditions alternate within each result; the node does not raise one for all results
  // and then the other.
  EXPECT_EQ(raised, (std::vector<std::int32_t>{c10, c12, c10, c12, c10, c12}));
  // The three results come from a single request, so the events do not make the node test again.
  EXPECT_EQ(engine_->CountOf(kRequestTestNodeCollisions), 1u);
}

TEST_P(NodeCollisionTest, ResultsAreReadBackForTheFirstBlockOfANode) {
  layout().collisionTranslation.In(node_) = {1, 2, 3};
  layout().collisionRadius.In(node_) = {4, 5, 6};
  CollideOnce();
  const EngineCall& test = engine_->Last(kRequestTestNodeCollisions);
  // The centre is the absolute position 10, 20, 30 plus the translation 1, 2, 3.
  EXPECT_EQ((Vector3{test.input.vector[0], test.input.vector[1], test.input.vector[2]}), (Vector3{11, 22, 33}));
  EXPECT_EQ((Vector3{test.second.vector[0], test.second.vector[1], test.second.vector[2]}), (Vector3{4, 5, 6}));

  const std::int32_t b = FixedValueOf(*b_);
  const std::int32_t c = FixedValueOf(*c_);
  for (int axis = 0; axis < 3; ++axis) {
    if (rows().location[axis] >= 0) {
      // The first result that names b has the location 7, 8, 9 and the intersection 10, 11, 12.
      // Values from 13 on would mean that the second one was read.
      EXPECT_EQ(harness_.Evaluate(rows().location[axis], node_, {b}).AsFloat(), 7.0f + static_cast<float>(axis));
    }
    EXPECT_EQ(harness_.Evaluate(rows().intersection[axis], node_, {b}).AsFloat(), 10.0f + static_cast<float>(axis));
    // A node that no result names gives 0, and still as a float.
    const ExpressionResult none = harness_.Evaluate(rows().intersection[axis], node_, {c});
    EXPECT_EQ(none.kind, ExpressionResult::Kind::kFloat);
    EXPECT_EQ(none.AsFloat(), 0.0f);
  }
  // The result being reported is the last one.
  EXPECT_EQ(harness_.Evaluate(rows().lastCollision, node_).AsInteger(), b);
  // The results stay readable after the events are over: c is not among them, and a is still found
  // though it was not the last.
  EXPECT_EQ(harness_.Test(rows().hasCollidedWithNode, node_, {c}), 0);
  EXPECT_EQ(harness_.Test(rows().hasCollidedWithNode, node_, {FixedValueOf(*a_)}), 1);
}

TEST_P(NodeCollisionTest, SwitchingCollisionsOffHidesTheResults) {
  REQUIRE_ROW(rows().collisionsOff);
  CollideOnce();
  const std::int32_t a = FixedValueOf(*a_);
  // There are two ways to switch collisions off, by the plain action and by the setter with 0, and
  // both must hide the results alike.
  for (int off : {rows().collisionsOff, rows().setCollisions}) {
    if (off < 0) continue;
    harness_.Act(off, node_, {0});
    EXPECT_EQ(harness_.Test(rows().hasCollided, node_), 0);
    EXPECT_EQ(harness_.Test(rows().hasCollidedWithNode, node_, {a}), 0);
    EXPECT_EQ(harness_.Evaluate(rows().lastCollision, node_).AsInteger(), 0);
    // The intersection with a was 4 before, so the 0 shows that the results are hidden even from a
    // node that keeps them.
    EXPECT_EQ(harness_.Evaluate(rows().intersection[0], node_, {a}).AsFloat(), 0.0f);

    // Switched on again: the results show only when the node kept them.
    harness_.Act(rows().collisionsOn, node_);
    // Nothing has been tested again at this point, so whatever shows now was kept from before. The
    // 4 is the x of a's intersection.
    const bool kept = !profile().quirks.collisionsOffEmptiesResults;
    EXPECT_EQ(harness_.Test(rows().hasCollided, node_), kept ? 1 : 0);
    EXPECT_EQ(harness_.Evaluate(rows().intersection[0], node_, {a}).AsFloat(), kept ? 4.0f : 0.0f);
    // Fills the results again for the second way, as the first may have emptied them.
    CollideOnce();
  }
}

// The callback is tried once with event 1 while collisions are on, and once with event 0 while
// they are off. Each lacks one of the two conditions, so the engine gets no request and nothing is
// raised.
TEST_P(NodeCollisionTest, OnlyEventZeroOfANodeUsingCollisionsRunsTheTest) {
  engine_->Forget();
  engine_->CallBack(node_, 1);
  layout().useCollisions.In(node_) = 0;
  engine_->CallBack(node_, 0);
  EXPECT_TRUE(engine_->calls.empty());
  EXPECT_TRUE(harness_.runtime().raised.empty());
}

TEST_P(NodeCollisionTest, TestedCollisionConditionsUpdateTheNodeFirstWhereTheNodeSaysSo) {
  engine_->Forget();
  harness_.Test(rows().hasCollided, node_);
  harness_.Test(rows().hasCollidedWithNode, node_, {0});
  // The two conditions are tested once each, so a node that updates before answering sends two
  // updates and the others send none.
  EXPECT_EQ(engine_->CountOf(profile().addOrUpdate), profile().quirks.collisionConditionsUpdateFirst ? 2u : 0u);
}

}  // namespace qvx::test

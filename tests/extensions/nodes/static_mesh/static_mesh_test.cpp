// The static mesh's own part: its mesh path from the edit data and its
// relocation, loading a mesh plain or as an octree, what it answers about
// its mesh, the saves that write its path, and its table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "extensions/nodes/node_base/node_harness.h"
#include "framework/edit_data.h"
#include "nodes/static_mesh/static_mesh_routines.h"
#include "nodes/static_mesh/static_mesh_rows.h"
#include "nodes/static_mesh/static_mesh_run_data.h"

namespace qvx::test {
namespace {

using nodes::static_mesh::StaticMeshOf;
using nodes::static_mesh::StaticMeshRunData;
using Codes = std::vector<std::int32_t>;

constexpr int kAdd = 0;
constexpr int kLoad = 23;
constexpr int kLoadOctree = 25;
constexpr int kSaveObj = 44;
constexpr int kHasLoaded = 7;
constexpr int kIsOctree = 10;
constexpr int kMeshPath = 11;

class StaticMeshTest : public ::testing::Test {
 protected:
  StaticMeshTest()
      : harness_("LumbrixST", kRequestAddOrUpdateStaticMeshNode, offsetof(StaticMeshRunData, handle)) {}
  void SetUp() override { ASSERT_TRUE(harness_.loaded()) << "LumbrixST.zpx"; }

  static std::vector<std::byte> EditData(const char* path = "", std::uint8_t octree = 0) {
    std::vector<std::byte> edit = NodeHarness::EditData(364, 1);
    std::memcpy(edit.data() + 20, path, std::strlen(path));
    edit[280] = std::byte{octree};
    return edit;
  }
  ObjectHeader* AddedNode(FakeEngine& engine, const char* path = "rock.x") {
    ObjectHeader* node = harness_.Create(EditData(path));
    harness_.Act(kAdd, node, {engine.object()});
    engine.Forget();
    return node;
  }
  std::string MeshPath(ObjectHeader* node) {
    const ExpressionResult result = harness_.Evaluate(kMeshPath, node);
    EXPECT_EQ(result.kind, ExpressionResult::Kind::kText);
    return result.text;
  }

  NodeHarness harness_;
};

TEST_F(StaticMeshTest, CreationTakesThePathAndTheOctreeFlag) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* node = harness_.Create(EditData("meshes\\rock.x", 1), 7, 9);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(MeshPath(node), "meshes\\rock.x");
  EXPECT_EQ(harness_.Test(kIsOctree, node), 1);
  EXPECT_EQ(harness_.Test(kHasLoaded, node), 0);
  EXPECT_EQ(node->x, 7);
  EXPECT_EQ(node->width, 32);
  EXPECT_TRUE(engine.calls.empty());

  // A path that fills its field without a terminator keeps its first 259
  // characters.
  std::vector<std::byte> edit = EditData();
  std::memset(edit.data() + 20, 'a', 260);
  EXPECT_EQ(MeshPath(harness_.Create(edit)), std::string(259, 'a'));
}

TEST_F(StaticMeshTest, LoadingIntoALiveEngineAddsTheNodeAgain) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* node = AddedNode(engine);
  const std::uint32_t oldHandle = StaticMeshOf(node).handle;
  std::string pathAtAdd;
  engine.OnRequest(kRequestAddOrUpdateStaticMeshNode, [&](const EngineMessage&, EngineMessage*) {
    pathAtAdd = StaticMeshOf(node).meshPath.data();
  });

  harness_.Act(kLoadOctree, node, {"tree.dae"});
  ASSERT_EQ(engine.Codes(), (Codes{kRequestRemoveNode, kRequestAddOrUpdateStaticMeshNode}));
  EXPECT_EQ(engine.calls[0].input.Value(MessageSlot::k88), oldHandle);
  EXPECT_EQ(engine.calls[1].input.Address(MessageSlot::k92), node);
  EXPECT_EQ(pathAtAdd, "tree.dae");
  ASSERT_NE(engine.NodeOf(node), nullptr);
  EXPECT_NE(StaticMeshOf(node).handle, oldHandle);
  EXPECT_EQ(StaticMeshOf(node).handle, engine.NodeOf(node)->handle);
  EXPECT_EQ(harness_.Test(kIsOctree, node), 1);
  EXPECT_EQ(harness_.Test(kHasLoaded, node), 1);

  harness_.Act(kLoad, node, {"rock.x"});
  EXPECT_EQ(harness_.Test(kIsOctree, node), 0);
  EXPECT_EQ(MeshPath(node), "rock.x");
}

// Detached or orphaned, the load stores the path and the flag, forgets the
// handle and sends nothing; the mesh is loaded at the next add.
TEST_F(StaticMeshTest, LoadingWithoutALiveEngineWaitsForTheNextAdd) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* orphan = AddedNode(engine);
  ObjectHeader* detached = harness_.Create(EditData("rock.x"));
  FakeEngine& departed = harness_.AddEngine();
  harness_.Act(kAdd, orphan, {departed.object()});
  departed.Forget();
  harness_.runtime().Destroy(departed.object());
  engine.Forget();
  // The handle outlives the engine that wrote it.
  EXPECT_EQ(harness_.Test(kHasLoaded, orphan), 1);

  for (ObjectHeader* node : {orphan, detached}) {
    harness_.Act(kLoadOctree, node, {"tree.dae"});
    EXPECT_EQ(StaticMeshOf(node).handle, 0u);
    EXPECT_EQ(harness_.Test(kHasLoaded, node), 0);
    EXPECT_EQ(MeshPath(node), "tree.dae");
    EXPECT_EQ(harness_.Test(kIsOctree, node), 1);
  }
  EXPECT_EQ(StaticMeshOf(orphan).engine, departed.object());
  EXPECT_TRUE(engine.calls.empty());
  EXPECT_TRUE(departed.calls.empty());

  harness_.Act(kAdd, detached, {engine.object()});
  EXPECT_EQ(harness_.Test(kHasLoaded, detached), 1);
}

// A name the path field cannot hold whole, or no name, changes nothing.
TEST_F(StaticMeshTest, LoadingANameLongerThanThePathFieldIsRefused) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* node = AddedNode(engine);
  const std::string tooLong(260, 'b');
  const std::string longest(259, 'c');
  harness_.Act(kLoadOctree, node, {tooLong.c_str()});
  harness_.Act(kLoadOctree, node, {static_cast<ObjectHeader*>(nullptr)});
  EXPECT_TRUE(engine.calls.empty());
  EXPECT_EQ(MeshPath(node), "rock.x");
  EXPECT_EQ(harness_.Test(kIsOctree, node), 0);

  harness_.Act(kLoad, node, {longest.c_str()});
  EXPECT_EQ(MeshPath(node), longest);
  EXPECT_EQ(engine.CountOf(kRequestAddOrUpdateStaticMeshNode), 1u);
}

// The mesh layer's saves write their name into the mesh path.
TEST_F(StaticMeshTest, ASaveReplacesThePathOnlyWithALiveEngine) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* node = AddedNode(engine);
  ObjectHeader* detached = harness_.Create(EditData("rock.x"));
  harness_.Act(kSaveObj, node, {"saved.obj"});
  harness_.Act(kSaveObj, detached, {"saved.obj"});
  EXPECT_EQ(MeshPath(node), "saved.obj");
  EXPECT_EQ(MeshPath(detached), "rock.x");
  ASSERT_EQ(engine.Codes(), Codes{kRequestSaveNodeMesh});
  EXPECT_EQ(engine.calls[0].input.Address(MessageSlot::k92), node);
}

// The relocation routine of UpdateFileNames, as the runtime hands it over.
struct Relocation {
  static inline std::vector<std::string> paths;
  static inline std::vector<Word> values;
  static void QVX_STDCALL Relocate(Word value, char* path) {
    values.push_back(value);
    paths.emplace_back(path);
    std::strcpy(path, "C:\\game\\rock.x");
  }
};

TEST_F(StaticMeshTest, UpdateFileNamesRelocatesOnlyAStoredPath) {
  using UpdateFileNames = void(QVX_STDCALL*)(RuntimeGlobals*, Word, std::byte*, nodes::static_mesh::RelocatePath);
  PluginModule plugin("LumbrixST");
  auto update = plugin.Bind<UpdateFileNames>("UpdateFileNames");
  ASSERT_NE(update, nullptr);
  std::vector<std::byte> empty = EditData();
  std::vector<std::byte> stored = EditData("D:\\authoring\\rock.x");
  // Edit data too short to hold the whole path field is not handed over.
  std::vector<std::byte> shortened = EditData("D:\\authoring\\rock.x");
  extension::WriteEditField<std::uint32_t>(shortened.data(), 0, 279);

  Relocation::paths.clear();
  Relocation::values.clear();
  update(&harness_.runtime().globals(), 0, empty.data(), &Relocation::Relocate);
  update(&harness_.runtime().globals(), 0, shortened.data(), &Relocation::Relocate);
  EXPECT_TRUE(Relocation::paths.empty());
  update(&harness_.runtime().globals(), 0, stored.data(), &Relocation::Relocate);
  EXPECT_EQ(Relocation::paths, std::vector<std::string>{"D:\\authoring\\rock.x"});
  EXPECT_EQ(Relocation::values, std::vector<Word>{0});
  EXPECT_STREQ(reinterpret_cast<const char*>(stored.data() + 20), "C:\\game\\rock.x");
  EXPECT_EQ(MeshPath(harness_.Create(stored)), "C:\\game\\rock.x");
}

// What the flags declare, which the behaviour tests cannot see: every
// condition is tested, the collision ones too, and expressions 33 to 35
// repeat 20 to 22.
TEST(StaticMeshRows, DeclareTheirKindsAndTypes) {
  using namespace nodes::static_mesh;
  for (const ConditionRow& row : kConditions) EXPECT_EQ(row.flags, kTestedCondition) << row.number;
  for (const ExpressionRow& row : kExpressions) {
    const std::uint16_t expected = row.number == 11                                                  ? kTextResult
                                   : row.number == 0 || row.number == 10 || row.number == 12 ||
                                           row.number == 13 || row.number == 32                     ? kIntegerResult
                                                                                                    : kFloatResult;
    EXPECT_EQ(row.flags, expected) << row.text;
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_STREQ(kExpressions[20 + i].text, kExpressions[33 + i].text);
    EXPECT_EQ(kExpressions[20 + i].routine, kExpressions[33 + i].routine);
  }
}

// A static mesh's life against an engine: added on its first frame with
// the mesh of its edit data, given another mesh by an event, colliding
// inside the engine's callback, saved, and destroyed.
TEST_F(StaticMeshTest, ALifeAgainstTheEngine) {
  FakeEngine& engine = harness_.AddEngine();
  engine.ReplyVector(kRequestGetAbsolutePosition, 10, 0, 0);
  ObjectHeader* wall = harness_.AddOtherObject();
  engine.collisionResults = {{FixedValueOf(*wall), {11, 0, 0}, {10.5f, 0, 0}}};
  std::vector<std::byte> edit = EditData("cave.x");
  extension::WriteEditField<std::uint8_t>(edit.data(), 333, 1);  // use collisions
  extension::WriteEditField<float>(edit.data(), 336, 1.0f);      // radius x
  extension::WriteEditField<std::uint8_t>(edit.data(), 360, 1);  // auto add
  ObjectHeader* node = harness_.Create(edit, 30, 40);
  ASSERT_NE(node, nullptr);

  EXPECT_EQ(harness_.Handle(node), 2);
  EXPECT_EQ(engine.Codes(), Codes{kRequestAddOrUpdateStaticMeshNode});
  EXPECT_EQ(harness_.Test(kHasLoaded, node), 1);
  EXPECT_EQ(MeshPath(node), "cave.x");

  engine.Forget();
  harness_.Act(kLoadOctree, node, {"cave-octree.x"});
  EXPECT_EQ(engine.Codes(), (Codes{kRequestRemoveNode, kRequestAddOrUpdateStaticMeshNode}));
  EXPECT_EQ(harness_.Test(kIsOctree, node), 1);

  // The collision conditions are raised once per result, and also answer
  // when tested, from the results of the last test.
  constexpr int kHasCollided = 12;
  constexpr int kHasCollidedWithNode = 14;
  constexpr int kLastCollision = 32;
  constexpr int kIntersectionX = 20;
  std::vector<std::int32_t> others;
  harness_.runtime().OnEvent(kHasCollided, [&](ObjectHeader* raiser) {
    if (harness_.Test(kHasCollided, raiser) == 0) return;
    others.push_back(harness_.Evaluate(kLastCollision, raiser).AsInteger());
  });
  engine.Forget();
  engine.CallBack(node, 0);
  EXPECT_EQ(others, Codes{FixedValueOf(*wall)});
  EXPECT_EQ(engine.Codes(), (Codes{kRequestGetAbsolutePosition, kRequestTestNodeCollisions}));
  EXPECT_EQ(harness_.Test(kHasCollidedWithNode, node, {FixedValueOf(*wall)}), 1);
  EXPECT_EQ(harness_.Evaluate(kIntersectionX, node, {FixedValueOf(*wall)}).AsFloat(), 10.5f);

  engine.Forget();
  harness_.Act(kSaveObj, node, {"dug.obj"});
  EXPECT_EQ(engine.Codes(), Codes{kRequestSaveNodeMesh});
  EXPECT_EQ(MeshPath(node), "dug.obj");
  engine.Forget();
  harness_.runtime().Destroy(node);
  EXPECT_EQ(engine.Codes(), Codes{kRequestRemoveNode});
  EXPECT_EQ(engine.NodeCount(), 0u);
}

}  // namespace
}  // namespace qvx::test

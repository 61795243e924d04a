// The camera's own settings and readings: the rectangle kept in proportion
// to a stretched window, the lens, the aim and its change marker, the
// engine's matrices, the mouse pick, frame rate and triangle count, and the
// collision target location.
#include <windows.h>

#include <cstring>
#include <string>

#include "extensions/nodes/camera/camera_fixture.h"
#include "support/module_tables.h"

namespace qvx::test {
namespace {

using Codes = std::vector<std::int32_t>;

// Action numbers, passed to Act. They are counted apart from the expression numbers below, so 50
// is both kSetRotation here and kCollisionTargetX there.
constexpr int kSetXAngle = 8;
constexpr int kSetXTarget = 25;
constexpr int kSetFieldOfView = 31;
constexpr int kSetObjectWidth = 47;
constexpr int kSetObjectHeight = 48;
constexpr int kSetRotation = 50;
constexpr int kSetTarget = 52;
constexpr int kCollisionsOff = 39;

// Expression numbers, passed to Evaluate.
constexpr int kXTarget = 12;
constexpr int kYTarget = 13;
constexpr int kFieldOfView = 18;
constexpr int kViewMatrix = 40;
constexpr int kProjectionMatrix = 41;
constexpr int kViewMatrixText = 42;
constexpr int kProjectionMatrixText = 43;
constexpr int kObjectWidth = 44;
constexpr int kObjectHeight = 45;
constexpr int kCollisionTargetX = 50;
constexpr int kPickedFixedValue = 53;
constexpr int kPickX = 54;
constexpr int kPickedName = 57;
constexpr int kFrameRate = 58;
constexpr int kTriangleCount = 59;

struct Rectangle {
  std::int32_t x, y, width, height;
  bool operator==(const Rectangle&) const = default;
};

Rectangle RectangleOf(const ObjectHeader* node) { return {node->x, node->y, node->width, node->height}; }

// The default edit data with a signed 16-bit width at byte 20 and height at byte 22; a negative
// size is therefore possible input.
std::vector<std::byte> SizedEditData(std::int16_t width, std::int16_t height) {
  std::vector<std::byte> edit = NodeHarness::EditData(136, 1);
  std::memcpy(&edit[20], &width, sizeof width);
  std::memcpy(&edit[22], &height, sizeof height);
  return edit;
}

// Sixteen floats where a 32-bit address reaches them, as the engine hands
// them out.
class LowMatrix {
 public:
  // The system picks the address, so a 64-bit process may get one above 4 GB. Tests have to check
  // reachable() before they use address().
  LowMatrix() : values_(static_cast<float*>(VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE))) {}
  ~LowMatrix() { VirtualFree(values_, 0, MEM_RELEASE); }
  LowMatrix(const LowMatrix&) = delete;
  LowMatrix& operator=(const LowMatrix&) = delete;
  float* values() const { return values_; }
  // Keeps the low 32 bits. An address from 0x80000000 up comes out negative, which still compares
  // equal to the integer the expression returns.
  std::int32_t address() const { return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(values_)); }
  // Also false when the allocation failed, so one check covers both a null pointer and a page out
  // of reach.
  bool reachable() const { return values_ != nullptr && reinterpret_cast<std::uintptr_t>(values_) <= 0xFFFFFFFFu; }

 private:
  float* values_;
};

TEST_F(CameraTest, CreationTakesTheSizeThePositionAndTheDisplaySize) {
  // The height of -2 shows that the size is read as signed and kept as it is, neither clamped nor
  // made positive.
  ObjectHeader* node = harness_.Create(SizedEditData(320, -2), 100, 50);
  EXPECT_EQ(RectangleOf(node), (Rectangle{100, 50, 320, -2}));
  EXPECT_EQ(Camera(node).creationX, 100);
  EXPECT_EQ(Camera(node).creationY, 50);
  EXPECT_EQ(Camera(node).unscaledWidth, 320);
  EXPECT_EQ(Camera(node).unscaledHeight, -2);
  EXPECT_EQ(Camera(node).displayWidth, 640);
  EXPECT_EQ(Camera(node).displayHeight, 480);
}

// The display size comes from the runtime library's export 47, imported by
// ordinal as every call into the library is: the plug-in does not load
// without it.
TEST_F(CameraTest, TheDisplaySizeIsImportedByOrdinal) {
  const LibraryImports imports = ImportsFrom(harness_.plugin().module(), "QVXS2.dll");
  EXPECT_EQ(imports.ordinals, std::vector<std::uint16_t>{47});
  EXPECT_TRUE(imports.names.empty());
}

// The rectangle follows client / display from the creation position and the
// unscaled size, and only while the window is stretched to another size.
TEST_F(CameraTest, RescaleFollowsAStretchedWindow) {
  struct Case {
    bool stretched;
    int clientWidth, clientHeight;
    Rectangle expected;
  };
  const Case cases[] = {
      {true, 1280, 960, {200, 100, 640, 480}},
      {true, 640, 480, {200, 100, 640, 480}},  // the display size: the last rectangle stays
      {true, 1000, 480, {156, 50, 500, 240}},  // rx = 0.64: 100 / 0.64 = 156.25
      {false, 1280, 960, {156, 50, 500, 240}},
      {true, 0, 480, {156, 50, 500, 240}},  // a minimised window
      {true, 320, 240, {50, 25, 160, 120}},
  };
  // One camera goes through all the cases, so their order matters: a case that must not rescale
  // expects the rectangle left by the case before it. The last case shows that scaling starts from
  // the creation values and not from the current rectangle: 640 / 320 = 2, so x is 100 / 2 = 50
  // and the width 320 / 2 = 160, whatever 156 and 500 were there before.
  ObjectHeader* node = harness_.Create(SizedEditData(320, 240), 100, 50);
  for (const Case& c : cases) {
    SetStretched(c.stretched);
    SetClientSize(c.clientWidth, c.clientHeight);
    EXPECT_EQ(harness_.Handle(node), 0);
    EXPECT_EQ(RectangleOf(node), c.expected) << c.clientWidth << "x" << c.clientHeight;
  }
}

// Without a play window the display size is 0: there is nothing to scale from.
TEST_F(CameraTest, NoDisplaySizeNeverRescales) {
  // Has to happen before Create, because the camera takes its display size at creation.
  harness_.runtime().runHeader().framePlayWindow = nullptr;
  ObjectHeader* node = harness_.Create(SizedEditData(320, 240), 100, 50);
  EXPECT_EQ(Camera(node).displayWidth, 0);
  SetStretched(true);
  SetClientSize(1280, 960);
  harness_.Handle(node);
  // Stretched and resized to double the size, the conditions under which the test above gets 200,
  // 100, 640, 480, the rectangle still keeps its creation values.
  EXPECT_EQ(RectangleOf(node), (Rectangle{100, 50, 320, 240}));
}

TEST_F(CameraTest, ObjectSizeActionsSetTheSizeRescalesStartFrom) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* node = AddedCamera(engine);
  harness_.Act(kSetObjectWidth, node, {400});
  harness_.Act(kSetObjectHeight, node, {30});
  EXPECT_EQ(harness_.Evaluate(kObjectWidth, node).AsInteger(), 400);
  EXPECT_EQ(harness_.Evaluate(kObjectHeight, node).AsInteger(), 30);
  // Setting the size is local to the object: no request goes out, although the camera is in a live
  // engine's stack.
  EXPECT_TRUE(engine.calls.empty());

  SetStretched(true);
  SetClientSize(1280, 960);
  harness_.Handle(node);
  // The client area is twice the display size both ways, so 400 becomes 800 and 30 becomes 60. The
  // sizes set by the actions have replaced the unscaled size from creation.
  EXPECT_EQ(harness_.Evaluate(kObjectWidth, node).AsInteger(), 800);
  EXPECT_EQ(harness_.Evaluate(kObjectHeight, node).AsInteger(), 60);
}

TEST_F(CameraTest, FieldOfViewIsSetInDegreesAndKeptInRadians) {
  ObjectHeader* node = NewCamera();
  harness_.Act(kSetFieldOfView, node, {90.0f});
  // An exact comparison: the conversion is done in double with this ten-decimal pi and only then
  // narrowed to float. Another pi or float arithmetic could differ in the last bit.
  EXPECT_EQ(Camera(node).fieldOfView, static_cast<float>(90.0 * 3.1415926535 / 180.0));
  EXPECT_NEAR(Camera(node).fieldOfView, 1.5707963f, 1e-6f);
  const ExpressionResult degrees = harness_.Evaluate(kFieldOfView, node);
  EXPECT_EQ(degrees.kind, ExpressionResult::Kind::kFloat);
  // Reading converts the stored radians back to degrees, so the result may be off by rounding and
  // is compared with a tolerance.
  EXPECT_NEAR(degrees.AsFloat(), 90.0f, 1e-4f);
}

// The marker tells a live engine what moved: 1 the target, 2 one angle. It
// is written just before the request.
TEST_F(CameraTest, ChangeMarkerIsWrittenOnlyForALiveEngine) {
  struct Case {
    int action;
    std::vector<Value> parameters;
    std::int16_t marker;  // from 7
  };
  const Case cases[] = {
      {kSetXAngle, {45.0f}, 2},
      {kSetXTarget, {3.0f}, 1},
      {kSetTarget, {1.0f, 2.0f, 3.0f}, 1},
      {kSetRotation, {1.0f, 2.0f, 3.0f}, 7},
  };
  FakeEngine& engine = harness_.AddEngine();
  std::vector<std::int16_t> markersSent;
  // Copies the marker at the moment the request arrives. Looking at the run data after the action
  // could not tell a marker written before the request from one written after it.
  engine.OnRequest(kRequestAddOrUpdateCameraNode, [&markersSent](const EngineMessage& input, EngineMessage*) {
    markersSent.push_back(Camera(input.Address<ObjectHeader>(MessageSlot::k92)).changeMarker);
  });
  for (const Case& c : cases) {
    ObjectHeader* detached = NewCamera();
    // 7 is a value none of the marker-writing actions use, so finding it again proves that nothing
    // was written. The kSetRotation row expects 7 for a live engine too: setting all three angles
    // at once sends a request but leaves the marker alone.
    Camera(detached).changeMarker = 7;
    harness_.Act(c.action, detached, c.parameters);
    EXPECT_EQ(Camera(detached).changeMarker, 7) << c.action;

    ObjectHeader* added = AddedCamera(engine);
    Camera(added).changeMarker = 7;
    // The handler also records requests sent while the camera was being added. Clearing here
    // leaves those of the action alone, and the marker is reset to 7 after the adding for the same
    // reason.
    markersSent.clear();
    harness_.Act(c.action, added, c.parameters);
    EXPECT_EQ(Camera(added).changeMarker, c.marker) << c.action;
    // One element means one request for each action, also for kSetTarget and kSetRotation, which
    // change three values.
    EXPECT_EQ(markersSent, std::vector<std::int16_t>{c.marker}) << c.action;
  }
}

TEST_F(CameraTest, SetTargetReadsXYZInOrder) {
  ObjectHeader* node = NewCamera();
  harness_.Act(kSetTarget, node, {1.0f, 2.0f, 3.0f});
  EXPECT_EQ(Camera(node).target, (nodes::Vector3{1.0f, 2.0f, 3.0f}));
}

// Each axis asks the engine for itself alone, naming the camera by its run data.
TEST_F(CameraTest, TargetExpressionsRefreshOnlyTheirAxis) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* node = AddedCamera(engine);
  harness_.Act(kSetTarget, node, {1.0f, 2.0f, 3.0f});
  // Setting the target of an added camera may itself call the engine; those calls must not count
  // among the ones checked below.
  engine.Forget();
  // The engine answers with all three axes every time. Only the one asked for may be stored, so
  // after reading x the target is 10, 2, 3 and not 10, 20, 30.
  engine.ReplyVector(kRequestGetCameraTarget, 10.0f, 20.0f, 30.0f);
  EXPECT_EQ(harness_.Evaluate(kXTarget, node).AsFloat(), 10.0f);
  ASSERT_EQ(engine.Codes(), Codes{kRequestGetCameraTarget});
  EXPECT_EQ(engine.calls[0].input.Address(MessageSlot::k88), node);
  EXPECT_EQ(Camera(node).target, (nodes::Vector3{10.0f, 2.0f, 3.0f}));
  EXPECT_EQ(harness_.Evaluate(kYTarget, node).AsFloat(), 20.0f);

  ObjectHeader* detached = NewCamera();
  // With no engine to ask, the expression returns the stored value: 4 for x.
  harness_.Act(kSetTarget, detached, {4.0f, 5.0f, 6.0f});
  engine.Forget();
  const ExpressionResult stored = harness_.Evaluate(kXTarget, detached);
  EXPECT_EQ(stored.kind, ExpressionResult::Kind::kFloat);
  EXPECT_EQ(stored.AsFloat(), 4.0f);
  EXPECT_TRUE(engine.calls.empty());
}

TEST_F(CameraTest, MatricesComeFromTheEngineByTheNodeHandle) {
  LowMatrix view;
  LowMatrix projection;
  // Stops the test before the copies below write through a null pointer and before a shortened
  // address is handed to the plug-in, which would read from it.
  ASSERT_TRUE(view.reachable() && projection.reachable());
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::memcpy(view.values(), identity, sizeof identity);
  // Each odd value exercises one step of the formatting. 1e20f prints as
  // 100000002004087734272.000000, and its first 19 characters end before the point, so no zeros
  // are trimmed. 0.0000004f prints as 0.000000 and is trimmed to 0.0, since one digit stays behind
  // the point. The negative zero keeps its sign.
  const float mixed[16] = {0.5f, -12.25f, 12.0f, -0.0f, 1e20f, 0.000001f, 0.0000004f, -1.0f,
                           100.125f, 7.0f, 0.1f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f};
  std::memcpy(projection.values(), mixed, sizeof mixed);
  FakeEngine& engine = harness_.AddEngine();
  engine.ReplyInteger(kRequestGetViewMatrix, view.address());
  engine.ReplyInteger(kRequestGetProjectionMatrix, projection.address());
  ObjectHeader* node = AddedCamera(engine);

  EXPECT_EQ(harness_.Evaluate(kViewMatrix, node).AsInteger(), view.address());
  EXPECT_EQ(harness_.Evaluate(kProjectionMatrix, node).AsInteger(), projection.address());
  const ExpressionResult viewText = harness_.Evaluate(kViewMatrixText, node);
  EXPECT_EQ(viewText.kind, ExpressionResult::Kind::kText);
  EXPECT_EQ(viewText.text, "1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0");
  // "%f" cut to 19 characters; zeros are trimmed only behind a point.
  EXPECT_EQ(harness_.Evaluate(kProjectionMatrixText, node).text,
            "0.5,-12.25,12.0,-0.0,1000000020040877342,0.000001,0.0,-1.0,100.125,7.0,0.1,2.0,3.0,4.0,5.0,6.0");
  // Four evaluations make four requests: the text expressions ask for the matrix address again and
  // do not reuse the one fetched before.
  ASSERT_EQ(engine.Codes(),
            (Codes{kRequestGetViewMatrix, kRequestGetProjectionMatrix, kRequestGetViewMatrix, kRequestGetProjectionMatrix}));
  for (const EngineCall& call : engine.calls) {
    // Unlike the target request, which names the camera by its object address in k88, these carry
    // the node handle in k84.
    EXPECT_EQ(call.input.Value(MessageSlot::k84), Camera(node).handle);
    EXPECT_TRUE(call.replyPassed);
  }
}

TEST_F(CameraTest, MatricesWithoutALiveEngineAreEmpty) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* detached = NewCamera();
  ObjectHeader* orphaned = AddedCamera(engine);
  // The orphaned camera was added to this engine and its object is now gone from the frame. It has
  // to behave like the camera that was never added, without a request to the destroyed engine.
  harness_.runtime().Destroy(engine.object());
  for (ObjectHeader* node : {detached, orphaned}) {
    EXPECT_EQ(harness_.Evaluate(kViewMatrix, node).AsInteger(), 0);
    const ExpressionResult text = harness_.Evaluate(kProjectionMatrixText, node);
    EXPECT_EQ(text.kind, ExpressionResult::Kind::kText);
    EXPECT_EQ(text.text, "");
  }
  EXPECT_TRUE(engine.calls.empty());
}

// Each pick expression refreshes the node in a live engine first, then reads
// what the engine wrote.
TEST_F(CameraTest, PickReadingsFollowARefresh) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* node = AddedCamera(engine);
  // Plays the engine's part: the results are not sent back in a reply but written straight into
  // the run data of the camera whose object is in k92.
  engine.OnRequest(kRequestAddOrUpdateCameraNode, [](const EngineMessage& input, EngineMessage*) {
    CameraRunData& camera = Camera(input.Address<ObjectHeader>(MessageSlot::k92));
    camera.pickedFixedValue = 0x20003;
    camera.pickPoint = {1.5f, 2.5f, 3.5f};
    // Fills the field to its last byte. The expression has to stop at the field's size, giving 130
    // characters, because no zero marks the end.
    std::memset(camera.pickedName, 'N', sizeof camera.pickedName);  // no ending zero
    camera.frameRate = 60;
    camera.triangleCount = 12345;
  });
  EXPECT_EQ(harness_.Evaluate(kPickedFixedValue, node).AsInteger(), 0x20003);
  EXPECT_EQ(harness_.Evaluate(kPickX, node).AsFloat(), 1.5f);
  const ExpressionResult name = harness_.Evaluate(kPickedName, node);
  EXPECT_EQ(name.kind, ExpressionResult::Kind::kText);
  EXPECT_EQ(name.text, std::string(130, 'N'));
  EXPECT_EQ(harness_.Evaluate(kFrameRate, node).AsFloat(), 60.0f);
  EXPECT_EQ(harness_.Evaluate(kTriangleCount, node).AsFloat(), 12345.0f);
  // Five expressions, five refreshes: even readings taken one after another do not share a
  // request.
  EXPECT_EQ(engine.Codes(), Codes(5, kRequestAddOrUpdateCameraNode));

  engine.Forget();
  ObjectHeader* detached = NewCamera();
  // Nothing has written to this camera, so its readings are the zero and the empty text it was
  // created with.
  EXPECT_EQ(harness_.Evaluate(kPickX, detached).AsFloat(), 0.0f);
  EXPECT_EQ(harness_.Evaluate(kPickedName, detached).text, "");
  EXPECT_TRUE(engine.calls.empty());
}

TEST_F(CameraTest, CollisionTargetLocationIsOfTheNamedNodesResult) {
  FakeEngine& engine = harness_.AddEngine();
  std::vector<std::byte> edit = EditData();
  edit[65] = std::byte{1};  // use collisions
  ObjectHeader* node = harness_.Create(edit);
  harness_.Act(kAddToStack, node, {engine.object()});
  // The last member of each result is its target location, the first the fixed value it is looked
  // up by. The results are set before CallBack, as the lookups below depend on the camera having
  // received them.
  engine.collisionResults = {{0x10002, {}, {}, {1.0f, 2.0f, 3.0f}}, {0x10005, {}, {}, {4.0f, 5.0f, 6.0f}}};
  engine.CallBack(node, 0);
  EXPECT_EQ(harness_.Evaluate(kCollisionTargetX, node, {0x10002}).AsFloat(), 1.0f);
  EXPECT_EQ(harness_.Evaluate(kCollisionTargetX, node, {0x10005}).AsFloat(), 4.0f);
  // No result carries this fixed value, so the location reads as 0 and not as that of some other
  // result.
  EXPECT_EQ(harness_.Evaluate(kCollisionTargetX, node, {0x10009}).AsFloat(), 0.0f);
  harness_.Act(kCollisionsOff, node);
  // The same lookup gave 1 above: switching collisions off also drops the results already
  // received.
  EXPECT_EQ(harness_.Evaluate(kCollisionTargetX, node, {0x10002}).AsFloat(), 0.0f);
}

}  // namespace
}  // namespace qvx::test

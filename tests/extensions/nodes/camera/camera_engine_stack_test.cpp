// The camera in the engine's camera stack: the first-frame add, the stack
// actions, the condition and the text of the camera's places, destruction.
#include <cstdlib>
#include <cstring>
#include <string>

#include "extensions/nodes/camera/camera_fixture.h"
#include "nodes/camera/camera_text.h"

namespace qvx::test {
namespace {

using Codes = std::vector<std::int32_t>;
using nodes::camera::CameraTextObject;

// Puts cameras into a fake engine's stack through the first frame or the stack actions, then reads
// the recorded requests together with the engine and handle each camera keeps. Joining takes two
// requests in a fixed order, the node first and then its place in the stack; leaving likewise
// removes the node before the stack entry. Which engine a camera keeps decides where its later
// setters and its destruction send their requests. The condition and the text expression instead
// ask the engine named in their parameter and do not depend on the one kept.
constexpr int kSetNearPlane = 33;
constexpr int kShow = 14;
constexpr int kIsInStack = 0;
constexpr int kStackIndicesText = 0;

TEST_F(CameraTest, FirstFrameJoinsOnlyTheFirstEngineAndItsStack) {
  FakeEngine& first = harness_.AddEngine();
  FakeEngine& second = harness_.AddEngine();
  std::vector<std::byte> edit = EditData();
  // Byte 133 asks for the add on the first frame and shows up as autoAdd in the run data.
  edit[133] = std::byte{1};
  ObjectHeader* node = harness_.Create(edit, 100, 50);
  // The frame that adds does not rescale, even with a stretched window.
  SetStretched(true);
  SetClientSize(1280, 960);

  EXPECT_EQ(harness_.Handle(node), 0);
  ASSERT_EQ(first.Codes(), (Codes{kRequestAddOrUpdateCameraNode, kRequestInsertCameraIntoStack}));
  EXPECT_NE(first.calls[0].input.Callback(MessageSlot::k88), nullptr);
  EXPECT_EQ(first.calls[0].input.Address(MessageSlot::k92), node);
  EXPECT_EQ(first.calls[1].input.Address(MessageSlot::k88), node);
  // Place -1 appends to the stack; the insert action passes a place of its own.
  EXPECT_EQ(first.calls[1].input.first, -1);
  EXPECT_TRUE(second.calls.empty());
  EXPECT_EQ(Camera(node).engine, first.object());
  // Cleared by the frame that adds, so the next frame does not add the camera a second time.
  EXPECT_EQ(Camera(node).node.autoAdd, 0);
  EXPECT_EQ(node->x, 100);

  EXPECT_EQ(harness_.Handle(node), 0);
  // The second frame does the rescaling: this window doubles x from 100 to 200.
  EXPECT_EQ(node->x, 200);
  // Still the two requests of the first frame; rescaling the object sends none.
  EXPECT_EQ(first.calls.size(), 2u);
}

TEST_F(CameraTest, FirstFrameWithoutAnEngineRescales) {
  std::vector<std::byte> edit = EditData();
  edit[133] = std::byte{1};
  ObjectHeader* node = harness_.Create(edit, 100, 50);
  SetStretched(true);
  SetClientSize(1280, 960);
  EXPECT_EQ(harness_.Handle(node), 0);
  // The request to add is used up even though no engine was found.
  EXPECT_EQ(Camera(node).node.autoAdd, 0);
  // Since nothing was added, the first frame already rescales, unlike the one in the test above.
  EXPECT_EQ(node->x, 200);
}

TEST_F(CameraTest, StackActionsTakeOnlyAnEngine) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* node = NewCamera();
  ObjectHeader* other = harness_.AddOtherObject();
  for (int action : {kAddToStack, kInsertInStack, kRemoveFromStackAt, kRemoveAllFromStack}) {
    // The cast gives the null pointer the same type as the other entry, without which the list has
    // no single element type.
    for (ObjectHeader* selected : {other, static_cast<ObjectHeader*>(nullptr)}) {
      // The 3 is a place in the stack; the actions that take only an engine have no use for it.
      harness_.Act(action, node, {selected, 3});
      EXPECT_EQ(Camera(node).engine, nullptr) << action;
    }
  }
  // An engine does exist, so the silence comes from what was selected and not from a lack of
  // engines.
  EXPECT_TRUE(engine.calls.empty());
}

TEST_F(CameraTest, AddingAppendsToTheStackAndInsertingStoresTheEngineLast) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* appended = NewCamera();
  harness_.Act(kAddToStack, appended, {engine.object()});
  ASSERT_EQ(engine.Codes(), (Codes{kRequestAddOrUpdateCameraNode, kRequestInsertCameraIntoStack}));
  EXPECT_EQ(engine.calls[1].input.first, -1);
  EXPECT_EQ(Camera(appended).engine, engine.object());

  ObjectHeader* inserted = NewCamera();
  std::vector<ObjectHeader*> storedWhileSent;
  // Looks up the engine the camera has stored at the very moment the stack request arrives.
  engine.OnRequest(kRequestInsertCameraIntoStack, [&](const EngineMessage& input, EngineMessage*) {
    storedWhileSent.push_back(Camera(input.Address<ObjectHeader>(MessageSlot::k88)).engine);
  });
  // Clears the recorded calls but not the handler, which has to see the insertion that follows.
  engine.Forget();
  harness_.Act(kInsertInStack, inserted, {engine.object(), 3});
  ASSERT_EQ(engine.Codes(), (Codes{kRequestAddOrUpdateCameraNode, kRequestInsertCameraIntoStack}));
  EXPECT_EQ(engine.calls[1].input.first, 3);
  EXPECT_EQ(engine.calls[1].input.Address(MessageSlot::k88), inserted);
  // Exactly one insertion was seen, and the camera had no engine yet: it is stored only after both
  // requests are sent.
  EXPECT_EQ(storedWhileSent, std::vector<ObjectHeader*>{nullptr});
  EXPECT_EQ(Camera(inserted).engine, engine.object());
  EXPECT_NE(Camera(inserted).handle, 0u);
}

// The node leaves the selected engine and that place of its stack; the
// stored engine stays, and the next setter adds the node to it again.
TEST_F(CameraTest, RemovingFromOnePlaceKeepsTheStoredEngine) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* node = AddedCamera(engine);
  // Kept because adding the node again gives it a different handle.
  const std::uint32_t handle = Camera(node).handle;
  harness_.Act(kRemoveFromStackAt, node, {engine.object(), 2});
  // Removal alone does not bring the node back; this setter sends the third request, the new add.
  harness_.Act(kSetNearPlane, node, {0.5f});
  ASSERT_EQ(engine.Codes(), (Codes{kRequestRemoveNode, kRequestRemoveCameraFromStackAt, kRequestAddOrUpdateCameraNode}));
  EXPECT_EQ(engine.calls[0].input.Value(MessageSlot::k88), handle);
  EXPECT_EQ(engine.calls[1].input.Address(MessageSlot::k88), node);
  EXPECT_EQ(engine.calls[1].input.first, 2);
  EXPECT_EQ(Camera(node).engine, engine.object());
  EXPECT_NE(Camera(node).handle, handle);
}

TEST_F(CameraTest, RemovingFromTheWholeStackDetachesTheCamera) {
  FakeEngine& stored = harness_.AddEngine();
  // A second engine is selected on purpose, to show that the removal goes to the selected one and
  // not to the stored one.
  FakeEngine& selected = harness_.AddEngine();
  ObjectHeader* node = AddedCamera(stored);
  const std::uint32_t handle = Camera(node).handle;
  harness_.Act(kRemoveAllFromStack, node, {selected.object()});
  ASSERT_EQ(selected.Codes(), (Codes{kRequestRemoveNode, kRequestRemoveCameraFromStack}));
  // The handle sent is the camera's current one, which it received from the other engine.
  EXPECT_EQ(selected.calls[0].input.Value(MessageSlot::k88), handle);
  EXPECT_EQ(selected.calls[1].input.Address(MessageSlot::k88), node);
  EXPECT_EQ(Camera(node).handle, 0u);
  EXPECT_EQ(Camera(node).engine, nullptr);

  // With neither engine nor handle left, showing and then destroying the camera sends no request
  // to either engine.
  harness_.Act(kShow, node);
  harness_.runtime().Destroy(node);
  EXPECT_TRUE(stored.calls.empty());
  EXPECT_EQ(selected.calls.size(), 2u);
}

TEST_F(CameraTest, DestructionLeavesTheNodeAndTheStackOfALiveEngine) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* node = AddedCamera(engine);
  // Read before the object is destroyed; afterwards the node's address is only compared, not
  // followed.
  const std::uint32_t handle = Camera(node).handle;
  harness_.runtime().Destroy(node);
  ASSERT_EQ(engine.Codes(), (Codes{kRequestRemoveNode, kRequestRemoveCameraFromStack}));
  EXPECT_EQ(engine.calls[0].input.Value(MessageSlot::k88), handle);
  EXPECT_EQ(engine.calls[1].input.Address(MessageSlot::k88), node);
}

// The engine named is asked, whichever engine the camera keeps.
TEST_F(CameraTest, InStackIsTheNamedEnginesAnswer) {
  FakeEngine& engine = harness_.AddEngine();
  std::uint8_t inStack = 1;
  // Captured by reference, so changing inStack below changes the next answer.
  engine.OnRequest(kRequestIsCameraInStack, [&inStack](const EngineMessage&, EngineMessage* reply) {
    reply->flag = inStack;
  });
  ObjectHeader* node = NewCamera();
  ObjectHeader* other = harness_.AddOtherObject();
  EXPECT_EQ(harness_.Test(kIsInStack, node, {engine.fixedValue()}), 1);
  ASSERT_EQ(engine.Codes(), Codes{kRequestIsCameraInStack});
  EXPECT_EQ(engine.calls[0].input.Address(MessageSlot::k88), node);
  inStack = 0;
  EXPECT_EQ(harness_.Test(kIsInStack, node, {engine.fixedValue()}), 0);
  // Asking an engine does not make it the camera's own.
  EXPECT_EQ(Camera(node).engine, nullptr);

  engine.Forget();
  // An object that is not an engine and a value of 0 both answer false without a request.
  EXPECT_EQ(harness_.Test(kIsInStack, node, {FixedValueOf(*other)}), 0);
  EXPECT_EQ(harness_.Test(kIsInStack, node, {0}), 0);
  EXPECT_TRUE(engine.calls.empty());
}

// The engine writes the text into the camera's object, inline below a
// capacity of 16, else in heap storage that the camera releases. Lengths and
// capacities are bounded by the storage they describe.
TEST_F(CameraTest, StackIndicesAreTheEnginesText) {
  FakeEngine& engine = harness_.AddEngine();
  // Length and capacity are what the engine claims and may disagree with the text; expected is
  // what the expression must still return.
  struct Written {
    const char* text;
    std::uint32_t length;
    std::uint32_t capacity;  // 16 or more: on the heap
    const char* expected;
  };
  Written written{};
  std::vector<std::uint32_t> handles;
  engine.OnRequest(kRequestGetCameraStackIndices, [&](const EngineMessage& input, EngineMessage* reply) {
    // There is no reply: the engine writes straight into the object passed in the message.
    EXPECT_EQ(reply, nullptr);
    handles.push_back(input.Value(MessageSlot::k88));
    auto* object = input.Address<CameraTextObject>(MessageSlot::k92);
    // Checked on each request, so the object has to be empty again even after a long text in the
    // case before.
    EXPECT_EQ(object->capacity, 15u);
    EXPECT_EQ(object->length, 0u);
    EXPECT_EQ(object->inlineText[0], '\0');
    if (written.capacity > CameraTextObject::kInlineCapacity) {
      // One byte more than the capacity, for the closing zero.
      object->heapText = static_cast<char*>(std::malloc(written.capacity + 1));
      // The filler makes any character read past the end of the text visible as a Z in the result.
      std::memset(object->heapText, 'Z', written.capacity + 1);
      std::memcpy(object->heapText, written.text, std::strlen(written.text) + 1);
    } else {
      std::memset(object->inlineText, 'Z', sizeof object->inlineText);
      // Copies at most the 16 inline bytes: a text of 16 characters fills them all, loses its
      // closing zero and must come back as 15.
      std::memcpy(object->inlineText, written.text, std::min<std::size_t>(std::strlen(written.text) + 1, 16));
    }
    object->length = written.length;
    object->capacity = written.capacity;
  });
  ObjectHeader* node = AddedCamera(engine);
  // 37 characters, too long for the inline storage and within the heap capacity of 40 given below.
  const std::string longText = "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15";
  const Written cases[] = {
      {"0,2", 3, 15, "0,2"},
      {longText.c_str(), static_cast<std::uint32_t>(longText.size()), 40, longText.c_str()},
      {"", 0, 15, ""},
      // A text ended early, a length beyond the inline storage, one beyond
      // the capacity, and sixteen inline bytes without their zero.
      {"1,2", 200, 15, "1,2"},
      {"0123456789ABCDEF", 16, 15, "0123456789ABCDE"},
      {"0123456789", 4000, 20, "0123456789"},
      {"0123456789", 5, 20, "01234"},
  };
  for (const Written& c : cases) {
    written = c;
    const ExpressionResult result = harness_.Evaluate(kStackIndicesText, node, {engine.fixedValue()});
    EXPECT_EQ(result.kind, ExpressionResult::Kind::kText);
    // The shorter bound wins: a claimed length of 200 stops at the zero after "1,2", and a length
    // of 5 cuts "0123456789" to "01234".
    EXPECT_EQ(result.text, c.expected);
  }
  // One request for each case, all with the handle of the same node.
  EXPECT_EQ(handles, std::vector<std::uint32_t>(std::size(cases), Camera(node).handle));

  // A Fixed Value that names no engine gives the empty text without a request.
  engine.Forget();
  const ExpressionResult none = harness_.Evaluate(kStackIndicesText, node, {FixedValueOf(*harness_.AddOtherObject())});
  EXPECT_EQ(none.kind, ExpressionResult::Kind::kText);
  EXPECT_EQ(none.text, "");
  EXPECT_TRUE(engine.calls.empty());
}

}  // namespace
}  // namespace qvx::test

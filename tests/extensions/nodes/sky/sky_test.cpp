// The sky: its creation from edit data, its type and dome settings, the
// rotation about an axis, its faces loaded from files and Surface objects
// into the application's image bank, the images it deletes, and EnumElts.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "extensions/nodes/node_base/node_harness.h"
#include "framework/edit_data.h"
#include "images/surface_object.h"
#include "nodes/sky/sky_run_data.h"
#include "qvx/images.h"
#include "support/enumerated_items.h"
#include "support/image_plugin_frame.h"

namespace qvx::test {
namespace {

using nodes::Vector3;
using nodes::sky::SkyRunData;
using Codes = std::vector<std::int32_t>;

// Rows.
constexpr int kAdd = 0;
constexpr int kRemove = 1;
constexpr int kHide = 3;
constexpr int kSkybox = 23;
constexpr int kSkydome = 24;
constexpr int kSetType = 25;
constexpr int kSetHorizontalResolution = 29;
constexpr int kSetVerticalResolution = 30;
constexpr int kSetTextureHeight = 31;
constexpr int kSetSphere = 32;
constexpr int kWorldRotation = 41;
constexpr int kLocalRotation = 42;
// From here on the numbers belong to other tables: kIsSkybox is a condition, and the four below
// are expressions. That is why kIsSkybox and kTextureHeight can both be 2.
constexpr int kIsSkybox = 2;
constexpr int kHorizontalResolution = 0;
constexpr int kVerticalResolution = 1;
constexpr int kTextureHeight = 2;
constexpr int kSphere = 3;
// The loaders of each field (top, bottom, left, right, front, back, dome):
// from a file, from an Overlay object (deprecated), from a Surface object.
constexpr int kFromFile[] = {5, 8, 11, 14, 17, 20, 26};
// The three arrays run in step, and their index is also the index into SkyRunData::images. The six
// faces take rows 5 to 22 in threes; the dome follows at 26 to 28, because 23 to 25 set the type.
constexpr int kFromOverlay[] = {6, 9, 12, 15, 18, 21, 27};
constexpr int kFromSurfaceObject[] = {7, 10, 13, 16, 19, 22, 28};
constexpr std::size_t kBottom = 1;

std::vector<std::byte> EditData() { return NodeHarness::EditData(84, 1); }

// The cast relies on the run data beginning with the object header, so that both share one
// address.
SkyRunData& Sky(ObjectHeader* sky) { return *reinterpret_cast<SkyRunData*>(sky); }
// Returns a copy of the range from first up to but not including last, so the numbers can still be
// compared after the sky and its list are destroyed.
std::vector<std::uint16_t> Added(ObjectHeader* sky) {
  return {Sky(sky).addedImages->first, Sky(sky).addedImages->last};
}

class SkyTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running, so no test goes on to use a plugin
  // that did not load.
  void SetUp() override { ASSERT_TRUE(frame_.loaded()) << "LumbrixSK.zpx"; }

  // The fake engine is told which request adds a sky and where the run data holds its handle.
  // NodeOf, NodeCount and the handle checks depend on this, so it has to come before a sky is
  // added.
  FakeEngine& AddEngine() {
    FakeEngine& engine = frame_.AddEngine();
    engine.KeepsNodes(kRequestAddOrUpdateSkyNode, offsetof(SkyRunData, handle));
    return engine;
  }
  // The update sent by the add stays in the engine's log. Tests that compare the calls or their
  // number call Forget first.
  ObjectHeader* AddedSky(FakeEngine& engine) {
    ObjectHeader* sky = frame_.Create(EditData());
    frame_.Act(kAdd, sky, {engine.object()});
    return sky;
  }
  // A sky update: the engine at 84, the sky's run data at 88, nothing else.
  static void ExpectSkyUpdate(const EngineCall& call, const FakeEngine& engine, const ObjectHeader* sky) {
    EXPECT_EQ(call.code, kRequestAddOrUpdateSkyNode);
    EXPECT_EQ(call.input.Address(MessageSlot::k84), engine.object());
    EXPECT_EQ(call.input.Address(MessageSlot::k88), sky);
    EXPECT_EQ(call.input.Address(MessageSlot::k92), nullptr);
    EXPECT_FALSE(call.replyPassed);
  }

  ImagePluginFrame frame_{"LumbrixSK"};
};

// The block is filled by offset: type at 20, seven image numbers from 22, the dome from 36 to 55,
// visibility at 56 and the transform from 60. The values differ from field to field, so a wrong
// offset shows in the checks.
TEST_F(SkyTest, CreationTakesTheEditedSettingsWithTheFractionsClamped) {
  FakeEngine& engine = AddEngine();
  std::vector<std::byte> edit = EditData();
  using extension::WriteEditField;
  WriteEditField<std::int16_t>(edit.data(), 20, 1);
  // Two-byte numbers at 22, 24 and so on up to 34; the last one, 16, is the dome's image.
  for (std::size_t face = 0; face < 7; ++face) {
    WriteEditField<std::uint16_t>(edit.data(), 22 + 2 * face, static_cast<std::uint16_t>(10 + face));
  }
  WriteEditField<std::int32_t>(edit.data(), 36, 16);
  WriteEditField<std::int32_t>(edit.data(), 40, -8);  // as it stands: only actions raise it
  // Of the three floats only the first two are fractions: 2.0 becomes 1.0 and -0.5 becomes 0.0,
  // while the radius of 500 is kept.
  WriteEditField<float>(edit.data(), 44, 2.0f);
  WriteEditField<float>(edit.data(), 48, -0.5f);
  WriteEditField<float>(edit.data(), 52, 500.0f);
  edit[56] = std::byte{1};
  // Six floats, rotation before scale, fill bytes 60 to 83 and so end exactly with the 84-byte
  // block.
  const float transform[] = {1, 2, 3, 4, 5, 6};
  std::memcpy(edit.data() + 60, transform, sizeof transform);

  ObjectHeader* sky = frame_.Create(edit, 30, 40);
  ASSERT_NE(sky, nullptr);
  const SkyRunData& run = Sky(sky);
  EXPECT_EQ(sky->x, 30);
  EXPECT_EQ(sky->y, 40);
  EXPECT_EQ(run.type, 1);
  EXPECT_EQ(run.images, (std::array<std::uint16_t, 7>{10, 11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(run.dome.horizontalResolution, 16);
  EXPECT_EQ(run.dome.verticalResolution, -8);
  EXPECT_EQ(run.dome.textureHeight, 1.0f);
  EXPECT_EQ(run.dome.sphere, 0.0f);
  EXPECT_EQ(run.dome.radius, 500.0f);
  EXPECT_EQ(run.visible, 1);
  EXPECT_EQ(run.rotation, (Vector3{1, 2, 3}));
  EXPECT_EQ(run.scale, (Vector3{4, 5, 6}));
  // Creation attaches no engine, although one is in the frame, and sends nothing. The edited image
  // numbers are not in the added list, so the sky does not count them among the images it has to
  // delete.
  EXPECT_EQ(run.engine, nullptr);
  EXPECT_EQ(run.autoAdd, 0);
  EXPECT_TRUE(Added(sky).empty());
  EXPECT_EQ(frame_.Test(kIsSkybox, sky), 0);
  EXPECT_EQ(frame_.Evaluate(kVerticalResolution, sky).AsInteger(), -8);
  EXPECT_TRUE(engine.calls.empty());
}

// Each setter stores its value, and an added sky sends its update.
TEST_F(SkyTest, TypeAndDomeSettersStoreClampedValues) {
  FakeEngine& engine = AddEngine();
  ObjectHeader* sky = AddedSky(engine);
  const SkyRunData& run = Sky(sky);
  // The type setter takes any nonzero value as 1, so -1 gives a skydome and is not clamped to 0.
  // Resolutions drop the fraction (12.7 gives 12) and stop at 0 from below, with no upper limit
  // tested. Fractions stay between 0 and 1, and NaN gives 0.
  const struct {
    int row;
    std::vector<Value> parameters;
    // The lambdas capture the run data by reference and are called after the action, so they see
    // the stored result.
    std::function<bool()> stored;
  } cases[] = {
      {kSkydome, {}, [&] { return run.type == 1; }},
      {kSkybox, {}, [&] { return run.type == 0; }},
      {kSetType, {5}, [&] { return run.type == 1; }},
      {kSetType, {0}, [&] { return run.type == 0; }},
      {kSetType, {-1}, [&] { return run.type == 1; }},
      {kSetHorizontalResolution, {-3}, [&] { return run.dome.horizontalResolution == 0; }},
      {kSetHorizontalResolution, {40}, [&] { return run.dome.horizontalResolution == 40; }},
      {kSetVerticalResolution, {-1}, [&] { return run.dome.verticalResolution == 0; }},
      {kSetVerticalResolution, {12.7f}, [&] { return run.dome.verticalResolution == 12; }},
      {kSetTextureHeight, {1.5f}, [&] { return run.dome.textureHeight == 1.0f; }},
      {kSetTextureHeight, {-0.2f}, [&] { return run.dome.textureHeight == 0.0f; }},
      {kSetTextureHeight, {0.9f}, [&] { return run.dome.textureHeight == 0.9f; }},
      {kSetSphere, {std::nanf("")}, [&] { return run.dome.sphere == 0.0f; }},
      {kSetSphere, {7}, [&] { return run.dome.sphere == 1.0f; }},
      {kSetSphere, {0.25f}, [&] { return run.dome.sphere == 0.25f; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row);
    // Clears the update of the previous case, and in the first round that of the add, so exactly
    // one call may remain.
    engine.Forget();
    frame_.Act(c.row, sky, c.parameters);
    EXPECT_TRUE(c.stored());
    ASSERT_EQ(engine.calls.size(), 1u);
    ExpectSkyUpdate(engine.calls[0], engine, sky);
  }
  // The last type case passed -1, which left a skydome.
  EXPECT_EQ(frame_.Test(kIsSkybox, sky), 0);
  frame_.Act(kSkybox, sky);
  EXPECT_EQ(frame_.Test(kIsSkybox, sky), 1);

  // These values come from the last case for each setting, so the order of the cases matters here
  // as well.
  EXPECT_EQ(frame_.Evaluate(kHorizontalResolution, sky).AsInteger(), 40);
  EXPECT_EQ(frame_.Evaluate(kVerticalResolution, sky).AsInteger(), 12);
  const ExpressionResult height = frame_.Evaluate(kTextureHeight, sky);
  EXPECT_EQ(height.kind, ExpressionResult::Kind::kFloat);
  EXPECT_EQ(height.AsFloat(), 0.9f);
  EXPECT_EQ(frame_.Evaluate(kSphere, sky).AsFloat(), 0.25f);

  // After the removal every setter only stores.
  frame_.Act(kRemove, sky, {engine.object()});
  // Placed after the removal so that its request is not counted against the setters.
  engine.Forget();
  frame_.Act(kSetHorizontalResolution, sky, {8});
  frame_.Act(kSkydome, sky);
  EXPECT_EQ(run.dome.horizontalResolution, 8);
  EXPECT_TRUE(engine.calls.empty());
}

// The angle goes as a whole number at 56, the frame at 60; the engine's
// answer becomes the rotation, which the update then carries.
TEST_F(SkyTest, RotationAboutAnAxisSendsAWholeAngleAndTakesTheEnginesRotation) {
  FakeEngine& engine = AddEngine();
  // The fake gives this fixed answer whatever axis and angle it gets, so the test shows that the
  // reply is stored and does no rotation of its own.
  engine.ReplyVector(kRequestRotateNodeByAxisAngle, 10, 20, 30);
  ObjectHeader* sky = AddedSky(engine);
  // The two rows differ only in the frame number they send: 1 for the world's axes, 2 for the
  // sky's own.
  for (const auto& [row, frame] : {std::pair{kWorldRotation, 1}, std::pair{kLocalRotation, 2}}) {
    engine.Forget();
    // The parameters are the axis x, y, z and then the angle. The axis is passed on as given,
    // without being normalised, and 45.7 is cut to 45.
    frame_.Act(row, sky, {0.5f, 1, -2.0f, 45.7f});
    ASSERT_EQ(engine.Codes(), (Codes{kRequestRotateNodeByAxisAngle, kRequestAddOrUpdateSkyNode}));
    const EngineMessage& input = engine.calls[0].input;
    EXPECT_EQ(input.vector[0], 0.5f);
    EXPECT_EQ(input.vector[1], 1.0f);
    EXPECT_EQ(input.vector[2], -2.0f);
    EXPECT_EQ(input.first, 45);
    EXPECT_EQ(input.wide, 0.0);
    EXPECT_EQ(input.second, frame);
    EXPECT_EQ(input.Value(MessageSlot::k88), Sky(sky).handle);
    // The reply block has to be passed, because the new rotation is read from it before the update
    // is sent.
    EXPECT_TRUE(engine.calls[0].replyPassed);
    EXPECT_EQ(Sky(sky).rotation, (Vector3{10, 20, 30}));
  }

  // Without a live engine nothing happens, not even to the rotation.
  ObjectHeader* detached = frame_.Create(EditData());
  // A rotation other than zero makes it visible if the action overwrote it with an empty reply.
  Sky(detached).rotation = {1, 2, 3};
  engine.Forget();
  frame_.Act(kWorldRotation, detached, {0.5f, 1, -2.0f, 45});
  EXPECT_EQ(Sky(detached).rotation, (Vector3{1, 2, 3}));
  EXPECT_TRUE(engine.calls.empty());
}

// Every loader fills its own field with an image of the sky's, and
// refreshes the engine; the deprecated ones do nothing.
TEST_F(SkyTest, EachLoaderFillsItsFace) {
  FakeEngine& engine = AddEngine();
  FakeSurfaceObject& surfaces = frame_.AddSurfaceObject();
  surfaces.AddImage(3, 5, 0x00102030);
  const std::string file = frame_.WriteImageFile("face.qvt", 16, 8);
  for (std::size_t face = 0; face < 7; ++face) {
    SCOPED_TRACE(face);
    ObjectHeader* sky = AddedSky(engine);
    // The object passed is a valid one that the Surface loader accepts further down, so the
    // unchanged fields come from the row doing nothing and not from a bad parameter.
    frame_.Act(kFromOverlay[face], sky, {surfaces.fixedValue()});
    EXPECT_EQ(Sky(sky).images, (std::array<std::uint16_t, 7>{}));
    engine.Forget();

    frame_.Act(kFromFile[face], sky, {file.c_str()});
    const std::uint16_t fromFile = Sky(sky).images[face];
    ASSERT_NE(fromFile, 0);
    EXPECT_EQ(frame_.BankImage(fromFile)->width, 16);
    EXPECT_EQ(frame_.BankImage(fromFile)->hotSpotX, 0);
    // The last pixel of the 16 by 8 image, which shows that the whole picture was copied and not
    // only its first rows.
    EXPECT_EQ(frame_.BankPixel(fromFile, 15, 7), 0x00204060u);
    ASSERT_EQ(engine.calls.size(), 1u);
    ExpectSkyUpdate(engine.calls[0], engine, sky);

    // The second parameter is the index of the image within the object. This load replaces the one
    // from the file, so the earlier image must leave both the bank and the added list.
    frame_.Act(kFromSurfaceObject[face], sky, {surfaces.fixedValue(), 0});
    const std::uint16_t fromSurface = Sky(sky).images[face];
    ASSERT_NE(fromSurface, 0);
    EXPECT_EQ(frame_.BankImage(fromSurface)->height, 5);
    EXPECT_EQ(frame_.BankPixel(fromSurface, 2, 4), 0x00102030u);
    EXPECT_EQ(frame_.BankImageNumbers(), std::vector<std::int32_t>{fromSurface});
    EXPECT_EQ(Added(sky), std::vector<std::uint16_t>{fromSurface});
    // With the loaded field set to zero in a copy, the rest must all be zero, which shows that no
    // other face was touched.
    std::array<std::uint16_t, 7> others = Sky(sky).images;
    others[face] = 0;
    EXPECT_EQ(others, (std::array<std::uint16_t, 7>{}));
    // Empties the bank for the next face; the check for a single image in the bank would fail
    // otherwise.
    frame_.runtime().Destroy(sky);
  }
  EXPECT_TRUE(frame_.BankImageNumbers().empty());
}

// The second load deletes the first image (the engine hears of it before
// the new one is added); an image of the edit data is never deleted.
TEST_F(SkyTest, LoadingAFaceAgainDeletesOnlyWhatTheSkyAdded) {
  FakeEngine& engine = AddEngine();
  // This image is put into the bank without the sky's help, and its number reaches the sky through
  // the edit data at 24, the bottom face's field.
  const std::int32_t edited = AddImage(frame_.mediaApp(), 4, 4, 0, 0, 0, 0, 0, 0, nullptr, nullptr);
  std::vector<std::byte> edit = EditData();
  extension::WriteEditField<std::uint16_t>(edit.data(), 22 + 2 * kBottom, static_cast<std::uint16_t>(edited));
  ObjectHeader* sky = frame_.Create(edit);
  frame_.Act(kAdd, sky, {engine.object()});
  const std::string first = frame_.WriteImageFile("a.qvt", 4, 4);
  const std::string second = frame_.WriteImageFile("b.qvt", 2, 6);

  frame_.Act(kFromFile[kBottom], sky, {first.c_str()});
  // Kept now, because the next load overwrites the field and the notification must carry this
  // number.
  const std::uint16_t old = Sky(sky).images[kBottom];
  // The first load replaced the edited number in the field, but the image stays in the bank and
  // the engine is told of no deletion.
  EXPECT_TRUE(frame_.BankImage(edited).has_value());
  EXPECT_EQ(engine.CountOf(kRequestNotifyImageDeleted), 0u);

  // Records the bank at the moment the engine is told. Only the edited image is there: the old one
  // is already deleted and the new one not yet added.
  std::vector<std::int32_t> bankWhenTold;
  engine.OnRequest(kRequestNotifyImageDeleted,
                   [&](const EngineMessage&, EngineMessage*) { bankWhenTold = frame_.BankImageNumbers(); });
  engine.Forget();
  frame_.Act(kFromFile[kBottom], sky, {second.c_str()});
  ASSERT_EQ(engine.Codes(), (Codes{kRequestNotifyImageDeleted, kRequestAddOrUpdateSkyNode}));
  EXPECT_EQ(engine.calls[0].input.imageNumber, old);
  EXPECT_EQ(engine.calls[0].input.Address(MessageSlot::k84), engine.object());
  EXPECT_EQ(bankWhenTold, std::vector<std::int32_t>{edited});
  EXPECT_EQ(Added(sky), std::vector<std::uint16_t>{Sky(sky).images[kBottom]});
  EXPECT_EQ(frame_.BankImage(Sky(sky).images[kBottom])->height, 6);
  // Destruction deletes the second image and so runs the handler again, which writes to
  // bankWhenTold. Left to the fixture's teardown, this would happen after that local is gone.
  frame_.runtime().Destroy(sky);  // while the handler's vector lives
}

// A load that brings no image keeps the face's number unless its image has
// just been deleted.
TEST_F(SkyTest, AFailedLoadKeepsNoNumberOfADeletedImage) {
  FakeEngine& engine = AddEngine();
  FakeSurfaceObject& surfaces = frame_.AddSurfaceObject();
  // Image 0 can be loaded and image 1 is empty, so index 1 is in range and still brings nothing.
  surfaces.AddImage(2, 2, 0);
  surfaces.AddEmptyImage();
  // An object of another kind, with its record cut short. It does hold an image at index 0, but
  // the loader must turn it away before calling it, as the last check confirms.
  FakeSurfaceObject& stranger = frame_.AddSurfaceObject(0x4F544852);
  stranger.AddImage(2, 2, 0);
  stranger.CutRecordShort();
  const std::string file = frame_.WriteImageFile("top.qvt", 4, 4);
  const std::string missing = frame_.WriteImageFile("gone.qvt", 4, 4) + ".none";
  // In order: an index past the end, a negative index, the empty image, an object of the wrong
  // kind, and no object at all.
  const std::vector<std::vector<Value>> failures = {
      {surfaces.fixedValue(), 2}, {surfaces.fixedValue(), -1}, {surfaces.fixedValue(), 1},
      {stranger.fixedValue(), 0}, {0, 0}};
  for (const auto& failure : failures) {
    ObjectHeader* sky = AddedSky(engine);
    // 77 is not in the added list, so the sky has nothing to delete and the failed load leaves the
    // number alone.
    Sky(sky).images[0] = 77;  // as from the edit data
    frame_.Act(kFromSurfaceObject[0], sky, failure);
    EXPECT_EQ(Sky(sky).images[0], 77);
    frame_.Act(kFromFile[0], sky, {file.c_str()});
    ASSERT_NE(Sky(sky).images[0], 77);
    // The same failure now meets an image the sky added itself. That image is deleted before the
    // load fails, so the field must drop to 0 and not name an image that is gone.
    frame_.Act(kFromSurfaceObject[0], sky, failure);
    EXPECT_EQ(Sky(sky).images[0], 0);
    EXPECT_TRUE(Added(sky).empty());
    frame_.runtime().Destroy(sky);
  }
  ObjectHeader* sky = AddedSky(engine);
  // The file loader follows the same rule, shown on the dome's field: the first load succeeds, the
  // second names a file that does not exist.
  frame_.Act(kFromFile[6], sky, {file.c_str()});
  frame_.Act(kFromFile[6], sky, {missing.c_str()});
  EXPECT_EQ(Sky(sky).images[6], 0);
  EXPECT_TRUE(frame_.BankImageNumbers().empty());
  EXPECT_EQ(stranger.countCalls + stranger.imageCalls, 0);
}

// The removal goes first; then the images go in load order, each reported
// to the engine while it is live.
TEST_F(SkyTest, DestructionDeletesTheLoadedImagesInOrder) {
  FakeEngine& engine = AddEngine();
  const std::string file = frame_.WriteImageFile("face.qvt", 2, 2);
  const auto loadThree = [&](ObjectHeader* sky) {
    // Loads front, top, left. This differs from the order of the fields, so the test can tell
    // deletion in load order from deletion in field order.
    for (int row : {kFromFile[4], kFromFile[0], kFromFile[2]}) frame_.Act(row, sky, {file.c_str()});
    return Added(sky);
  };
  ObjectHeader* sky = AddedSky(engine);
  const std::vector<std::uint16_t> loaded = loadThree(sky);
  ASSERT_EQ(loaded.size(), 3u);
  // Handle and image numbers are saved beforehand, since the run data cannot be read once the sky
  // is destroyed.
  const std::uint32_t handle = Sky(sky).handle;
  engine.Forget();
  frame_.runtime().Destroy(sky);
  ASSERT_EQ(engine.Codes(), (Codes{kRequestRemoveNode, kRequestNotifyImageDeleted, kRequestNotifyImageDeleted,
                                   kRequestNotifyImageDeleted}));
  EXPECT_EQ(engine.calls[0].input.Value(MessageSlot::k88), handle);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(engine.calls[1 + i].input.imageNumber, loaded[i]);
  EXPECT_TRUE(frame_.BankImageNumbers().empty());

  // Removed from its engine: the images go unreported.
  ObjectHeader* removed = AddedSky(engine);
  // The three images stay with the sky after its removal from the engine. Destruction must still
  // clear them from the bank, although there is no engine left to tell.
  loadThree(removed);
  frame_.Act(kRemove, removed, {engine.object()});
  engine.Forget();
  frame_.runtime().Destroy(removed);
  EXPECT_TRUE(engine.calls.empty());
  EXPECT_TRUE(frame_.BankImageNumbers().empty());
}

// An application's sky: added to the frame's engine on the first frame,
// given a dome and its image, hidden, and taken away.
TEST_F(SkyTest, ScenarioOfASkydome) {
  FakeEngine& engine = AddEngine();
  std::vector<std::byte> edit = EditData();
  // Byte 56 makes the sky visible and byte 57 has it added without an action, on its first handled
  // frame.
  edit[56] = std::byte{1};
  edit[57] = std::byte{1};
  ObjectHeader* sky = frame_.Create(edit);
  EXPECT_EQ(frame_.Handle(sky), 1);
  ASSERT_NE(engine.NodeOf(sky), nullptr);
  EXPECT_EQ(Sky(sky).handle, engine.NodeOf(sky)->handle);

  // The handler is set after the first frame, so it misses the update of the add and sees one for
  // each of the four actions below. The type is read from the run data during the request.
  std::vector<std::int16_t> typesSeen;
  engine.OnRequest(kRequestAddOrUpdateSkyNode, [&](const EngineMessage& input, EngineMessage*) {
    typesSeen.push_back(Sky(input.Address<ObjectHeader>(MessageSlot::k88)).type);
  });
  const std::string file = frame_.WriteImageFile("dome.qvt", 8, 8);
  frame_.Act(kSetType, sky, {1});
  frame_.Act(kSetHorizontalResolution, sky, {32});
  frame_.Act(kFromFile[6], sky, {file.c_str()});
  frame_.Act(kHide, sky);
  EXPECT_EQ(typesSeen, (std::vector<std::int16_t>{1, 1, 1, 1}));
  EXPECT_EQ(Sky(sky).visible, 0);
  EXPECT_NE(Sky(sky).images[6], 0);

  frame_.runtime().Destroy(sky);
  EXPECT_EQ(engine.NodeCount(), 0u);
  // One image was loaded, so one deletion is reported; the engine is still attached when the sky
  // is destroyed.
  EXPECT_EQ(engine.CountOf(kRequestNotifyImageDeleted), 1u);
  EXPECT_TRUE(frame_.BankImageNumbers().empty());
}

// EnumElts: the seven image fields in order, rewritten in place; a failure
// undoes the failed field and those before it, last first.
TEST_F(SkyTest, EnumEltsWalksTheSevenImageFields) {
  // failAt counts the items from 1, and 0 lets every call succeed.
  const auto enumerate = [&](std::vector<std::byte>& edit, std::size_t failAt) {
    return EnumeratedItems::Run(frame_.plugin(), &frame_.runtime().globals(), edit, failAt);
  };
  // A reference to the shared record of calls. Each run starts it afresh, so after a new run the
  // counts below cover that run only.
  const std::vector<ItemCall>& itemCalls = EnumeratedItems::calls;
  std::vector<std::byte> edit = EditData();
  extension::WriteEditField<std::uint16_t>(edit.data(), 34, 5);
  EXPECT_EQ(enumerate(edit, 0), 0);
  ASSERT_EQ(itemCalls.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(itemCalls[i].field, 22 + 2 * i);
  // The callback used here adds 100 to each number it is given: 5 in the dome's field becomes 105,
  // and the empty field at 22 becomes 100.
  EXPECT_EQ(extension::ReadEditField<std::uint16_t>(edit.data(), 34), 105);
  EXPECT_EQ(extension::ReadEditField<std::uint16_t>(edit.data(), 22), 100);

  // The third call fails and its error, 77, is returned. The record holds three visits at 22, 24
  // and 26, then three undo calls at 26, 24 and 22.
  EXPECT_EQ(enumerate(edit, 3), 77);
  ASSERT_EQ(itemCalls.size(), 6u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(itemCalls[3 + i].undo);
    EXPECT_EQ(itemCalls[3 + i].field, 26 - 2 * i);
  }

  // A block that ends early has only the fields it holds whole.
  std::vector<std::byte> shortBlock = NodeHarness::EditData(29, 1);
  // With 29 bytes, the fields at 22, 24 and 26 fit, the last ending at 28. The one at 28 would
  // need byte 29, which is outside the block, so the walk stops after three.
  EXPECT_EQ(enumerate(shortBlock, 0), 0);
  EXPECT_EQ(itemCalls.size(), 3u);
}

}  // namespace
}  // namespace qvx::test

// The object state's actions on objects shown by library sprites in a
// running frame's play window: the place in the layer's display list, and
// a new layer that shows or hides the object by its flags.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "appdata/event_chunks.h"
#include "events/dispatch/dispatchers.h"
#include "events/object_info.h"
#include "events/records/event_layout.h"
#include "events/selection/object_lists.h"
#include "objects/display_flags.h"
#include "player/objects/object_sprite_fixture.h"
#include "runner/data/unaligned.h"
#include "runner/frames/frame_record.h"

namespace qvx::test {
namespace {

using tools::ExpressionParameter;
using tools::Record;
using tools::Tokens;

// Builds a small hand-made frame, sends single encoded actions through the real dispatcher and
// reads the effect back from the sprite library. The fixture swaps its own object infos and layers
// into the run header and frame, then takes them out again at the end. Shown() makes an object
// with a sprite and links it into an entry's chain. Run() encodes one action and dispatches it on
// an entry, so objects must be linked before it is called. The checks compare the library's sprite
// order and flags with the object's own fields.
constexpr std::int16_t kActive = 2;

// The sprites need a draw callback, but the tests look only at order, layer and flags, so it
// paints nothing.
Word WINAPI DrawNothing(Sprite*, std::int32_t, Word) { return 0; }

class SpriteOrder : public ObjectSpriteFixture {
 protected:
  void SetUp() override {
    ObjectSpriteFixture::SetUp();
    RunHeaderState& state = State(*header);
    // The array and count that were there are kept, because TearDown must put them back before the
    // base fixture cleans up.
    savedInfos_ = state.objectInfos;
    savedInfoCount_ = state.objectInfoCount;
    for (ObjectInfo& info : infos_) info = ObjectInfo{};
    infos_[0].number = 100;
    infos_[0].kind = kActive;
    infos_[0].firstInstance = player::kNoInstance;
    infos_[0].selectionHead = player::kEmptySelection;
    // Copied after the fields above are set, so both entries start with an empty chain and an
    // empty selection and differ only in number.
    infos_[1] = infos_[0];
    infos_[1].number = 101;
    // The third entry is the end mark and holds no objects, though objectInfoCount includes it.
    infos_[2].number = player::kObjectInfoEnd;
    state.objectInfos = infos_.data();
    state.objectInfoCount = static_cast<std::int32_t>(infos_.size());
    state.events.selectionStamp = 1;
    state.events.actionRunCounter = 1;
    for (FrameLayer& layer : layers_) {
      layer = FrameLayer{};
      layer.stored.flags = player::kLayerVisible;
    }
    // A start other than zero makes the z-order expected on the new layer (4 + 1 = 5) distinct
    // from a field left at zero.
    layers_[2].objectCounter = 4;
    frame.layers = layers_.data();
    frame.layerCount = static_cast<std::int32_t>(layers_.size());
  }
  void TearDown() override {
    RunHeaderState& state = State(*header);
    state.objectInfos = savedInfos_;
    state.objectInfoCount = savedInfoCount_;
    // The layers are members of this fixture, so the frame must not keep a pointer to them.
    frame.layers = nullptr;
    frame.layerCount = 0;
    ObjectSpriteFixture::TearDown();
  }

  // An object of the entry on layer 1 with an owner-drawn sprite.
  ObjectHeader& Shown(std::int16_t info, std::int32_t slot) {
    ObjectHeader* object = MakeObject(slot, 0, 10 * slot, 10);
    EXPECT_NE(object, nullptr);
    ObjectInfo& entry = infos_[static_cast<std::size_t>(info)];
    object->objectInfo = &entry;
    object->definitionHandle = entry.number;
    object->nextInstance = player::kNoInstance;
    object->nextSelected = player::kEmptySelection;
    // Walks the links to the first negative one and writes the slot there, so objects chain in
    // creation order: slots 2 and 3 on entry 1 give 2, 3, end.
    std::int16_t* link = &entry.firstInstance;
    while (*link >= 0) link = &header->objects[*link].object->nextInstance;
    *link = static_cast<std::int16_t>(slot);
    ++entry.instanceCount;
    MotionOf(object)->sprite = AddOwnerDrawSprite(Window(), object->x, 10, object->x + 16, 18, 1, slot, 0, 0,
                                                  reinterpret_cast<Word>(object), DrawNothing);
    EXPECT_NE(MotionOf(object)->sprite, nullptr);
    return *object;
  }
  // Dispatches one action on the entry at index `list`. The encoded record names objects by
  // number, so the index is written over that reference, and over the first parameter's value when
  // a partner is given: partner 1 stands for the entry numbered 101.
  void Run(const tools::RecordSpec& spec, std::int16_t list, std::int16_t partner = -1) {
    const std::vector<std::uint8_t> bytes = tools::EncodeRecord(spec, tools::StringWidth::Wide);
    std::vector<std::byte> record(bytes.size());
    std::memcpy(record.data(), bytes.data(), bytes.size());
    player::Store(record.data() + player::kRecordObjectReference, list);
    if (partner >= 0) player::Store(record.data() + player::kActionHeaderSize + player::kParameterHeaderSize, partner);
    EventState& events = State(*header).events;
    // The counters move before every dispatch, so no two runs share a stamp; the first run already
    // differs from the 1 set in SetUp.
    ++events.selectionStamp;
    ++events.actionRunCounter;
    ++events.passCounter;
    events.actionsRunning = 1;
    player::DispatchAction(*header, record.data());
    events.actionsRunning = 0;
  }
  // This is the library's sprite, while Visibility() reads the object's own sprite data; an action
  // has to keep the two in step.
  static Sprite* SpriteOfObject(ObjectHeader& object) { return MotionOf(&object)->sprite; }
  static std::uint16_t Visibility(ObjectHeader& object) { return SpriteOf(&object)->visibility; }

  std::array<ObjectInfo, 3> infos_{};
  std::array<FrameLayer, 3> layers_{};
  ObjectInfo* savedInfos_ = nullptr;
  std::int32_t savedInfoCount_ = 0;
};

TEST_F(SpriteOrder, FrontBackBehindAndInFrontPlaceTheSpriteInItsLayer) {
  ObjectHeader& first = Shown(0, 1);
  ObjectHeader& second = Shown(1, 2);
  ObjectHeader& third = Shown(1, 3);
  (void)third;
  Run(Record(kActive, 57), 0);
  EXPECT_EQ(GetLastSprite(Window(), 1, 0), SpriteOfObject(first));
  // Each move starts with the object at the opposite end, so an action that did nothing would fail
  // its check.
  Run(Record(kActive, 58), 0);
  EXPECT_EQ(GetFirstSprite(Window(), 1, 0), SpriteOfObject(first));
  // The active kind's own numbers do the same.
  Run(Record(kActive, 81), 0);
  EXPECT_EQ(GetLastSprite(Window(), 1, 0), SpriteOfObject(first));
  Run(Record(kActive, 82), 0);
  EXPECT_EQ(GetFirstSprite(Window(), 1, 0), SpriteOfObject(first));
  // In front of the second object, then behind it: directly beside it.
  Run(Record(kActive, 60, {tools::ObjectParameter(101, kActive)}), 0, 1);
  EXPECT_EQ(GetNextSprite(Window(), SpriteOfObject(second), 0), SpriteOfObject(first));
  Run(Record(kActive, 59, {tools::ObjectParameter(101, kActive)}), 0, 1);
  EXPECT_EQ(GetNextSprite(Window(), SpriteOfObject(first), 0), SpriteOfObject(second));
}

TEST_F(SpriteOrder, ANewLayerShowsAnObjectHiddenInItsVisiblePhaseOnlyWhenTheLayerIsShown) {
  // The visibility before and after the move to a layer with these flags.
  struct Case {
    std::uint32_t layerFlags;
    std::uint16_t before;
    std::uint16_t after;
  } const cases[] = {
      // Hidden while flashing in its visible phase: shown.
      {player::kLayerVisible, kVisibleHidden | kVisibleFlashPhase, kVisibleFlashPhase},
      // Hidden by an action (out of the visible phase): left hidden.
      {player::kLayerVisible, kVisibleHidden, kVisibleHidden},
      {player::kLayerVisible, kVisibleFlashPhase, kVisibleFlashPhase},
      // A layer not shown hides whatever comes to it.
      {player::kLayerVisible | player::kLayerHiddenAtRun, kVisibleFlashPhase, kVisibleHidden | kVisibleFlashPhase},
      {0, kVisibleFlashPhase, kVisibleHidden | kVisibleFlashPhase},
  };
  std::int32_t slot = 1;
  for (const Case& c : cases) {
    // Set before the action runs, since layer 2 is the destination; the object itself starts on
    // layer 1.
    layers_[2].stored.flags = c.layerFlags;
    ObjectHeader& object = Shown(0, slot);
    SpriteOf(&object)->visibility = c.before;
    // The library's active state must agree with the visibility the case starts from, or the later
    // check on it would prove nothing.
    SetSpriteActive(Window(), SpriteOfObject(object), (c.before & kVisibleHidden) ? 0 : 1);
    // Read before the action, so the expected z-order does not depend on whether the action
    // changes the counter.
    const std::int32_t counter = layers_[2].objectCounter;
    // This object alone: the entry's chain starts at it.
    infos_[0].firstInstance = static_cast<std::int16_t>(slot);
    object.nextInstance = player::kNoInstance;
    // The expression counts layers from 1, so 3 means index 2.
    Run(Record(kActive, 61, {ExpressionParameter(22, Tokens(L"3"))}), 0);
    EXPECT_EQ(object.layer, 2) << c.layerFlags << " " << c.before;
    EXPECT_EQ(GetSpriteLayer(Window(), SpriteOfObject(object)), 2);
    EXPECT_EQ(SpriteOfObject(object)->zOrder, counter + 1);
    EXPECT_EQ(SpriteOf(&object)->zOrder, counter + 1);
    EXPECT_EQ(Visibility(object), c.after) << c.layerFlags << " " << c.before;
    const bool active = (GetSpriteFlags(Window(), SpriteOfObject(object)) & kSpriteInactive) == 0;
    EXPECT_EQ(active, (c.after & kVisibleHidden) == 0) << c.layerFlags << " " << c.before;
    ++slot;
  }
}

}  // namespace
}  // namespace qvx::test

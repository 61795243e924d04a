// The create actions over real objects: where the new object goes, that
// it is selected, hidden on a hidden layer, one per parent pass, the
// definition read only inside the parameter, and by name only among the
// frame's definitions, without regard to case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "appdata/event_chunks.h"
#include "events/dispatch/dispatchers.h"
#include "events/expressions/temporary_strings.h"
#include "events/selection/object_lists.h"
#include "objects/display_flags.h"
#include "objects/layer_flags.h"
#include "player/events/system/system_fixture.h"
#include "player/objects/object_fixture.h"
#include "qvx/frame_instance.h"
#include "qvx/object_parts.h"

namespace qvx::test {
namespace {

using tools::ExpressionParameter;
using tools::PositionParameter;
using tools::PositionSpec;
using tools::RawParameter;
using tools::Record;
using tools::RecordSpec;
using tools::Tokens;


PositionSpec At(std::int16_t x, std::int16_t y, std::int16_t definition) {
  PositionSpec position;
  position.x = x;
  position.y = y;
  position.definition = definition;
  return position;
}

std::uint32_t HiddenLayers(const RunHeader&, std::int32_t layer) {
  return layer == 0 ? player::kLayerVisible | player::kLayerHiddenAtRun : player::kLayerVisible;
}

class CreateObjectActions : public ObjectFixture {
 protected:
  CreateObjectActions() {
    // Movement, animations and a sprite part.
    AddDefinition({.handle = 1, .objectFlags = 0x0330});
    AddDefinition({.handle = 2, .objectFlags = 0x0330});
    AddDefinition({.handle = 3, .objectFlags = 0x0330});
    // The frame's instances name definitions 1 and 2 only.
    instances_[0].definitionHandle = 1;
    instances_[1].definitionHandle = 2;
    frame.instances = instances_;
    frame.instanceCount = 2;
    header_ = &StartRun();
    Events().selectionStamp = 1;
    Events().actionRunCounter = 1;
  }
  ~CreateObjectActions() override {
    player::FreeTemporaryPool(Events());
    frame.instances = nullptr;
    frame.instanceCount = 0;
    player::SetLayerFlagsReader(nullptr);
  }

  EventState& Events() { return header_->state->events; }
  // Runs the action as evaluation does: one pass while it asks for more.
  void Act(const RecordSpec& spec) {
    const std::vector<std::uint8_t> bytes = tools::EncodeRecord(spec, tools::StringWidth::Wide);
    std::vector<std::byte> record(bytes.size());
    std::memcpy(record.data(), bytes.data(), bytes.size());
    Events().actionsRunning = 1;
    ++Events().actionRunCounter;
    for (int pass = 0; pass < 8; ++pass) {
      ++Events().passCounter;
      Events().repeatRequest = 0;
      player::DispatchAction(*header_, record.data());
      if (!Events().repeatRequest) break;
    }
    Events().actionsRunning = 0;
  }
  // The live objects of a definition, by position.
  std::vector<std::pair<std::int32_t, std::int32_t>> PlacesOf(std::int16_t handle) {
    std::vector<std::pair<std::int32_t, std::int32_t>> places;
    for (std::int32_t n = 0; n < header_->objectCapacity; ++n) {
      ObjectHeader* object = header_->objects[n].object;
      if (object && object->definitionHandle == handle) places.emplace_back(object->x, object->y);
    }
    return places;
  }
  static bool IsHidden(ObjectHeader* object) {
    const ObjectSprite* sprite = SpriteOf(object);
    return sprite && (sprite->visibility & kVisibleHidden);
  }

  RunHeader* header_ = nullptr;
  FrameInstance instances_[2]{};
};

using Places = std::vector<std::pair<std::int32_t, std::int32_t>>;

TEST_F(CreateObjectActions, AnObjectIsMadeWhereTheParameterSaysAndSelected) {
  Act(Record(kCreate, 0, {PositionParameter(21, At(40, 40, 2))}));
  ASSERT_EQ(PlacesOf(2), Places({{40, 40}}));
  EXPECT_EQ(header_->liveObjects, 1);
  ObjectInfo* info = Info(2);
  EXPECT_EQ(info->selectionStamp, Events().selectionStamp);
  EXPECT_EQ(info->selectedCount, 1);
  EXPECT_FALSE(IsHidden(header_->objects[info->selectionHead].object));
  // On a layer hidden at run time, the new object is hidden.
  player::SetLayerFlagsReader(HiddenLayers);
  frame.layerCount = 1;
  Act(Record(kCreate, 0, {PositionParameter(21, At(60, 40, 1))}));
  ASSERT_EQ(PlacesOf(1).size(), 1u);
  EXPECT_TRUE(IsHidden(header_->objects[Info(1)->selectionHead].object));
  EXPECT_EQ(header_->liveObjects, 2);
}

TEST_F(CreateObjectActions, ADefinitionPastTheParameterMakesNothing) {
  // The position block and the frame instance, but not the definition.
  std::vector<std::uint8_t> data(24, 0);
  data[0] = data[1] = 0xFF;  // absolute
  data[4] = 40;
  data[6] = 40;
  Act(Record(kCreate, 0, {RawParameter(21, data)}));
  EXPECT_EQ(header_->liveObjects, 0);
  data.insert(data.end(), {2, 0});  // definition 2 at +24
  Act(Record(kCreate, 0, {RawParameter(21, data)}));
  EXPECT_EQ(PlacesOf(2), Places({{40, 40}}));
}

TEST_F(CreateObjectActions, ThreeSelectedParentsMakeThreeObjects) {
  for (std::int32_t x : {100, 200, 300}) ASSERT_GE(Create(1, -1, x, 50), 0);
  PositionSpec position = At(5, 7, 2);
  position.parent = 1;
  position.parentIndex = static_cast<std::int16_t>(Info(1) - header_->state->objectInfos);
  Act(Record(kCreate, 0, {PositionParameter(21, position)}));
  Places places = PlacesOf(2);
  std::sort(places.begin(), places.end());
  EXPECT_EQ(places, Places({{105, 57}, {205, 57}, {305, 57}}));
}

TEST_F(CreateObjectActions, ByNameAmongTheFramesDefinitionsWithoutRegardToCase) {
  Act(Record(kCreate, 1, {ExpressionParameter(45, Tokens(L"\"OBJECT 2\"")), PositionParameter(16, At(30, 20, -1))}));
  EXPECT_EQ(PlacesOf(2), Places({{30, 20}}));
  // Definition 3 exists but the frame does not use it; an unknown name.
  Act(Record(kCreate, 1, {ExpressionParameter(45, Tokens(L"\"Object 3\"")), PositionParameter(16, At(30, 20, -1))}));
  Act(Record(kCreate, 1, {ExpressionParameter(45, Tokens(L"\"Nothing\"")), PositionParameter(16, At(30, 20, -1))}));
  EXPECT_EQ(header_->liveObjects, 1);
}

}  // namespace
}  // namespace qvx::test

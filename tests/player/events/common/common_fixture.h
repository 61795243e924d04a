// The selection fixture with objects that carry the parts the common
// routines read (motion, movement, animation, sprite, values), a scratch
// pool, records and token streams from the writer with their object
// references set by hand as preparation sets them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <deque>
#include <vector>

#include "appdata/definition_chunks.h"
#include "appdata/event_chunks.h"
#include "events/event_state.h"
#include "events/expressions/expression_evaluator.h"
#include "events/records/event_layout.h"
#include "events/selection/scratch_pool.h"
#include "player/events/selection/selection_fixture.h"
#include "qvx/extension_run_data.h"
#include "qvx/memory.h"
#include "qvx/object_definition.h"
#include "qvx/object_parts.h"
#include "qvx/run_value.h"
#include "runner/data/unaligned.h"

namespace qvx::test {

class CommonFixture : public SelectionFixture {
 protected:
  static constexpr std::int16_t kActive = 2;

  CommonFixture() {
    RunHeaderState& state = *header.state;
    state.scratchKilobytes = 1;
    state.scratchHalves[0] = halves_[0].data();
    state.scratchHalves[1] = halves_[1].data();
    player::SwapScratchHalves(state);
    state.virtualWidth = 640;
    state.virtualHeight = 480;
  }
  ~CommonFixture() override {
    for (std::uint8_t*& properties : properties_) FreeBlock(properties);
    player::FreeScratchOverflow(*header.state);
    player::FreeEventState(header.state->events);
  }

  // An instance with every part, unscaled, at rest, facing right.
  ObjectHeader& AddActive(std::int16_t index, std::int16_t number, std::int32_t x = 0, std::int32_t y = 0) {
    ObjectHeader& object = AddInstance(index, number, x, y);
    object.flags = kObjectHasMovement | kObjectHasAnimations | kObjectHasSprite | kObjectHasValues;
    const std::size_t animation = sizeof(ObjectHeader) + sizeof(ObjectMotion) + sizeof(ObjectMovement);
    const std::size_t sprite = animation + sizeof(ObjectAnimation);
    const std::size_t values = (sprite + sizeof(ObjectSprite) + 7) / 8 * 8;
    ObjectMotion& motion = *MotionOf(&object);
    motion.animationOffset = static_cast<std::int32_t>(animation);
    motion.spriteOffset = static_cast<std::int32_t>(sprite);
    motion.movementType = -1;
    motion.scaleX = motion.scaleY = 1.0f;
    object.valuesOffset = static_cast<std::int32_t>(values);
    return object;
  }
  // The object moves with a physics movement (the first of the physics
  // movement identifiers) whose instance links to `link`. The instance is
  // only read for its link: it has no operations.
  void MoveWithPhysics(ObjectHeader& object, const void* link) {
    tools::MovementSpec movement;
    movement.identifier = 0x42423242;
    tools::PropertyBlockSpec block;
    block.movements = tools::EncodeMovements(tools::StringWidth::Wide, {movement});
    const std::vector<std::uint8_t> bytes = tools::EncodePropertyBlock(block);
    std::uint8_t*& properties = properties_.emplace_back(nullptr);
    ASSERT_TRUE(AllocateBlock(bytes.size(), properties));
    std::memcpy(properties, bytes.data(), bytes.size());
    // The movements' offset where the loaded block keeps it.
    player::Store(properties + kPropertyMovements, player::Load<std::uint16_t>(bytes.data() + 6));
    object.properties = reinterpret_cast<ObjectProperties*>(properties);
    MotionOf(&object)->movementType = 14;
    MovementOf(&object)->index = 0;
    MotionOf(&object)->movementInstance = &instances_.emplace_back(LinkingInstance{nullptr, link});
  }
  static ObjectMotion& Motion(ObjectHeader& object) { return *MotionOf(&object); }
  static ObjectAnimation& Animation(ObjectHeader& object) { return *AnimationOf(&object); }
  static ObjectSprite& Sprite(ObjectHeader& object) { return *SpriteOf(&object); }
  static ObjectValues& Values(ObjectHeader& object) { return *ValuesOf(&object); }

  // A record of the writer with its object reference (and that of an
  // object parameter in front) set as preparation sets them.
  std::vector<std::byte>& RecordOf(const tools::RecordSpec& spec, std::int16_t reference,
                                   std::int16_t parameterReference = player::kNoObjectList) {
    const std::vector<std::uint8_t> bytes = tools::EncodeRecord(spec, tools::StringWidth::Wide);
    std::vector<std::byte>& record = kept_.emplace_back(bytes.size());
    std::memcpy(record.data(), bytes.data(), bytes.size());
    player::Store(record.data() + player::kRecordObjectReference, reference);
    const bool condition = spec.number < 0;
    const std::size_t first = condition ? player::kConditionHeaderSize : player::kActionHeaderSize;
    if (record.size() >= first + 6 && player::Load<std::int16_t>(record.data() + first + 2) == player::kParameterObject) {
      player::Store(record.data() + first + 4, parameterReference);
    }
    return record;
  }

  // The stream evaluated, its object tokens (kind 2 and above) referring
  // to `reference`.
  RunValue Evaluate(const tools::Tokens& tokens, std::int16_t reference) {
    const std::vector<std::uint8_t> bytes = tokens.Encode(tools::StringWidth::Wide);
    std::vector<std::byte>& stream = kept_.emplace_back(bytes.size());
    std::memcpy(stream.data(), bytes.data(), bytes.size());
    for (std::size_t at = 0; at + player::kTokenHeaderSize <= stream.size();) {
      const auto code = player::Load<std::uint32_t>(stream.data() + at);
      if (code == player::kTokenEnd) break;
      if (player::EventKind(code) >= player::kFirstObjectKind) player::Store(stream.data() + at + 8, reference);
      at += static_cast<std::size_t>(player::Load<std::int16_t>(stream.data() + at + player::kTokenSize));
    }
    return player::EvaluateTokens(header, stream.data(), stream.data() + stream.size());
  }

 private:
  struct LinkingInstance {
    const void* table;
    const void* link;
  };
  std::array<std::array<std::uint8_t, 1024>, 2> halves_{};
  std::vector<std::uint8_t*> properties_;
  std::deque<LinkingInstance> instances_;
  std::vector<std::vector<std::byte>> kept_;
};

}  // namespace qvx::test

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
#include "qvx/movement_plugins.h"
#include "qvx/object_definition.h"
#include "qvx/object_parts.h"
#include "qvx/run_value.h"
#include "runner/data/unaligned.h"

namespace qvx::test {

// A physics movement's instance: its link lies in the word after its
// table, as the physics movements keep it, and its command operation
// notes each code with the argument it was given (the eight bytes it
// points to for the codes that pass an address). Its other operations do
// nothing.
class PhysicsInstance final : public CMovementInstance {
 public:
  struct Noted {
    Word code;
    Word argument;
    std::array<std::uint8_t, 8> pointed;
  };
  explicit PhysicsInstance(const void* link) : link_(link) {}
  PhysicsInstance(const PhysicsInstance&) = delete;
  PhysicsInstance& operator=(const PhysicsInstance&) = delete;

  void* DeletingDestructor(std::uint32_t) override { return nullptr; }
  void Init(CMovementPlugin*, ObjectHeader*) override {}
  void Release() override {}
  Word DirectionMode() override { return 0; }
  Word Move(ObjectHeader*) override { return 0; }
  void SetPosition(ObjectHeader*, std::int32_t, std::int32_t) override {}
  void SetX(ObjectHeader*, std::int32_t) override {}
  void SetY(ObjectHeader*, std::int32_t) override {}
  void Stop(ObjectHeader*, Bool32) override {}
  void Bounce(ObjectHeader*, Bool32) override {}
  void Reverse(ObjectHeader*) override {}
  void Start(ObjectHeader*) override {}
  void SetSpeed(ObjectHeader*, std::int32_t) override {}
  void SetMaxSpeed(ObjectHeader*, std::int32_t) override {}
  void SetDirection(ObjectHeader*, std::int32_t) override {}
  void SetAcceleration(ObjectHeader*, std::int32_t) override {}
  void SetDeceleration(ObjectHeader*, std::int32_t) override {}
  void SetRotationSpeed(ObjectHeader*, std::int32_t) override {}
  void SetDirections(ObjectHeader*, std::uint32_t) override {}
  void SetGravity(ObjectHeader*, std::int32_t) override {}
  Word InstanceSlot20() override { return 0; }
  Word Command(ObjectHeader*, Word code, Word argument) override {
    Noted& noted = commands.emplace_back(Noted{code, argument, {}});
    if (code == 0x4600 || code == 0x4800 || code == 0x4A00) {
      std::memcpy(noted.pointed.data(), reinterpret_cast<const void*>(argument), noted.pointed.size());
    }
    return 0;
  }
  Word GetSpeed(ObjectHeader*) override { return 0; }
  Word GetAcceleration(ObjectHeader*) override { return 0; }
  Word GetDeceleration(ObjectHeader*) override { return 0; }
  Word GetGravity(ObjectHeader*) override { return 0; }
  Word GetDirection(ObjectHeader*) override { return 0; }
  void LinkToPhysics(ObjectHeader*) override {}
  void FinishPhysicsLink(ObjectHeader*) override {}
  Word InstanceSlot29() override { return 0; }
  Word InstanceSlot30() override { return 0; }
  void StartPhysics(ObjectHeader*) override {}

 private:
  // First of the fields: the word after the table.
  const void* link_;

 public:
  std::vector<Noted> commands;
};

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
  // movement identifiers) whose instance links to `link`: its instance.
  PhysicsInstance& MoveWithPhysics(ObjectHeader& object, const void* link) {
    tools::MovementSpec movement;
    movement.identifier = 0x42423242;
    tools::PropertyBlockSpec block;
    block.movements = tools::EncodeMovements(tools::StringWidth::Wide, {movement});
    const std::vector<std::uint8_t> bytes = tools::EncodePropertyBlock(block);
    std::uint8_t*& properties = properties_.emplace_back(nullptr);
    PhysicsInstance& instance = instances_.emplace_back(link);
    EXPECT_TRUE(AllocateBlock(bytes.size(), properties));
    if (!properties) return instance;
    std::memcpy(properties, bytes.data(), bytes.size());
    // The movements' offset where the loaded block keeps it.
    player::Store(properties + kPropertyMovements, player::Load<std::uint16_t>(bytes.data() + 6));
    object.properties = reinterpret_cast<ObjectProperties*>(properties);
    MotionOf(&object)->movementType = 14;
    MovementOf(&object)->index = 0;
    MotionOf(&object)->movementInstance = &instance;
    return instance;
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
  std::array<std::array<std::uint8_t, 1024>, 2> halves_{};
  std::vector<std::uint8_t*> properties_;
  std::deque<PhysicsInstance> instances_;
  std::vector<std::vector<std::byte>> kept_;
};

// A value index given as a constant word: any parameter code but 53 (an
// expression) reads its first i16.
inline constexpr std::int16_t kIndexConstant = 10;

}  // namespace qvx::test

// The create object's actions and its expression.
#include <cwchar>
#include <span>

#include "events/common/common_records.h"
#include "events/common/position_parameter.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/value_conversions.h"
#include "events/selection/action_iterators.h"
#include "events/selection/condition_walk.h"
#include "events/system/create_object.h"
#include "objects/display_flags.h"
#include "objects/layer_flags.h"
#include "objects/object_instances.h"
#include "objects/object_sprites.h"
#include "objects/object_walk.h"
#include "qvx/application_record.h"
#include "qvx/memory.h"
#include "qvx/object_definition.h"
#include "qvx/object_parts.h"
#include "runner/cycle/physics_link.h"
#include "runner/definitions/object_definitions.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

// The create parameter (code 21): the position block, then the frame
// instance (+22) and the definition (+24) of the object made.
constexpr std::size_t kCreateFrameInstance = 22;
constexpr std::size_t kCreateDefinition = 24;
constexpr std::uint32_t kCreatePositionRequest = 0x11;
constexpr std::uint32_t kLayerShownMask = kLayerVisible | kLayerHiddenAtRun;

// Where the new object goes; false (nothing made) when the position
// cannot be read. A parent with more selected objects asks for another
// pass of the action, one object per parent.
bool ReadPlace(RunHeader& header, std::byte* record, const std::byte* parameter, PositionRead& place) {
  if (!ReadPositionParameterOf(header, parameter, kCreatePositionRequest, place)) return false;
  auto flags = Load<std::uint8_t>(record + kRecordFlags);
  if (place.repeat) {
    flags |= kActionRepeats;
    RequestAnotherPass(header.state->events);
  } else {
    flags = static_cast<std::uint8_t>(flags & ~kActionRepeats);
  }
  Store(record + kRecordFlags, flags);
  return true;
}

void Create(RunHeader& header, std::int32_t frameInstance, std::int16_t definition, const PositionRead& place) {
  const std::int32_t number =
      CreateObjectInstance(header, frameInstance, definition, place.x, place.y, place.direction, 0, place.layer, -1);
  ObjectHeader* object = number >= 0 ? ObjectInSlot(header, number) : nullptr;
  if (!object) return;
  AddObjectToSelection(header, *object);
  // Made on a layer that is hidden, or hidden by an action: hidden too.
  if (place.layer != -1 && SpriteOf(object) && (LayerFlagsOf(header, place.layer) & kLayerShownMask) != kLayerVisible) {
    HideObject(object);
  }
  LinkPhysicsObject(header, *object);
  StartCreatedPhysics(header, *object);
}

// The first definition of the frame's (kind 2 and above) whose name
// equals the text without regard to case; its handle, or -1.
std::int32_t FrameDefinitionNamed(RunHeader& header, const wchar_t* name) {
  ApplicationRecord* application = header.application;
  const FrameRecord* frame = header.frame;
  if (!application || !frame) return -1;
  const std::size_t count = static_cast<std::size_t>(frame->instanceCount > 0 ? frame->instanceCount : 0);
  FrameInstanceUse* uses = nullptr;
  if (count && !AllocateBlock(count, uses, false)) return -1;
  for (std::size_t i = 0; i < count; ++i) {
    uses[i] = FrameInstanceUse{frame->instances[i].definitionHandle, frame->instances[i].parentType};
  }
  std::int32_t handle = -1;
  for (ObjectDefinition* definition = FirstFrameDefinition(*application, std::span(uses, count)); definition;
       definition = NextFrameDefinition(*application)) {
    if (definition->name && _wcsicmp(definition->name, name) == 0) {
      handle = definition->stored.handle;
      break;
    }
  }
  FreeBlock(uses);
  return handle;
}

}  // namespace

void ActionCreateObject(RunHeader& header, std::byte* record) {
  // The definition lies past the position block: read only inside the
  // parameter, as a short one names nothing to make.
  const std::byte* parameter = ActionParameter(record, 0);
  const std::byte* data = ParameterData(parameter, kCreateDefinition + sizeof(std::uint16_t));
  PositionRead place;
  if (!data || !ReadPlace(header, record, parameter, place)) return;
  Create(header, Load<std::int16_t>(data + kCreateFrameInstance), Load<std::int16_t>(data + kCreateDefinition), place);
}

void ActionCreateObjectByName(RunHeader& header, std::byte* record) {
  const wchar_t* name = ParameterText(header, ActionParameter(record, 0));
  PositionRead place;
  if (!ReadPlace(header, record, ActionParameter(record, 1), place)) return;
  const std::int32_t handle = FrameDefinitionNamed(header, name);
  if (handle < 0) return;
  Create(header, -1, static_cast<std::int16_t>(handle), place);
}

void LiveObjectCountExpression(RunHeader& header) {
  CurrentValue(header.state->events) = IntegerValue(header.liveObjects);
}

}  // namespace qvx::player

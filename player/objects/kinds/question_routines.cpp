/*
 * Starts questions from an event action and decides the conditions that a chosen answer raises.
 * The action only creates the objects; the asking happens in the object's own routine. Each
 * condition that holds ends in Raised, which adds the object named by the trigger to the
 * selection.
 */
#include "objects/kinds/question_routines.h"

#include "events/common/common_records.h"
#include "events/common/position_parameter.h"
#include "events/object_info.h"
#include "events/selection/condition_walk.h"
#include "events/selection/object_lists.h"
#include "objects/object_instances.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

ObjectHeader* TriggerObjectOf(Word trigger) {
  // 0 and 1 stand for no object; a larger value is used as the object's address unchecked.
  return trigger > 1 ? reinterpret_cast<ObjectHeader*>(trigger) : nullptr;
}

bool Raised(RunHeader& header, Word trigger) {
  if (ObjectHeader* object = TriggerObjectOf(trigger)) AddObjectToSelection(header, *object);
  return true;
}

void Ask(RunHeader& header, std::int16_t definition, const PositionRead& place) {
  // Layers count from 0: of 3 layers the top one is 2. Without a frame or layers it is 0.
  const std::int32_t topLayer = header.frame && header.frame->layerCount > 0 ? header.frame->layerCount - 1 : 0;
  CreateObjectInstance(header, -1, definition, place.x, place.y, place.direction, 0, topLayer, -1);
}

}  // namespace

void ActionAskQuestion(RunHeader& header, std::byte* record) {
  PositionRead place;
  if (!ReadPositionParameterOf(header, ActionParameter(record, 0), 0, place)) return;
  const ObjectList list = ResolveObjectList(header, RecordList(record));
  if (list.info) {
    Ask(header, list.info->number, place);
    return;
  }
  for (QualifierMember* member = list.first; member && member != list.last && IsListMember(*member); ++member) {
    if (ObjectInfo* info = MemberInfo(header, *member)) Ask(header, info->number, place);
  }
}

bool QuestionAnsweredRight(RunHeader& header, std::byte*, Word trigger) { return Raised(header, trigger); }

bool QuestionAnsweredWrong(RunHeader& header, std::byte*, Word trigger) { return Raised(header, trigger); }

bool QuestionAnsweredNumber(RunHeader& header, std::byte* record, Word trigger) {
  const std::int32_t n = ParameterInteger(header, ConditionParameter(record, 0));
  // Compared before Raised is called, so another answer's number leaves the selection untouched.
  if (n != static_cast<std::int32_t>(header.state->events.triggerParameters[0])) return false;
  return Raised(header, trigger);
}

}  // namespace qvx::player

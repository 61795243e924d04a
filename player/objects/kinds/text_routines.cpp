// The text kind's actions and expressions, and the placing of a paragraph
// at a position.
#include <algorithm>
#include <string_view>

#include "events/common/common_actions.h"
#include "events/common/common_records.h"
#include "events/common/position_parameter.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/temporary_strings.h"
#include "events/expressions/value_conversions.h"
#include "events/records/event_layout.h"
#include "events/selection/action_iterators.h"
#include "events/selection/object_lists.h"
#include "objects/kinds/kind_routines.h"
#include "objects/kinds/text_object.h"
#include "objects/object_instances.h"
#include "objects/object_sprites.h"
#include "objects/object_walk.h"
#include "qvx/object_definition.h"
#include "qvx/object_parts.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"
#include "events/special/number_text.h"

namespace qvx::player {

namespace {

// Parameters with these codes hold their value directly. With another code the actions below
// evaluate the parameter as an expression.
constexpr std::int16_t kParameterColour = 24;
constexpr std::int16_t kParameterParagraph = 31;
// The paragraph index before a reused object shows: never an index, so
// that its selection always changes.
constexpr std::int32_t kNoParagraph = -2;

ObjectSprite* Sprite(ObjectHeader& object) { return (object.flags & kObjectHasSprite) ? SpriteOf(&object) : nullptr; }
bool IsHidden(ObjectHeader& object) {
  const ObjectSprite* sprite = Sprite(object);
  return sprite && (sprite->visibility & kVisibleHidden);
}
void RedisplayUnlessHidden(ObjectHeader& object) {
  if (!IsHidden(object)) RedisplayObject(&object);
}

// Runs the change on the object that the action's record selects, and does nothing when there is
// none.
template <typename Apply>
void WithText(RunHeader& header, std::byte* record, Apply&& apply) {
  if (ObjectHeader* object = BeginObjectAction(header, record)) apply(*object);
}

// SelectTextParagraph returns 1 just for a changed paragraph on an object that shows, so an
// unchanged or hidden text causes no redraw.
void Select(ObjectHeader& object, std::int32_t index) {
  if (SelectTextParagraph(object, index) == 1) RedisplayObject(&object);
}

// The paragraph index of parameter 1 (16-bit).
std::int32_t IndexParameter(const std::byte* record) {
  const std::byte* data = ParameterData(ActionParameter(record, 1), sizeof(std::int16_t));
  // Without data the index is 0, the first paragraph.
  return data ? Load<std::int16_t>(data) : 0;
}

// A live text object of the definition at exactly (x, y), or null.
ObjectHeader* TextAt(RunHeader& header, const ObjectInfo& info, std::int32_t x, std::int32_t y) {
  ObjectHeader* found = nullptr;
  ForEachInstance(header, info, [&](ObjectHeader& object) {
    // The first match is kept while the walk runs on to its end. Objects already marked as being
    // destroyed are passed over, so a text about to vanish is not reused.
    if (!found && IsAlive(object) && !(object.state & kStateDestroying) && object.kind == kKindText && object.x == x &&
        object.y == y)
      found = &object;
  });
  return found;
}

// Shows a paragraph of one definition at the position: a text already standing at exactly that
// point is reused, otherwise one is created. Repeating the action at the same place therefore does
// not pile up objects. Returns the object's number, or -1 when the kind is wrong, the position
// cannot be read or creation fails.
std::int32_t ShowOne(RunHeader& header, const std::byte* position, const ObjectInfo& info, std::int32_t index) {
  PositionRead place;
  if (info.kind != kKindText || !ReadPositionParameterOf(header, position, kPositionWantsDirection, place)) return -1;
  if (ObjectHeader* object = TextAt(header, info, place.x, place.y)) {
    ShowObject(object);
    // Undoes the mark that ActionHideText leaves on a kept object.
    object->state &= ~kStateCreatedHidden;
    // SelectTextParagraph clamps to -1 or more, so -2 never equals the index asked for. The
    // paragraph's text is thus copied and measured again even if the same paragraph was shown
    // before.
    TextOf(*object).paragraph = kNoParagraph;
    SelectTextParagraph(*object, index);
    RedisplayObject(object);
    if (ObjectSprite* sprite = Sprite(*object)) {
      // Ends a flash left from an earlier ActionFlashParagraphAt: the phase is set to showing and
      // the interval to 0.
      sprite->visibility |= kVisibleFlashPhase;
      sprite->flashInterval = 0;
    }
    return object->number;
  }
  // Layers count from 0, so a frame with 3 layers puts the new text on layer 2. Without a frame or
  // layers it goes on layer 0.
  const std::int32_t topLayer = header.frame && header.frame->layerCount > 0 ? header.frame->layerCount - 1 : 0;
  const std::int32_t number = CreateObjectInstance(header, -1, info.number, place.x, place.y,
                                                   std::max(place.direction, 0), 0, topLayer, -1);
  ObjectHeader* object = number >= 0 ? ObjectInSlot(header, number) : nullptr;
  if (!object) return -1;
  // Creation has set the paragraph to 0, so selecting index 0 would otherwise count as unchanged
  // and leave the own text unfilled.
  TextOf(*object).paragraph = kNoParagraph;
  SelectTextParagraph(*object, index);
  ShowObject(object);
  return number;
}

void Put(RunHeader& header, RunValue value) { CurrentValue(header.state->events) = value; }
void PutText(RunHeader& header, std::wstring_view text) {
  // An empty text uses the shared empty string and needs no temporary one.
  Put(header, TextValue(text.empty() ? kEmptyText : NewTemporaryString(header.state->events, text)));
}
std::wstring_view OwnText(const ObjectHeader& object) {
  const wchar_t* text = TextOf(object).ownText;
  return text ? std::wstring_view(text) : std::wstring_view();
}

}  // namespace

// Handles a single definition or a qualifier, which stands for several. With a qualifier each
// member's definition shows the paragraph, and the result is the number of the last object shown,
// or -1 if there was none.
std::int32_t ShowParagraphAt(RunHeader& header, std::byte* record, std::int32_t index) {
  const std::byte* position = ActionParameter(record, 0);
  const ObjectList list = ResolveObjectList(header, RecordList(record));
  std::int32_t shown = -1;
  if (list.info) shown = ShowOne(header, position, *list.info, index);
  for (QualifierMember* member = list.first; list.qualifier && member && member < list.last; ++member) {
    if (const ObjectInfo* info = MemberInfo(header, *member)) {
      const std::int32_t number = ShowOne(header, position, *info, index);
      // A member that fails does not erase an earlier success: results 5, -1 and 9 give 9, and 5
      // followed by -1 gives 5.
      if (number >= 0) shown = number;
    }
  }
  return shown;
}

void ActionHideText(RunHeader& header, std::byte* record) {
  WithText(header, record, [&](ObjectHeader& object) {
    // Just the texts created to keep their own text survive hiding; the others are destroyed, and
    // a later ShowOne creates a new object.
    if (!(TextOf(object).creationFlags & kTextKeepsOwnText)) return MarkObjectForDestruction(header, object.number);
    HideObject(&object);
    if (ObjectSprite* sprite = Sprite(object)) sprite->visibility &= ~kVisibleFlashPhase;
    // ShowOne clears this state again when it reuses the object.
    object.state |= kStateCreatedHidden;
  });
}

void ActionShowParagraphAt(RunHeader& header, std::byte* record) {
  ShowParagraphAt(header, record, IndexParameter(record));
}

void ActionFlashParagraphAt(RunHeader& header, std::byte* record) {
  // Showing comes first because ShowOne resets the interval of a reused object to 0, which would
  // undo a flash set earlier. With a qualifier, the last object shown is the one that flashes.
  const std::int32_t number = ShowParagraphAt(header, record, IndexParameter(record));
  ObjectHeader* object = ObjectInSlot(header, number);
  ObjectSprite* sprite = object ? Sprite(*object) : nullptr;
  if (!sprite) return;
  const std::int32_t interval = ParameterInteger(header, ActionParameter(record, 2));
  // The countdown starts at the full interval, so the first change of phase comes no sooner than
  // the later ones.
  sprite->flashInterval = sprite->flashCountdown = interval;
}

void ActionSetParagraphColour(RunHeader& header, std::byte* record) {
  WithText(header, record, [&](ObjectHeader& object) {
    const std::byte* parameter = ActionParameter(record, 0);
    COLORREF colour = 0;
    if (parameter && ParameterCodeOf(parameter) == kParameterColour) {
      const std::byte* data = ParameterData(parameter, sizeof(std::uint32_t));
      colour = data ? Load<std::uint32_t>(data) : 0;
    } else {
      colour = static_cast<COLORREF>(ParameterInteger(header, parameter));
    }
    TextOf(object).colour = colour;
    // A colour does not alter the text's size, so a redraw is enough and no measuring is
    // requested.
    RedisplayObject(&object);
  });
}

void ActionSetParagraph(RunHeader& header, std::byte* record) {
  WithText(header, record, [&](ObjectHeader& object) {
    const std::byte* parameter = ActionParameter(record, 0);
    std::int32_t index = 0;
    if (parameter && ParameterCodeOf(parameter) == kParameterParagraph) {
      const std::byte* data = ParameterData(parameter, sizeof(std::int16_t));
      // A stored index already counts from 0 and is used as it is, while an expression's 3 becomes
      // index 2 below.
      index = data ? Load<std::int16_t>(data) : 0;
    } else {
      // Paragraphs are counted from 1 in expressions.
      index = ParameterInteger(header, parameter) - 1;
    }
    Select(object, index);
  });
}

void ActionPreviousParagraph(RunHeader& header, std::byte* record) {
  // The lower bound of 0 keeps this action from reaching the own text: from paragraph 0 nothing
  // changes, and from the own text (-1) it goes to paragraph 0.
  WithText(header, record,
           [](ObjectHeader& object) { Select(object, std::max(TextOf(object).paragraph - 1, 0)); });
}

void ActionNextParagraph(RunHeader& header, std::byte* record) {
  WithText(header, record, [](ObjectHeader& object) {
    const std::int32_t current = TextOf(object).paragraph;
    // The test keeps the addition from overflowing. Stepping past the last paragraph is left to
    // the clamp in SelectTextParagraph, which then finds the index unchanged. From the own text
    // (-1) the next paragraph is 0.
    Select(object, current == INT32_MAX ? current : current + 1);
  });
}

// Switches to the buffer without filling it. After a paragraph was selected, the buffer holds that
// paragraph's text, so the shown words stay the same until a new text is set.
void ActionShowOwnText(RunHeader& header, std::byte* record) {
  WithText(header, record, [](ObjectHeader& object) {
    TextFields& fields = TextOf(object);
    if (fields.paragraph == kOwnTextParagraph) return;
    fields.paragraph = kOwnTextParagraph;
    fields.needsMeasuring = 1;
    RedisplayUnlessHidden(object);
  });
}

void ActionSetText(RunHeader& header, std::byte* record) {
  WithText(header, record, [&](ObjectHeader& object) {
    const RunValue value = EvaluateParameterExpression(header, ActionParameter(record, 0));
    // A value that is not text sets an empty text.
    const std::wstring_view text = IsText(value) && value.text ? std::wstring_view(value.text) : std::wstring_view();
    // Setting the same text again costs no redraw. The null test matters: OwnText gives "" for a
    // missing buffer too, and an object without one still has to receive its buffer and switch to
    // its own text.
    if (TextOf(object).ownText && text == OwnText(object)) return;
    SetTextObjectText(object, text);
    TextOf(object).paragraph = kOwnTextParagraph;
    RedisplayUnlessHidden(object);
  });
}

void ExpressionParagraphNumber(RunHeader& header) {
  const ObjectHeader* object = CurrentTokenObject(header);
  // Paragraphs count from 1 here, so index 2 gives 3 and the own text (-1) gives 0.
  Put(header, IntegerValue(object ? std::max(TextOf(*object).paragraph + 1, 0) : 0));
}

void ExpressionOwnText(RunHeader& header) {
  const ObjectHeader* object = CurrentTokenObject(header);
  PutText(header, object ? OwnText(*object) : std::wstring_view());
}

void ExpressionParagraphText(RunHeader& header) {
  ObjectHeader* object = CurrentTokenObject(header);
  // The object is looked up from the current token before stepping past it. The index is then
  // evaluated even when there is no object, so that the argument's tokens are consumed in either
  // case.
  StepOverToken(header.state->events);
  const std::int32_t index = ValueAsInteger(EvaluateExpression(header));
  if (!object) return PutText(header, {});
  // A negative index asks for the own text. Too large an index gives the last paragraph, and with
  // no paragraphs last is -1, for which ParagraphText returns an empty text.
  if (index < 0) return PutText(header, OwnText(*object));
  const std::int32_t last = TextOf(*object).paragraphCount - 1;
  PutText(header, ParagraphText(TextPropertiesOf(*object), std::min(index, last)));
}

void ExpressionTextAsNumber(RunHeader& header) {
  const ObjectHeader* object = CurrentTokenObject(header);
  // Reads the own text rather than the shown one, so an object whose buffer has not been filled
  // yet gives 0 even while it shows a paragraph.
  const wchar_t* text = object ? TextOf(*object).ownText : nullptr;
  Put(header, text ? ParseNumberText(text) : IntegerValue(0));
}

void ExpressionParagraphCount(RunHeader& header) {
  const ObjectHeader* object = CurrentTokenObject(header);
  Put(header, IntegerValue(object ? TextOf(*object).paragraphCount : 0));
}

}  // namespace qvx::player

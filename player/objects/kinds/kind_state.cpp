/*
 * Carries a counter's or a text's fields between saved bytes and a live object. The saved bytes
 * begin where the object's parts end, so the fields are found by the difference of two layout
 * offsets. A restore copies them into a local structure first, changes nothing when the bytes are
 * too short, and then takes over chosen members one by one.
 */
#include "objects/kinds/kind_state.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>

#include "objects/kinds/counter_object.h"
#include "objects/kinds/text_object.h"
#include "objects/object_layout.h"

namespace qvx::player {

namespace {

// The kind's fields as the bytes hold them, when they hold them whole.
template <typename Fields>
std::optional<Fields> SavedFields(const ObjectHeader& object, const std::uint8_t* bytes, std::size_t size) {
  const std::size_t at = BuiltinKindFieldsOffset(object.flags) - PartsLayoutOf(object.flags).end;
  if (at > size || size - at < sizeof(Fields)) return std::nullopt;
  Fields fields;
  std::memcpy(&fields, bytes + at, sizeof fields);
  return fields;
}

std::size_t FieldsAt(const ObjectHeader& object) {
  return BuiltinKindFieldsOffset(object.flags) - PartsLayoutOf(object.flags).end;
}

}  // namespace

void BlankSavedTextAddress(const ObjectHeader& object, std::uint8_t* bytes, std::size_t size) {
  const std::size_t at = FieldsAt(object) + offsetof(TextFields, ownText);
  if (at <= size && size - at >= sizeof(wchar_t*)) std::memset(bytes + at, 0, sizeof(wchar_t*));
}

void RestoreCounterState(ObjectHeader& object, const std::uint8_t* bytes, std::size_t size) {
  const std::optional<CounterFields> saved = SavedFields<CounterFields>(object, bytes, size);
  if (!saved) return;
  CounterFields& fields = CounterOf(object);
  const RunValue& value = saved->value;
  // An infinite or NaN double, or a value of another type, leaves the counter's present value as
  // it is; the limits below are still taken.
  if (value.type == kRunValueInteger || (value.type == kRunValueDouble && std::isfinite(value.real))) {
    fields.value = value;
    fields.value.reserved4 = 0;
  }
  fields.minimum = saved->minimum;
  fields.maximum = saved->maximum;
  fields.minimumDouble = saved->minimum;
  fields.maximumDouble = saved->maximum;
  fields.displayWidth = saved->displayWidth;
  fields.displayHeight = saved->displayHeight;
  fields.colour1 = saved->colour1;
  fields.colour2 = saved->colour2;
}

void RestoreTextState(ObjectHeader& object, const std::uint8_t* bytes, std::size_t size, std::wstring_view text) {
  const std::optional<TextFields> saved = SavedFields<TextFields>(object, bytes, size);
  if (!saved) return;
  TextFields& fields = TextOf(object);
  if (!text.empty()) SetTextObjectText(object, text);
  // Written after the text is set, so the saved paragraph has the last word. std::clamp needs an
  // upper bound not below its lower one, and the max keeps that when paragraphCount - 1 falls
  // below kOwnTextParagraph.
  fields.paragraph =
      std::clamp(saved->paragraph, kOwnTextParagraph, std::max(fields.paragraphCount - 1, kOwnTextParagraph));
  fields.colour = saved->colour;
  fields.creationFlags = saved->creationFlags;
  fields.needsMeasuring = 1;
}

}  // namespace qvx::player

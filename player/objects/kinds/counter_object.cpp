// A counter-family object's life and value: creation from its properties
// and the run state's score and lives, the value's promotion and clamping,
// and the score and lives objects following their player.
#include "objects/kinds/counter_object.h"

#include "events/expressions/value_conversions.h"
#include "objects/kinds/font_override.h"
#include "objects/kinds/kind_block.h"
#include "objects/object_instances.h"
#include "objects/object_walk.h"
#include "qvx/application_record.h"
#include "qvx/object_definition.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kPlayers = 4;
constexpr std::int32_t kRedisplay = 2;

// The run state's complemented word of a player (1 to 4), or null.
const std::int32_t* PlayerWord(const ObjectHeader& object, std::int16_t kind, std::int32_t player) {
  // Any missing link, or a player outside 1 to 4, gives null, and callers then keep the value they
  // have.
  const ApplicationRecord* application = object.runHeader ? object.runHeader->application : nullptr;
  if (!application || player < 1 || player > kPlayers) return nullptr;
  const std::int32_t* words = kind == kKindScore ? application->scores : application->lives;
  // Players count from 1 in the object and from 0 in the array.
  return words ? words + (player - 1) : nullptr;
}

std::int32_t Follow(ObjectHeader* object, std::int16_t kind) {
  CounterFields& fields = CounterOf(*object);
  // A player of 0 or less means that the object follows nobody.
  if (fields.player <= 0) return 0;
  const std::int32_t* word = PlayerWord(*object, kind, fields.player);
  if (!word) return 0;
  // Both words are kept complemented; a double shown is compared as the
  // integer it reads as.
  const std::int32_t shown =
      fields.value.type == kRunValueDouble ? ~TruncateToInteger(fields.value.real) : fields.value.integer;
  // The comparison is between complements: a score of 5 is kept as -6, and a shown 5.7 reads as 5
  // and then -6, so nothing changes.
  if (shown == *word) return 0;
  // The word is copied as it is, already complemented and without clamping. An object that held a
  // double becomes an integer one again.
  fields.value = IntegerValue(*word);
  return kRedisplay;
}

// The minimum is applied last and wins when the bounds are crossed: 7 with minimum 10 and maximum
// 5 becomes 5, then 10. std::clamp would be undefined there.
double ClampDouble(double value, double minimum, double maximum) {
  if (value > maximum) value = maximum;
  if (value < minimum) value = minimum;
  return value;
}
std::int32_t ClampInteger(std::int32_t value, std::int32_t minimum, std::int32_t maximum) {
  if (value > maximum) value = maximum;
  if (value < minimum) value = minimum;
  return value;
}

}  // namespace

std::int32_t CreateCounter(ObjectHeader* object, const std::uint8_t* properties, ObjectCreateParams*) {
  CounterFields& fields = CounterOf(*object);
  // These defaults hold for an object whose properties have no kind data.
  fields.cleared = 0;
  fields.fontOverride = 0;
  fields.colour1 = fields.colour2 = 0;
  fields.displayWidth = fields.displayHeight = 1;
  fields.player = 0;
  object->width = object->height = 1;
  if (const KindBlock block(properties, kPropertyKindData); block) {
    fields.displayWidth = object->width = block.I32(kCounterDisplayWidth);
    fields.displayHeight = object->height = block.I32(kCounterDisplayHeight);
    fields.player = static_cast<std::int16_t>(block.U16(kCounterPlayer));
    const std::uint16_t type = block.U16(kCounterDisplayType);
    // The colours share their bytes with the image list: 0x1E is also the entry of digit 4. They
    // are therefore read only for types that have no such list.
    if (type == kCounterVerticalBar || type == kCounterHorizontalBar || type == kCounterText)
      fields.colour1 = block.U32(kCounterColour1);
    if (type == kCounterVerticalBar || type == kCounterHorizontalBar) fields.colour2 = block.U32(kCounterColour2);
  }
  // The complement of 0, so an object with no player word and no counter block shows 0.
  std::int32_t stored = ~0;
  if (object->kind == kKindScore || object->kind == kKindLives) {
    fields.minimum = object->kind == kKindScore ? kScoreMinimum : 0;
    fields.maximum = kCounterLargest;
    if (const std::int32_t* word = PlayerWord(*object, object->kind, fields.player)) stored = *word;
  } else {
    // Without a counter block the counter starts at 0 within the score's
    // range, so that every value is not clamped to 0.
    fields.minimum = kScoreMinimum;
    fields.maximum = kCounterLargest;
    if (const KindBlock block(properties, kPropertyCleared10); block) {
      // The block holds the plain initial value, unlike the run state's words, so it is
      // complemented here.
      stored = ~block.I32(kCounterInitial);
      fields.minimum = block.I32(kCounterMinimum);
      fields.maximum = block.I32(kCounterMaximum);
    }
  }
  // The bounds are kept in both types, because a counter promoted to double is clamped by the
  // double pair.
  fields.minimumDouble = fields.minimum;
  fields.maximumDouble = fields.maximum;
  fields.value = IntegerValue(stored);
  fields.shown = -1;
  // Measuring comes last, since it reads the value, the range and the display fields set above.
  MeasureCounter(object);
  return 0;
}

void DestroyCounter(ObjectHeader* object, bool) {
  CounterFields& fields = CounterOf(*object);
  ReleaseFontOverride(*object, fields.fontOverride);
}

std::int32_t QVX_STDCALL FollowPlayerScore(ObjectHeader* object) { return Follow(object, kKindScore); }
std::int32_t QVX_STDCALL FollowPlayerLives(ObjectHeader* object) { return Follow(object, kKindLives); }
std::int32_t QVX_STDCALL NoFrameHandler(ObjectHeader*) { return 0; }

RunValue CounterValue(const ObjectHeader& object) {
  const CounterFields& fields = CounterOf(object);
  return fields.value.type == kRunValueDouble ? DoubleValue(fields.value.real) : IntegerValue(~fields.value.integer);
}

void PromoteCounterValue(ObjectHeader& object, RunValue& value) {
  CounterFields& fields = CounterOf(object);
  if (fields.value.type == kRunValueDouble) {
    // The counter's type stays and the incoming value is converted, so both sides are doubles
    // afterwards.
    if (value.type == kRunValueInteger) value = DoubleValue(value.integer);
    return;
  }
  if (value.type != kRunValueDouble) return;
  // The complement is undone before the conversion, because doubles are stored plain.
  fields.value = DoubleValue(static_cast<double>(~fields.value.integer));
  RedisplayObject(&object);
}

// The counter's type decides how the value is stored, so a fraction survives only if
// PromoteCounterValue ran first.
void SetCounterValue(ObjectHeader& object, const RunValue& value) {
  CounterFields& fields = CounterOf(object);
  if (fields.value.type == kRunValueDouble) {
    const double real = ClampDouble(ValueAsDouble(value), fields.minimumDouble, fields.maximumDouble);
    if (real == fields.value.real) return;
    fields.value = DoubleValue(real);
  } else {
    const std::int32_t integer = ClampInteger(ValueAsInteger(value), fields.minimum, fields.maximum);
    // The stored side is complemented, so the new value must be too before they are compared. An
    // equal value causes no redisplay.
    if (~integer == fields.value.integer) return;
    fields.value = IntegerValue(~integer);
  }
  RedisplayObject(&object);
}

void UpdatePlayerCounters(RunHeader& header, std::int32_t player, std::int16_t kind, std::int32_t value) {
  ForEachLiveObject(header, [&](ObjectHeader& object) {
    // The argument counts players from 0, the field from 1.
    if (object.kind != kind || CounterOf(object).player != player + 1) return;
    // Values are compared as integers, so an object showing 5.7 is left alone when the new value
    // is 5.
    if (ValueAsInteger(CounterValue(object)) == value) return;
    CounterOf(object).value = IntegerValue(~value);
    RedisplayObject(&object);
  });
}

}  // namespace qvx::player

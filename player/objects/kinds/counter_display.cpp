// Measuring and drawing a counter-family object by its display type. The
// kind data comes from the application file: image numbers, the shape
// record and the list of images are read only where the block holds them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "events/expressions/value_conversions.h"
#include "objects/display/font_cache.h"
#include "objects/display/frame_shape.h"
#include "objects/kinds/counter_object.h"
#include "objects/kinds/kind_block.h"
#include "objects/object_display_support.h"
#include "qvx/images.h"
#include "qvx/object_definition.h"
#include "qvx/object_parts.h"
#include "qvx/play_windows.h"
#include "qvx/sprites.h"
#include "qvx/surface_handle.h"
#include "runner/state/number_format.h"

namespace qvx::player {

namespace {

constexpr std::uint32_t kMeasureFormat = 0x426;  // right, vertically centred, single line, measure only
// The measuring format without its 0x400 bit, so the drawn text follows the same alignment rules
// as the text that was measured.
constexpr std::uint32_t kDrawFormat = 0x26;
constexpr std::uint32_t kBlitSmoothFlag = 0x1;
// Places in the image list after the ten digits. They must follow the order in which the kind data
// lists the images.
constexpr std::size_t kMinus = 10;
constexpr std::size_t kPlus = 11;
constexpr std::size_t kPoint = 12;
constexpr std::size_t kExponent = 13;

using NumberText = std::array<char, kNumberTextSize>;

// The block can come back empty, so both entry points test it before they read any field through
// it.
KindBlock KindDataOf(const ObjectHeader& object) {
  return KindBlock(reinterpret_cast<const std::uint8_t*>(object.properties), kPropertyKindData);
}

// The zero defaults stand for an object without a sprite: no effect, no smoothing and no
// parameter.
struct Ink {
  std::uint32_t word = 0;
  Word parameter = 0;
};
// The flag is tested before the sprite is looked up, and a null sprite still gives the plain ink.
Ink InkOf(ObjectHeader& object) {
  const ObjectSprite* sprite = (object.flags & kObjectHasSprite) ? SpriteOf(&object) : nullptr;
  return sprite ? Ink{sprite->ink, static_cast<Word>(sprite->inkParameter)} : Ink{};
}
bool Smoothing(const Ink& ink) { return (ink.word & kSpriteInkSmoothing) != 0; }

// The value as the display shows it, in the display flags' format.
void FormatValue(const ObjectHeader& object, std::uint16_t flags, NumberText& text) {
  // CounterValue has already undone the complement, so the formatters get the plain number.
  const RunValue value = CounterValue(object);
  if (value.type == kRunValueDouble) {
    FormatDoubleByFlags(text, flags, value.real);
  } else {
    FormatIntegerPadded(text, value.integer, flags);
  }
}

// The image of a character of the number, 0 for none.
std::uint16_t DigitImage(const KindBlock& block, char c) {
  // Any other character, such as a padding space, yields image 0, which InfoOf rejects. It then
  // takes no width and draws nothing.
  std::size_t index;
  if (c >= '0' && c <= '9') {
    index = static_cast<std::size_t>(c - '0');
  } else if (c == '-') {
    index = kMinus;
  } else if (c == '+') {
    index = kPlus;
  } else if (c == '.') {
    index = kPoint;
  } else if (c == 'e' || c == 'E') {
    index = kExponent;
  } else {
    return 0;
  }
  // Entries are two bytes wide: '7' is read at 0x16 + 14 = 0x24, and '-' (index 10) at 0x16 + 20 =
  // 0x2A.
  return block.U16(kCounterImageList + 2 * index);
}

// Image 0, an absent media application and a failed lookup all give an empty result, so callers
// need only one test before they use the sizes.
std::optional<ImageInfo> InfoOf(ObjectHeader& object, std::int32_t image) {
  ImageInfo info{};
  if (image == 0 || !object.runHeader->mediaApp || !GetImageInfo(object.runHeader->mediaApp, image, &info))
    return std::nullopt;
  return info;
}

// Calls visit(image, width) for each character's image, left to right.
template <typename Visit>
void ForEachDigit(ObjectHeader& object, const KindBlock& block, Visit visit) {
  // MeasureDigits and DrawDigits both walk the number through here, so they format the value alike
  // and skip the same characters.
  NumberText text{};
  FormatValue(object, block.U16(kCounterFlags), text);
  for (const char c : text) {
    if (c == '\0') break;
    const std::uint16_t image = DigitImage(block, c);
    // A character without a usable image is passed over and leaves no gap between its neighbours.
    if (const std::optional<ImageInfo> info = InfoOf(object, image)) visit(image, *info);
  }
}

// The rectangle of text at the object's window position, of the display size.
RECT TextRect(const ObjectHeader& object, const CounterFields& fields) {
  // Object positions are in frame coordinates; taking off the display origin makes them window
  // coordinates. An object at x 500 with the origin at 300 starts at 200.
  const RunHeader& header = *object.runHeader;
  const LONG left = object.x - header.displayOriginX;
  const LONG top = object.y - header.displayOriginY;
  return {left, top, left + fields.displayWidth, top + fields.displayHeight};
}

// A nonzero override replaces the font number of the kind data. Measuring and drawing both take
// their font from here, so the measured size belongs to the font that is drawn.
HFONT FontOf(const CounterFields& fields, const KindBlock& block, const Ink& ink) {
  const std::int32_t font = fields.fontOverride ? fields.fontOverride : block.U16(kCounterFont);
  return GetCachedFont(font, Smoothing(ink));
}

// The result is null when the object has no window, and callers then leave without drawing.
cSurfaceHandle* WindowSurface(const ObjectHeader& object) {
  PlayWindow* window = WindowOf(object);
  return window ? GetWindowSurface(window, 0) : nullptr;
}

// The image of an image list at `index`, 0 outside the list or the block.
std::uint16_t ListImage(const KindBlock& block, std::int64_t index) {
  // The index is signed, so the -1 that `shown` holds after creation is refused here instead of
  // becoming a huge offset.
  if (index < 0 || index >= block.U16(kCounterImageCount)) return 0;
  return block.U16(kCounterImageList + 2 * static_cast<std::size_t>(index));
}

// The bar's length for the value: 0 for an empty range.
std::int32_t BarLength(const ObjectHeader& object, const CounterFields& fields, std::int32_t full) {
  // Equal or crossed bounds would make the divisor below zero or negative.
  if (fields.maximumDouble <= fields.minimumDouble) return 0;
  const double value = ValueAsDouble(CounterValue(object));
  // The length is the value's share of the full extent: value 25 in a range of 0 to 100 with a
  // full length of 200 gives 50.
  const double length = (value - fields.minimumDouble) * full / (fields.maximumDouble - fields.minimumDouble);
  // A value outside the range gives an empty or a full bar. Raising a negative full length to 0
  // keeps the limits in order, which std::clamp requires.
  return TruncateToInteger(std::clamp(length, 0.0, static_cast<double>(std::max(full, 0))));
}

// Sizes are summed in 64 bits and cut to 0 to 2147483647 here, so a long row cannot wrap into a
// negative width.
std::int32_t Clamp32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

// The width is the sum of the image widths and the height that of the tallest. If no character has
// an image, both end as 0, not the 1 set beforehand.
void MeasureDigits(ObjectHeader& object, const KindBlock& block) {
  std::int64_t width = 0;
  std::int32_t height = 0;
  ForEachDigit(object, block, [&](std::uint16_t, const ImageInfo& info) {
    width += info.width;
    height = std::max<std::int32_t>(height, info.height);
  });
  object.width = Clamp32(width);
  object.height = height;
  // The hot spot at the lower right corner pins that corner to the object's position, so a number
  // that gains digits grows to the left.
  object.hotSpotX = object.width;
  object.hotSpotY = object.height;
}

void MeasureBar(ObjectHeader& object, CounterFields& fields, std::uint16_t type, std::uint16_t flags) {
  const bool vertical = type == kCounterVerticalBar;
  const std::int32_t full = vertical ? fields.displayHeight : fields.displayWidth;
  const std::int32_t length = BarLength(object, fields, full);
  // DrawBar reads this length back to work out the gradient, so a bar has to be measured before it
  // is drawn.
  fields.shown = static_cast<std::int16_t>(length);
  // A negative hot spot moves the bar away from the position by the part not shown. With a full
  // length of 200 and a length of 50 it is -150, so the bar runs from 150 to 200.
  const std::int32_t back = (flags & kCounterFromFarEnd) ? length - full : 0;
  if (vertical) {
    object.width = fields.displayWidth;
    object.height = length;
    object.hotSpotX = 0;
    object.hotSpotY = back;
  } else {
    object.width = length;
    object.height = fields.displayHeight;
    object.hotSpotX = back;
    object.hotSpotY = 0;
  }
}

// Lives shown as one image repeated: in one row when the row fits the
// display width, else in rows of as many as the width takes (at least one).
void MeasureLives(ObjectHeader& object, const CounterFields& fields, const KindBlock& block) {
  // Just the low 16 bits count: 65537 lives are measured as one, and 65536 as none.
  const std::uint32_t count = static_cast<std::uint32_t>(ValueAsInteger(CounterValue(object))) & 0xFFFF;
  const std::optional<ImageInfo> info = InfoOf(object, block.U16(kCounterImageList));
  // With no image or no lives, the 1 by 1 size set by MeasureCounter stays. The width test also
  // protects the division below.
  if (!info || count == 0 || info->width <= 0) return;
  const std::int64_t w = info->width;
  const std::int64_t h = info->height;
  if (static_cast<std::int64_t>(count) * w <= fields.displayWidth) {
    object.width = Clamp32(count * w);
    object.height = Clamp32(h);
    return;
  }
  // Rows are rounded up: with a display width of 96 and images 32 wide, 3 fit in a row, and 7
  // lives need (7 + 2) / 3 = 3 rows. The minimum of one covers images wider than the display.
  const std::int64_t perRow = std::max<std::int64_t>(fields.displayWidth / w, 1);
  object.width = fields.displayWidth;
  object.height = Clamp32((count + perRow - 1) / perRow * h);
}

// One image of the list, chosen by where the value lies in the range.
void MeasureImageOfList(ObjectHeader& object, CounterFields& fields, const KindBlock& block) {
  const std::uint16_t images = block.U16(kCounterImageCount);
  std::int64_t index = 0;
  // An empty range would divide by zero, and an empty list would make `images - 1u` wrap around.
  if (fields.maximum > fields.minimum && images > 0) {
    // Unsigned subtraction stays defined when the bounds lie more than 2147483647 apart, where a
    // signed difference would overflow.
    const std::uint64_t above = static_cast<std::uint32_t>(ValueAsInteger(CounterValue(object))) -
                                static_cast<std::uint32_t>(fields.minimum);
    const std::uint64_t range = static_cast<std::uint32_t>(fields.maximum) - static_cast<std::uint32_t>(fields.minimum);
    // With 11 images and a range of 0 to 100, value 30 picks 10 * 30 / 100 = 3. The last image is
    // reached at the maximum, and the cap holds larger values there.
    index = static_cast<std::int64_t>(std::min<std::uint64_t>((images - 1u) * above / range, images - 1u));
  }
  // DrawCounter picks the image by this index, without working it out again from the value.
  fields.shown = static_cast<std::int16_t>(index);
  const std::optional<ImageInfo> info = InfoOf(object, ListImage(block, index));
  if (!info) return;
  // The display size follows the chosen image, so it can change whenever the value selects another
  // one.
  fields.displayWidth = object.width = info->width;
  fields.displayHeight = object.height = info->height;
  object.hotSpotX = info->hotSpotX;
  object.hotSpotY = info->hotSpotY;
}

void MeasureText(ObjectHeader& object, CounterFields& fields, const KindBlock& block) {
  // The display size is the fallback, kept when there is no surface or when measuring the text
  // fails.
  object.width = fields.displayWidth;
  object.height = fields.displayHeight;
  cSurfaceHandle* surface = WindowSurface(object);
  if (!surface) return;
  NumberText text{};
  FormatValue(object, block.U16(kCounterFlags), text);
  const Ink ink = InkOf(object);
  RECT rect = TextRect(object, fields);
  // This call draws nothing: it fits `rect` to the text, and the size is taken from there.
  if (!surface->DrawTextA(text.data(), -1, &rect, kMeasureFormat, 0, FontOf(fields, block, ink), qvx::kBlitTransparent, 0,
                          0, 0, 0, 0, 0))
    return;
  object.width = rect.right - rect.left;
  // The width becomes that of the text, but the height never drops below the display height.
  object.height = std::max<std::int32_t>(object.height, rect.bottom - rect.top);
  object.hotSpotX = object.width;
  object.hotSpotY = object.height;
}

bool IsLives(const ObjectHeader& object) { return object.kind == kKindLives; }

RECT DisplayRect(const ObjectHeader& object) {
  return {object.displayLeft, object.displayTop, object.displayRight, object.displayBottom};
}

void DrawDigits(ObjectHeader& object, const KindBlock& block, const Ink& ink) {
  std::int32_t x = object.displayLeft;
  ForEachDigit(object, block, [&](std::uint16_t image, const ImageInfo& info) {
    // Each image starts where the previous one ended, by its own width, so images of different
    // widths still join up.
    DrawImageInWindowInk(WindowOf(object), image, x, object.displayTop, 0, ink.word, ink.parameter);
    x += info.width;
  });
}

void DrawLives(ObjectHeader& object, const KindBlock& block, const Ink& ink) {
  std::uint32_t left = static_cast<std::uint32_t>(ValueAsInteger(CounterValue(object))) & 0xFFFF;
  const std::uint16_t image = block.U16(kCounterImageList);
  const std::optional<ImageInfo> info = InfoOf(object, image);
  // A height of 0 would keep the row loop below from moving down, and a width of 0 would keep a
  // row from moving right.
  if (!info || info->width <= 0 || info->height <= 0) return;
  const RECT rect = DisplayRect(object);
  // Rows are filled until the lives or the height run out. In a rectangle 96 by 96, seven images
  // of 32 by 32 fall as 3, 3 and 1.
  for (std::int32_t y = rect.top; left > 0 && y < rect.bottom; y += info->height) {
    std::int32_t x = rect.left;
    // The test comes after the drawing, so each row takes at least one image even when the
    // rectangle is narrower than that.
    do {
      DrawImageInWindowInk(WindowOf(object), image, x, y, 0, ink.word, ink.parameter);
      x += info->width;
    } while (--left > 0 && x < rect.right);
  }
}

void DrawText(ObjectHeader& object, const CounterFields& fields, const KindBlock& block, const Ink& ink) {
  cSurfaceHandle* surface = WindowSurface(object);
  if (!surface) return;
  NumberText text{};
  FormatValue(object, block.U16(kCounterFlags), text);
  RECT rect = DisplayRect(object);
  const std::int32_t height =
      surface->DrawTextA(text.data(), -1, &rect, kDrawFormat, fields.colour1, FontOf(fields, block, ink),
                         qvx::kBlitTransparent, static_cast<std::int32_t>(ink.word & kSpriteInkEffect), ink.parameter,
                         Smoothing(ink) ? kBlitSmoothFlag : 0, 0, 0, 0);
  RECT update = DisplayRect(object);
  // The update area ends at the height the text call returned, not at the bottom of the display
  // rectangle.
  update.bottom = update.top + height;
  AddUpdateRect(WindowOf(object), &update);
}

// A channel of the gradient's colour at the bar's end.
std::uint32_t Channel(COLORREF from, COLORREF to, std::uint32_t shift, std::int32_t length, std::int32_t full) {
  // Signed arithmetic lets a channel fall as well as rise. From 0 to 255 at length 50 of 200, it
  // gives 63. The caller makes sure that `full` is not 0.
  const std::int64_t a = (from >> shift) & 0xFF;
  const std::int64_t b = (to >> shift) & 0xFF;
  return static_cast<std::uint32_t>((a + (b - a) * length / full) & 0xFF) << shift;
}

void DrawBar(ObjectHeader& object, const CounterFields& fields, const KindBlock& block, std::uint16_t type,
             std::uint16_t flags, const Ink& ink) {
  std::optional<ShapeRecord> shape = ReadShapeRecord(block.bytes(), kCounterShape);
  cSurfaceHandle* surface = WindowSurface(object);
  if (!shape || !surface) return;
  // The object's own colours replace those of the record, so a colour changed by an action appears
  // at the next drawing.
  shape->fill = fields.colour1;
  shape->gradientEnd = fields.colour2;
  const std::int32_t full = type == kCounterVerticalBar ? fields.displayHeight : fields.displayWidth;
  // The gradient belongs to the full bar, so a partial bar must stop at the colour reached at its
  // length instead of squeezing in the whole gradient.
  if (shape->fillType == kFillGradient && full != 0) {
    const std::int32_t length = fields.shown;
    const COLORREF end = Channel(fields.colour1, fields.colour2, 0, length, full) |
                         Channel(fields.colour1, fields.colour2, 8, length, full) |
                         Channel(fields.colour1, fields.colour2, 16, length, full);
    // A bar growing from its far end has its moving end first in the rectangle, so the two colours
    // change places.
    shape->fill = (flags & kCounterFromFarEnd) ? end : fields.colour1;
    shape->gradientEnd = (flags & kCounterFromFarEnd) ? fields.colour1 : end;
  }
  const RECT rect = DisplayRect(object);
  // A bar of length 0 draws nothing and adds no update area.
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  DrawFrameShape(*surface, *shape, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0,
                 static_cast<std::uint16_t>(ink.word & kSpriteInkEffect), ink.parameter, Smoothing(ink));
  AddUpdateRect(WindowOf(object), &rect);
}

}  // namespace

std::int32_t QVX_STDCALL MeasureCounter(ObjectHeader* object) {
  // These values remain when there is no kind data or the display type is unknown, and the
  // measuring functions start from them.
  object->width = object->height = 1;
  object->hotSpotX = object->hotSpotY = 0;
  const KindBlock block = KindDataOf(*object);
  if (!block) return 1;
  CounterFields& fields = CounterOf(*object);
  switch (const std::uint16_t type = block.U16(kCounterDisplayType)) {
    case kCounterDigits:
      MeasureDigits(*object, block);
      break;
    case kCounterVerticalBar:
    case kCounterHorizontalBar:
      MeasureBar(*object, fields, type, block.U16(kCounterFlags));
      break;
    case kCounterImages:
      if (IsLives(*object)) {
        MeasureLives(*object, fields, block);
      } else {
        MeasureImageOfList(*object, fields, block);
      }
      break;
    case kCounterText:
      MeasureText(*object, fields, block);
      break;
    default:
      break;
  }
  return 1;
}

std::int32_t QVX_STDCALL DrawCounter(ObjectHeader* object) {
  const KindBlock block = KindDataOf(*object);
  if (!block || !WindowOf(*object)) return 0;
  const CounterFields& fields = CounterOf(*object);
  const Ink ink = InkOf(*object);
  // The image and bar cases rely on `shown` from the last measurement; digits, lives and text read
  // the value afresh.
  switch (const std::uint16_t type = block.U16(kCounterDisplayType)) {
    case kCounterDigits:
      DrawDigits(*object, block, ink);
      break;
    case kCounterImages:
      if (IsLives(*object)) {
        DrawLives(*object, block, ink);
      } else if (const std::uint16_t image = ListImage(block, fields.shown)) {
        DrawImageInWindowInk(WindowOf(*object), image, object->displayLeft, object->displayTop, 0, ink.word,
                             ink.parameter);
      }
      break;
    case kCounterText:
      DrawText(*object, fields, block, ink);
      break;
    case kCounterVerticalBar:
    case kCounterHorizontalBar:
      DrawBar(*object, fields, block, type, block.U16(kCounterFlags), ink);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace qvx::player

// Measuring and drawing a text object: the first paragraph's font, flags
// and colour for every paragraph, the library's word-wrapping text output
// on window surface 0.
#include <algorithm>

#include "objects/display/font_cache.h"
#include "objects/kinds/text_object.h"
#include "objects/object_display_support.h"
#include "qvx/object_parts.h"
#include "qvx/play_windows.h"
#include "qvx/sprites.h"
#include "qvx/surface_handle.h"

namespace qvx::player {

namespace {

// These bits (0x1, 0x2, 0x4, 0x8 and 0x20) have the same values as DT_CENTER, DT_RIGHT,
// DT_VCENTER, DT_BOTTOM and DT_SINGLELINE, so they pass into the format unchanged.
constexpr std::uint32_t kPassedFlags = 0x2F;
constexpr std::uint32_t kWrapped = 0x850;  // no prefix characters, tabs expanded, word wrap
constexpr std::uint32_t kRightToLeftReading = 0x20000;
constexpr std::uint32_t kMeasureOnly = 0x400;
constexpr std::uint16_t kVerticalAlignment = kParagraphVerticallyCentred | kParagraphBottom;
constexpr std::int32_t kLargestHeight = 32767;
constexpr std::uint32_t kBlitSmoothFlag = 0x1;

struct Style {
  std::uint16_t font = 0;
  std::uint16_t flags = 0;
};
Style StyleOf(const KindBlock& block) {
  const std::size_t first = ParagraphAt(block, 0);
  if (!first) return {};
  return {block.U16(first + kParagraphFont), block.U16(first + kParagraphFlags)};
}

// Flags 0x401 (centred, right to left) give 0x1 | 0x850 | 0x20000 = 0x20851.
std::uint32_t FormatOf(std::uint16_t flags) {
  return (flags & kPassedFlags) | kWrapped | ((flags & kParagraphRightToLeft) ? kRightToLeftReading : 0);
}

// Win32 text output honours vertical alignment just for single lines, so wrapped text has to be
// measured and placed by DrawTextObject itself.
bool AlignsVertically(std::uint16_t flags) {
  return (flags & kVerticalAlignment) && !(flags & kParagraphSingleLine);
}

// An object without a sprite has ink 0 and parameter 0. The parameter is optional, for callers
// that need the ink bits alone.
std::uint32_t InkWord(ObjectHeader& object, Word* parameter) {
  const ObjectSprite* sprite = (object.flags & kObjectHasSprite) ? SpriteOf(&object) : nullptr;
  if (parameter) *parameter = sprite ? static_cast<Word>(sprite->inkParameter) : 0;
  return sprite ? sprite->ink : 0;
}

// A non-zero override wins over the first paragraph's font. Smoothing is part of the font request,
// so it follows the object's ink.
HFONT FontOf(ObjectHeader& object, const Style& style) {
  const TextFields& fields = TextOf(object);
  const std::int32_t font = fields.fontOverride ? fields.fontOverride : style.font;
  return GetCachedFont(font, (InkWord(object, nullptr) & kSpriteInkSmoothing) != 0);
}

// The system's text calls are given a string even for no text.
const wchar_t* Chars(std::wstring_view text) { return text.empty() ? L"" : text.data(); }

cSurfaceHandle* WindowSurface(const ObjectHeader& object) {
  PlayWindow* window = WindowOf(object);
  return window ? GetWindowSurface(window, 0) : nullptr;
}

// The text's height in the rectangle's width; 0 when it cannot be measured.
std::int32_t MeasuredHeight(cSurfaceHandle& surface, std::wstring_view text, RECT rect, std::uint32_t format,
                            HFONT font) {
  // The rectangle is a copy, so the measuring call can change it without moving the caller's.
  if (!surface.DrawTextW(Chars(text), static_cast<std::int32_t>(text.size()), &rect, format | kMeasureOnly, 0, font,
                         qvx::kBlitTransparent, 0, 0, 0, 0, 0, 0))
    return 0;
  return rect.bottom - rect.top;
}

}  // namespace

std::int32_t QVX_STDCALL MeasureTextObject(ObjectHeader* object) {
  TextFields& fields = TextOf(*object);
  if (!fields.needsMeasuring) return 1;
  // Cleared before the work, so a failed measurement is not tried again until something sets the
  // flag anew, as SetTextObjectText does.
  fields.needsMeasuring = 0;
  const RunHeader& header = *object->runHeader;
  // The display size goes in first, so that each early return below leaves the object with a
  // usable size.
  object->width = fields.displayWidth;
  object->height = fields.displayHeight;
  object->hotSpotX = object->hotSpotY = 0;
  const Style style = StyleOf(TextPropertiesOf(*object));
  // Vertically aligned text keeps the whole display box, because DrawTextObject needs that box to
  // place the text in.
  if (AlignsVertically(style.flags)) return 1;
  cSurfaceHandle* surface = WindowSurface(*object);
  if (!surface) return 1;
  const LONG left = object->x - header.displayOriginX;
  const LONG top = object->y - header.displayOriginY;
  RECT rect{left, top, left + fields.displayWidth, top + fields.displayHeight};
  const std::wstring_view text = ShownText(*object);
  if (!surface->DrawTextW(Chars(text), static_cast<std::int32_t>(text.size()), &rect,
                          FormatOf(style.flags) | kMeasureOnly, 0, FontOf(*object, style), qvx::kBlitTransparent, 0, 0, 0,
                          0, 0, 0))
    return 1;
  object->width = rect.right - rect.left;
  object->height = std::min<std::int32_t>(rect.bottom - rect.top, kLargestHeight);
  return 1;
}

std::int32_t QVX_STDCALL DrawTextObject(ObjectHeader* object) {
  cSurfaceHandle* surface = WindowSurface(*object);
  if (!surface) return 0;
  const TextFields& fields = TextOf(*object);
  const Style style = StyleOf(TextPropertiesOf(*object));
  const HFONT font = FontOf(*object, style);
  const std::wstring_view text = ShownText(*object);
  std::uint32_t format = FormatOf(style.flags);
  RECT rect{object->displayLeft, object->displayTop, object->displayRight, object->displayBottom};
  if (AlignsVertically(style.flags)) {
    // Measured without the vertical flags, which are then dropped from the drawing format too: the
    // moved rectangle does the aligning.
    const std::int32_t height = MeasuredHeight(*surface, text, rect, format & ~std::uint32_t{kVerticalAlignment}, font);
    format &= ~std::uint32_t{kVerticalAlignment};
    if (style.flags & kParagraphBottom) {
      rect.top = rect.bottom - height;
    } else {
      // A box from 100 to 200 with text 40 high gives an inset of 30, so the text is drawn from
      // 130 to 170. Text 140 high gives -20 and spreads evenly past both edges, from 80 to 220.
      const std::int32_t inset = (rect.bottom - rect.top - height) / 2;
      rect.top += inset;
      rect.bottom -= inset;
    }
  }
  // This also ends the drawing when measuring failed for bottom-aligned text: height 0 moves the
  // top down to the bottom.
  if (rect.bottom <= rect.top) return 0;
  Word parameter = 0;
  const std::uint32_t ink = InkWord(*object, &parameter);
  const std::int32_t drawn = surface->DrawTextW(Chars(text), static_cast<std::int32_t>(text.size()), &rect, format,
                                                fields.colour, font, qvx::kBlitTransparent,
                                                static_cast<std::int32_t>(ink & kSpriteInkEffect), parameter,
                                                (ink & kSpriteInkSmoothing) ? kBlitSmoothFlag : 0, 0, 0, 0);
  RECT update = rect;
  // The update covers the height the text call returned, counted from the aligned top, rather than
  // the whole display box.
  update.bottom = rect.top + drawn;
  AddUpdateRect(WindowOf(*object), &update);
  return 0;
}

}  // namespace qvx::player

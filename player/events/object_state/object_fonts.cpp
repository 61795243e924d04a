/*
 * An object's font and text colour are read and set here by branching on its kind: extensions
 * answer through their exported routines, while texts and counters use fields in the object's own
 * record. Such a field holds a font bank number, and 0 sends the lookup on to the definition's
 * property block. Record and block sizes are checked before either is read, so a short one reads
 * as having no font. Fonts travel as LOGFONTW and change form only at the call into an extension
 * of 8-bit strings.
 */
#include "events/object_state/object_fonts.h"

#include <cstring>
#include <span>

#include "objects/display/text_object_font.h"
#include "objects/extension_slots.h"
#include "objects/kinds/builtin_kind_record.h"
#include "objects/object_display_support.h"
#include "qvx/application_record.h"
#include "qvx/fonts.h"
#include "qvx/object_definition.h"
#include "qvx/object_parts.h"
#include "runner/data/unaligned.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kDefaultDpi = 96;
// LOGFONTA and LOGFONTW agree up to the face name.
constexpr std::size_t kFontNumbersBytes = offsetof(LOGFONTA, lfFaceName);
// Five LONGs and eight BYTEs make the 28 bytes both layouts share. The memcpy calls below copy
// exactly these, which leaves the face name to be converted on its own.
static_assert(kFontNumbersBytes == offsetof(LOGFONTW, lfFaceName) && kFontNumbersBytes == 28);
QVX_ASSERT_SIZE(LOGFONTW, 92);
QVX_ASSERT_SIZE(LOGFONTA, 60);

// The definition's kind block: display type and font of a counter, the
// paragraph offsets of a text.
constexpr std::size_t kCounterDisplayType = 0x0E;
constexpr std::size_t kCounterFont = 0x12;
constexpr std::uint16_t kCounterShowsText = 5;
constexpr std::size_t kTextParagraphCount = 0x0C;
constexpr std::size_t kTextFirstParagraph = 0x10;

bool IsCounterKind(std::int16_t kind) { return kind == kKindScore || kind == kKindLives || kind == kKindCounter; }

// The kind's own fields when the record holds them whole.
template <class Fields>
Fields* KindFieldsOf(ObjectHeader& object) {
  // The offset depends on the object's flags, so the end is worked out per object. A negative
  // recordSize has to be refused before the cast, which would turn it into a huge size that
  // passes.
  const std::size_t end = BuiltinKindFieldsOffset(object.flags) + sizeof(Fields);
  if (object.recordSize < 0 || static_cast<std::size_t>(object.recordSize) < end) return nullptr;
  return &BuiltinKindFieldsOf<Fields>(object);
}

// A u16 of the property block's kind block, when the block holds it.
bool KindBlockWord(const ObjectHeader& object, std::size_t at, std::uint16_t& word) {
  const auto* block = reinterpret_cast<const std::uint8_t*>(object.properties);
  if (!block) return false;
  // The block starts with its own size and holds, at kPropertyKindData, the kind block's offset
  // from the block's start, 0 for none. With a kind block at 0x40 and a field at 0x12 the word
  // ends at 0x54, so a size of 0x53 is refused. On false the word is left untouched.
  const std::size_t size = Load<std::uint32_t>(block);
  if (size < kPropertyKindData + 2) return false;
  const std::size_t kind = Load<std::uint16_t>(block + kPropertyKindData);
  if (!kind || kind + at + 2 > size) return false;
  word = Load<std::uint16_t>(block + kind + at);
  return true;
}

// The font of the text's first paragraph, which every paragraph uses.
std::int32_t TextDefinitionFont(const ObjectHeader& object) {
  std::uint16_t count = 0, offset = 0, font = 0;
  if (!KindBlockWord(object, kTextParagraphCount, count) || !count) return 0;
  if (!KindBlockWord(object, kTextFirstParagraph, offset)) return 0;
  // The paragraph offset counts from the kind block like the fixed offsets, so it goes through the
  // same bounds check. The font number is the paragraph's first word.
  return KindBlockWord(object, offset, font) ? font : 0;
}

// A block too short to hold the display type counts as not showing text, and SetCounterFont then
// leaves the counter alone.
bool CounterShowsText(const ObjectHeader& object) {
  std::uint16_t type = 0;
  return KindBlockWord(object, kCounterDisplayType, type) && type == kCounterShowsText;
}

void ReadBankFont(std::int32_t number, LOGFONTW& font) {
  // Cleared first, so that number 0, an absent mediaApp and a failed lookup all come out as an
  // all-zero font.
  font = LOGFONTW{};
  FontInfoW info{};
  if (number && Globals().mediaApp && GetFontInfoW(Globals().mediaApp, number, &info, 0)) font = info.font;
}

// Drawn again with the new font or colour, and flagged changed.
void Redisplay(ObjectHeader& object) {
  if (object.display) object.display(&object);
  // The changed mark lives in the motion part, which is touched only when the flags say the object
  // has one.
  if (object.flags & kObjectHasMotion) MotionOf(&object)->changed = 1;
}

// Stores the size twice, in the object and in the kind's own display fields, to keep the two
// equal. The rectangle's position is ignored: (10, 20, 110, 50) gives 100 by 30.
void TakeSize(ObjectHeader& object, const RECT& area, std::int32_t& width, std::int32_t& height) {
  width = object.width = area.right - area.left;
  height = object.height = area.bottom - area.top;
}

std::uint32_t CodePageOf(const ObjectHeader& object) {
  const ApplicationRecord* application = object.runHeader ? object.runHeader->application : nullptr;
  return application ? application->codePage : CP_ACP;
}

bool TakesWideStrings(const ObjectHeader& object) {
  const ApplicationRecord* application = object.runHeader ? object.runHeader->application : nullptr;
  // Without an application or a slot the answer is false, and the extension is handed a LOGFONTA.
  const ExtensionSlot* slot = application ? ExtensionOfKind(*application, object.kind) : nullptr;
  return slot && slot->wideStrings;
}

void ExtensionFont(ObjectHeader& object, const ExtensionRunRoutines& routines, LOGFONTW& font) {
  if (!routines.getRunObjectFont) return;
  if (TakesWideStrings(object)) {
    routines.getRunObjectFont(&object, &font);
    return;
  }
  LOGFONTA narrow{};
  routines.getRunObjectFont(&object, &narrow);
  std::memcpy(&font, &narrow, kFontNumbersBytes);
  // A face name may fill all 32 characters without a terminator, hence the bounded length.
  const int length = static_cast<int>(strnlen(narrow.lfFaceName, LF_FACESIZE));
  const int units = length ? MultiByteToWideChar(CodePageOf(object), MB_PRECOMPOSED, narrow.lfFaceName, length,
                                                 font.lfFaceName, LF_FACESIZE)
                           : 0;
  // Given an explicit length, the conversion writes no terminator, so it is placed here. A name of
  // 5 units gets it at index 5, a full 32 units at index 31 over the last one, and an empty or
  // failed conversion at index 0.
  font.lfFaceName[units > 0 ? std::min(units, LF_FACESIZE - 1) : 0] = L'\0';
}

void SetExtensionFont(ObjectHeader& object, const ExtensionRunRoutines& routines, const LOGFONTW& font,
                      const RECT* area) {
  if (!routines.setRunObjectFont) return;
  if (TakesWideStrings(object)) {
    routines.setRunObjectFont(&object, &font, area);
    return;
  }
  LOGFONTA narrow{};
  std::memcpy(&narrow, &font, kFontNumbersBytes);
  const int length = static_cast<int>(wcsnlen(font.lfFaceName, LF_FACESIZE));
  // A name that needs more than 32 bytes in the code page makes the conversion return 0; the
  // extension then gets an empty face name along with the intact numbers.
  const int bytes = length ? WideCharToMultiByte(CodePageOf(object), 0, font.lfFaceName, length, narrow.lfFaceName,
                                                 LF_FACESIZE, nullptr, nullptr)
                           : 0;
  narrow.lfFaceName[bytes > 0 ? std::min(bytes, LF_FACESIZE - 1) : 0] = '\0';
  routines.setRunObjectFont(&object, &narrow, area);
}

}  // namespace

void GetObjectFont(ObjectHeader& object, LOGFONTW& font) {
  // ExtensionFont may return without writing, so the result is cleared before the kinds part.
  font = LOGFONTW{};
  if (object.kind >= kFirstExtensionKind) {
    if (const ExtensionRunRoutines* routines = ExtensionRoutinesOf(object)) ExtensionFont(object, *routines, font);
  } else if (object.kind == kKindText) {
    const TextFields* fields = KindFieldsOf<TextFields>(object);
    if (fields) ReadBankFont(fields->fontOverride ? fields->fontOverride : TextDefinitionFont(object), font);
  } else if (IsCounterKind(object.kind)) {
    GetCounterFont(object, font);
  }
}

void SetObjectFont(ObjectHeader& object, const LOGFONTW& font, const RECT* area) {
  if (object.kind >= kFirstExtensionKind) {
    if (const ExtensionRunRoutines* routines = ExtensionRoutinesOf(object)) {
      SetExtensionFont(object, *routines, font, area);
    }
  } else if (object.kind == kKindText) {
    // The lookup serves only as a size check, since SetTextObjectFont takes the object itself.
    if (KindFieldsOf<TextFields>(object)) SetTextObjectFont(object, font, area);
  } else if (IsCounterKind(object.kind)) {
    SetCounterFont(object, font, area);
  }
}

bool GetObjectTextColour(ObjectHeader& object, COLORREF& colour) {
  colour = 0;
  if (object.kind >= kFirstExtensionKind) {
    const ExtensionRunRoutines* routines = ExtensionRoutinesOf(object);
    if (!routines) return false;
    // An extension without this export still answers true, with the colour left at 0.
    if (routines->getRunObjectTextColor) colour = routines->getRunObjectTextColor(&object);
    return true;
  }
  if (object.kind == kKindText) {
    const TextFields* fields = KindFieldsOf<TextFields>(object);
    if (fields) colour = fields->colour;
    return fields != nullptr;
  }
  if (IsCounterKind(object.kind)) {
    const CounterFields* fields = KindFieldsOf<CounterFields>(object);
    if (fields) colour = fields->colour1;
    return fields != nullptr;
  }
  return false;
}

void SetObjectTextColour(ObjectHeader& object, COLORREF colour) {
  if (object.kind >= kFirstExtensionKind) {
    const ExtensionRunRoutines* routines = ExtensionRoutinesOf(object);
    if (routines && routines->setRunObjectTextColor) routines->setRunObjectTextColor(&object, colour);
    // Extensions leave before the Redisplay below, so nothing is redrawn or flagged for them here.
    return;
  }
  if (object.kind == kKindText) {
    TextFields* fields = KindFieldsOf<TextFields>(object);
    if (!fields) return;
    fields->colour = colour;
  } else if (IsCounterKind(object.kind)) {
    CounterFields* fields = KindFieldsOf<CounterFields>(object);
    if (!fields) return;
    fields->colour1 = colour;
  } else {
    return;
  }
  Redisplay(object);
}

void GetCounterFont(ObjectHeader& object, LOGFONTW& font) {
  font = LOGFONTW{};
  const CounterFields* fields = KindFieldsOf<CounterFields>(object);
  if (!fields) return;
  std::int32_t number = fields->fontOverride;
  std::uint16_t stored = 0;
  // The definition's number is read only when there is no override; if that fails too, number
  // stays 0 and the font all zero.
  if (!number && KindBlockWord(object, kCounterFont, stored)) number = stored;
  ReadBankFont(number, font);
}

void SetCounterFont(ObjectHeader& object, const LOGFONTW& font, const RECT* area) {
  CounterFields* fields = KindFieldsOf<CounterFields>(object);
  if (!fields || !CounterShowsText(object)) return;
  // Font and size are both in place before Redisplay, so the display routine runs with the new
  // values.
  ReplaceFontOverride(fields->fontOverride, font);
  if (area) TakeSize(object, *area, fields->displayWidth, fields->displayHeight);
  Redisplay(object);
}

std::int32_t ScreenDpi() {
  HDC screen = GetDC(nullptr);
  if (!screen) return kDefaultDpi;
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  // A context from GetDC has to be given back with ReleaseDC, whatever resolution was read.
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kDefaultDpi;
}

}  // namespace qvx::player

// The rich-text object's life: its record, creation with its document and
// scroll bars, the per-frame step, destruction, and the whole-file reads
// of its load and insert actions.
#include "objects/rtf/rich_text_object.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "objects/object_layout.h"
#include "objects/rtf/rich_text_support.h"
#include "objects/rtf/rtf_layout.h"
#include "objects/rtf/rtf_reader.h"
#include "qvx/application_record.h"
#include "qvx/media_app.h"
#include "qvx/memory.h"
#include "qvx/object_definition.h"
#include "qvx/object_parts.h"
#include "qvx/play_windows.h"
#include "qvx/runtime_globals.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// The kind data of a definition's properties.
constexpr std::size_t kKindFlags = 8;
constexpr std::size_t kKindColour = 12;
constexpr std::size_t kKindWidth = 16;
constexpr std::size_t kKindHeight = 20;
constexpr std::size_t kKindRtfLength = 28;
constexpr std::size_t kKindRtf = 32;


// Less room for a scroll bar, whatever the system's bar size.
constexpr std::int32_t kBarRoom = 12;

constexpr char kDefaultText[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
    "{\\*\\generator Msftedit 5.41.15.1507;}\\viewkind4\\uc1\\pard\\f0\\fs20\\par}";

// Reads the definition's kind data, every field bounded by the block.
class KindData {
 public:
  // A null block, one too small to hold the offset, or an offset of 0 leaves at_ at 0. Reads then
  // give 0 and Rtf gives null, so callers need no check of their own.
  explicit KindData(const std::uint8_t* properties) : block_(properties) {
    if (!properties) return;
    size_ = GetMemorySize(properties);
    std::uint16_t offset = 0;
    if (Holds(kPropertyKindData, 2)) std::memcpy(&offset, properties + kPropertyKindData, 2);
    at_ = offset;
  }
  std::uint32_t U32(std::size_t field) const { return Read<std::uint32_t>(field); }
  std::uint16_t U16(std::size_t field) const { return Read<std::uint16_t>(field); }
  // The RTF bytes, cut to what the block holds.
  const std::uint8_t* Rtf(std::size_t& length) const {
    length = 0;
    // Makes sure that the text's start lies inside the block; otherwise the subtraction that
    // follows would wrap to a huge length.
    if (!block_ || at_ == 0 || !Holds(at_ + kKindRtf, 0)) return nullptr;
    // A stored length that is too large is cut: in a block of 1000 bytes with the kind data at
    // 200, the text starts at 232, so a length of 900 becomes 768.
    length = std::min<std::size_t>(U32(kKindRtfLength), size_ - (at_ + kKindRtf));
    return block_ + at_ + kKindRtf;
  }

 private:
  // Compares with what is left instead of adding, so that a large count cannot wrap: with size
  // 100, offset 98 and 4 bytes, 4 exceeds the remaining 2 and the answer is false.
  bool Holds(std::size_t offset, std::size_t bytes) const { return offset <= size_ && bytes <= size_ - offset; }
  template <typename T>
  T Read(std::size_t field) const {
    T value{};
    if (block_ && at_ != 0 && Holds(at_ + field, sizeof(T))) std::memcpy(&value, block_ + at_ + field, sizeof(T));
    return value;
  }

  const std::uint8_t* block_;
  std::size_t size_ = 0;
  std::size_t at_ = 0;
};

void SetUpDocument(ObjectHeader* object, RichTextFields& fields) {
  RtfDocument& document = *fields.document;
  const ApplicationRecord* application = object->runHeader ? object->runHeader->application : nullptr;
  document.codePage = application ? application->codePage : 0;
  // A first size for the load, less kBarRoom if the definition asks for the bar, whether or not it
  // will appear. DisplayRichTextObject later sets the size from the bars that exist.
  const std::int32_t width = object->width - ((fields.definitionFlags & kRichTextVerticalBar) ? kBarRoom : 0);
  const std::int32_t height = object->height - ((fields.definitionFlags & kRichTextHorizontalBar) ? kBarRoom : 0);
  SetRtfDocumentProperty(document, width, height, kRtfPropertySize);
  SetRtfDocumentProperty(document, fields.definitionFlags, 0, kRtfPropertySetFlags);
  SetRtfDocumentProperty(document, fields.background, 0, kRtfPropertyBackground);
}

// False has two forms: fields.document is null when no document could be made, and set when the
// text did not load. LoadRichText tells them apart to decide on the default text.
bool Load(ObjectHeader* object, RichTextFields& fields, const std::uint8_t* text, std::size_t length) {
  fields.document = CreateRtfDocument();
  if (!fields.document) return false;
  SetUpDocument(object, fields);
  RichTextDc dc(object);
  return LoadRtfDocument(*fields.document, dc.get(), text, length) != 0;
}

void DestroyBar(HWND& bar) {
  if (bar) DestroyWindow(bar);
  bar = nullptr;
}

// Makes, ranges and places one bar; false when it could not be made.
bool SetUpBar(ObjectHeader* object, HWND& bar, const RECT& rect, DWORD style, Word number, std::int32_t range,
              std::int32_t scroll) {
  // A bar that exists is kept and only gets its new range and position, so its window is
  // subclassed once.
  if (!bar) {
    RunHeader& header = *object->runHeader;
    // Starts hidden and at 16 by 16; the requests SetupRichTextScrollBars adds make the next
    // display size and show it.
    bar = CreateWindowExW(0, L"SCROLLBAR", L"", style, rect.left, rect.top, 16, 16, header.frameWindow, nullptr,
                          GetModuleHandleW(nullptr), nullptr);
    if (!bar) return false;
    header.services.subclassWindows(object, number, 0);
  }
  SetScrollRange(bar, SB_CTL, 0, range, FALSE);
  // The range is set without a redraw and the position with one, so the bar is painted once. A
  // scroll of 500 with a range of 300 becomes 300. std::clamp needs a range that is not negative;
  // both callers pass one above 0.
  SetScrollPos(bar, SB_CTL, std::clamp(scroll, 0, range), TRUE);
  return true;
}

}  // namespace

std::size_t RichTextFieldsOffset(std::uint32_t objectFlags) {
  constexpr std::size_t kAlign = alignof(RichTextFields);
  // Rounds the end of the parts up to the alignment of the fields: with an alignment of 8, an end
  // of 452 gives 459 / 8 * 8 = 456.
  const std::size_t partsEnd = (PartsLayoutOf(objectFlags).end + kAlign - 1) / kAlign * kAlign;
  return std::max(offsetof(RichTextObject, fields), partsEnd);
}

// The place is worked out from the flags at each call, so the flags that decide the parts must
// stay as they were when RichTextObjectSize sized the record; otherwise the fields would be sought
// at another address.
RichTextFields* RichTextFieldsOf(ObjectHeader* object) {
  return reinterpret_cast<RichTextFields*>(reinterpret_cast<std::uint8_t*>(object) + RichTextFieldsOffset(object->flags));
}

std::int32_t RichTextObjectSize(const std::uint8_t* properties) {
  return static_cast<std::int32_t>(RichTextFieldsOffset(ObjectFlagsOf(properties)) + sizeof(RichTextFields));
}

std::int32_t RichTextScrollRangeX(ObjectHeader* object) {
  const RtfDocument* document = RichTextFieldsOf(object)->document;
  const RtfText* text = document ? document->CurrentText() : nullptr;
  if (!text) return 0;
  // Text that fits gives 0: 200 wide in an object of 300, with rect.left 0, makes -100, raised to
  // 0. SetupRichTextScrollBars then removes the bar.
  return std::max(0, (text->rect.right - text->rect.left) - object->width - text->rect.left);
}

std::int32_t RichTextScrollRangeY(ObjectHeader* object) {
  const RtfDocument* document = RichTextFieldsOf(object)->document;
  const RtfText* text = document ? document->CurrentText() : nullptr;
  if (!text) return 0;
  return std::max(0, (text->rect.bottom - text->rect.top) - object->height - text->rect.top);
}

bool LoadRichText(ObjectHeader* object, const std::uint8_t* text, std::size_t length) {
  RichTextFields& fields = *RichTextFieldsOf(object);
  DestroyRtfDocument(fields.document);
  fields.document = nullptr;
  const bool loaded = Load(object, fields, text, length);
  // A document whose text did not load is replaced by a fresh one with the default text. The
  // function still returns false then, though the object has a document to show.
  if (!loaded && fields.document) {
    DestroyRtfDocument(fields.document);
    fields.document = nullptr;
    Load(object, fields, reinterpret_cast<const std::uint8_t*>(kDefaultText), sizeof kDefaultText - 1);
  }
  if (!fields.document) return false;
  // Assigned rather than added, so older requests are dropped. The scroll bar setup has to come
  // afterwards, as it may add kRichTextShowBars.
  fields.request = kRichTextRedraw | kRichTextMoved | kRichTextResized;
  SetupRichTextScrollBars(object);
  object->flags = (object->flags & ~0x4u) | ((fields.definitionFlags & kRichTextTransparent) << 2);
  return loaded;
}

std::int32_t SetupRichTextScrollBars(ObjectHeader* object) {
  RichTextFields& fields = *RichTextFieldsOf(object);
  if (!fields.document) return 0;
  const std::int32_t x = object->x, y = object->y, w = object->width, h = object->height;
  // Rebuilt from the object at each call, so that the corner cuts further down do not add up. At x
  // 100 with a width of 300 and a 17 pixel bar, the vertical bar spans 383 to 400.
  if (fields.definitionFlags & kRichTextVerticalBar) fields.verticalRect = {x + w - fields.barWidth, y, x + w, y + h};
  if (fields.definitionFlags & kRichTextHorizontalBar) {
    fields.horizontalRect = {x, y + h - fields.barHeight, x + w, y + h};
  }
  std::int32_t result = 0;
  if (fields.definitionFlags & kRichTextHorizontalBar) {
    const std::int32_t range = RichTextScrollRangeX(object);
    if (range <= 0) {
      DestroyBar(fields.windows.horizontal);
    } else {
      // Ends the vertical bar above the horizontal one, so that the two do not overlap in the
      // corner.
      fields.verticalRect.bottom -= fields.barHeight;
      if (!SetUpBar(object, fields.windows.horizontal, fields.horizontalRect, WS_CHILD, 0, range,
                    fields.document->scrollX)) {
        result = -1;
      }
      fields.request |= kRichTextResized | kRichTextShowBars;
    }
  }
  if (fields.definitionFlags & kRichTextVerticalBar) {
    const std::int32_t range = RichTextScrollRangeY(object);
    if (range <= 0) {
      DestroyBar(fields.windows.vertical);
    } else {
      // The horizontal bar may already have been made from this rectangle, but SetUpBar uses only
      // left and top, so cutting the right side here is not too late.
      fields.horizontalRect.right -= fields.barWidth;
      if (!SetUpBar(object, fields.windows.vertical, fields.verticalRect, WS_CHILD | SBS_VERT, 1, range,
                    fields.document->scrollY)) {
        result = -1;
      }
      fields.request |= kRichTextResized | kRichTextShowBars;
    }
  }
  return result;
}

// The record has to arrive zero-filled: the load passes the old document to DestroyRtfDocument and
// tests the bar handles before anything here has set them. Surface and bar sizes must be ready
// before the load, which uses both. The result is -1 when the definition's own text did not load,
// even if the default text took its place.
std::int32_t CreateRichTextObject(ObjectHeader* object, const std::uint8_t* properties, ObjectCreateParams*) {
  RichTextFields& fields = *RichTextFieldsOf(object);
  const KindData kind(properties);
  object->identifier = kRichTextIdentifier;
  object->width = kind.U16(kKindWidth);
  object->height = kind.U16(kKindHeight);
  fields.definitionFlags = kind.U32(kKindFlags);
  fields.background = kind.U32(kKindColour);
  if (Globals().displayMode & kModeDisplayDriver) {
    if (cSurfaceHandle* window = GetWindowSurface(object->runHeader->framePlayWindow, 0)) {
      cSurfaceHandle* prototype = nullptr;
      GetSurfacePrototype(&prototype, window->GetDepth(), kTypeDibSectionWithDC, kDriverBuiltIn);
      if (prototype && (fields.surface = NewSurfaceHandle()) != nullptr) {
        fields.surface->Create(std::max(1, object->width), std::max(1, object->height), prototype);
        // A surface that fails is dropped and creation goes on; DrawThroughSurface makes a
        // temporary one instead.
        if (!fields.surface->IsValid()) {
          DeleteSurfaceHandle(fields.surface);
          fields.surface = nullptr;
        }
      }
    }
  }
  fields.windows.count = 2;
  object->windowListOffset =
      static_cast<std::int32_t>(RichTextFieldsOffset(object->flags) + offsetof(RichTextFields, windows));
  fields.barWidth = GetSystemMetrics(SM_CXVSCROLL);
  fields.barHeight = GetSystemMetrics(SM_CYHSCROLL);
  // Unlike an ordinary position, so that the first frame step counts as a move.
  fields.lastX = 0x7FFF;
  fields.lastY = 0x7FFF;
  std::size_t length = 0;
  const std::uint8_t* rtf = kind.Rtf(length);
  return LoadRichText(object, rtf, length) ? 0 : -1;
}

// Answers 2 while a request waits or the position has changed, else 0. An object that is not
// hidden, or has no sprite, asks anew for placing, sizing and showing its bars in each step.
std::int32_t QVX_STDCALL RichTextFrameStep(ObjectHeader* object) {
  RichTextFields& fields = *RichTextFieldsOf(object);
  const ObjectSprite* sprite = SpriteOf(object);
  if (sprite && (sprite->visibility & kVisibleHidden)) {
    // The bars are windows of their own, so hiding the sprite does not hide them.
    if (fields.windows.horizontal) ShowWindow(fields.windows.horizontal, SW_HIDE);
    if (fields.windows.vertical) ShowWindow(fields.windows.vertical, SW_HIDE);
  } else {
    fields.request |= kRichTextMoved | kRichTextResized | kRichTextShowBars;
  }
  std::int32_t result = fields.request ? 2 : 0;
  if (object->x != fields.lastX || object->y != fields.lastY) {
    fields.lastX = static_cast<std::int16_t>(object->x);
    fields.lastY = static_cast<std::int16_t>(object->y);
    fields.request |= kRichTextMoved;
    result = 2;
  }
  return result;
}

// The bar handles and pointers are cleared after their release, so the record keeps no address of
// something already freed.
void DestroyRichTextObject(ObjectHeader* object, bool) {
  RichTextFields& fields = *RichTextFieldsOf(object);
  DestroyBar(fields.windows.horizontal);
  DestroyBar(fields.windows.vertical);
  DestroyRtfDocument(fields.document);
  fields.document = nullptr;
  DeleteSurfaceHandle(fields.surface);
  fields.surface = nullptr;
}

}  // namespace qvx::player

// Scrolling and zooming a rich-text object: by events, by its scroll bars
// (the frame hook of their WM_HSCROLL and WM_VSCROLL) and by a position file.
#include <algorithm>
#include <cstring>

#include "objects/rtf/rich_text_object.h"
#include "objects/rtf/rich_text_support.h"
#include "objects/rtf/rtf_layout.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// Pixels moved by one SB_LINEUP or SB_LINEDOWN; a page step uses the object's own width or height
// instead.
constexpr std::int32_t kLineStepX = 8;
constexpr std::int32_t kLineStepY = 12;

// The document keeps the scroll exactly as given, and only the bar's thumb is limited. With a
// range of 200, a scroll of 500 is stored as 500 while the bar stands at 200. An unchanged value
// returns early, so nothing is drawn again.
void SetScroll(ObjectHeader* object, std::int32_t scroll, bool horizontal) {
  RichTextFields& fields = *RichTextFieldsOf(object);
  if (!fields.document) return;
  std::int32_t& current = horizontal ? fields.document->scrollX : fields.document->scrollY;
  if (scroll == current) return;
  current = scroll;
  object->runHeader->services.callDisplayRoutine(object, 0, 0);
  if (HWND bar = horizontal ? fields.windows.horizontal : fields.windows.vertical) {
    const std::int32_t range = horizontal ? RichTextScrollRangeX(object) : RichTextScrollRangeY(object);
    SetScrollPos(bar, SB_CTL, std::clamp(scroll, 0, range), TRUE);
  }
}

}  // namespace

void SetRichTextScrollX(ObjectHeader* object, std::int32_t scroll) { SetScroll(object, scroll, true); }
void SetRichTextScrollY(ObjectHeader* object, std::int32_t scroll) { SetScroll(object, scroll, false); }

// Lays out again only when the zoom was accepted and differs, because the change empties the font
// cache and the old measurements no longer hold. The refresh runs in either case.
void SetRichTextZoom(ObjectHeader* object, std::int32_t zoom) {
  RichTextFields& fields = *RichTextFieldsOf(object);
  if (!fields.document) return;
  if (SetRtfDocumentProperty(*fields.document, zoom, 0, kRtfPropertyZoom)) {
    RichTextDc dc(object);
    LayoutRtfDocument(*fields.document, dc.get());
  }
  RefreshRichText(object);
}

std::uint32_t QVX_STDCALL RichTextScrollMessage(RunHeader*, HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_HSCROLL && message != WM_VSCROLL) return 0;
  HWND bar = reinterpret_cast<HWND>(lParam);
  // lParam is null when the message comes from a window's built-in scroll bar and not from a
  // scroll bar control.
  if (!bar) return 0;
  auto* object = static_cast<ObjectHeader*>(GetPropW(bar, MAKEINTATOM(Atoms().krdp)));
  // The identifier is checked before the fields are read, since their place in the record holds
  // for this kind only.
  if (!object || object->identifier != kRichTextIdentifier) return 0;
  RichTextFields& fields = *RichTextFieldsOf(object);
  if (!fields.document) return 4;
  const bool horizontal = message == WM_HSCROLL;
  std::int32_t& scroll = horizontal ? fields.document->scrollX : fields.document->scrollY;
  const std::int32_t line = horizontal ? kLineStepX : kLineStepY;
  const std::int32_t page = horizontal ? object->width : object->height;
  std::int32_t position = scroll;
  switch (LOWORD(wParam)) {
    case SB_LINEUP:
      position -= line;
      break;
    case SB_LINEDOWN:
      position += line;
      break;
    case SB_PAGEUP:
      position -= page;
      break;
    case SB_PAGEDOWN:
      position += page;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      // The message carries the thumb position in 16 bits, so dragging reaches 65535 at most.
      position = HIWORD(wParam);
      break;
    default:
      break;
  }
  // At 95 in a range of 100, a vertical line step gives 107, cut to 100. Codes without a case,
  // such as SB_ENDSCROLL, come here too, so a scroll stored beyond the range is brought back into
  // it.
  position = std::clamp(position, 0, horizontal ? RichTextScrollRangeX(object) : RichTextScrollRangeY(object));
  if (position != scroll) {
    scroll = position;
    SetScrollPos(bar, SB_CTL, position, TRUE);
    object->runHeader->services.callDisplayRoutine(object, 0, 0);
  }
  return 4;
}

// Writes the three words in the machine's byte order, or nothing at all when the room is too
// small.
std::size_t SaveRichTextState(ObjectHeader* object, std::uint8_t* out, std::size_t room) {
  const RtfDocument* document = RichTextFieldsOf(object)->document;
  if (!document || room < kRichTextStateBytes) return 0;
  const std::int32_t words[3] = {document->scrollX, document->scrollY, document->zoom};
  std::memcpy(out, words, sizeof words);
  return kRichTextStateBytes;
}

// Without a document there is nothing to apply, which counts as success. Null or short input is
// refused before anything changes.
bool LoadRichTextState(ObjectHeader* object, const std::uint8_t* bytes, std::size_t length) {
  if (!RichTextFieldsOf(object)->document) return true;
  if (!bytes || length < kRichTextStateBytes) return false;
  std::int32_t words[3];
  std::memcpy(words, bytes, sizeof words);
  SetRichTextScrollX(object, words[0]);
  SetRichTextScrollY(object, words[1]);
  SetRichTextZoom(object, words[2]);
  return true;
}

}  // namespace qvx::player

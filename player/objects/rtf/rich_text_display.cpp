// Drawing a rich-text object: its scroll bars placed and shown, its
// document drawn into its own surface, a temporary one (for ink effects),
// or the window surface's device context.
#include <algorithm>

#include "objects/object_display_support.h"
#include "objects/rtf/rich_text_object.h"
#include "objects/rtf/rich_text_support.h"
#include "objects/rtf/rtf_layout.h"
#include "qvx/application_record.h"
#include "qvx/media_app.h"
#include "qvx/object_parts.h"
#include "qvx/palettes.h"
#include "qvx/play_windows.h"
#include "qvx/runtime_globals.h"
#include "qvx/sprites.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_implementation.h"
#include "qvx/surface_library.h"
#include "runner/header/run_header_state.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kPaletteMode = 3;  // the 256-colour depth mode
constexpr std::uint32_t kDrawDocument = kRtfDrawText | kRtfDrawClip | kRtfDrawFill;

// Places a bar at its rectangle: resized as well, or moved only.
void Place(HWND bar, const RECT& rect, bool resize) {
  if (!bar) return;
  // With SWP_NOSIZE the width and height are ignored, so a mere move keeps the bar's size whatever
  // the rectangle says.
  SetWindowPos(bar, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE | (resize ? 0 : SWP_NOSIZE));
}

// The colour drawn for colours a 256-colour palette lacks.
COLORREF SubstituteColour() {
  const RuntimeGlobals& globals = Globals();
  if (globals.displayModePrivate == kPaletteMode) {
    return GetModePaletteColor(globals.mediaApp, kPaletteMode, GetMediaAppBlackIndex(globals.mediaApp));
  }
  return 8;
}

// Draws through a surface: the own one or a temporary one, blitted to the
// window surface with the object's ink.
void DrawThroughSurface(ObjectHeader* object, RichTextFields& fields, std::uint32_t request) {
  RtfDocument& document = *fields.document;
  cSurfaceHandle* window = GetWindowSurface(object->runHeader->framePlayWindow, 0);
  if (!window) return;
  // Copied by value, since the document's position is set to 0, 0 for the drawing and the old
  // corner is needed afterwards for both the restore and the blit.
  const RtfRect view = document.view;
  cSurfaceHandle* surface = fields.surface;
  cSurfaceHandle* temporary = nullptr;
  if (!surface) {
    cSurfaceHandle* prototype = nullptr;
    GetSurfacePrototype(&prototype, window->GetDepth(), kTypeDibSectionWithDC, kDriverBuiltIn);
    if (!prototype || !(temporary = NewSurfaceHandle())) return;
    // An empty view still asks for one pixel: left 10 and right 10 give 0, which max raises to 1.
    temporary->Create(std::max(1, view.right - view.left), std::max(1, view.bottom - view.top), prototype);
    if (!temporary->IsValid()) {
      DeleteSurfaceHandle(temporary);
      return;
    }
    surface = temporary;
  }
  // The fill comes before the text and in the same colour that is made transparent, so that pixels
  // the document leaves alone drop out in a transparent blit.
  surface->Fill(fields.background);
  const bool transparent = (fields.definitionFlags & kRichTextTransparent) != 0;
  if (transparent) surface->SetTransparentColor(fields.background);
  if (HDC dc = surface->GetDC()) {
    // Pixel 0, 0 of the surface stands for the view's corner. With the view at 120, 80 the
    // document would otherwise be drawn 120 pixels too far right and 80 too far down; the blit
    // adds that offset instead.
    SetRtfDocumentProperty(document, 0, 0, kRtfPropertyPosition);
    SetRtfDocumentProperty(document, reinterpret_cast<std::intptr_t>(Globals().palette), 0, kRtfPropertyPalette);
    SetRtfDocumentProperty(document, SubstituteColour(), 0, kRtfPropertySubstitute);
    DrawRtfDocument(document, dc, request | kDrawDocument);
    SetRtfDocumentProperty(document, view.left, view.top, kRtfPropertyPosition);
    surface->ReleaseDC(dc);
  }
  std::uint32_t ink = 0;
  Word parameter = 0;
  if (const ObjectSprite* sprite = SpriteOf(object)) {
    ink = sprite->ink;
    parameter = sprite->inkParameter;
  }
  surface->Blit(*window, view.left, view.top, transparent ? 1 : 0, static_cast<std::int32_t>(ink & kSpriteInkEffect),
                parameter, (ink & kSpriteInkSmoothing) ? kBlitSmooth : 0);
  // Still null when the object's own surface was used, so that one stays alive for the next
  // drawing.
  DeleteSurfaceHandle(temporary);
}

}  // namespace

// Takes the device context from the object's own surface if it has one, else from the window
// surface. The destructor makes the same choice again from fields.surface, so that field must not
// change in between, or the context would go back to the wrong owner.
RichTextDc::RichTextDc(ObjectHeader* object) : object_(object) {
  RichTextFields& fields = *RichTextFieldsOf(object);
  if (fields.surface) {
    dc_ = fields.surface->GetDC();
  } else if (object->runHeader && object->runHeader->framePlayWindow) {
    dc_ = GetWindowSurfaceDC(object->runHeader->framePlayWindow);
  }
}

RichTextDc::~RichTextDc() {
  if (!dc_) return;
  RichTextFields& fields = *RichTextFieldsOf(object_);
  if (fields.surface) {
    fields.surface->ReleaseDC(dc_);
  } else {
    ReleaseWindowSurfaceDC(object_->runHeader->framePlayWindow, dc_);
  }
}

// Takes the display origin off a frame rectangle and, for a stretched window with kRunScaleMouse
// set, scales the result in 16.16 fixed point. With a client width of 800 and a play width of 640,
// scaleX is 81920 (1.25 times 65536), and a left of 100 becomes 125.
RECT ToWindowRect(ObjectHeader* object, RECT rect) {
  RunHeader& header = *object->runHeader;
  OffsetRect(&rect, -header.displayOriginX, -header.displayOriginY);
  const bool stretched = header.application && (header.application->header.flags1 & kHeaderStretchedWindow);
  if (!header.state || !(header.state->flags & kRunScaleMouse) || !stretched) return rect;
  RECT client{};
  GetClientRect(header.frameWindow, &client);
  RECT play{};
  GetWindowClientRect(header.framePlayWindow, &play);
  // A client area without size would shrink the rectangle to nothing, and a play size of 0 would
  // divide by zero, so both cases keep the unscaled rectangle.
  if (IsRectEmpty(&client) || play.right <= 0 || play.bottom <= 0) return rect;
  const std::int64_t scaleX = (static_cast<std::int64_t>(client.right) << 16) / play.right;
  const std::int64_t scaleY = (static_cast<std::int64_t>(client.bottom) << 16) / play.bottom;
  return {static_cast<LONG>(rect.left * scaleX >> 16), static_cast<LONG>(rect.top * scaleY >> 16),
          static_cast<LONG>(rect.right * scaleX >> 16), static_cast<LONG>(rect.bottom * scaleY >> 16)};
}

std::int32_t QVX_STDCALL DisplayRichTextObject(ObjectHeader* object) {
  RichTextFields& fields = *RichTextFieldsOf(object);
  if (!fields.document) return 0;
  RtfDocument& document = *fields.document;
  SetDisplayRect(*object);
  const std::uint32_t request = fields.request;
  HWND horizontal = fields.windows.horizontal;
  HWND vertical = fields.windows.vertical;
  // RichTextFrameStep sets both bits together for an object that is not hidden, so the bars follow
  // it in each such step.
  if ((request & (kRichTextMoved | kRichTextResized)) == (kRichTextMoved | kRichTextResized)) {
    // The bars' rectangles from the display rectangle: back in frame
    // coordinates first, as the conversion takes them.
    const RunHeader& header = *object->runHeader;
    RECT display{object->displayLeft, object->displayTop, object->displayRight, object->displayBottom};
    OffsetRect(&display, header.displayOriginX, header.displayOriginY);
    if (fields.definitionFlags & kRichTextVerticalBar) {
      fields.verticalRect = ToWindowRect(object, {display.right - fields.barWidth, display.top, display.right, display.bottom});
    }
    if (fields.definitionFlags & kRichTextHorizontalBar) {
      fields.horizontalRect =
          ToWindowRect(object, {display.left, display.bottom - fields.barHeight, display.right, display.bottom});
    }
  }
  if (request & kRichTextResized) {
    // Room for a bar is taken off only while its window exists, not whenever the definition asks
    // for one: a width of 300 with a 17 pixel bar leaves 283, and the full 300 without the bar.
    const std::int32_t width = object->displayRight - object->displayLeft - (vertical ? fields.barWidth : 0);
    const std::int32_t height = object->displayBottom - object->displayTop - (horizontal ? fields.barHeight : 0);
    SetRtfDocumentProperty(document, width, height, kRtfPropertySize);
    Place(horizontal, fields.horizontalRect, true);
    Place(vertical, fields.verticalRect, true);
  }
  if (request & kRichTextMoved) {
    SetRtfDocumentProperty(document, object->displayLeft, object->displayTop, kRtfPropertyPosition);
    Place(horizontal, fields.horizontalRect, false);
    Place(vertical, fields.verticalRect, false);
  }
  // The bars are created without WS_VISIBLE, so they need this call to appear. It follows the
  // placing, so that they do not show up at their 16 by 16 starting size.
  if (request & kRichTextShowBars) {
    if (horizontal) ShowWindow(horizontal, SW_SHOW);
    if (vertical) ShowWindow(vertical, SW_SHOW);
  }
  const ObjectSprite* sprite = SpriteOf(object);
  const std::uint32_t ink = sprite ? sprite->ink : 0;
  if ((Globals().displayMode & kModeDisplayDriver) || (ink & kSpriteInkEffect) || (ink & kSpriteInkSmoothing)) {
    DrawThroughSurface(object, fields, request);
  } else {
    RichTextDc dc(object);
    if (dc.get()) DrawRtfDocument(document, dc.get(), request | kDrawDocument);
  }
  if (PlayWindow* window = object->runHeader->framePlayWindow) {
    const RECT view{document.view.left, document.view.top, document.view.right, document.view.bottom};
    AddUpdateRect(window, &view);
  }
  // Requests count as served even where no context or surface could be had.
  fields.request = 0;
  return 0;
}

// The redraw bit is set after the call because DisplayRichTextObject ends by zeroing request; set
// before it, the bit would be lost. It then waits for RichTextFrameStep, which answers 2 because
// of it.
void RefreshRichText(ObjectHeader* object) {
  object->runHeader->services.callDisplayRoutine(object, 0, 0);
  RichTextFieldsOf(object)->request |= kRichTextRedraw;
}

}  // namespace qvx::player

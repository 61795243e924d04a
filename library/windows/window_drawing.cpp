// Drawing into window surface 0: fills, frames, lines, text and bank
// images, each adding what it touched to the window's update list.
#include <algorithm>

#include "qvx/image_surfaces.h"
#include "qvx/images.h"
#include "qvx/surface_handle.h"
#include "qvx/text.h"
#include "services/text_internal.h"
#include "windows/play_window.h"
#include "windows/window_surfaces.h"

namespace lib = qvx::lib;

namespace {

// Format bit: measure the text only.
constexpr std::uint32_t kMeasureText = 0x8000;
// With kMeasureText: let '&' mark a prefix as DrawText does by default.
constexpr std::uint32_t kMeasureWithPrefixes = 0x4000;
// The format bits a measurement keeps (centring, right, single line).
constexpr std::uint32_t kMeasuredFormat = 0x27;
// The fixed arguments after the font: transparent mode, no ink, no
// parameter, no flags, no margins, tabs of 8.
constexpr std::int32_t kTextMode = 1;
constexpr std::int32_t kTabLength = 8;

// Ink word bits of a bank image's blit.
constexpr std::uint32_t kInkTransparent = 0x10000000;
constexpr std::uint32_t kInkSmoothing = 0x20000000;
constexpr std::uint32_t kInkEffect = 0xFFFF;
// DrawImageInWindow flags.
constexpr std::uint32_t kImageAtHotSpot = 0x1;
constexpr std::uint32_t kImageOpaque = 0x2;

// The field holds the width less one: 0 is a pen one pixel wide, 2 a pen of three.
std::int32_t PenWidth(const PlayWindow* pw) { return pw->penWidthLessOne + 1; }

// Reads surface 0 without a check, so callers ask for the drawing surface first.
bool IsDriverScreen(const PlayWindow* pw) { return pw->surface0->GetType() == qvx::kTypeDriverScreen; }

// Surface 0's device context for the length of a drawing, with the window's
// pen selected when it has one.
class DrawingDC {
 public:
  // The handle is declared before the context and so is set by the time GetDC is called on it.
  // When no context is had, no pen is selected and get() returns null, which callers test.
  explicit DrawingDC(PlayWindow* pw) : handle_(pw->surface0), dc_(handle_->GetDC()) {
    if (dc_ && pw->pen) oldPen_ = SelectObject(dc_, pw->pen);
  }
  // The old pen goes back before the context is released. GDI does not delete a pen that is still
  // selected, and the window's pen is deleted along with its other resources.
  ~DrawingDC() {
    if (!dc_) return;
    if (oldPen_) SelectObject(dc_, oldPen_);
    handle_->ReleaseDC(dc_);
  }
  // A copy would release the same context a second time.
  DrawingDC(const DrawingDC&) = delete;
  DrawingDC& operator=(const DrawingDC&) = delete;
  HDC get() const { return dc_; }

 private:
  cSurfaceHandle* handle_;
  HDC dc_;
  HGDIOBJ oldPen_ = nullptr;
};

void AddRect(PlayWindow* pw, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  AddUpdateRectXY(pw, left, top, right, bottom);
}

// An area drawn with smoothing reaches one pixel further on every side.
RECT DrawnArea(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, bool smoothing) {
  // With smoothing, a 10 by 10 image at (0, 5) gives left 0, top 4, right 11 and bottom 16; the
  // left and top edges stop at 0.
  if (!smoothing) return {x, y, x + width, y + height};
  return {std::max(x - 1, 0), std::max(y - 1, 0), x + width + 1, y + height + 1};
}

}  // namespace

// Right and bottom are exclusive here, as in GDI's FillRect, while FillWindowRect includes them.
// The area joins the update list even when no device context can be had.
void FillWindowRectBrush(PlayWindow* pw, std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom, HBRUSH brush) {
  if (!lib::DrawingSurface(pw)) return;
  const RECT rect{left, top, right, bottom};
  AddUpdateRect(pw, &rect);
  const DrawingDC dc(pw);
  if (dc.get()) FillRect(dc.get(), &rect, brush);
}

void FillWindowRect(PlayWindow* pw, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                    COLORREF colour) {
  cSurfaceImplementation* surface = lib::DrawingSurface(pw);
  if (!surface) return;
  // Both corners are included: left 10 and right 19 fill ten columns, and the update rectangle
  // ends at 20.
  surface->FillRect(left, top, right - left + 1, bottom - top + 1, colour);
  AddRect(pw, left, top, right + 1, bottom + 1);
}

// The four values are left, top, right and bottom, the last two inclusive: 2, 3, 11, 7 become a
// rectangle with right 12 and bottom 8.
void DrawWindowRect(PlayWindow* pw, const std::int16_t* corners) {
  if (!corners) return;
  const RECT rect{corners[0], corners[1], corners[2] + 1, corners[3] + 1};
  DrawWindowFrameRect(pw, &rect);
}

void DrawWindowFrameRect(PlayWindow* pw, const RECT* rect) {
  if (!lib::DrawingSurface(pw) || !rect) return;
  const std::int32_t a = PenWidth(pw);
  const RECT r = *rect;
  // A driver screen draws the frame itself with the window's pen width and colour; this path takes
  // no device context and adds nothing to the update list.
  if (IsDriverScreen(pw)) {
    pw->surface0->DrawRectangleSimple(r.left, r.top, r.right, r.bottom, 0, a, pw->penColour, 0);
    return;
  }
  AddUpdateRect(pw, &r);
  {
    const DrawingDC dc(pw);
    if (dc.get()) {
      // DrawFocusRect draws by XOR, so a second call with the same rectangle takes the frame away
      // again. It has a fixed one-pixel border, which is why wider pens go through Rectangle.
      if (pw->rasterOperation == R2_XORPEN && pw->penWidthLessOne == 0) {
        DrawFocusRect(dc.get(), &r);
      } else {
        // Rectangle also fills its inside with the selected brush; the null brush leaves the
        // picture within the frame untouched.
        const HGDIOBJ oldBrush = SelectObject(dc.get(), GetStockObject(NULL_BRUSH));
        Rectangle(dc.get(), r.left, r.top, r.right, r.bottom);
        SelectObject(dc.get(), oldBrush);
      }
    }
  }
  AddRect(pw, r.left, r.top, r.right, r.top + a);
  AddRect(pw, r.right - a, r.top + a, r.right, r.bottom - a);
  AddRect(pw, r.left, r.bottom - a, r.right, r.bottom);
  AddRect(pw, r.left, r.top + a, r.left + a, r.bottom - a);
}

// The array must hold one point more than there are segments: three segments read points[0] to
// points[3].
void DrawWindowPolyline(PlayWindow* pw, const POINT* points, std::int32_t segments) {
  if (!lib::DrawingSurface(pw) || !points || segments <= 0) return;
  if (IsDriverScreen(pw)) {
    for (std::int32_t i = 0; i < segments; ++i) {
      pw->surface0->DrawLine(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, PenWidth(pw), pw->penColour);
    }
    return;
  }
  const DrawingDC dc(pw);
  if (!dc.get()) return;
  // The background mode and colour show in the gaps of a broken pen; the raster operation decides
  // how the pen mixes with the pixels already there.
  SetBkMode(dc.get(), pw->backgroundMode);
  SetROP2(dc.get(), pw->rasterOperation);
  SetBkColor(dc.get(), pw->backgroundColour);
  RECT box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (std::int32_t i = 1; i <= segments; ++i) {
    box = {std::min(box.left, points[i].x), std::min(box.top, points[i].y), std::max(box.right, points[i].x),
           std::max(box.bottom, points[i].y)};
  }
  // The pen covers its width around the points, the last row and column
  // included.
  const std::int32_t reach = (pw->pen ? PenWidth(pw) : 1) / 2;
  // With a pen of three pixels the reach is 1, so points from x 10 to 20 give the edges 9 and 22.
  // Without a pen of its own the window draws with the context's pen, counted as one pixel wide.
  AddRect(pw, box.left - reach, box.top - reach, box.right + reach + 1, box.bottom + reach + 1);
  // Polyline counts points, not segments.
  Polyline(dc.get(), points, segments + 1);
}

// Either measures or draws, by the format's measuring bit. Measuring changes the caller's
// rectangle but draws nothing, so it leaves the update list alone.
std::int32_t DrawWindowTextW(PlayWindow* pw, HFONT font, RECT* rect, const wchar_t* text, COLORREF colour,
                             std::uint32_t format) {
  if (!lib::DrawingSurface(pw) || !rect) return 0;
  if (format & kMeasureText) {
    std::uint32_t measure = (format & kMeasuredFormat) | DT_WORDBREAK | DT_EXPANDTABS | DT_CALCRECT;
    if (!(format & kMeasureWithPrefixes)) measure |= DT_NOPREFIX;
    // DT_CALCRECT may change the right edge to fit the text. It is put back so that the caller
    // keeps its width and learns the height from the bottom edge.
    const LONG right = rect->right;
    const std::int32_t result =
        pw->surface0->DrawTextW(text, -1, rect, measure, colour, font, kTextMode, 0, 0, 0, 0, 0, kTabLength);
    rect->right = right;
    return result;
  }
  // The whole rectangle is added, not just the part the text covers.
  AddUpdateRect(pw, rect);
  return pw->surface0->DrawTextW(text, -1, rect, format, colour, font, kTextMode, 0, 0, 0, 0, 0, kTabLength);
}

std::int32_t DrawWindowTextA(PlayWindow* pw, HFONT font, RECT* rect, const char* text, COLORREF colour,
                             std::uint32_t format) {
  // Tested here as well as in the wide version, so that no text is converted for a call that
  // cannot draw.
  if (!lib::DrawingSurface(pw) || !rect) return 0;
  const lib::WideText wide(AnsiToWide(text, -1));
  return DrawWindowTextW(pw, font, rect, wide.get(), colour, format);
}

qvx::Bool32 DrawImageInWindow(PlayWindow* pw, std::int32_t image, std::int32_t x, std::int32_t y,
                              std::uint32_t flags) {
  // Images are transparent unless the opaque flag is given; no effect or smoothing bits are set on
  // this path.
  return DrawImageInWindowInk(pw, image, x, y, flags, (flags & kImageOpaque) ? 0 : kInkTransparent, 0);
}

qvx::Bool32 DrawImageInWindowInk(PlayWindow* pw, std::int32_t image, std::int32_t x, std::int32_t y,
                                 std::uint32_t flags, std::uint32_t ink, qvx::Word parameter) {
  cSurfaceImplementation* surface = lib::DrawingSurface(pw);
  ImageInfo info{};
  if (!surface || !pw->app || !GetImageInfo(pw->app, image, &info)) return 0;
  if (flags & kImageAtHotSpot) {
    x -= info.hotSpotX;
    y -= info.hotSpotY;
  }
  // The blit below goes to the implementation and not through the handle, so the handle's origin
  // is taken off here. With x 100, a hot spot at 8 and an origin of 20, the image lands at 72.
  x -= pw->surface0->originX;
  y -= pw->surface0->originY;
  // The ink word is split three ways: 0x30000005 gives mode 1, effect 5 and smoothing.
  const std::int32_t mode = (ink & kInkTransparent) ? 1 : 0;
  const std::int32_t effect = static_cast<std::int32_t>(ink & kInkEffect);
  const bool smoothing = ink & kInkSmoothing;
  // A driver surface draws from the image's cached texture. The texture is not released here, and
  // no update rectangle is added.
  if (lib::IsDriverKind(surface->GetKind())) {
    cSurfaceImplementation* texture = GetCachedImageTexture(pw->app, image, 0);
    return texture && texture->Blit(surface, x, y, 0, 0, texture->width, texture->height, mode, effect, parameter,
                                    smoothing ? qvx::kBlitSmooth : 0);
  }
  cSurfaceHandle picture;
  if (!GetImageSurface(pw->app, image, &picture, 0) || !picture.IsValid()) return 0;
  // The size is read while the picture is still held, because the update area is worked out after
  // its release.
  const std::int32_t width = picture.GetWidth();
  const std::int32_t height = picture.GetHeight();
  const qvx::Bool32 drawn = picture.implementation->Blit(surface, x, y, 0, 0, width, height, mode, effect, parameter,
                                                         smoothing ? qvx::kBlitSmooth : 0);
  ReleaseImageSurface(&picture);
  const RECT area = DrawnArea(x, y, width, height, smoothing);
  AddUpdateRect(pw, &area);
  return drawn;
}

namespace qvx::lib {

// Right and bottom are exclusive, and the update list is left to the caller.
void FillWindowSurfaceRect(PlayWindow* pw, const RECT& rect, COLORREF colour) {
  cSurfaceImplementation* surface = DrawingSurface(pw);
  if (!surface) return;
  const std::int32_t width = rect.right - rect.left;
  const std::int32_t height = rect.bottom - rect.top;
  // At 8 bits or fewer the colour's low byte is taken as a palette index: 0x0100000C fills with
  // entry 12.
  if (surface->depth > 8) {
    surface->FillRect(rect.left, rect.top, width, height, colour);
  } else {
    surface->FillRectIndex(rect.left, rect.top, width, height, static_cast<std::uint8_t>(colour));
  }
}

}  // namespace qvx::lib

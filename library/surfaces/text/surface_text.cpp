// Text on surfaces, through the system's text drawing. Plain text (a copy
// without flags) is drawn straight into the surface's device context; text
// with an ink effect or smoothing is drawn into a temporary surface filled
// with a key colour, which is then blitted with the effect. Only surfaces
// with a device context (the DIB sections) can take text: on the others
// nothing is drawn and the answer is 0. The wide and 8-bit forms differ only
// in the system calls.
#include <windows.h>

#include <cstdint>

#include "qvx/surface_implementation.h"
#include "surfaces/blit/ink_decode.h"
#include "surfaces/gdi/dc_surface.h"
#include "surfaces/owned_surface.h"

namespace lib = qvx::lib;

namespace {

// The key of the temporary surface is the text colour inverted, so that no
// text pixel can be taken for the key; DrawText keeps black text off white
// with a key of its own.
constexpr COLORREF32 kInvertColour = 0xFFFFFF;
constexpr COLORREF32 kBlackTextDrawKey = 0x000008;

// The system calls of each text width, and the surface operations that
// draw that width into the temporary surface.
template <typename Char>
struct SystemText;

template <>
struct SystemText<wchar_t> {
  static inline const auto gdiTextOut = &ExtTextOutW;
  static inline const auto gdiDrawText = &DrawTextExW;
  static constexpr auto surfaceTextOut = &cSurfaceImplementation::TextOutW;
  static constexpr auto surfaceDrawText = &cSurfaceImplementation::DrawTextW;
};

template <>
struct SystemText<char> {
  static inline const auto gdiTextOut = &ExtTextOutA;
  static inline const auto gdiDrawText = &DrawTextExA;
  static constexpr auto surfaceTextOut = &cSurfaceImplementation::TextOutA;
  static constexpr auto surfaceDrawText = &cSurfaceImplementation::DrawTextA;
};

// The surface's device context for the length of one drawing, with the
// font and text state selected, all given back afterwards.
class TextContext {
 public:
  TextContext(cSurfaceImplementation& surface, HFONT font) : surface_(surface), dc_(surface.GetDC()) {
    if (dc_ && font) previousFont_ = SelectObject(dc_, font);
  }
  TextContext(const TextContext&) = delete;
  TextContext& operator=(const TextContext&) = delete;
  ~TextContext() {
    if (!dc_) return;
    if (alignmentSet_ && previousAlignment_ != GDI_ERROR) SetTextAlign(dc_, previousAlignment_);
    if (coloursSet_) {
      SetTextColor(dc_, previousColour_);
      SetBkMode(dc_, previousMode_);
    }
    if (previousFont_) SelectObject(dc_, previousFont_);
    surface_.ReleaseDC(dc_);
  }
  HDC dc() const { return dc_; }
  // Text drawn over the background, in `colour`.
  void Colours(COLORREF32 colour) {
    previousMode_ = SetBkMode(dc_, TRANSPARENT);
    previousColour_ = SetTextColor(dc_, colour);
    coloursSet_ = true;
  }
  void Alignment(std::uint32_t alignment) {
    previousAlignment_ = SetTextAlign(dc_, alignment);
    alignmentSet_ = true;
  }

 private:
  cSurfaceImplementation& surface_;
  HDC dc_;
  HGDIOBJ previousFont_ = nullptr;
  int previousMode_ = 0;
  COLORREF previousColour_ = 0;
  UINT previousAlignment_ = GDI_ERROR;
  bool coloursSet_ = false;
  bool alignmentSet_ = false;
};

// The ink word as a blit reads it; text refuses the codes a blit refuses.
struct TextInk {
  bool refused;
  lib::DecodedInk decoded;
};

TextInk DecodeTextInk(std::int32_t ink, qvx::Word parameter) {
  if (!lib::BlitAcceptsInkCode(ink & lib::kInkCodeMask)) return {true, {}};
  return {false, lib::DecodeInk(ink, parameter)};
}

// A temporary surface of the rectangle's size, filled with `key`, which is
// also its transparent colour; null when none can be made.
lib::OwnedSurface KeyedSurface(cSurfaceImplementation& like, const RECT& area, COLORREF32 key) {
  const std::int32_t w = area.right - area.left;
  const std::int32_t h = area.bottom - area.top;
  if (w <= 0 || h <= 0) return nullptr;
  lib::OwnedSurface made(like.CreateSimilar(w, h));
  if (!made) return nullptr;
  made->FillRect(0, 0, w, h, key);
  made->SetTransparentColor(key);
  return made;
}

// Blits the temporary surface onto the rectangle's corner, less the DC
// origin, transparently and with the effect.
void BlitKeyed(cSurfaceImplementation& keyed, cSurfaceImplementation& target, const RECT& area,
               const lib::DecodedInk& ink, std::uint32_t flags) {
  const POINT origin = lib::UnpackDCOrigin(target.GetDCOrigin());
  keyed.Blit(&target, area.left - origin.x, area.top - origin.y, 0, 0, area.right - area.left,
             area.bottom - area.top, 1, ink.code, ink.coefficient, flags);
}

// A copy of `font` drawn without antialiasing, whose edges would blend
// with the key; null when the font already is or no copy can be made.
HFONT WithoutAntialiasing(HFONT font) {
  LOGFONTW description;
  if (!font || GetObjectW(font, sizeof description, &description) != sizeof description ||
      description.lfQuality == NONANTIALIASED_QUALITY) {
    return nullptr;
  }
  description.lfQuality = NONANTIALIASED_QUALITY;
  return CreateFontIndirectW(&description);
}

template <typename Char>
std::int32_t DrawTextOut(cSurfaceImplementation& surface, const Char* text, std::int32_t count, std::int32_t x,
                         std::int32_t y, std::uint32_t alignment, const RECT* clip, COLORREF32 colour, HFONT font,
                         std::int32_t ink, qvx::Word parameter, std::uint32_t flags) {
  const TextInk decoded = DecodeTextInk(ink, parameter);
  if (decoded.refused) return 0;
  if (!decoded.decoded.visible) return 1;
  // The system takes exactly `count` characters.
  if (count < 0 || (!text && count > 0)) return 0;
  if (decoded.decoded.code == lib::kInkCopy && flags == 0) {
    TextContext context(surface, font);
    if (!context.dc()) return 0;
    context.Colours(colour);
    context.Alignment(alignment);
    return SystemText<Char>::gdiTextOut(context.dc(), x, y, ETO_CLIPPED, clip, text, static_cast<UINT>(count),
                                        nullptr);
  }
  const RECT area = clip ? *clip : RECT{0, 0, surface.width, surface.height};
  const lib::OwnedSurface keyed = KeyedSurface(surface, area, colour ^ kInvertColour);
  if (!keyed) return 0;
  const RECT inside{0, 0, area.right - area.left, area.bottom - area.top};
  // Drawn plainly (transparent mode, ink 0, no flags) into the temporary surface.
  const std::int32_t result = (keyed.get()->*SystemText<Char>::surfaceTextOut)(
      text, count, x - area.left, y - area.top, alignment, &inside, colour, font, 1, 0, 0, 0);
  BlitKeyed(*keyed, surface, area, decoded.decoded, flags);
  return result;
}

template <typename Char>
std::int32_t DrawTextIn(cSurfaceImplementation& surface, const Char* text, std::int32_t count, RECT* rect,
                        std::uint32_t format, COLORREF32 colour, HFONT font, std::int32_t ink, qvx::Word parameter,
                        std::uint32_t flags, std::int32_t leftMargin, std::int32_t rightMargin,
                        std::int32_t tabLength) {
  const TextInk decoded = DecodeTextInk(ink, parameter);
  if (decoded.refused) return 0;
  if (!decoded.decoded.visible) return 1;
  // A count of -1 is a string ended by a null.
  if (!rect || !text || count < -1) return 0;
  const bool measuring = (format & DT_CALCRECT) != 0;
  if ((decoded.decoded.code == lib::kInkCopy && flags == 0) || measuring) {
    TextContext context(surface, font);
    if (!context.dc()) return 0;
    if (!measuring) context.Colours(colour);
    DRAWTEXTPARAMS params{sizeof(DRAWTEXTPARAMS), tabLength, leftMargin, rightMargin, 0};
    return SystemText<Char>::gdiDrawText(context.dc(), const_cast<Char*>(text), count, rect, format, &params);
  }
  const COLORREF32 key = (colour & 0xFFFFFF) == 0 ? kBlackTextDrawKey : colour ^ kInvertColour;
  const lib::OwnedSurface keyed = KeyedSurface(surface, *rect, key);
  if (!keyed) return 0;
  const HFONT crisp = WithoutAntialiasing(font);
  RECT inside{0, 0, rect->right - rect->left, rect->bottom - rect->top};
  const std::int32_t result = (keyed.get()->*SystemText<Char>::surfaceDrawText)(
      text, count, &inside, format, colour, crisp ? crisp : font, 1, 0, 0, 0, leftMargin, rightMargin, tabLength);
  if (crisp) DeleteObject(crisp);
  BlitKeyed(*keyed, surface, *rect, decoded.decoded, flags);
  return result;
}

}  // namespace

// The blit mode is not read: text is always drawn over what is there.

std::int32_t cSurfaceImplementation::TextOutW(const wchar_t* text, std::int32_t count, std::int32_t x, std::int32_t y,
                                              std::uint32_t alignment, const RECT* clip, COLORREF32 colour, HFONT font,
                                              std::int32_t, std::int32_t ink, qvx::Word parameter,
                                              std::uint32_t flags) {
  return DrawTextOut(*this, text, count, x, y, alignment, clip, colour, font, ink, parameter, flags);
}

std::int32_t cSurfaceImplementation::TextOutA(const char* text, std::int32_t count, std::int32_t x, std::int32_t y,
                                              std::uint32_t alignment, const RECT* clip, COLORREF32 colour, HFONT font,
                                              std::int32_t, std::int32_t ink, qvx::Word parameter,
                                              std::uint32_t flags) {
  return DrawTextOut(*this, text, count, x, y, alignment, clip, colour, font, ink, parameter, flags);
}

std::int32_t cSurfaceImplementation::DrawTextW(const wchar_t* text, std::int32_t count, RECT* rect,
                                               std::uint32_t format, COLORREF32 colour, HFONT font, std::int32_t,
                                               std::int32_t ink, qvx::Word parameter, std::uint32_t flags,
                                               std::int32_t leftMargin, std::int32_t rightMargin,
                                               std::int32_t tabLength) {
  return DrawTextIn(*this, text, count, rect, format, colour, font, ink, parameter, flags, leftMargin, rightMargin,
                    tabLength);
}

std::int32_t cSurfaceImplementation::DrawTextA(const char* text, std::int32_t count, RECT* rect,
                                               std::uint32_t format, COLORREF32 colour, HFONT font, std::int32_t,
                                               std::int32_t ink, qvx::Word parameter, std::uint32_t flags,
                                               std::int32_t leftMargin, std::int32_t rightMargin,
                                               std::int32_t tabLength) {
  return DrawTextIn(*this, text, count, rect, format, colour, font, ink, parameter, flags, leftMargin, rightMargin,
                    tabLength);
}

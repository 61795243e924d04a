// Base operations whose work is done by the text and visibility code: each
// hands its arguments on, with this surface first.
#include "qvx/surface_implementation.h"
#include "surfaces/pending_operations.h"

namespace lib = qvx::lib;

// The rectangle belongs to the caller; whether it has been filled is known only from the result.
qvx::Bool32 cSurfaceImplementation::GetVisibleRect(RECT* visible) { return lib::GetSurfaceVisibleRect(this, visible); }

// The text operations do not read the blit mode: text is always drawn
// transparently.
std::int32_t cSurfaceImplementation::TextOutW(const wchar_t* text, std::int32_t count, std::int32_t x, std::int32_t y,
                                              std::uint32_t alignment, const RECT* clip, COLORREF32 colour, HFONT font,
                                              std::int32_t, std::int32_t ink, qvx::Word parameter,
                                              std::uint32_t flags) {
  // The unnamed argument is the blit mode. It is dropped here, so the library function takes one
  // argument fewer and ink follows font directly.
  return lib::TextOutOnSurfaceW(this, text, count, x, y, alignment, clip, colour, font, ink, parameter, flags);
}

// The 8-bit text is handed on as bytes, with no conversion to wide characters, so any choice of
// code page is left to the function called.
std::int32_t cSurfaceImplementation::TextOutA(const char* text, std::int32_t count, std::int32_t x, std::int32_t y,
                                              std::uint32_t alignment, const RECT* clip, COLORREF32 colour, HFONT font,
                                              std::int32_t, std::int32_t ink, qvx::Word parameter,
                                              std::uint32_t flags) {
  // Text and count travel together unchecked; a null text or a negative count is for the function
  // called to judge.
  return lib::TextOutOnSurfaceA(this, text, count, x, y, alignment, clip, colour, font, ink, parameter, flags);
}

// Unlike the clip of TextOutW, rect is not const, so the function called may change the caller's
// rectangle.
std::int32_t cSurfaceImplementation::DrawTextW(const wchar_t* text, std::int32_t count, RECT* rect,
                                               std::uint32_t format, COLORREF32 colour, HFONT font, std::int32_t,
                                               std::int32_t ink, qvx::Word parameter, std::uint32_t flags,
                                               std::int32_t leftMargin, std::int32_t rightMargin,
                                               std::int32_t tabLength) {
  // The two margins and the tab length come last and are all plain 32-bit integers, so swapping
  // them would still compile; keep the order of the declaration.
  return lib::DrawTextOnSurfaceW(this, text, count, rect, format, colour, font, ink, parameter, flags, leftMargin,
                                 rightMargin, tabLength);
}

std::int32_t cSurfaceImplementation::DrawTextA(const char* text, std::int32_t count, RECT* rect,
                                               std::uint32_t format, COLORREF32 colour, HFONT font, std::int32_t,
                                               std::int32_t ink, qvx::Word parameter, std::uint32_t flags,
                                               std::int32_t leftMargin, std::int32_t rightMargin,
                                               std::int32_t tabLength) {
  // The arguments match those of the wide form one for one, so a change to either parameter list
  // has to be made in both.
  return lib::DrawTextOnSurfaceA(this, text, count, rect, format, colour, font, ink, parameter, flags, leftMargin,
                                 rightMargin, tabLength);
}

// This and IsOpaque are separate questions with separate functions; neither is worked out as the
// opposite of the other.
qvx::Bool32 cSurfaceImplementation::IsTransparent() { return lib::IsSurfaceTransparent(this); }

qvx::Bool32 cSurfaceImplementation::IsOpaque() { return lib::IsSurfaceOpaque(this); }

std::int32_t cSurfaceImplementation::CreateCollisionMask(CollisionMask* mask, std::uint32_t maskFlags) {
  // The result is a full integer, not a Bool32, and goes back unchanged.
  return lib::BuildSurfaceCollisionMask(this, mask, maskFlags);
}

// Exported members outside the table.

qvx::Bool32 cSurfaceImplementation::TestOverlap(cSurfaceImplementation* other, std::int32_t otherX,
                                                std::int32_t otherY, std::int32_t x, std::int32_t y, std::int32_t w,
                                                std::int32_t h) {
  // The other surface's position comes before this surface's x and y. All six numbers have the
  // same type, so the compiler would not notice the pairs being exchanged.
  return lib::TestSurfaceOverlap(this, other, otherX, otherY, x, y, w, h);
}

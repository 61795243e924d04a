/*
 * Supplies a surface on which operations fail quietly, so that code holding an empty handle can
 * call them without testing first. A single static object is handed out by SharedErrorSurface, and
 * calls reach the overrides here through the base class's virtual functions. The overrides ignore
 * their arguments: those with a result return 0 or null, and the others do nothing. Output
 * pointers are never written, so a caller must look at the result before it reads them. The
 * overrides keep no state, so calls may come in any order.
 */
#include "surfaces/error_surface.h"

namespace {

// Built before, and destroyed after, every object of default priority, so
// that handles in other static objects can reach it while they live.
__attribute__((init_priority(200))) cErrorSurface g_errorSurface;

}  // namespace

namespace qvx::lib {

// The object has static storage, so the caller gets a borrowed pointer and must not delete it.
cSurfaceImplementation* SharedErrorSurface() { return &g_errorSurface; }

}  // namespace qvx::lib

// Leaves no routine table, so inherited code that looks for one, such as the converter test in
// BlitConvert, finds nothing to draw with.
cErrorSurface::cErrorSurface() { routines = nullptr; }

// Bit 0 is meant for an instance from operator new and must stay clear for the shared static one.
// Deleting through a void pointer frees the memory without running the destructor a second time.
void* cErrorSurface::DeletingDestructor(std::uint32_t flags) {
  this->~cErrorSurface();
  if (flags & 1) ::operator delete(static_cast<void*>(this));
  return this;
}

// Callers that make a temporary copy, such as BlitWithCallback, take null as failure and return at
// once, with nothing to release.
cSurfaceImplementation* cErrorSurface::CreateSimilar(std::int32_t, std::int32_t) { return nullptr; }
std::int32_t cErrorSurface::Reserved10() { return 0; }
void cErrorSurface::SetDepth(std::int32_t) {}
qvx::Bool32 cErrorSurface::SetDepthAndPalette(std::int32_t) { return 0; }
// Refused every time, because there is no pixel memory to offer.
qvx::Bool32 cErrorSurface::Lock() { return 0; }
// The four outputs keep whatever the caller had in them, and no result says so; set them before
// the call.
void cErrorSurface::GetClipRect(std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*) {}
void cErrorSurface::SetClipRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
void cErrorSurface::ClearClipRect() {}
void cErrorSurface::SetPixelIndex(std::int32_t, std::int32_t, std::uint8_t) {}
void cErrorSurface::SetPixel(std::int32_t, std::int32_t, COLORREF32) {}
qvx::Bool32 cErrorSurface::GetPixelRaw(std::int32_t, std::int32_t, std::uint32_t*) { return 0; }
// The colour is left unwritten, so it means nothing after a result of 0.
qvx::Bool32 cErrorSurface::GetPixel(std::int32_t, std::int32_t, COLORREF32*) { return 0; }
qvx::Bool32 cErrorSurface::Blit(cSurfaceImplementation*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                std::int32_t, std::int32_t, std::int32_t, std::int32_t, qvx::Word, std::uint32_t) {
  return 0;
}
qvx::Bool32 cErrorSurface::MoveRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                    std::int32_t) {
  return 0;
}
// The callback is never called, so a caller cannot count on it for side effects.
qvx::Bool32 cErrorSurface::BlitWithCallback(cSurfaceImplementation*, std::int32_t, std::int32_t, std::int32_t,
                                            std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                            SurfacePixelCallback, qvx::Word) {
  return 0;
}
qvx::Bool32 cErrorSurface::FilterBlit(cSurfaceImplementation*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                      std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                      std::int32_t, std::int32_t, std::int32_t, SurfaceFilterFunction, qvx::Word) {
  return 0;
}
qvx::Bool32 cErrorSurface::Stretch(cSurfaceImplementation*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                   std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                   qvx::Word, std::uint32_t) {
  return 0;
}
qvx::Bool32 cErrorSurface::ReverseX(std::int32_t, std::int32_t, std::int32_t, std::int32_t) { return 0; }
qvx::Bool32 cErrorSurface::ReverseY(std::int32_t, std::int32_t, std::int32_t, std::int32_t) { return 0; }
// The rectangle is left as it was, not set to an empty one.
qvx::Bool32 cErrorSurface::GetVisibleRect(RECT*) { return 0; }
qvx::Bool32 cErrorSurface::Rotate90(cSurfaceImplementation*, qvx::Bool32) { return 0; }
std::int32_t cErrorSurface::TextOutW(const wchar_t*, std::int32_t, std::int32_t, std::int32_t, std::uint32_t,
                                     const RECT*, COLORREF32, HFONT, std::int32_t, std::int32_t, qvx::Word,
                                     std::uint32_t) {
  return 0;
}
std::int32_t cErrorSurface::TextOutA(const char*, std::int32_t, std::int32_t, std::int32_t, std::uint32_t,
                                     const RECT*, COLORREF32, HFONT, std::int32_t, std::int32_t, qvx::Word,
                                     std::uint32_t) {
  return 0;
}
// The rectangle stays unchanged even when the format asks only for measuring.
std::int32_t cErrorSurface::DrawTextW(const wchar_t*, std::int32_t, RECT*, std::uint32_t, COLORREF32, HFONT,
                                      std::int32_t, std::int32_t, qvx::Word, std::uint32_t, std::int32_t,
                                      std::int32_t, std::int32_t) {
  return 0;
}
std::int32_t cErrorSurface::DrawTextA(const char*, std::int32_t, RECT*, std::uint32_t, COLORREF32, HFONT,
                                      std::int32_t, std::int32_t, qvx::Word, std::uint32_t, std::int32_t,
                                      std::int32_t, std::int32_t) {
  return 0;
}
// This and IsOpaque both answer 0, so neither may be taken as the opposite of the other.
qvx::Bool32 cErrorSurface::IsTransparent() { return 0; }
qvx::Bool32 cErrorSurface::IsOpaque() { return 0; }
qvx::Bool32 cErrorSurface::ReplaceColor(COLORREF32, COLORREF32) { return 0; }
void cErrorSurface::RemapToPalette(SharedPalette*) {}
void cErrorSurface::RemapIndices(const std::uint8_t*) {}
// The palette is neither kept nor touched, so its ownership stays as it was before the call.
qvx::Bool32 cErrorSurface::SetPalette(SharedPalette*, qvx::Bool32) { return 0; }
qvx::Bool32 cErrorSurface::SetPaletteFromLogPalette(const LOGPALETTE*, qvx::Bool32) { return 0; }
qvx::Bool32 cErrorSurface::SetPaletteFromSurface(cSurfaceImplementation*, qvx::Bool32) { return 0; }
std::int32_t cErrorSurface::GetPaletteEntries(PALETTEENTRY*, std::int32_t, std::int32_t) { return 0; }
SharedPalette* cErrorSurface::GetPalette() { return nullptr; }
std::int32_t cErrorSurface::GetLogPalette(LOGPALETTE*) { return 0; }
// 0 is also a valid index, so the result alone does not show that there is no palette.
std::int32_t cErrorSurface::GetNearestColorIndex(COLORREF32) { return 0; }
// 0 is also the value of black, so this too cannot be told from a real entry.
COLORREF32 cErrorSurface::GetPaletteColor(std::int32_t) { return 0; }
std::int32_t cErrorSurface::GetBlackIndex() { return 0; }
qvx::Bool32 cErrorSurface::AttachWindow(HWND) { return 0; }
std::int32_t cErrorSurface::Reserved101(qvx::Word, qvx::Word, qvx::Word, qvx::Word) { return 0; }

/*
 * Implements a fake surface that turns each drawing, fill and text operation into an entry in a
 * shared log instead of doing the work. Those methods pass their name and arguments to Record,
 * which appends the entry and hands back `result`, and the method casts that to its own return
 * type. Some do more: the pixel and visible-rectangle queries fill their outputs, CreateSimilar
 * builds a second surface on the same log, and GetKind and UsesDCOrigin answer without leaving an
 * entry. Because surfaces share one log, it also shows the order of calls between them. LastCallOf
 * then searches it by receiver.
 */
#include "support/recording_surface.h"

#include <new>

namespace qvx::test {

// The log is bound by reference, so it has to outlive this surface. The other values are inherited
// fields, which a derived class can't name in its initializer list, hence the assignments in the
// body. No pixel memory is set up here; UsePixels does that.
RecordingSurface::RecordingSurface(CallLog& callLog, std::int32_t surfaceWidth, std::int32_t surfaceHeight,
                                   std::int32_t surfaceDepth)
    : log(callLog) {
  width = surfaceWidth;
  height = surfaceHeight;
  // The right and bottom clip edges start at the full size, so a 64 by 32 surface gets 64 and 32.
  clipRight = surfaceWidth;
  clipBottom = surfaceHeight;
  depth = surfaceDepth;
  // Rounds the bits up to whole bytes: 24 gives 31 / 8 = 3, 15 gives 22 / 8 = 2, and 1 gives 8 / 8
  // = 1.
  bytesPerPixel = (surfaceDepth + 7) / 8;
  routines = nullptr;
}

// Points the surface at the caller's block without copying it. The vector must stay alive and must
// not be resized to a new buffer while the surface is in use. The size isn't checked here: the
// block needs at least height * rowPitch bytes, and the bottom-up case needs a height of at least
// 1.
void RecordingSurface::UsePixels(std::vector<std::uint8_t>& block, std::int32_t rowPitch, bool bottomUp) {
  allocation = block.data();
  pitch = rowPitch;
  // `pitch` keeps the value as passed, while `rowStep` carries the direction: adding it to a row's
  // address leads to the next row down the image in both layouts.
  rowStep = bottomUp ? -rowPitch : rowPitch;
  orientation = bottomUp ? -1 : 0;
  // In a bottom-up block the top row is stored last. With height 4 and rowPitch 12, `pixels` is
  // data + 36 and `rowStep` is -12, so row 3 is found at data + 0, which is where `allocation`
  // points. The cast comes before the multiplication so that the offset is computed as size_t.
  pixels = bottomUp ? block.data() + static_cast<std::size_t>(height - 1) * rowPitch : block.data();
}

// Destroys the surface and, if bit 0 of `flags` is set, also frees its memory: 1 and 3 free it, 0
// and 2 only run the destructor. Set the bit only for a surface that came from `new`, as those
// from CreateSimilar do, and not for one on the stack.
void* RecordingSurface::DeletingDestructor(std::uint32_t flags) {
  // This has to come before the destructor, since `log` is a member. The entry itself lives in the
  // caller's vector and so outlasts the surface. It is named "Release", not after the method.
  log.push_back({this, "Release", {AsNumber(flags)}});
  this->~RecordingSurface();
  if (flags & 1) ::operator delete(static_cast<void*>(this));
  // Only the address goes back; the object behind it no longer exists.
  return this;
}

// The request is logged first, so a refused one shows up too. A refusal leaves `lastCreated` as it
// was. The caller must release the new surface, as nothing in this class does so.
cSurfaceImplementation* RecordingSurface::CreateSimilar(std::int32_t w, std::int32_t h) {
  Record("CreateSimilar", w, h);
  if (refuseCreation) return nullptr;
  // The new surface shares the log and takes over depth and kind. `result`, `visible`,
  // `refuseCreation` and `renderSurface` start from their defaults, so a test that needs other
  // answers sets them through `lastCreated`.
  lastCreated = new RecordingSurface(log, w, h, depth);
  lastCreated->kind = kind;
  return lastCreated;
}

std::int32_t RecordingSurface::Reserved4() { return static_cast<std::int32_t>(Record("Reserved4")); }
void RecordingSurface::EnumDisplayModes(DisplayModeCallback callback, qvx::Word user) {
  Record("EnumDisplayModes", callback, user);
}
qvx::Bool32 RecordingSurface::SetDisplayMode(HWND window, std::int32_t w, std::int32_t h, std::int32_t d) {
  return static_cast<qvx::Bool32>(Record("SetDisplayMode", window, w, h, d));
}
void RecordingSurface::RestoreDisplayMode(HWND window) { Record("RestoreDisplayMode", window); }
void RecordingSurface::CopyDisplayModeState(cSurfaceImplementation* other) { Record("CopyDisplayModeState", other); }
qvx::Bool32 RecordingSurface::WaitForVerticalBlank() {
  return static_cast<qvx::Bool32>(Record("WaitForVerticalBlank"));
}
std::int32_t RecordingSurface::SetPresentMode(std::int32_t mode) {
  return static_cast<std::int32_t>(Record("SetPresentMode", mode));
}
// Not logged, unlike its neighbours, so a test that compares the whole log won't see this query.
std::int32_t RecordingSurface::GetKind() { return kind; }
qvx::Bool32 RecordingSurface::GetDriverInfo(DisplayDriverInfo* info) {
  return static_cast<qvx::Bool32>(Record("GetDriverInfo", info));
}
void RecordingSurface::SetDCOrigin(std::int32_t x, std::int32_t y) { Record("SetDCOrigin", x, y); }
// Answers from its own field and leaves no entry, so `result` has no influence here.
qvx::Bool32 RecordingSurface::UsesDCOrigin() { return usesDCOrigin; }
qvx::Bool32 RecordingSurface::Lock() { return static_cast<qvx::Bool32>(Record("Lock")); }
void RecordingSurface::Unlock() { Record("Unlock"); }
// The handle is just `result` reinterpreted. With the default of 1 it is non-null but names no
// real device context, so it must not reach GDI.
HDC RecordingSurface::GetDC() { return reinterpret_cast<HDC>(Record("GetDC")); }
void RecordingSurface::ReleaseDC(HDC dc) { Record("ReleaseDC", dc); }
// The output pointers are left out of the entry. The values come from the base class, not from
// `result`.
void RecordingSurface::GetClipRect(std::int32_t* x, std::int32_t* y, std::int32_t* w, std::int32_t* h) {
  Record("GetClipRect");
  cSurfaceImplementation::GetClipRect(x, y, w, h);
}
// Records only: the clip fields don't change, so the rectangle passed here must be read from the
// log.
void RecordingSurface::SetClipRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  Record("SetClipRect", x, y, w, h);
}
void RecordingSurface::ClearClipRect() { Record("ClearClipRect"); }
void RecordingSurface::SetPixelIndex(std::int32_t x, std::int32_t y, std::uint8_t index) {
  Record("SetPixelIndex", x, y, index);
}
void RecordingSurface::SetPixel(std::int32_t x, std::int32_t y, COLORREF32 colour) { Record("SetPixel", x, y, colour); }
// Writes a fixed value before answering, even when `result` is 0 and the caller is told the query
// failed. `value` must not be null, and it isn't part of the entry, which holds just x and y.
qvx::Bool32 RecordingSurface::GetPixelRaw(std::int32_t x, std::int32_t y, std::uint32_t* value) {
  *value = 0x123456;
  return static_cast<qvx::Bool32>(Record("GetPixelRaw", x, y));
}
// Works as GetPixelRaw does but writes a different constant, so a test can tell which of the two
// queries supplied a value.
qvx::Bool32 RecordingSurface::GetPixel(std::int32_t x, std::int32_t y, COLORREF32* colour) {
  *colour = 0x00332211;
  return static_cast<qvx::Bool32>(Record("GetPixel", x, y));
}
// The entry keeps parameter order: dest is arguments[0], w and h are [5] and [6], mode is [7] and
// flags is [10]. `dest` receives no call, so the log holds this one entry under the source
// surface.
qvx::Bool32 RecordingSurface::Blit(cSurfaceImplementation* dest, std::int32_t dx, std::int32_t dy, std::int32_t sx,
                                   std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t mode,
                                   std::int32_t ink, qvx::Word parameter, std::uint32_t flags) {
  return static_cast<qvx::Bool32>(Record("Blit", dest, dx, dy, sx, sy, w, h, mode, ink, parameter, flags));
}
// The entry has 15 arguments. The source position sits between v2 and v5, so v5 is arguments[7]
// and v12 is arguments[14].
std::int32_t RecordingSurface::BlitEx(cSurfaceImplementation* dest, float x, float y, qvx::Word v1, qvx::Word v2,
                                      std::int32_t sx, std::int32_t sy, qvx::Word v5, qvx::Word v6, qvx::Word v7,
                                      qvx::Word v8, qvx::Word v9, qvx::Word v10, qvx::Word v11, qvx::Word v12) {
  return static_cast<std::int32_t>(
      Record("BlitEx", dest, x, y, v1, v2, sx, sy, v5, v6, v7, v8, v9, v10, v11, v12));
}
qvx::Bool32 RecordingSurface::MoveRect(std::int32_t dx, std::int32_t dy, std::int32_t sx, std::int32_t sy,
                                       std::int32_t w, std::int32_t h) {
  return static_cast<qvx::Bool32>(Record("MoveRect", dx, dy, sx, sy, w, h));
}
// The callback is logged as arguments[8] and never run, so a test that needs its effect must call
// it itself.
qvx::Bool32 RecordingSurface::BlitWithCallback(cSurfaceImplementation* dest, std::int32_t dx, std::int32_t dy,
                                               std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h,
                                               std::int32_t mode, SurfacePixelCallback callback, qvx::Word user) {
  return static_cast<qvx::Bool32>(Record("BlitWithCallback", dest, dx, dy, sx, sy, w, h, mode, callback, user));
}
// As with BlitWithCallback, the filter is only noted, here as arguments[13], with `user` after it.
qvx::Bool32 RecordingSurface::FilterBlit(cSurfaceImplementation* dest, std::int32_t dx, std::int32_t dy,
                                         std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h,
                                         std::int32_t kw, std::int32_t kh, std::int32_t hx, std::int32_t hy,
                                         std::int32_t mx, std::int32_t my, SurfaceFilterFunction filter,
                                         qvx::Word user) {
  return static_cast<qvx::Bool32>(
      Record("FilterBlit", dest, dx, dy, sx, sy, w, h, kw, kh, hx, hy, mx, my, filter, user));
}
// Unlike in Blit, each position is followed by its own size: dw and dh are arguments[3] and [4],
// sw and sh are [7] and [8], which moves mode to [9].
qvx::Bool32 RecordingSurface::Stretch(cSurfaceImplementation* dest, std::int32_t dx, std::int32_t dy, std::int32_t dw,
                                      std::int32_t dh, std::int32_t sx, std::int32_t sy, std::int32_t sw,
                                      std::int32_t sh, std::int32_t mode, std::int32_t ink, qvx::Word parameter,
                                      std::uint32_t flags) {
  return static_cast<qvx::Bool32>(
      Record("Stretch", dest, dx, dy, dw, dh, sx, sy, sw, sh, mode, ink, parameter, flags));
}
qvx::Bool32 RecordingSurface::ReverseX(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  return static_cast<qvx::Bool32>(Record("ReverseX", x, y, w, h));
}
qvx::Bool32 RecordingSurface::ReverseY(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  return static_cast<qvx::Bool32>(Record("ReverseY", x, y, w, h));
}
// Hands out `visible` whatever `result` says, so a test can pair a filled rectangle with a failure
// answer. `out` must not be null; its address is what gets logged.
qvx::Bool32 RecordingSurface::GetVisibleRect(RECT* out) {
  *out = visible;
  return static_cast<qvx::Bool32>(Record("GetVisibleRect", out));
}
qvx::Bool32 RecordingSurface::FillWithFillData(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                               const COLORREF32* corners, std::int32_t flag) {
  return static_cast<qvx::Bool32>(Record("FillWithFillData", x, y, w, h, corners, flag));
}
qvx::Bool32 RecordingSurface::FillRectIndex(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                            std::uint8_t value) {
  return static_cast<qvx::Bool32>(Record("FillRectIndex", x, y, w, h, value));
}
qvx::Bool32 RecordingSurface::FillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                       COLORREF32 colour) {
  return static_cast<qvx::Bool32>(Record("FillRect", x, y, w, h, colour));
}
qvx::Bool32 RecordingSurface::Rotate(cSurfaceImplementation* dest, float angle, qvx::Bool32 antialias,
                                     COLORREF32 background, qvx::Bool32 aware) {
  return static_cast<qvx::Bool32>(Record("Rotate", dest, angle, antialias, background, aware));
}
qvx::Bool32 RecordingSurface::Rotate90(cSurfaceImplementation* dest, qvx::Bool32 clockwise) {
  return static_cast<qvx::Bool32>(Record("Rotate90", dest, clockwise));
}
// The log holds the address of the text, not its characters, so a test can check which buffer was
// passed and its count, but can't read the string back from the entry. TextOutA logs under its own
// name, which shows which variant was called.
std::int32_t RecordingSurface::TextOutW(const wchar_t* text, std::int32_t count, std::int32_t x, std::int32_t y,
                                        std::uint32_t alignment, const RECT* clip, COLORREF32 colour, HFONT font,
                                        std::int32_t mode, std::int32_t ink, qvx::Word parameter,
                                        std::uint32_t flags) {
  return static_cast<std::int32_t>(
      Record("TextOutW", text, count, x, y, alignment, clip, colour, font, mode, ink, parameter, flags));
}
std::int32_t RecordingSurface::TextOutA(const char* text, std::int32_t count, std::int32_t x, std::int32_t y,
                                        std::uint32_t alignment, const RECT* clip, COLORREF32 colour, HFONT font,
                                        std::int32_t mode, std::int32_t ink, qvx::Word parameter,
                                        std::uint32_t flags) {
  return static_cast<std::int32_t>(
      Record("TextOutA", text, count, x, y, alignment, clip, colour, font, mode, ink, parameter, flags));
}
// `rect` is logged as an address and never written, so a caller that expects a measured rectangle
// gets its own values back.
std::int32_t RecordingSurface::DrawTextW(const wchar_t* text, std::int32_t count, RECT* rect, std::uint32_t format,
                                         COLORREF32 colour, HFONT font, std::int32_t mode, std::int32_t ink,
                                         qvx::Word parameter, std::uint32_t flags, std::int32_t left,
                                         std::int32_t right, std::int32_t tab) {
  return static_cast<std::int32_t>(Record("DrawTextW", text, count, rect, format, colour, font, mode, ink, parameter,
                                          flags, left, right, tab));
}
std::int32_t RecordingSurface::DrawTextA(const char* text, std::int32_t count, RECT* rect, std::uint32_t format,
                                         COLORREF32 colour, HFONT font, std::int32_t mode, std::int32_t ink,
                                         qvx::Word parameter, std::uint32_t flags, std::int32_t left,
                                         std::int32_t right, std::int32_t tab) {
  return static_cast<std::int32_t>(Record("DrawTextA", text, count, rect, format, colour, font, mode, ink, parameter,
                                          flags, left, right, tab));
}
qvx::Bool32 RecordingSurface::IsTransparent() { return static_cast<qvx::Bool32>(Record("IsTransparent")); }
qvx::Bool32 RecordingSurface::ReplaceColor(COLORREF32 newColour, COLORREF32 oldColour) {
  return static_cast<qvx::Bool32>(Record("ReplaceColor", newColour, oldColour));
}
void RecordingSurface::RemapIndices(const std::uint8_t* table) { Record("RemapIndices", table); }
// The palette isn't stored, so a later GetPalette doesn't return `newPalette` because of this
// call.
qvx::Bool32 RecordingSurface::SetPalette(SharedPalette* newPalette, qvx::Bool32 remap) {
  return static_cast<qvx::Bool32>(Record("SetPalette", newPalette, remap));
}
// The parameter hides the member `log` inside this body; Record is a separate function and still
// reaches the member. The structure must not be null.
qvx::Bool32 RecordingSurface::SetPaletteFromLogPalette(const LOGPALETTE* log, qvx::Bool32 remap) {
  // The entries are copied because the log keeps just the structure's address, which may be stale
  // by the time a test looks. A count of 3 copies entries 0 to 2, a count of 0 leaves the vector
  // empty, and each call replaces the previous copy.
  lastLogPalette.assign(log->palPalEntry, log->palPalEntry + log->palNumEntries);
  return static_cast<qvx::Bool32>(Record("SetPaletteFromLogPalette", log, remap));
}
// `entries` is left untouched even though the default answer is 1, so the caller must not rely on
// the buffer having been filled.
std::int32_t RecordingSurface::GetPaletteEntries(PALETTEENTRY* entries, std::int32_t first, std::int32_t count) {
  return static_cast<std::int32_t>(Record("GetPaletteEntries", entries, first, count));
}
// Returns the inherited field rather than `result`; a test that wants a palette here sets that
// field.
SharedPalette* RecordingSurface::GetPalette() {
  Record("GetPalette");
  return palette;
}
std::int32_t RecordingSurface::GetNearestColorIndex(COLORREF32 colour) {
  return static_cast<std::int32_t>(Record("GetNearestColorIndex", colour));
}
COLORREF32 RecordingSurface::GetPaletteColor(std::int32_t index) {
  return static_cast<COLORREF32>(Record("GetPaletteColor", index));
}
std::int32_t RecordingSurface::GetBlackIndex() { return static_cast<std::int32_t>(Record("GetBlackIndex")); }
qvx::Bool32 RecordingSurface::AttachWindow(HWND window) {
  return static_cast<qvx::Bool32>(Record("AttachWindow", window));
}
void RecordingSurface::SetTransparentColor(COLORREF32 colour) { Record("SetTransparentColor", colour); }
COLORREF32 RecordingSurface::GetTransparentColor() { return static_cast<COLORREF32>(Record("GetTransparentColor")); }
std::uint32_t RecordingSurface::GetTransparentValue() {
  return static_cast<std::uint32_t>(Record("GetTransparentValue"));
}
void RecordingSurface::SetOpaque(qvx::Bool32 opaque) { Record("SetOpaque", opaque); }
std::int32_t RecordingSurface::CreateCollisionMask(CollisionMask* mask, std::uint32_t maskFlags) {
  return static_cast<std::int32_t>(Record("CreateCollisionMask", mask, maskFlags));
}
void RecordingSurface::OnWindowActivated() { Record("OnWindowActivated"); }
qvx::Bool32 RecordingSurface::BeginRendering(qvx::Bool32 clear, std::uint32_t clearColour) {
  return static_cast<qvx::Bool32>(Record("BeginRendering", clear, clearColour));
}
qvx::Bool32 RecordingSurface::EndRendering() { return static_cast<qvx::Bool32>(Record("EndRendering")); }
qvx::Bool32 RecordingSurface::Present() { return static_cast<qvx::Bool32>(Record("Present")); }
void RecordingSurface::ReleaseDeviceResources() { Record("ReleaseDeviceResources"); }
// The fallback to `this` lets a plain surface act as its own render target without setup.
cSurfaceImplementation* RecordingSurface::GetRenderSurface() {
  Record("GetRenderSurface");
  return renderSurface ? renderSurface : this;
}
void RecordingSurface::Reserved85(qvx::Word value) { Record("Reserved85", value); }
void RecordingSurface::SetFloatOption(float value) { Record("SetFloatOption", value); }
// The counterpart of BlitEx with the roles swapped: the receiver is the destination, and
// arguments[0] is the source.
std::int32_t RecordingSurface::BlitExFrom(cSurfaceImplementation* source, float x, float y, qvx::Word v1,
                                          qvx::Word v2, std::int32_t sx, std::int32_t sy, qvx::Word v5, qvx::Word v6,
                                          qvx::Word v7, qvx::Word v8, qvx::Word v9, qvx::Word v10, qvx::Word v11,
                                          qvx::Word v12) {
  return static_cast<std::int32_t>(
      Record("BlitExFrom", source, x, y, v1, v2, sx, sy, v5, v6, v7, v8, v9, v10, v11, v12));
}
qvx::Bool32 RecordingSurface::CopyFromSurface(cSurfaceImplementation* source) {
  return static_cast<qvx::Bool32>(Record("CopyFromSurface", source));
}
// Nothing is registered, so releasing this surface doesn't call `callback` on account of this
// request.
void RecordingSurface::AddReleaseCallback(SurfaceReleaseCallback callback, cSurfaceHandle* owner, qvx::Word user) {
  Record("AddReleaseCallback", callback, owner, user);
}
void RecordingSurface::RemoveReleaseCallback(SurfaceReleaseCallback callback, cSurfaceHandle* owner,
                                             qvx::Word user) {
  Record("RemoveReleaseCallback", callback, owner, user);
}

// Walks backwards so that the newest match wins: for A.Lock, B.Blit, A.Unlock it gives Unlock for
// A and Blit for B. It returns a copy, which stays valid when the log grows. Receivers are
// compared by address alone, so a new surface placed where a released one was also matches the old
// entries.
RecordedCall LastCallOf(const CallLog& log, const cSurfaceImplementation* receiver) {
  for (auto it = log.rbegin(); it != log.rend(); ++it) {
    if (it->receiver == receiver) return *it;
  }
  // An empty operation name marks "no call". Check it before indexing `arguments`, which is empty
  // here as well.
  return {receiver, "", {}};
}

}  // namespace qvx::test

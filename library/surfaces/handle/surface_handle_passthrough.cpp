// Forwarders that hand their arguments to the implementation unchanged and
// return its result.
#include "qvx/surface_handle.h"

// Gives callers the drawing, text, palette, rendering and display calls of whichever
// implementation the handle holds at that moment. There is no test for an empty handle, because
// the shared empty surface then receives the call. The handle's own origin and lastError are left
// alone, so a failure shows only in the returned value. Calls that come in pairs, such as locking
// and unlocking, must reach the same implementation, so the handle must not be emptied or given
// another surface between them.
void cSurfaceHandle::ClearClipRect() { implementation->ClearClipRect(); }

// The destination comes before the source. All six arguments have the same type, so a swapped pair
// compiles without complaint.
qvx::Bool32 cSurfaceHandle::MoveRect(std::int32_t destX, std::int32_t destY, std::int32_t sourceX,
                                     std::int32_t sourceY, std::int32_t width, std::int32_t height) {
  return implementation->MoveRect(destX, destY, sourceX, sourceY, width, height);
}

// The rectangle is passed as a pointer to non-const, so the implementation is free to change it;
// pass a copy if the original values are still needed.
std::int32_t cSurfaceHandle::DrawTextA(const char* text, std::int32_t count, RECT* rect, std::uint32_t format,
                                       COLORREF32 colour, HFONT font, std::int32_t mode, std::int32_t ink,
                                       qvx::Word parameter, std::uint32_t flags, std::int32_t leftMargin,
                                       std::int32_t rightMargin, std::int32_t tabLength) {
  return implementation->DrawTextA(text, count, rect, format, colour, font, mode, ink, parameter, flags, leftMargin,
                                   rightMargin, tabLength);
}

// Takes the same arguments in the same order as DrawTextA, apart from the wide text; a parameter
// added to one belongs in the other too.
std::int32_t cSurfaceHandle::DrawTextW(const wchar_t* text, std::int32_t count, RECT* rect, std::uint32_t format,
                                       COLORREF32 colour, HFONT font, std::int32_t mode, std::int32_t ink,
                                       qvx::Word parameter, std::uint32_t flags, std::int32_t leftMargin,
                                       std::int32_t rightMargin, std::int32_t tabLength) {
  return implementation->DrawTextW(text, count, rect, format, colour, font, mode, ink, parameter, flags, leftMargin,
                                   rightMargin, tabLength);
}

// Placed by a point and an alignment instead of a rectangle; the clip is const here and is a
// separate argument.
std::int32_t cSurfaceHandle::TextOutA(const char* text, std::int32_t count, std::int32_t x, std::int32_t y,
                                      std::uint32_t alignment, const RECT* clip, COLORREF32 colour, HFONT font,
                                      std::int32_t mode, std::int32_t ink, qvx::Word parameter, std::uint32_t flags) {
  return implementation->TextOutA(text, count, x, y, alignment, clip, colour, font, mode, ink, parameter, flags);
}

std::int32_t cSurfaceHandle::TextOutW(const wchar_t* text, std::int32_t count, std::int32_t x, std::int32_t y,
                                      std::uint32_t alignment, const RECT* clip, COLORREF32 colour, HFONT font,
                                      std::int32_t mode, std::int32_t ink, qvx::Word parameter, std::uint32_t flags) {
  return implementation->TextOutW(text, count, x, y, alignment, clip, colour, font, mode, ink, parameter, flags);
}

HDC cSurfaceHandle::GetDC() { return implementation->GetDC(); }

// Expects the DC that GetDC gave for this same handle, while it still holds the same
// implementation.
void cSurfaceHandle::ReleaseDC(HDC dc) { implementation->ReleaseDC(dc); }

std::uint8_t* cSurfaceHandle::LockBuffer() {
  implementation->Lock();
  // The pointer is read after Lock has returned, so any address that Lock puts into the field is
  // the one handed out. It is the implementation's own buffer, not a copy, and the caller must not
  // free it.
  return implementation->pixels;
}

// Ends what LockBuffer began; a pointer obtained there should not be used after this call.
void cSurfaceHandle::UnlockBuffer() { implementation->Unlock(); }

// The right and bottom edges are exclusive: CropToVisible takes left 2 and right 10 as a width of
// 8. It also gives up on a zero result without looking at the rectangle.
qvx::Bool32 cSurfaceHandle::GetVisibleRect(RECT* visible) { return implementation->GetVisibleRect(visible); }

std::int32_t cSurfaceHandle::GetNearestColorIndex(COLORREF32 colour) {
  return implementation->GetNearestColorIndex(colour);
}

std::int32_t cSurfaceHandle::GetBlackIndex() { return implementation->GetBlackIndex(); }

// Can be null, and callers such as RemapToSurfacePalette test for that. The depth is not checked
// here, unlike in SetPalette.
SharedPalette* cSurfaceHandle::GetPalette() { return implementation->GetPalette(); }

// The output array comes first, whereas the Win32 function of the same name takes it last.
std::int32_t cSurfaceHandle::GetPaletteEntries(PALETTEENTRY* entries, std::int32_t first, std::int32_t count) {
  return implementation->GetPaletteEntries(entries, first, count);
}

COLORREF32 cSurfaceHandle::GetPaletteColor(std::int32_t index) { return implementation->GetPaletteColor(index); }

COLORREF32 cSurfaceHandle::GetTransparentColor() { return implementation->GetTransparentColor(); }

std::uint32_t cSurfaceHandle::GetTransparentValue() { return implementation->GetTransparentValue(); }

qvx::Bool32 cSurfaceHandle::IsTransparent() { return implementation->IsTransparent(); }

// The new colour comes first and the old one second; both have the same type, so the compiler will
// not notice a swap.
qvx::Bool32 cSurfaceHandle::ReplaceColor(COLORREF32 newColour, COLORREF32 oldColour) {
  return implementation->ReplaceColor(newColour, oldColour);
}

std::int32_t cSurfaceHandle::CreateCollisionMask(CollisionMask* mask, std::uint32_t flags) {
  return implementation->CreateCollisionMask(mask, flags);
}

qvx::Bool32 cSurfaceHandle::AttachWindow(HWND window) { return implementation->AttachWindow(window); }

void cSurfaceHandle::OnWindowActivated() { implementation->OnWindowActivated(); }

qvx::Bool32 cSurfaceHandle::BeginRendering(qvx::Bool32 clear, std::uint32_t clearColour) {
  return implementation->BeginRendering(clear, clearColour);
}

qvx::Bool32 cSurfaceHandle::EndRendering() { return implementation->EndRendering(); }

qvx::Bool32 cSurfaceHandle::Present() { return implementation->Present(); }

qvx::Bool32 cSurfaceHandle::WaitForVerticalBlank() { return implementation->WaitForVerticalBlank(); }

std::int32_t cSurfaceHandle::SetPresentMode(std::int32_t mode) { return implementation->SetPresentMode(mode); }

void cSurfaceHandle::ReleaseDeviceResources() { implementation->ReleaseDeviceResources(); }

void cSurfaceHandle::SetFloatOption(float value) { implementation->SetFloatOption(value); }

void cSurfaceHandle::EnumDisplayModes(DisplayModeCallback callback, qvx::Word user) {
  implementation->EnumDisplayModes(callback, user);
}

qvx::Bool32 cSurfaceHandle::SetDisplayMode(HWND window, std::int32_t width, std::int32_t height, std::int32_t depth) {
  return implementation->SetDisplayMode(window, width, height, depth);
}

void cSurfaceHandle::RestoreDisplayMode(HWND window) { implementation->RestoreDisplayMode(window); }

qvx::Bool32 cSurfaceHandle::GetDriverInfo(DisplayDriverInfo* info) { return implementation->GetDriverInfo(info); }

std::int32_t cSurfaceHandle::Reserved4() { return implementation->Reserved4(); }

void cSurfaceHandle::Reserved85(qvx::Word value) { implementation->Reserved85(value); }

// The destination handle is unwrapped and its surface is not created here, so it must already hold
// one of the turned size: a 40 x 30 image needs 30 x 40. A clockwise value of 1 is what the
// rotation code passes for an angle of 270, and 0 for 90.
qvx::Bool32 cSurfaceHandle::Rotate90(cSurfaceHandle& dest, qvx::Bool32 clockwise) {
  return implementation->Rotate90(dest.implementation, clockwise);
}

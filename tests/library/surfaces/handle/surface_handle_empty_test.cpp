// An empty handle points at the shared empty surface: every operation can be
// called on it and answers 0 or does nothing. The one thing an empty handle
// can change there is the transparent colour, which every empty handle
// shares; nothing else it does changes what the others see.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "qvx/collision_mask.h"
#include "qvx/errors.h"
#include "qvx/surface_handle.h"
#include "surfaces/error_surface.h"

namespace qvx::test {
namespace {

// The callbacks answer 1 rather than 0, so an operation that ran one and passed its answer on
// would fail the table's check for 0.
COLORREF32 WINAPI Callback(COLORREF32, COLORREF32, Word) { return 1; }
COLORREF32 WINAPI Filter(const COLORREF32*, const COLORREF32*, Word) { return 1; }

// One row of the table below. Every call is brought to a Word so that a single comparison with 0
// serves them all: pointers are cast, and rows for methods without a result return a literal 0.
struct Operation {
  const char* name;
  // `other` is a second empty handle, used as the destination or source by operations that need
  // two surfaces. Rows that need only one leave the parameter unnamed.
  std::function<Word(cSurfaceHandle& handle, cSurfaceHandle& other)> call;
};

// The implementation pointer of a new handle is the shared surface and not null, which is why
// operations can be forwarded without first asking whether the handle holds anything.
TEST(EmptyHandle, IsInvalidAndReportsNothing) {
  cSurfaceHandle handle;
  EXPECT_FALSE(handle.IsValid());
  EXPECT_EQ(handle.GetSurfaceImplementation(), qvx::lib::SharedErrorSurface());
  EXPECT_EQ(handle.GetWidth(), 0);
  EXPECT_EQ(handle.GetHeight(), 0);
  EXPECT_EQ(handle.GetType(), 0);
  EXPECT_EQ(handle.GetDriver(), 0);
  // Being empty is not an error in itself: the code stays 0 until an operation on this handle
  // fails and records one.
  EXPECT_EQ(handle.GetLastError(), 0u);
}

// Runs each row on two new empty handles, then looks at the shared surface for traces. The locals
// declared first are captured by reference in the rows, so they have to live until the loop has
// ended.
TEST(EmptyHandle, EveryOperationAnswersZeroAndLeavesTheSharedSurfaceAlone) {
  std::int32_t a = 0, b = 0, c = 0;
  COLORREF32 colour = 0;
  std::uint32_t raw = 0;
  std::uint8_t red = 0, green = 0, blue = 0;
  // The plane is passed with a pitch of 4, so its 16 bytes would hold four rows.
  std::uint8_t plane[16] = {};
  // One entry for each value an 8-bit index can have, so a remapping could look up any index
  // without reading past the end.
  std::uint8_t table[256] = {};
  RECT rect{};
  POINT point{};
  PALETTEENTRY entries[4] = {};
  // 0x300 is the version Windows expects in a LOGPALETTE, and the count of 1 matches the single
  // entry that the structure itself has room for.
  LOGPALETTE log{0x300, 1, {}};
  DisplayDriverInfo info{};
  COLORREF32 corners[4] = {};
  // The destination stays null here because each turn of the loop makes its own `other`; the row
  // fills in that handle's address just before the call. The same goes for the structure with the
  // double angle.
  RotateByIntArguments byInt{nullptr, 90, 0, 0};
  RotateByDoubleArguments byDouble{nullptr, 45.0, 0, 0};
  // A 1 x 1 8-bit DIB: header, 256 colours, one padded row.
  std::vector<std::uint8_t> dib(40 + 1024 + 4, 0);
  // The header, colours and pixel row lie in one block, as in a packed DIB, and this pointer views
  // its start. The vector must therefore keep its size while the rows use it.
  auto* dibInfo = reinterpret_cast<BITMAPINFO*>(dib.data());
  // The zero in the colour count means the full 256 colours for 8 bits, which take 256 * 4 = 1024
  // bytes. The image size may be 0 because the format is BI_RGB. The single one-byte pixel is
  // padded to a 4-byte row.
  dibInfo->bmiHeader = BITMAPINFOHEADER{40, 1, 1, 1, 8, BI_RGB, 0, 0, 0, 0, 0};

  // A row belongs here only if its call yields 0 and leaves both handles empty. GetClipRect,
  // UsesPalette, GetRenderSurface, CreateCollisionMask and TestOverlap behave differently on an
  // empty handle and are checked in the tests further down. The two SetTransparentColor rows use
  // values that leave the stored colour at 0: 0xFFFFFFFF does not replace it and 0 writes what is
  // already there. Any other colour would fail the checks of this row and of those after it.
  const Operation operations[] = {
      {"Clear", [](auto& h, auto&) { return h.Clear(); }},
      {"Delete", [](auto& h, auto&) { return h.Delete(); }},
      {"GetDepth", [](auto& h, auto&) { return h.GetDepth(); }},
      {"GetPitch", [](auto& h, auto&) { return h.GetPitch(); }},
      {"GetInfo", [&](auto& h, auto&) { return h.GetInfo(&a, &b, &c) | a | b | c; }},
      {"HasAlphaChannel", [](auto& h, auto&) { return h.HasAlphaChannel(); }},
      {"GetAlphaBuffer", [](auto& h, auto&) { return reinterpret_cast<Word>(h.GetAlphaBuffer()); }},
      {"GetAlphaPitch", [](auto& h, auto&) { return h.GetAlphaPitch(); }},
      {"GetDibSize", [](auto& h, auto&) { return h.GetDibSize(); }},
      {"MoveOrigin", [](auto& h, auto&) { return h.MoveOrigin(0, 0); }},
      {"BlitRect", [](auto& h, auto& o) { return h.BlitRect(o, 1, 2, 3, 4, 5, 6, 0, 0, 0, 0); }},
      {"Blit", [](auto& h, auto& o) { return h.Blit(o, 1, 2, 1, 0, 0, 2); }},
      {"CopyTo", [](auto& h, auto& o) { return h.CopyTo(o); }},
      {"BlitEx", [](auto& h, auto& o) { return h.BlitEx(o, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); }},
      {"BlitRectWithCallback",
       [](auto& h, auto& o) { return h.BlitRectWithCallback(o, 1, 2, 3, 4, 5, 6, 1, &Callback, 0); }},
      {"BlitWithCallback", [](auto& h, auto& o) { return h.BlitWithCallback(o, &Callback, 0, 1); }},
      {"FilterBlit", [](auto& h, auto& o) { return h.FilterBlit(o, 1, 2, 3, 4, 5, 6, 3, 3, 1, 1, &Filter, 0); }},
      {"StretchRect", [](auto& h, auto& o) { return h.StretchRect(o, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0); }},
      {"Stretch", [](auto& h, auto& o) { return h.Stretch(o, 1, 2, 3, 4, 0, 0, 0, 0); }},
      {"StretchAll", [](auto& h, auto& o) { return h.StretchAll(o, 4); }},
      {"SetClipRect", [](auto& h, auto&) { h.SetClipRect(1, 2, 3, 4); return 0; }},
      {"GetPixel", [&](auto& h, auto&) { return h.GetPixel(1, 2, &colour) | colour; }},
      {"GetPixelRGB", [&](auto& h, auto&) { return h.GetPixelRGB(1, 2, &red, &green, &blue) | red | green | blue; }},
      {"GetPixelRaw", [&](auto& h, auto&) { return h.GetPixelRaw(1, 2, &raw) | raw; }},
      {"SetPixel", [](auto& h, auto&) { h.SetPixel(1, 2, 3); return 0; }},
      {"SetPixelRGB", [](auto& h, auto&) { h.SetPixelRGB(1, 2, 3, 4, 5); return 0; }},
      {"SetPixelIndex", [](auto& h, auto&) { h.SetPixelIndex(1, 2, 3); return 0; }},
      {"FillRect", [](auto& h, auto&) { return h.FillRect(1, 2, 3, 4, 5); }},
      {"FillRectRGB", [](auto& h, auto&) { return h.FillRectRGB(1, 2, 3, 4, 5, 6, 7); }},
      {"FillRectIndex", [](auto& h, auto&) { return h.FillRectIndex(1, 2, 3, 4, 5); }},
      {"Fill", [](auto& h, auto&) { return h.Fill(5); }},
      {"FillRGB", [](auto& h, auto&) { return h.FillRGB(5, 6, 7); }},
      {"FillIndex", [](auto& h, auto&) { return h.FillIndex(5); }},
      {"FillRectWithFillDriver", [&](auto& h, auto&) { return h.FillRectWithFillDriver(1, 2, 3, 4, corners, 0); }},
      {"FillRectWithFill", [](auto& h, auto&) { return h.FillRectWithFill(1, 2, 3, 4, nullptr); }},
      {"FillWithFill", [](auto& h, auto&) { return h.FillWithFill(nullptr); }},
      {"ReverseXRect", [](auto& h, auto&) { return h.ReverseXRect(1, 2, 3, 4); }},
      {"ReverseYRect", [](auto& h, auto&) { return h.ReverseYRect(1, 2, 3, 4); }},
      {"ReverseX", [](auto& h, auto&) { return h.ReverseX(); }},
      {"ReverseY", [](auto& h, auto&) { return h.ReverseY(); }},
      {"ClearClipRect", [](auto& h, auto&) { h.ClearClipRect(); return 0; }},
      {"MoveRect", [](auto& h, auto&) { return h.MoveRect(1, 2, 3, 4, 5, 6); }},
      {"DrawTextA", [&](auto& h, auto&) { return h.DrawTextA("a", 1, &rect, 0, 0, nullptr, 0, 0, 0, 0, 0, 0, 8); }},
      {"DrawTextW", [&](auto& h, auto&) { return h.DrawTextW(L"a", 1, &rect, 0, 0, nullptr, 0, 0, 0, 0, 0, 0, 8); }},
      {"TextOutA", [&](auto& h, auto&) { return h.TextOutA("a", 1, 0, 0, 0, &rect, 0, nullptr, 0, 0, 0, 0); }},
      {"TextOutW", [&](auto& h, auto&) { return h.TextOutW(L"a", 1, 0, 0, 0, &rect, 0, nullptr, 0, 0, 0, 0); }},
      {"GetDC", [](auto& h, auto&) { return reinterpret_cast<Word>(h.GetDC()); }},
      {"ReleaseDC", [](auto& h, auto&) { h.ReleaseDC(nullptr); return 0; }},
      {"LockBuffer", [](auto& h, auto&) { return reinterpret_cast<Word>(h.LockBuffer()); }},
      {"UnlockBuffer", [](auto& h, auto&) { h.UnlockBuffer(); return 0; }},
      {"GetVisibleRect", [&](auto& h, auto&) { return h.GetVisibleRect(&rect); }},
      {"GetNearestColorIndex", [](auto& h, auto&) { return h.GetNearestColorIndex(5); }},
      {"GetBlackIndex", [](auto& h, auto&) { return h.GetBlackIndex(); }},
      {"GetPalette", [](auto& h, auto&) { return reinterpret_cast<Word>(h.GetPalette()); }},
      {"GetPaletteEntries", [&](auto& h, auto&) { return h.GetPaletteEntries(entries, 0, 4); }},
      {"GetPaletteColor", [](auto& h, auto&) { return h.GetPaletteColor(1); }},
      {"GetTransparentColor", [](auto& h, auto&) { return h.GetTransparentColor(); }},
      {"GetTransparentValue", [](auto& h, auto&) { return h.GetTransparentValue(); }},
      {"IsTransparent", [](auto& h, auto&) { return h.IsTransparent(); }},
      {"ReplaceColor", [](auto& h, auto&) { return h.ReplaceColor(1, 2); }},
      {"AttachWindow", [](auto& h, auto&) { return h.AttachWindow(nullptr); }},
      {"OnWindowActivated", [](auto& h, auto&) { h.OnWindowActivated(); return 0; }},
      {"BeginRendering", [](auto& h, auto&) { return h.BeginRendering(1, 0); }},
      {"EndRendering", [](auto& h, auto&) { return h.EndRendering(); }},
      {"Present", [](auto& h, auto&) { return h.Present(); }},
      {"WaitForVerticalBlank", [](auto& h, auto&) { return h.WaitForVerticalBlank(); }},
      {"SetPresentMode", [](auto& h, auto&) { return h.SetPresentMode(1); }},
      {"ReleaseDeviceResources", [](auto& h, auto&) { h.ReleaseDeviceResources(); return 0; }},
      {"SetFloatOption", [](auto& h, auto&) { h.SetFloatOption(1.0f); return 0; }},
      {"EnumDisplayModes", [](auto& h, auto&) { h.EnumDisplayModes(nullptr, 0); return 0; }},
      {"SetDisplayMode", [](auto& h, auto&) { return h.SetDisplayMode(nullptr, 640, 480, 16); }},
      {"RestoreDisplayMode", [](auto& h, auto&) { h.RestoreDisplayMode(nullptr); return 0; }},
      {"GetDriverInfo", [&](auto& h, auto&) { return h.GetDriverInfo(&info) | info.version; }},
      {"Reserved4", [](auto& h, auto&) { return h.Reserved4(); }},
      {"Reserved85", [](auto& h, auto&) { h.Reserved85(1); return 0; }},
      {"Rotate90", [](auto& h, auto& o) { return h.Rotate90(o, 1); }},
      {"SetTransparentColor", [](auto& h, auto&) { h.SetTransparentColor(0xFFFFFFFF); return 0; }},
      {"SetTransparentColor(0)", [](auto& h, auto&) { h.SetTransparentColor(0); return 0; }},
      {"AddReleaseCallback", [](auto& h, auto&) { h.AddReleaseCallback(nullptr, 1); return 0; }},
      {"RemoveReleaseCallback", [](auto& h, auto&) { h.RemoveReleaseCallback(nullptr, 1); return 0; }},
      {"CopyDisplayModeState", [](auto& h, auto& o) { h.CopyDisplayModeState(o); return 0; }},
      {"Clone", [](auto& h, auto& o) { return reinterpret_cast<Word>(h.Clone(o, -1, -1)); }},
      {"CropToVisible", [&](auto& h, auto&) { return h.CropToVisible(&rect); }},
      {"Crop", [](auto& h, auto&) { return h.Crop(); }},
      {"GetAlphaSurface", [](auto& h, auto&) { return reinterpret_cast<Word>(h.GetAlphaSurface()); }},
      {"AttachAlphaChannel", [&](auto& h, auto&) { h.AttachAlphaChannel(plane, 4); return 0; }},
      {"CreateAlphaChannel", [](auto& h, auto&) { return reinterpret_cast<Word>(h.CreateAlphaChannel()); }},
      {"DetachAlphaChannel", [&](auto& h, auto&) { return reinterpret_cast<Word>(h.DetachAlphaChannel(&a)); }},
      {"CopyAlphaChannel", [&](auto& h, auto&) { return h.CopyAlphaChannel(plane, 4); }},
      {"SetPalette", [](auto& h, auto&) { return h.SetPalette(nullptr, 0); }},
      {"SetPaletteFromLogPalette", [&](auto& h, auto&) { return h.SetPaletteFromLogPalette(&log, 0); }},
      {"SetPaletteFromSurface", [](auto& h, auto& o) { return h.SetPaletteFromSurface(o, 0); }},
      {"RemapIndices", [&](auto& h, auto&) { h.RemapIndices(table); return 0; }},
      {"RemapToSurfacePalette", [](auto& h, auto& o) { h.RemapToSurfacePalette(o); return 0; }},
      {"RotateQuarter", [](auto& h, auto& o) { return h.RotateQuarter(o, 180, 0, 0, 0); }},
      {"Rotate", [](auto& h, auto& o) { return h.Rotate(o, 30.0, 1, 0, 1); }},
      {"RotateByInt", [&](auto& h, auto& o) { byInt.destination = &o; return h.RotateByInt(&byInt); }},
      {"RotateByDouble", [&](auto& h, auto& o) { byDouble.destination = &o; return h.RotateByDouble(&byDouble); }},
      {"GetPixelIndexFast", [](auto& h, auto&) { return h.GetPixelIndexFast(0, 0); }},
      {"SetPixelIndexFast", [](auto& h, auto&) { h.SetPixelIndexFast(0, 0, 1); return 0; }},
      {"GetPixelFast", [](auto& h, auto&) { return h.GetPixelFast(0, 0); }},
      {"SetPixelFast", [](auto& h, auto&) { h.SetPixelFast(0, 0, 1); return 0; }},
      {"GetOriginPoint", [&](auto& h, auto&) { h.GetOriginPoint(&point); return point.x | point.y; }},
      {"LoadDib", [&](auto& h, auto&) { return h.LoadDib(dibInfo, nullptr, 0); }},
      {"SaveDib", [&](auto& h, auto&) { return h.SaveDib(dibInfo, nullptr, 0); }},
      {"SaveBmpToHandle", [](auto& h, auto&) { return h.SaveBmpToHandle(INVALID_HANDLE_VALUE, 0); }},
  };

  // The pointer stays valid for the whole loop because the surface belongs to no single handle. It
  // is const, so the test itself only reads through it.
  const cSurfaceImplementation* shared = qvx::lib::SharedErrorSurface();
  for (const Operation& operation : operations) {
    // The checks are the same for all rows, so the name added to a failure message is what tells
    // which operation broke them.
    SCOPED_TRACE(operation.name);
    // New handles in each turn keep state held in the handle, such as an origin or an error code,
    // from reaching the next row. The shared surface is not renewed, so a row that changed it
    // would make later rows fail as well; the first failing name is the one to look at.
    cSurfaceHandle handle;
    cSurfaceHandle other;
    EXPECT_EQ(operation.call(handle, other), 0);
    // Operations that make or load pixels, such as Clone, Crop and LoadDib, could have put a
    // surface of their own into a handle. Both handles are checked because some rows pass `other`
    // as the one to be filled.
    EXPECT_FALSE(handle.IsValid());
    EXPECT_FALSE(other.IsValid());
    // Width, height and depth have to stay 0, since every other empty handle reports its size from
    // this same object.
    EXPECT_EQ(shared->width, 0);
    EXPECT_EQ(shared->height, 0);
    EXPECT_EQ(shared->depth, 0);
    // The rows hand over addresses of locals, for example `plane` in AttachAlphaChannel. Had the
    // shared surface kept one, it would point into this test's stack frame after the test had
    // ended.
    EXPECT_EQ(shared->alpha, nullptr);
    EXPECT_EQ(shared->palette, nullptr);
    EXPECT_EQ(shared->pixels, nullptr);
    // Colour and raw value are stored separately, so both are compared; the SetTransparentColor
    // rows are the ones that could move them.
    EXPECT_EQ(shared->transparentColor, 0u);
    EXPECT_EQ(shared->transparentValue, 0u);
  }
}

// Two handles are needed here: the colour is written through one and read through the other, which
// can only agree if both use the same object.
TEST(EmptyHandle, ATransparentColourSetThroughOneIsSeenThroughEvery) {
  cSurfaceHandle one;
  cSurfaceHandle another;
  one.SetTransparentColor(0x00FF8040);
  EXPECT_EQ(another.GetTransparentColor(), 0x00FF8040u);
  EXPECT_EQ(qvx::lib::SharedErrorSurface()->transparentColor, 0x00FF8040u);
  // 0xFFFFFFFF stands for opaque and is not stored, so the earlier colour is still there
  // afterwards. An empty handle thus cannot be made opaque again this way; only another colour
  // replaces the old one.
  one.SetTransparentColor(0xFFFFFFFF);
  EXPECT_EQ(another.GetTransparentColor(), 0x00FF8040u) << "opaque is not a colour";
  // Besides showing that the sharing works in the other direction, this puts the colour back to 0.
  // The surface outlives the test, and the table test expects 0 whichever of the two runs first.
  another.SetTransparentColor(0);
  EXPECT_EQ(one.GetTransparentColor(), 0u);
}

// The empty surface writes no rectangle, so the caller's values come through and the handle adds
// its origin: 10 + 3 = 13 and 20 + 4 = 24, with the size unchanged. A caller that leaves the
// variables uninitialised would get them back as garbage plus the origin.
TEST(EmptyHandle, GetClipRectOnlyAddsTheOrigin) {
  cSurfaceHandle handle;
  handle.SetOrigin(3, 4);
  std::int32_t x = 10, y = 20, w = 30, h = 40;
  handle.GetClipRect(&x, &y, &w, &h);
  EXPECT_EQ(x, 13);
  EXPECT_EQ(y, 24);
  EXPECT_EQ(w, 30);
  EXPECT_EQ(h, 40);
}

// Collects the answers that are not 0, or that leave an error code behind, and so have no place in
// the table.
TEST(EmptyHandle, AnswersOfItsOwn) {
  cSurfaceHandle handle;
  // The empty surface has depth 0, below the palette depths.
  EXPECT_EQ(handle.UsesPalette(), 1);
  // It renders into itself, so the handle is its own render surface.
  EXPECT_EQ(handle.GetRenderSurface(), &handle);
  // A creation from it fails.
  cSurfaceHandle made;
  // The empty handle is passed as the prototype. Create returns null, `made` stays empty, and the
  // error code is found on `made`, the handle that was to be filled, not on the prototype.
  EXPECT_EQ(made.Create(10, 10, &handle), nullptr);
  EXPECT_FALSE(made.IsValid());
  EXPECT_EQ(made.GetLastError(), qvx::LibErrorNoMemory);
  // Palette setters report the refusal.
  EXPECT_EQ(handle.SetPalette(nullptr, 0), 0);
  // The setter's 0 alone does not say why it failed; the code is kept in the handle, whose last
  // error was 0 when new.
  EXPECT_EQ(handle.GetLastError(), qvx::SurfaceErrorUnsupported);
  // A mask of its 0 x 0 pixels is a header alone, which it cannot fill
  // without pixel memory; pixels that cannot be compared count as touching.
  EXPECT_EQ(handle.CreateCollisionMask(nullptr, 0), 44);
  // Passing null, as above, asks only for the size in bytes and succeeds even here. A size other
  // than 0 is therefore no promise that the mask can be made.
  CollisionMask mask{};
  // With a real buffer the answer is 0, so callers have to check this second call too.
  EXPECT_EQ(handle.CreateCollisionMask(&mask, 0), 0);
  cSurfaceHandle other;
  // Two empty handles give 1 here, so a caller that wants empty surfaces never to collide has to
  // test IsValid first.
  EXPECT_EQ(handle.TestOverlap(other, 0, 0, 0, 0, 1, 1), 1);
}

}  // namespace
}  // namespace qvx::test

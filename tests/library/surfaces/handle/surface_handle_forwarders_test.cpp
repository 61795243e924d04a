// Which surface operation each handle forwarder reaches, and with which
// coordinates: destination points lose the destination's origin, source
// points this handle's, sizes stay as they are.
#include <functional>

#include "library/surfaces/handle/handle_fixture.h"

namespace qvx::test {
namespace {

// The tests use these callbacks for their addresses: a row passes one in and expects the same
// address among the logged arguments.
COLORREF32 WINAPI ZeroCallback(COLORREF32, COLORREF32, Word) { return 0; }
COLORREF32 WINAPI ZeroFilter(const COLORREF32*, const COLORREF32*, Word) { return 0; }
Bool32 WINAPI ModeCallback(const DisplayModeRecord*, Word) { return 0; }

// Returned by rows whose handle method has no result to compare. It must differ from the results 5
// and 6 that the fixture gives the two surfaces, or a real answer would be skipped.
constexpr Word kNoResult = -999;

// A row pairs one call on the handles with the surface call it should cause. The handle's method
// and the surface's operation may have different names: BlitRect, Blit and CopyTo all arrive as
// "Blit".
struct Forwarder {
  const char* name;
  std::function<Word(cSurfaceHandle& self, cSurfaceHandle& dest)> call;
  bool toDest;  // the destination's surface receives the call
  std::string operation;
  // Doubles let integers, fractions and addresses share one list, so a row can expect 97.5 beside
  // a surface pointer.
  std::vector<double> arguments;
};

// Adds nothing to the fixture but a suite name. The two origins differ, so subtracting the wrong
// one shows: x = 100 becomes 90 with this handle's origin and 97 with the destination's.
class Forwarders : public HandlePair {};

// Each row is called on the same two handles, and the last call logged by the receiving surface is
// compared with the row. The table also fixes which methods convert coordinates and which pass
// them on untouched.
TEST_F(Forwarders, ReachTheirOperationWithConvertedCoordinates) {
  // The surface receives the destination's implementation and not its handle, so the address
  // expected is that of `other`.
  const double D = AsNumber(other);
  const double cb = AsNumber(&ZeroCallback);
  const double filter = AsNumber(&ZeroFilter);
  const COLORREF32 corners[4] = {};
  const double C = AsNumber(corners);
  // The rectangle is compared by address, so the handle has to pass the caller's own pointer on
  // and not one to a converted copy.
  RECT rect{};
  const double R = AsNumber(&rect);
  COLORREF32 colour = 0;
  std::uint32_t raw = 0;
  // Filled by the GetPixelRGB row and checked after the loop.
  std::uint8_t r = 0, g = 0, b = 0;
  PALETTEENTRY entries[4];
  const double E = AsNumber(entries);
  // The strings are held in variables because they too are compared by address; a second literal
  // with the same text need not have the same one.
  const char* text = "t";
  const wchar_t* wide = L"t";
  const double T = AsNumber(text), W = AsNumber(wide);
  // Made-up handle values are enough here, as a row only expects the same number back in the log.
  HFONT font = reinterpret_cast<HFONT>(0x44);
  HWND window = reinterpret_cast<HWND>(0x55);
  DisplayDriverInfo info{};

  // Worked through for BlitRect, the destination is (100 - 3, 200 - 5) = (97, 195) and the source
  // (7 - 10, 8 - 20) = (-3, -12). Methods without a source point start from (0, 0), which gives
  // (-10, -20) with the full 40 x 30. Colour bytes 1, 2, 3 are packed with red lowest, as
  // 0x030201. The TextOut rows keep (100, 200) as passed. GetPixelRGB answers 1 rather than the
  // surface's 5, so its row turns 1 into kNoResult and anything else into 0, which fails.
  const Forwarder table[] = {
      // Converted: (100, 200) in handle coordinates is (90, 180) on `own`
      // and (97, 195) on `other`; source (7, 8) is (-3, -12) on `own`.
      {"BlitRect", [](auto& s, auto& d) { return s.BlitRect(d, 100, 200, 7, 8, 11, 12, 1, 2, 99, 4); }, false,
       "Blit", {D, 97, 195, -3, -12, 11, 12, 1, 2, 99, 4}},
      {"Blit", [](auto& s, auto& d) { return s.Blit(d, 100, 200, 1, 2, 99, 4); }, false,
       "Blit", {D, 97, 195, -10, -20, 40, 30, 1, 2, 99, 4}},
      {"CopyTo", [](auto& s, auto& d) { return s.CopyTo(d); }, false,
       "Blit", {D, -3, -5, -10, -20, 40, 30, 0, 0, 0, 2}},
      {"BlitEx",
       [](auto& s, auto& d) { return s.BlitEx(d, 100.5f, 200.25f, 1, 2, 7, 8, 5, 6, 7, 8, 9, 10, 11, 12); }, false,
       "BlitEx", {D, 97.5, 195.25, 1, 2, -3, -12, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"BlitRectWithCallback",
       [](auto& s, auto& d) { return s.BlitRectWithCallback(d, 100, 200, 7, 8, 11, 12, 1, &ZeroCallback, 77); }, false,
       "BlitWithCallback", {D, 97, 195, -3, -12, 11, 12, 1, cb, 77}},
      // The whole surface at (0, 0) on both sides: no origin at all.
      {"BlitWithCallback", [](auto& s, auto& d) { return s.BlitWithCallback(d, &ZeroCallback, 77, 1); }, false,
       "BlitWithCallback", {D, 0, 0, 0, 0, 40, 30, 1, cb, 77}},
      {"FilterBlit",
       [](auto& s, auto& d) { return s.FilterBlit(d, 100, 200, 7, 8, 11, 12, 3, 4, 1, 2, &ZeroFilter, 77); }, false,
       "FilterBlit", {D, 97, 195, -3, -12, 11, 12, 3, 4, 1, 2, 1, 2, filter, 77}},
      {"StretchRect", [](auto& s, auto& d) { return s.StretchRect(d, 100, 200, 21, 22, 7, 8, 11, 12, 1, 2, 99, 4); },
       false, "Stretch", {D, 97, 195, 21, 22, -3, -12, 11, 12, 1, 2, 99, 4}},
      {"Stretch", [](auto& s, auto& d) { return s.Stretch(d, 100, 200, 21, 22, 1, 2, 99, 4); }, false,
       "Stretch", {D, 97, 195, 21, 22, -10, -20, 40, 30, 1, 2, 99, 4}},
      {"StretchAll", [](auto& s, auto& d) { return s.StretchAll(d, 4); }, false,
       "Stretch", {D, -3, -5, 50, 60, -10, -20, 40, 30, 0, 0, 0, 4}},
      {"SetClipRect", [](auto& s, auto&) { s.SetClipRect(100, 200, 5, 6); return kNoResult; }, false,
       "SetClipRect", {90, 180, 5, 6}},
      {"GetPixel", [&](auto& s, auto&) { return s.GetPixel(100, 200, &colour); }, false, "GetPixel", {90, 180}},
      {"GetPixelRGB", [&](auto& s, auto&) { return s.GetPixelRGB(100, 200, &r, &g, &b) == 1 ? kNoResult : 0; },
       false, "GetPixel", {90, 180}},
      {"GetPixelRaw", [&](auto& s, auto&) { return s.GetPixelRaw(100, 200, &raw); }, false, "GetPixelRaw", {90, 180}},
      {"SetPixel", [](auto& s, auto&) { s.SetPixel(100, 200, 0xABCDEF); return kNoResult; }, false,
       "SetPixel", {90, 180, 0xABCDEF}},
      {"SetPixelRGB", [](auto& s, auto&) { s.SetPixelRGB(100, 200, 1, 2, 3); return kNoResult; }, false,
       "SetPixel", {90, 180, 0x030201}},
      {"SetPixelIndex", [](auto& s, auto&) { s.SetPixelIndex(100, 200, 9); return kNoResult; }, false,
       "SetPixelIndex", {90, 180, 9}},
      {"FillRect", [](auto& s, auto&) { return s.FillRect(100, 200, 5, 6, 0xABCDEF); }, false,
       "FillRect", {90, 180, 5, 6, 0xABCDEF}},
      {"FillRectRGB", [](auto& s, auto&) { return s.FillRectRGB(100, 200, 5, 6, 1, 2, 3); }, false,
       "FillRect", {90, 180, 5, 6, 0x030201}},
      {"FillRectIndex", [](auto& s, auto&) { return s.FillRectIndex(100, 200, 5, 6, 9); }, false,
       "FillRectIndex", {90, 180, 5, 6, 9}},
      // The whole-surface fills work in surface coordinates.
      {"Fill", [](auto& s, auto&) { return s.Fill(0xABCDEF); }, false, "FillRect", {0, 0, 40, 30, 0xABCDEF}},
      {"FillRGB", [](auto& s, auto&) { return s.FillRGB(1, 2, 3); }, false, "FillRect", {0, 0, 40, 30, 0x030201}},
      {"FillIndex", [](auto& s, auto&) { return s.FillIndex(9); }, false, "FillRectIndex", {0, 0, 40, 30, 9}},
      {"FillRectWithFillDriver", [&](auto& s, auto&) { return s.FillRectWithFillDriver(100, 200, 5, 6, corners, 1); },
       false, "FillWithFillData", {90, 180, 5, 6, C, 1}},
      {"ReverseXRect", [](auto& s, auto&) { return s.ReverseXRect(100, 200, 5, 6); }, false,
       "ReverseX", {90, 180, 5, 6}},
      {"ReverseYRect", [](auto& s, auto&) { return s.ReverseYRect(100, 200, 5, 6); }, false,
       "ReverseY", {90, 180, 5, 6}},
      {"ReverseX", [](auto& s, auto&) { return s.ReverseX(); }, false, "ReverseX", {-10, -20, 40, 30}},
      {"ReverseY", [](auto& s, auto&) { return s.ReverseY(); }, false, "ReverseY", {-10, -20, 40, 30}},
      // Unchanged arguments.
      {"Rotate90", [](auto& s, auto& d) { return s.Rotate90(d, 1); }, false, "Rotate90", {D, 1}},
      {"MoveRect", [](auto& s, auto&) { return s.MoveRect(1, 2, 3, 4, 5, 6); }, false,
       "MoveRect", {1, 2, 3, 4, 5, 6}},
      {"ClearClipRect", [](auto& s, auto&) { s.ClearClipRect(); return kNoResult; }, false, "ClearClipRect", {}},
      {"DrawTextA", [&](auto& s, auto&) { return s.DrawTextA(text, 1, &rect, 2, 3, font, 4, 5, 6, 7, 8, 9, 10); },
       false, "DrawTextA", {T, 1, R, 2, 3, 0x44, 4, 5, 6, 7, 8, 9, 10}},
      {"DrawTextW", [&](auto& s, auto&) { return s.DrawTextW(wide, 1, &rect, 2, 3, font, 4, 5, 6, 7, 8, 9, 10); },
       false, "DrawTextW", {W, 1, R, 2, 3, 0x44, 4, 5, 6, 7, 8, 9, 10}},
      {"TextOutA", [&](auto& s, auto&) { return s.TextOutA(text, 1, 100, 200, 2, &rect, 3, font, 4, 5, 6, 7); },
       false, "TextOutA", {T, 1, 100, 200, 2, R, 3, 0x44, 4, 5, 6, 7}},
      {"TextOutW", [&](auto& s, auto&) { return s.TextOutW(wide, 1, 100, 200, 2, &rect, 3, font, 4, 5, 6, 7); },
       false, "TextOutW", {W, 1, 100, 200, 2, R, 3, 0x44, 4, 5, 6, 7}},
      {"GetDC", [](auto& s, auto&) { return reinterpret_cast<Word>(s.GetDC()); }, false, "GetDC", {}},
      {"ReleaseDC", [](auto& s, auto&) { s.ReleaseDC(reinterpret_cast<HDC>(0x66)); return kNoResult; }, false,
       "ReleaseDC", {0x66}},
      {"UnlockBuffer", [](auto& s, auto&) { s.UnlockBuffer(); return kNoResult; }, false, "Unlock", {}},
      {"GetVisibleRect", [&](auto& s, auto&) { return s.GetVisibleRect(&rect); }, false, "GetVisibleRect", {R}},
      {"GetNearestColorIndex", [](auto& s, auto&) { return s.GetNearestColorIndex(0x123); }, false,
       "GetNearestColorIndex", {0x123}},
      {"GetBlackIndex", [](auto& s, auto&) { return s.GetBlackIndex(); }, false, "GetBlackIndex", {}},
      {"GetPaletteEntries", [&](auto& s, auto&) { return s.GetPaletteEntries(entries, 1, 3); }, false,
       "GetPaletteEntries", {E, 1, 3}},
      {"GetPaletteColor", [](auto& s, auto&) { return s.GetPaletteColor(7); }, false, "GetPaletteColor", {7}},
      {"GetTransparentColor", [](auto& s, auto&) { return s.GetTransparentColor(); }, false,
       "GetTransparentColor", {}},
      {"GetTransparentValue", [](auto& s, auto&) { return s.GetTransparentValue(); }, false,
       "GetTransparentValue", {}},
      {"IsTransparent", [](auto& s, auto&) { return s.IsTransparent(); }, false, "IsTransparent", {}},
      {"ReplaceColor", [](auto& s, auto&) { return s.ReplaceColor(0x11, 0x22); }, false, "ReplaceColor",
       {0x11, 0x22}},
      {"CreateCollisionMask", [](auto& s, auto&) { return s.CreateCollisionMask(nullptr, 1); }, false,
       "CreateCollisionMask", {0, 1}},
      {"AttachWindow", [&](auto& s, auto&) { return s.AttachWindow(window); }, false, "AttachWindow", {0x55}},
      {"OnWindowActivated", [](auto& s, auto&) { s.OnWindowActivated(); return kNoResult; }, false,
       "OnWindowActivated", {}},
      {"BeginRendering", [](auto& s, auto&) { return s.BeginRendering(1, 0x80112233); }, false,
       "BeginRendering", {1, 0x80112233}},
      {"EndRendering", [](auto& s, auto&) { return s.EndRendering(); }, false, "EndRendering", {}},
      {"Present", [](auto& s, auto&) { return s.Present(); }, false, "Present", {}},
      {"WaitForVerticalBlank", [](auto& s, auto&) { return s.WaitForVerticalBlank(); }, false,
       "WaitForVerticalBlank", {}},
      {"SetPresentMode", [](auto& s, auto&) { return s.SetPresentMode(3); }, false, "SetPresentMode", {3}},
      {"ReleaseDeviceResources", [](auto& s, auto&) { s.ReleaseDeviceResources(); return kNoResult; }, false,
       "ReleaseDeviceResources", {}},
      {"SetFloatOption", [](auto& s, auto&) { s.SetFloatOption(0.5f); return kNoResult; }, false,
       "SetFloatOption", {0.5}},
      {"EnumDisplayModes", [](auto& s, auto&) { s.EnumDisplayModes(&ModeCallback, 8); return kNoResult; }, false,
       "EnumDisplayModes", {AsNumber(&ModeCallback), 8}},
      {"SetDisplayMode", [&](auto& s, auto&) { return s.SetDisplayMode(window, 640, 480, 16); }, false,
       "SetDisplayMode", {0x55, 640, 480, 16}},
      {"RestoreDisplayMode", [&](auto& s, auto&) { s.RestoreDisplayMode(window); return kNoResult; }, false,
       "RestoreDisplayMode", {0x55}},
      {"GetDriverInfo", [&](auto& s, auto&) { return s.GetDriverInfo(&info); }, false, "GetDriverInfo",
       {AsNumber(&info)}},
      {"Reserved4", [](auto& s, auto&) { return s.Reserved4(); }, false, "Reserved4", {}},
      {"Reserved85", [](auto& s, auto&) { s.Reserved85(9); return kNoResult; }, false, "Reserved85", {9}},
      {"LockBuffer", [](auto& s, auto&) { s.LockBuffer(); return kNoResult; }, false, "Lock", {}},
  };

  for (const Forwarder& row : table) {
    SCOPED_TRACE(row.name);
    // Without this, a forwarder that reached no surface could be judged by the call an earlier row
    // left behind.
    log.clear();
    const Word result = row.call(self, dest);
    // The receiver decides both whose log entry is read and which result is expected, 5 from `own`
    // or 6 from `other`.
    const RecordingSurface* receiver = row.toDest ? other : own;
    // Only the last call is compared, so a forwarder may ask its surface for something first
    // without failing the row.
    const RecordedCall call = LastCallOf(log, receiver);
    EXPECT_EQ(call.operation, row.operation);
    // Comparing the vectors checks the number of arguments as well as their order. Exact equality
    // works for the fractions used, since 100.5 - 3 = 97.5 and 200.25 - 5 = 195.25 have exact
    // binary forms.
    EXPECT_EQ(call.arguments, row.arguments);
    // Where there is a result, the handle has to return the surface's own answer unchanged.
    if (result != kNoResult) {
      EXPECT_EQ(result, receiver->result);
    }
  }
  // The recorder's pixel is 0x00332211.
  EXPECT_EQ(r, 0x11);
  // Red is the lowest byte, green the next and blue the third, so three different values reveal
  // any swap.
  EXPECT_EQ(g, 0x22);
  EXPECT_EQ(b, 0x33);
}

// This is the reverse of SetClipRect: there (100, 200) became (90, 180) on the surface, here the
// surface's (0, 0) becomes (10, 20) for the caller. The size needs no conversion either way.
TEST_F(Forwarders, GetClipRectAddsTheOrigin) {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  self.GetClipRect(&x, &y, &w, &h);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 30);
}

// For these kinds of destination the direction turns round: the destination's surface fetches from
// the source instead of the source blitting to it. The plain CopyTo row in the table shows the
// other path.
TEST_F(Forwarders, CopyToADriverTextureUploadsTheWholeSurface) {
  // The kind is changed on the same surface in each turn, so the log is cleared to keep one kind's
  // call from passing for the next.
  for (std::int32_t kind : {11, 12, 15, 16}) {
    other->kind = kind;
    log.clear();
    // The answer is now the destination surface's 6, not the source's 5.
    EXPECT_EQ(self.CopyTo(dest), other->result);
    // The source surface must receive no call at all, which rules out a blit made in addition to
    // the upload.
    EXPECT_EQ(OperationsOf(own), std::vector<std::string>{});
    const RecordedCall call = LastCallOf(log, other);
    EXPECT_EQ(call.operation, "CopyFromSurface");
    // The source surface is the only argument, so neither handle's origin plays a part in the
    // copy.
    EXPECT_EQ(call.arguments, std::vector<double>{AsNumber(own)});
  }
}

// The handle keeps its origin itself and passes it to the surface only if usesDCOrigin is set
// there. The fixture clears the log after setting its origins, so the calls seen here come from
// this test alone.
TEST_F(Forwarders, OriginMovesTheDeviceContextOriginOnlyWhereOneIsUsed) {
  // The step is added to the origin, 10 + 1 = 11 and 20 + 2 = 22, even though the answer is 0;
  // that answer does not mean the move failed.
  EXPECT_EQ(self.MoveOrigin(1, 2), 0);
  EXPECT_EQ(self.originX, 11);
  EXPECT_EQ(self.originY, 22);
  EXPECT_EQ(OperationsOf(own), std::vector<std::string>{});

  own->usesDCOrigin = 1;
  // The surface is given the new origin and not the step: 11 - 1 = 10 and 22 + 3 = 25.
  EXPECT_EQ(self.MoveOrigin(-1, 3), 1);
  EXPECT_EQ(LastCallOf(log, own).arguments, (std::vector<double>{10, 25}));
  // This replaces the origin instead of adding to it, and the surface hears of it in the same way.
  self.SetOriginPoint(POINT{7, 8});
  EXPECT_EQ(LastCallOf(log, own).arguments, (std::vector<double>{7, 8}));
  POINT origin{};
  // Reads back the handle's origin, which has to agree with what the surface was last told.
  self.GetOriginPoint(&origin);
  EXPECT_EQ(origin.x, 7);
  EXPECT_EQ(origin.y, 8);
}

}  // namespace
}  // namespace qvx::test

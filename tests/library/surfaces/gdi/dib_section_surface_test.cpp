// DIB-section surfaces: bottom-up sections whose rows GDI and the pixel
// memory agree on, 5-6-5 bit fields only for 16 bits, device contexts made
// on demand and counted, or kept for the surface's life.
#include <gtest/gtest.h>

#include "library/surfaces/gdi/gdi_surface_support.h"
#include "library/palettes/palette_test_support.h"
#include "qvx/surface_handle.h"
#include "surfaces/gdi/dc_surface.h"
#include "surfaces/gdi/dib_section_surface.h"
#include "surfaces/gdi/gdi_helpers.h"
#include "palettes/palette_references.h"
#include "palettes/shared_palette.h"

namespace qvx::test {
namespace {

// A COLORREF holds red in its low byte, so this is 0x0000FF, while the raw 24 and 32-bit pixels
// below hold it as 0xFF0000.
constexpr COLORREF32 kRed = RGB(255, 0, 0);

// What a section of one depth must look like to GDI and in memory.
struct DepthCase {
  std::int32_t depth;
  // The bits a pixel occupies, which differ from the depth at 15: those pixels are stored in 16
  // bits.
  WORD bitCount;
  DWORD compression;
  std::uint32_t red;  // the raw value of pure red
};

// Runs each TEST_P below once for every depth listed in the instantiation.
class DibSectionDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(DibSectionDepth, IsBottomUpWithTheFormatOfItsDepth) {
  const DepthCase& c = GetParam();
  cSurfaceHandle handle;
  MakeDibSurface(handle, 6, 4, c.depth);
  auto* surface = static_cast<cDIBSectionSurface*>(handle.GetSurfaceImplementation());
  ASSERT_TRUE(handle.IsValid());
  EXPECT_EQ(surface->GetKind(), kKindDibSection);
  EXPECT_EQ(surface->depth, c.depth);

  DIBSECTION section{};
  // GetObjectW fills a whole DIBSECTION only for a bitmap made as a DIB section, so the returned
  // size proves what kind of bitmap this is.
  ASSERT_EQ(GetObjectW(surface->Section(), sizeof section, &section), static_cast<int>(sizeof section));
  EXPECT_EQ(surface->Header().biCompression, c.compression);
  EXPECT_EQ(section.dsBmih.biBitCount, c.bitCount);
  EXPECT_EQ(section.dsBmih.biHeight, 4);  // positive: bottom-up
  // A plain 16-bit DIB may be reported with the 5-5-5 masks it implies.
  if (section.dsBmih.biCompression == BI_BITFIELDS) {
    // Green is 6 bits wide in 5-6-5 and 5 bits in 5-5-5, which shifts the red mask as well. Blue
    // is the same in both.
    const bool fiveSixFive = c.depth == 16;
    EXPECT_EQ(section.dsBitfields[0], fiveSixFive ? 0xF800u : 0x7C00u);
    EXPECT_EQ(section.dsBitfields[1], fiveSixFive ? 0x07E0u : 0x03E0u);
    EXPECT_EQ(section.dsBitfields[2], 0x001Fu);
  }
  // Rows are padded to whole 32-bit words. Six 16-bit pixels are 96 bits, or 12 bytes; six 24-bit
  // pixels are 144 bits, rounded up to 160, or 20 bytes.
  const std::int32_t pitch = ((6 * c.bitCount + 31) >> 5) * 4;
  EXPECT_EQ(surface->pitch, pitch);
  // The pitch stays positive and the step is negative, because going down one row on screen means
  // going back one row in a bottom-up block.
  EXPECT_EQ(surface->rowStep, -pitch);
  EXPECT_EQ(surface->orientation, -1);
  EXPECT_EQ(surface->allocation, section.dsBm.bmBits);
  // The surface's pixel pointer refers to the top row, which is the last of the four in memory,
  // three pitches after the start of the block.
  EXPECT_EQ(surface->pixels, surface->allocation + 3 * pitch);
}

TEST_P(DibSectionDepth, WhatGdiDrawsIsReadAtTheSameRowAndColumn) {
  const DepthCase& c = GetParam();
  cSurfaceHandle handle;
  MakeDibSurface(handle, 6, 4, c.depth);
  cSurfaceImplementation* surface = handle.GetSurfaceImplementation();
  HDC dc = surface->GetDC();
  ASSERT_NE(dc, nullptr);
  lib::FillRectSolidBrush(dc, RECT{1, 0, 3, 1}, kRed);  // the top row, columns 1 and 2
  // The context is given back before the pixels are read, so drawing and direct access do not
  // overlap.
  surface->ReleaseDC(dc);

  ASSERT_TRUE(surface->Lock());
  EXPECT_EQ(RawPixel(*surface, 0, 0), 0u);
  EXPECT_EQ(RawPixel(*surface, 1, 0), c.red);
  EXPECT_EQ(RawPixel(*surface, 2, 0), c.red);
  EXPECT_EQ(RawPixel(*surface, 1, 1), 0u);
  // The top row is the last row of the block.
  std::uint32_t stored = 0;
  // Reads column 1 straight from the block, past the surface's own row arithmetic. At 16 bits that
  // is byte 3 * 12 + 2 = 38. Copying just the pixel's bytes into a zeroed value leaves the unused
  // high bytes zero.
  std::memcpy(&stored, surface->allocation + 3 * surface->pitch + surface->bytesPerPixel,
              static_cast<std::size_t>(surface->bytesPerPixel));
  EXPECT_EQ(stored, c.red);
  surface->Unlock();
}

// Crosses over in both directions: the surface writes and GDI reads, then GDI writes and the
// surface reads. A row flip on one side alone would show in either half.
TEST_P(DibSectionDepth, TheBaseOperationsAndGdiAgreeOnRowsAndColours) {
  const DepthCase& c = GetParam();
  cSurfaceHandle handle;
  MakeDibSurface(handle, 6, 4, c.depth);
  cSurfaceImplementation* surface = handle.GetSurfaceImplementation();
  // The pixel routines fill the bottom row; GDI finds it there.
  ASSERT_TRUE(surface->FillRect(0, 3, 6, 1, RGB(255, 255, 255)));
  HDC dc = surface->GetDC();
  ASSERT_NE(dc, nullptr);
  // Row 3 is white and row 0 still black, so the fill landed at the bottom and not mirrored at the
  // top.
  EXPECT_EQ(::GetPixel(dc, 2, 3), RGB(255, 255, 255));
  EXPECT_EQ(::GetPixel(dc, 2, 0), RGB(0, 0, 0));
  // GDI draws red at the top; the pixel routines read it as a memory
  // surface of the depth reads the same raw value.
  lib::FillRectSolidBrush(dc, RECT{0, 0, 1, 1}, kRed);
  surface->ReleaseDC(dc);
  // The expected colour comes from a memory surface with the same raw pixel, so the test does not
  // depend on how the channels of a 16-bit pixel are widened to 8 bits.
  SurfacePtr memory = NewMemorySurface(c.depth, 1, 1);
  SetRawPixel(*memory, 0, 0, c.red);
  // The two start out different, so a read that left its output untouched would not pass by
  // accident.
  COLORREF32 expected = 0, read = 1;
  ASSERT_TRUE(memory->GetPixel(0, 0, &expected));
  ASSERT_TRUE(surface->GetPixel(0, 0, &read));
  EXPECT_EQ(read, expected);
}

TEST_P(DibSectionDepth, BlitsIntoMemorySurfacesThroughTheBaseBlit) {
  const DepthCase& c = GetParam();
  cSurfaceHandle handle;
  MakeDibSurface(handle, 3, 2, c.depth);
  cSurfaceImplementation* surface = handle.GetSurfaceImplementation();
  SetRawPixel(*surface, 2, 0, c.red);
  SurfacePtr memory = NewMemorySurface(c.depth, 3, 2);
  // The source is bottom-up. Its pixel at 2, 0 has to arrive in row 0 of the target; a copy in
  // memory order would put it in row 1.
  EXPECT_TRUE(surface->Blit(memory.get(), 0, 0, 0, 0, 3, 2, 0, 0, 0, 0));
  EXPECT_EQ(RawPixel(*memory, 2, 0), c.red);
  EXPECT_EQ(RawPixel(*memory, 2, 1), 0u);
}

// Depth 8 is left to separate tests, since its raw value is a palette index and pure red has no
// fixed one.
INSTANTIATE_TEST_SUITE_P(Depths, DibSectionDepth,
                         ::testing::Values(DepthCase{15, 16, BI_RGB, 0x7C00}, DepthCase{16, 16, BI_BITFIELDS, 0xF800},
                                           DepthCase{24, 24, BI_RGB, 0xFF0000}, DepthCase{32, 32, BI_RGB, 0xFF0000}),
                         [](const auto& info) { return "Depth" + std::to_string(info.param.depth); });

TEST(DibSection, AnEightBitSectionCarriesItsPaletteAsColourTable) {
  cSurfaceHandle handle;
  MakeDibSurface(handle, 4, 2, 8);
  cSurfaceImplementation* surface = handle.GetSurfaceImplementation();
  ASSERT_NE(surface->palette, nullptr);
  const PALETTEENTRY* entries = surface->palette->entries;
  // An entry whose colour no other entry before it has.
  std::int32_t index = 200;
  // The search returns one index per colour, so an entry with an earlier duplicate would come back
  // under another number. Such entries are skipped, because the raw value checked at the end must
  // be this index.
  while (index < 255 && lib::FindNearestPaletteEntry(entries, 256, RGB(entries[index].peRed, entries[index].peGreen,
                                                                         entries[index].peBlue)) != index) {
    ++index;
  }
  // Reaching 255 means that no usable entry was found from 200 onwards, and the rest of the test
  // would prove nothing.
  ASSERT_LT(index, 255);
  const COLORREF colour = RGB(entries[index].peRed, entries[index].peGreen, entries[index].peBlue);

  HDC dc = surface->GetDC();
  ASSERT_NE(dc, nullptr);
  RGBQUAD table[256]{};
  ASSERT_EQ(GetDIBColorTable(dc, 0, 256, table), 256u);
  EXPECT_EQ(table[index].rgbRed, entries[index].peRed);
  EXPECT_EQ(table[index].rgbBlue, entries[index].peBlue);
  // Fills the single pixel at column 0, row 1. GDI turns the colour into an index through the
  // section's colour table, so the raw value shows that table and palette agree.
  lib::FillRectSolidBrush(dc, RECT{0, 1, 1, 2}, colour);
  surface->ReleaseDC(dc);
  ASSERT_TRUE(surface->Lock());
  EXPECT_EQ(RawPixel(*surface, 0, 1), static_cast<std::uint32_t>(index));
  surface->Unlock();
}

// This class keeps its device context, so a new palette must be written into the colour table of a
// context that already exists.
TEST(DibSection, ANewPaletteReachesTheKeptDeviceContextsColourTable) {
  cSurfaceHandle handle;
  MakeDibSurface<cDIBDCSurface>(handle, 2, 2, 8);
  cSurfaceImplementation* surface = handle.GetSurfaceImplementation();
  // All entries are green except number 7, which makes a table left unchanged or shifted by one
  // easy to tell.
  palette_test::Palette256 greens = palette_test::FilledPalette(palette_test::Entry(0, 200, 0));
  greens.entries[7] = palette_test::Entry(10, 20, 30);
  SharedPalette* palette = AcquireSharedPalette(greens.AsLogPalette());
  ASSERT_NE(palette, nullptr);
  EXPECT_TRUE(surface->SetPalette(palette, 0));
  ReleaseSharedPalette(palette);  // the surface holds its own reference
  RGBQUAD table[256]{};
  ASSERT_EQ(GetDIBColorTable(surface->GetDC(), 0, 256, table), 256u);
  EXPECT_EQ(table[7].rgbRed, 10);
  EXPECT_EQ(table[7].rgbGreen, 20);
  EXPECT_EQ(table[7].rgbBlue, 30);
  // A second entry shows that more than the odd one out was carried over.
  EXPECT_EQ(table[8].rgbGreen, 200);
}

// Calls to GetDC are counted: the first makes the context, further ones return the same handle,
// and the release that brings the count to zero deletes it.
TEST(DibSection, NestedDeviceContextsAreOneMadeOnceAndDeletedByTheLastRelease) {
  cSurfaceHandle handle;
  MakeDibSurface(handle, 4, 4, 24);
  cSurfaceImplementation* surface = handle.GetSurfaceImplementation();
  HDC outer = surface->GetDC();
  HDC inner = surface->GetDC();
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(inner, outer);
  surface->ReleaseDC(inner);
  EXPECT_EQ(GetObjectType(outer), static_cast<DWORD>(OBJ_MEMDC));
  surface->ReleaseDC(outer);
  // GetObjectType returns 0 for a handle that is no longer valid, which shows that the context was
  // deleted and not just let go.
  EXPECT_EQ(GetObjectType(outer), 0u);
  // A release too many does no harm; the next GetDC makes a new one.
  surface->ReleaseDC(outer);
  HDC again = surface->GetDC();
  EXPECT_NE(again, nullptr);
  surface->ReleaseDC(again);
}

// In this class releases delete nothing. Even two of them after one GetDC leave the same context
// in place.
TEST(DibSection, TheKeptDeviceContextOutlivesItsReleases) {
  cSurfaceHandle handle;
  MakeDibSurface<cDIBDCSurface>(handle, 4, 4, 32);
  cSurfaceImplementation* surface = handle.GetSurfaceImplementation();
  EXPECT_EQ(surface->GetKind(), kKindDibSectionWithDC);
  HDC dc = surface->GetDC();
  ASSERT_NE(dc, nullptr);
  surface->ReleaseDC(dc);
  surface->ReleaseDC(dc);
  EXPECT_EQ(surface->GetDC(), dc);
  EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
  // Drawing after the releases proves that the section is still selected into the context, not
  // just that the handle is alive.
  lib::FillRectSolidBrush(dc, RECT{0, 0, 1, 1}, kRed);
  ASSERT_TRUE(surface->Lock());
  EXPECT_EQ(RawPixel(*surface, 0, 0), 0xFF0000u);
  surface->Unlock();
}

// A prototype gives its class and depth to Create but has no bitmap, so both ways to its pixels
// must fail cleanly: GetDC with null and Lock with false.
TEST(DibSection, PrototypesHaveNoSectionAndNoDeviceContext) {
  cSurfaceHandle prototype;
  prototype.SetSurfaceImplementation(NewDibPrototype<cDIBSectionSurface>(24));
  EXPECT_EQ(prototype.GetSurfaceImplementation()->GetDC(), nullptr);
  EXPECT_FALSE(prototype.GetSurfaceImplementation()->Lock());
  cSurfaceHandle made;
  EXPECT_EQ(made.Create(0, -5, &prototype)->width, 1);
  EXPECT_EQ(made.GetHeight(), 1);
}

TEST(DibSection, TheDCOriginMovesTheDeviceContextsWindowOrigin) {
  cSurfaceHandle handle;
  MakeDibSurface(handle, 4, 4, 32);
  cSurfaceImplementation* surface = handle.GetSurfaceImplementation();
  surface->SetDCOrigin(-3, 7);
  // The low word holds x and the high word y, each as 16 bits: -3 becomes 0xFFFD and 7 becomes
  // 0x0007.
  EXPECT_EQ(surface->GetDCOrigin(), 0x0007FFFDu);
  EXPECT_TRUE(surface->UsesDCOrigin());
  // The origin was set before any context existed, so it has to be applied when this one is made.
  HDC dc = surface->GetDC();
  POINT origin{};
  GetWindowOrgEx(dc, &origin);
  EXPECT_EQ(origin.x, -3);
  EXPECT_EQ(origin.y, 7);
  // Set while the context is out, the origin must reach that same context at once.
  surface->SetDCOrigin(2, 1);
  GetWindowOrgEx(dc, &origin);
  EXPECT_EQ(origin.x, 2);
  surface->ReleaseDC(dc);
}

// Copies between a DIB section and a device-context surface land on the
// same pixels whatever the DC origins of the two sides.
class ScreenCopies : public ::testing::Test {
 protected:
  // The screen surface wraps the kept context of target, so whatever is drawn on it can be read
  // back as raw pixels of target. A context made on demand would not stay valid for this.
  ScreenCopies() {
    MakeDibSurface(source, 4, 4, 32);
    MakeDibSurface<cDIBDCSurface>(target, 4, 4, 32);
    screen.SetSurfaceImplementation(lib::CreateDeviceContextSurface(target.GetSurfaceImplementation()->GetDC(),
                                                                     nullptr, false));
    SetRawPixel(*source.GetSurfaceImplementation(), 1, 2, 0x00ABCDEF);
  }
  // The order matters: members are destroyed from last to first, so the wrapping surface goes
  // before the section whose context it uses.
  cSurfaceHandle source, target, screen;
};

TEST_F(ScreenCopies, ADibSectionBlitsIntoADeviceContextSurface) {
  source.GetSurfaceImplementation()->SetDCOrigin(5, -2);
  screen.GetSurfaceImplementation()->SetDCOrigin(-1, 3);
  // The target position 3, 0 comes before the source position 1, 2 and the 1 x 1 size. The two DC
  // origins differ in both directions, so an origin left in the coordinates would move the pixel.
  EXPECT_TRUE(source.GetSurfaceImplementation()->Blit(screen.GetSurfaceImplementation(), 3, 0, 1, 2, 1, 1, 0, 0, 0,
                                                      0));
  EXPECT_EQ(RawPixel(*target.GetSurfaceImplementation(), 3, 0), 0xABCDEFu);
  // The pixel's old position stays empty in the target, so the copy moved it to where it was asked
  // for.
  EXPECT_EQ(RawPixel(*target.GetSurfaceImplementation(), 1, 2), 0u);
}

TEST_F(ScreenCopies, ADibSectionStretchesIntoADeviceContextSurface) {
  // One source pixel is enlarged to the whole 4 x 4 target. The opposite corners checked below
  // show that the full area was covered.
  EXPECT_TRUE(source.GetSurfaceImplementation()->Stretch(screen.GetSurfaceImplementation(), 0, 0, 4, 4, 1, 2, 1, 1,
                                                         0, 0, 0, 0));
  EXPECT_EQ(RawPixel(*target.GetSurfaceImplementation(), 0, 0), 0xABCDEFu);
  EXPECT_EQ(RawPixel(*target.GetSurfaceImplementation(), 3, 3), 0xABCDEFu);
}

TEST_F(ScreenCopies, AShrinkThatCannotBeMadeLeavesTheScreenAlone) {
  // A marker that any drawing over the corner would destroy.
  SetRawPixel(*target.GetSurfaceImplementation(), 0, 0, 0x00123456);
  // The source rectangle lies outside the source: nothing to stretch.
  EXPECT_FALSE(source.GetSurfaceImplementation()->Stretch(screen.GetSurfaceImplementation(), 0, 0, 2, 2, 50, 50, 4,
                                                          4, 0, 0, 0, 0));
  EXPECT_EQ(RawPixel(*target.GetSurfaceImplementation(), 0, 0), 0x123456u);
}

// The opposite direction: the wrapped context is the source and the section the target, and pixel
// 2, 2 goes to 0, 3.
TEST_F(ScreenCopies, ADeviceContextSurfaceBlitsIntoADibSection) {
  SetRawPixel(*target.GetSurfaceImplementation(), 2, 2, 0x00123456);
  EXPECT_TRUE(screen.GetSurfaceImplementation()->Blit(source.GetSurfaceImplementation(), 0, 3, 2, 2, 1, 1, 0, 0, 0,
                                                      0));
  EXPECT_EQ(RawPixel(*source.GetSurfaceImplementation(), 0, 3), 0x123456u);
}

}  // namespace
}  // namespace qvx::test

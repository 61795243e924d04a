// The memory surfaces: their blocks and sizes, the alpha plane, the views
// over alpha planes and the surfaces over callers' DIBs.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/memory_surface.h"
#include "surfaces/memory/alpha_buffer_surface.h"
#include "surfaces/memory/dib_surface.h"
#include "palettes/shared_palette.h"

namespace qvx::test {
namespace {

// Checks how surfaces that keep their pixels in memory lay them out. The tests build a surface,
// run an operation on it and compare its fields with plain address arithmetic. Rows are reached
// from the address of row 0 by a signed step, so a bottom-up surface has row 0 at its highest row
// address and a negative step. The same rule serves pixels, alpha planes and DIB bits. Dib packs
// header, table and bits into one byte block, which must outlive the surface made over it because
// the surface points into that block.
TEST(BufferSurface, RowsArePaddedToFourBytesAndStartOnEightByteBoundaries) {
  const struct {
    // The pitch is width times bytes per pixel, rounded up to a multiple of four: five 24-bit
    // pixels take 15 bytes and get 16, three 15-bit pixels take 6 and get 8.
    std::int32_t depth, width, pitch;
  } cases[] = {{8, 1, 4}, {8, 5, 8}, {15, 3, 8}, {16, 2, 4}, {24, 3, 12}, {24, 5, 16}, {32, 3, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth * 100 + c.width);
    SurfacePtr s = NewMemorySurface(c.depth, c.width, 3);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->pitch, c.pitch);
    EXPECT_EQ(s->rowStep, c.pitch);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(s->pixels) % 8, 0u);
    EXPECT_EQ(s->clipRight, c.width);
    EXPECT_EQ(s->clipBottom, 3);
  }
}

TEST(BufferSurface, SizesAreCheckedBeforeAnythingIsAllocated) {
  SurfacePtr prototype = NewMemorySurface(32, 1, 1);
  const struct {
    // At four bytes a pixel the large sizes do not fit 32 bits: a width of 0x40000000 gives a row
    // of 2^32 bytes, which would wrap to 0, and 0x10000 by 0x10000 needs 2^34 bytes.
    std::int32_t width, height;
  } refused[] = {{-1, 4}, {4, -1}, {0x40000000, 2}, {0x10000, 0x10000}, {0x7FFFFFFF, 1}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.width);
    EXPECT_EQ(prototype->CreateSimilar(r.width, r.height), nullptr);
    EXPECT_EQ(prototype->Resize(r.width, r.height), 0);
    EXPECT_EQ(prototype->width, 1) << "a refused resize changes nothing";
  }
}

TEST(BufferSurface, ResizeTakesANewBlockAndDropsTheAlphaPlane) {
  SurfacePtr s = NewMemorySurface(16, 4, 4);
  // The narrowed clip shows that Resize opens it to the whole new size instead of keeping the old
  // rectangle.
  s->SetClipRect(1, 1, 1, 1);
  ASSERT_TRUE(s->CreateAlphaChannel());
  ASSERT_EQ(s->Resize(7, 2), 1);
  EXPECT_EQ(s->width, 7);
  // Seven 16-bit pixels take 14 bytes, rounded up to 16.
  EXPECT_EQ(s->pitch, 16);
  EXPECT_EQ(s->clipRight, 7);
  EXPECT_EQ(s->clipBottom, 2);
  EXPECT_EQ(s->alpha, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(s->pixels) % 8, 0u);
}

TEST(BufferSurface, ABottomUpPrototypeGivesASurfaceWhoseRowsAreAllInItsBlock) {
  SurfacePtr top = NewMemorySurface(32, 3, 4);
  // CreateSimilar copies the orientation, so changing this field on a top-down surface is enough
  // to get a bottom-up one; the pixels of the prototype itself are not read here.
  top->orientation = -1;  // as a bottom-up prototype reports itself
  SurfacePtr made(top->CreateSimilar(3, 4));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->rowStep, -12);
  // Row 0 is the block's last row; the lowest row starts at an 8-byte boundary.
  EXPECT_EQ(made->pixels - 3 * 12, reinterpret_cast<std::uint8_t*>(
                                       (reinterpret_cast<std::uintptr_t>(made->allocation) + 7) & ~std::uintptr_t{7}));
}

TEST(BufferSurface, PixelsGoToAFileAndComeBackWhateverTheRowOrder) {
  wchar_t folder[MAX_PATH], name[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  GetTempFileNameW(folder, L"qvx", 0, name);
  SurfacePtr source = NewMemorySurface(32, 3, 2);
  source->orientation = -1;
  SurfacePtr bottomUp(source->CreateSimilar(3, 2));
  // Without distinct contents, a copy with its rows swapped could still compare equal.
  FillWithPattern(*bottomUp);
  HANDLE file = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(bottomUp->WritePixels(file), 1);
  // Two rows of three 4-byte pixels are 24 bytes, with no padding and no header in the file.
  EXPECT_EQ(GetFileSize(file, nullptr), 24u);
  SurfacePtr copy(source->CreateSimilar(3, 2));
  // Writing left the file position at the end, so it has to go back before the first read. The
  // second read then starts at the end of the file and must fail.
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  EXPECT_EQ(copy->ReadPixels(file), 1);
  EXPECT_EQ(copy->ReadPixels(file), 0) << "nothing more to read";
  CloseHandle(file);
  DeleteFileW(name);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(RawPixel(*copy, i % 3, i / 3), RawPixel(*bottomUp, i % 3, i / 3));
}

TEST(AlphaPlane, CreatedZeroedWithRowsOfAMultipleOfFourAndOwned) {
  SurfacePtr s = NewMemorySurface(32, 5, 3);
  // A stale pitch is planted to prove that creating the plane sets it anew: width 5 rounds up to
  // 8, and three such rows make the 24 bytes checked below.
  s->alphaPitch = 99;
  std::uint8_t* plane = s->CreateAlphaChannel();
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(s->alphaPitch, 8);
  EXPECT_EQ(s->alphaRowStep, 8);
  EXPECT_TRUE(s->flags & kAlphaOwned);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(plane[i], 0);
}

TEST(AlphaPlane, AttachedDetachedAndCopied) {
  SurfacePtr s = NewMemorySurface(32, 3, 3);
  std::uint8_t plane[3 * 4] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0};
  s->CreateAlphaChannel();
  // Row 0 is at plane + 8 and row 2 at plane + 8 - 2 * 4, which is plane itself. The allocation
  // field therefore holds the lowest address, not the pointer passed in, and AlphaAddress(1, 2) is
  // plane[1].
  s->AttachAlphaChannel(plane + 8, -4);  // bottom-up: row 0 is the last
  EXPECT_FALSE(s->flags & kAlphaOwned) << "the owned plane was freed, the attached one is not owned";
  EXPECT_EQ(s->alphaAllocation, plane);
  EXPECT_EQ(*s->AlphaAddress(1, 2), 2);

  std::int32_t step = 0;
  // Detaching hands back the address of row 0 with its signed step, the same pair that was
  // attached, and leaves the surface without a plane.
  EXPECT_EQ(s->DetachAlphaChannel(&step), plane + 8);
  EXPECT_EQ(step, -4);
  EXPECT_EQ(s->alpha, nullptr);

  // Copying makes a plane; rows advance by the given step.
  EXPECT_EQ(s->CopyAlphaChannel(plane + 8, -4), 1);
  EXPECT_EQ(*s->AlphaAddress(2, 0), 9);
  EXPECT_EQ(*s->AlphaAddress(0, 2), 1);
  EXPECT_EQ(s->CopyAlphaChannel(nullptr, 4), 0);
  s->FreeAlphaChannel();
  EXPECT_EQ(s->alpha, nullptr);
}

TEST(AlphaView, ABottomUpPlaneIsViewedWithTheSharedGreyPalette) {
  std::uint8_t plane[2 * 4] = {10, 11, 0, 0, 20, 21, 0, 0};
  cAlphaBufferSurface view;
  // Row 0 is the upper four bytes, so pixel (1, 0) is plane[5], which holds 21. The view reports
  // orientation 1 here, unlike the -1 that bottom-up prototypes use above.
  view.ConstructView(plane + 4, 2, 2, -4);
  EXPECT_EQ(view.depth, 8);
  EXPECT_EQ(view.orientation, 1);
  EXPECT_EQ(view.pitch, 4);
  EXPECT_EQ(view.GetPixelByteDirect(1, 0), 21);
  ASSERT_NE(view.palette, nullptr);
  EXPECT_EQ(view.palette, qvx::lib::GreyPalette());
  EXPECT_EQ(view.GetPaletteColor(200), RGB(200, 200, 200));
  EXPECT_NE(view.palette->colorCache, nullptr);

  // A surface made like the view is consistent: top-down and says so.
  SurfacePtr made(view.CreateSimilar(3, 2));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->rowStep, 4);
  EXPECT_EQ(made->orientation, 0);
  EXPECT_EQ(made->palette, view.palette);
}

// A DIB in one block: header, masks or colour table, bits.
struct Dib {
  std::vector<std::uint8_t> block;
  BITMAPINFO* info() { return reinterpret_cast<BITMAPINFO*>(block.data()); }

  // The block is zero-filled, so a colour table that is not written reads as black. The header is
  // copied in as bytes, and tableBytes decides how far after it the bits begin.
  Dib(std::int32_t width, std::int32_t height, WORD bits, DWORD compression, std::size_t tableBytes,
      std::size_t bitsBytes)
      : block(40 + tableBytes + bitsBytes, 0) {
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bits;
    h.biCompression = compression;
    std::memcpy(block.data(), &h, sizeof h);
  }
  // Writes 12 bytes straight after the header, so the block must have at least that much room
  // behind it.
  void Masks(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    const std::uint32_t masks[3] = {r, g, b};
    std::memcpy(block.data() + 40, masks, sizeof masks);
  }
};

TEST(DibSurface, ReadsTheDepthsItCanAndStaysEmptyForTheRest) {
  const struct {
    WORD bits;
    DWORD compression;
    std::uint32_t r, g, b;
    std::int32_t width;
    std::int32_t depth;  // 0: empty
  } cases[] = {
      {8, BI_RGB, 0, 0, 0, 2, 8},
      {16, BI_RGB, 0, 0, 0, 2, 15},
      {16, BI_BITFIELDS, 0x7C00, 0x3E0, 0x1F, 2, 15},
      {16, BI_BITFIELDS, 0xF800, 0x7E0, 0x1F, 2, 16},
      {16, BI_BITFIELDS, 0xF800, 0x7E0, 0x3F, 2, 0},
      {24, BI_RGB, 0, 0, 0, 2, 24},
      {32, BI_RGB, 0, 0, 0, 2, 32},
      {32, BI_BITFIELDS, 0xFF0000, 0xFF00, 0xFF, 2, 32},
      {32, BI_BITFIELDS, 0xFF, 0xFF00, 0xFF0000, 2, 0},
      {24, BI_BITFIELDS, 0, 0, 0, 2, 0},
      {8, BI_RLE8, 0, 0, 0, 2, 0},
      {4, BI_RGB, 0, 0, 0, 2, 0},  // packed pixels would be read a byte each
      {1, BI_RGB, 0, 0, 0, 2, 0},
      {48, BI_RGB, 0, 0, 0, 2, 0},
      {32, BI_RGB, 0, 0, 0, -2, 0},
      {32, BI_RGB, 0, 0, 0, 0x20000000, 0},  // pitch x height beyond reach
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits * 10 + c.compression);
    // The 1024 table bytes hold 256 four-byte colours, and 64 bytes cover two rows of two pixels
    // at 32 bits. The masks are written in every case; without BI_BITFIELDS they merely fall into
    // the table area.
    Dib dib(c.width, 2, c.bits, c.compression, 1024, 64);
    dib.Masks(c.r, c.g, c.b);
    cDIBSurface surface(dib.info(), nullptr, false);
    EXPECT_EQ(surface.depth, c.depth);
    EXPECT_EQ(surface.width, c.depth ? c.width : 0);
  }
}

TEST(DibSurface, BitsFollowTheTableOrTheMasksAndRowsRunBottomUpUnlessTheHeightIsNegative) {
  {
    Dib dib(2, 3, 24, BI_RGB, 0, 3 * 8);
    cDIBSurface surface(dib.info(), nullptr, false);
    EXPECT_EQ(surface.allocation, dib.block.data() + 40);
    EXPECT_EQ(surface.pitch, 8);
    EXPECT_EQ(surface.rowStep, -8);
    EXPECT_EQ(surface.orientation, -1);
    // Two 24-bit pixels take 6 bytes, padded to 8. Three rows put row 0 two steps above the start
    // of the bits, at offset 16.
    EXPECT_EQ(surface.pixels, dib.block.data() + 40 + 16);
  }
  {
    // A negative height means top-down, so row 0 comes first, right after the 40-byte header and
    // 12 bytes of masks, at offset 52.
    Dib dib(2, -3, 16, BI_BITFIELDS, 12, 3 * 4);
    dib.Masks(0xF800, 0x7E0, 0x1F);
    cDIBSurface surface(dib.info(), nullptr, false);
    EXPECT_EQ(surface.pixels, dib.block.data() + 52);
    EXPECT_EQ(surface.rowStep, 4);
    EXPECT_EQ(surface.orientation, 0);
  }
  {
    std::uint8_t bits[8] = {};
    Dib dib(2, 2, 8, BI_RGB, 0, 0);
    // A bits pointer from the caller takes precedence over the place behind the header, which is
    // empty in this block.
    cDIBSurface surface(dib.info(), bits, false);
    EXPECT_EQ(surface.allocation, bits);
  }
}

TEST(DibSurface, AShortColourTableIsPaddedToAFullPaletteAndAnOversizedCountIsClamped) {
  // 16 colours, then bits at once: entries 16 onward must not be read.
  Dib dib(4, 1, 8, BI_RGB, 16 * 4, 4);
  dib.info()->bmiHeader.biClrUsed = 16;
  RGBQUAD* table = dib.info()->bmiColors;
  // RGBQUAD stores blue first, so entry 15 has blue 15 and red 200 and reads back as RGB(200, 0,
  // 15).
  for (int i = 0; i < 16; ++i) table[i] = RGBQUAD{static_cast<BYTE>(i), 0, 200, 0};
  std::memset(dib.block.data() + 40 + 64, 0x77, 4);  // the bits, which a 256-entry read would take as colours
  cDIBSurface surface(dib.info(), nullptr, true);
  ASSERT_NE(surface.palette, nullptr);
  EXPECT_EQ(surface.pixels, dib.block.data() + 40 + 64);
  EXPECT_EQ(surface.GetPaletteColor(15), RGB(200, 0, 15));
  EXPECT_EQ(surface.GetPaletteColor(16), RGB(8, 0, 0)) << "padding is black (stored as its stand-in)";
  EXPECT_EQ(surface.GetPaletteColor(255), RGB(8, 0, 0));

  Dib oversized(4, 1, 8, BI_RGB, 256 * 4, 4);
  // Taken literally, this count would put the bits 400000 bytes behind the header, far outside the
  // block. Clamped to 256 entries, the bits start at 40 + 1024.
  oversized.info()->bmiHeader.biClrUsed = 100000;
  cDIBSurface clamped(oversized.info(), nullptr, true);
  EXPECT_EQ(clamped.depth, 8);
  EXPECT_EQ(clamped.pixels, oversized.block.data() + 40 + 1024);
}

TEST(DibSurface, ThirtyTwoBitDibsKeepTheirFourthBytesAsAlphaUnlessAllAreOpaque) {
  for (std::uint8_t other : {std::uint8_t{255}, std::uint8_t{0}, std::uint8_t{128}}) {
    SCOPED_TRACE(other);
    Dib dib(2, 2, 32, BI_RGB, 0, 16);
    std::uint8_t* bits = dib.block.data() + 40;
    for (int i = 0; i < 4; ++i) bits[4 * i + 3] = 255;
    // One fourth byte that differs from 255 is enough to keep the plane, and the other three
    // pixels keep their 255 in it.
    bits[4 * 2 + 3] = other;  // memory row 1 = surface row 0 (bottom-up), column 0
    cDIBSurface surface(dib.info(), nullptr, false);
    if (other == 255) {
      EXPECT_EQ(surface.alpha, nullptr);
    } else {
      ASSERT_NE(surface.alpha, nullptr);
      EXPECT_EQ(*surface.AlphaAddress(0, 0), other);
      EXPECT_EQ(*surface.AlphaAddress(1, 1), 255);
    }
  }
}

TEST(DibSurface, MakesNoSimilarSurfaceAndKeepsItsFormat) {
  Dib dib(2, 2, 24, BI_RGB, 0, 16);
  cDIBSurface surface(dib.info(), nullptr, false);
  EXPECT_EQ(surface.CreateSimilar(2, 2), nullptr);
  EXPECT_EQ(surface.SetDepthAndPalette(32), 0);
  EXPECT_EQ(surface.depth, 24);
}

}  // namespace
}  // namespace qvx::test

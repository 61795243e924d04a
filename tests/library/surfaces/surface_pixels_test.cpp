// Clipping, single pixels, fills, mirrors and rectangle moves of the memory
// surfaces, on 32-bit pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/memory_surface.h"

namespace qvx::test {
namespace {

// Each test builds its own small surfaces, calls a primitive and checks its result and what it
// left in memory, so no state passes from one test to the next. The clip rectangle is kept by the
// surface and stays in force between calls until it is set again or cleared. A result of 1 means
// the request was carried out, even if no pixel changed; 0 means it was refused or had nothing to
// cover.
TEST(ClipRect, IsKeptInsideTheSurface) {
  SurfacePtr s = NewMemorySurface(32, 100, 100);
  const struct {
    std::int32_t x, y, w, h;
    std::int32_t left, top, right, bottom;
  } cases[] = {
      {-5, -5, 10, 10, 0, 0, 5, 5},
      {90, 95, 50, 50, 90, 95, 100, 100},
      {10, 20, 0x7FFFFFFF, 0x7FFFFFFF, 10, 20, 100, 100},
      {-20, 0, 5, 5, 0, 0, -15, 5},  // empty: left beyond right
  };
  for (const auto& c : cases) {
    // 10 + 0x7FFFFFFF does not fit a signed 32-bit integer, yet the third case must end at 100:
    // the far edges may not wrap round to negative values.
    s->SetClipRect(c.x, c.y, c.w, c.h);
    EXPECT_EQ(s->clipLeft, c.left);
    EXPECT_EQ(s->clipTop, c.top);
    EXPECT_EQ(s->clipRight, c.right);
    EXPECT_EQ(s->clipBottom, c.bottom);
  }
  std::int32_t x, y, w, h;
  s->SetClipRect(3, 4, 5, 6);
  s->GetClipRect(&x, &y, &w, &h);
  // Packs four single digits into one number: 3, 4, 5, 6 give 3456. Returning the edges 8 and 10
  // instead of the size would give 3490.
  EXPECT_EQ(x * 1000 + y * 100 + w * 10 + h, 3456);
  SurfacePtr empty = NewMemorySurface(32, 0, 0);
  empty->ClearClipRect();
  EXPECT_EQ(empty->clipRight, 0);
}

TEST(Pixels, OnlyInsideTheClipRectangle) {
  SurfacePtr s = NewMemorySurface(32, 4, 4);
  s->SetClipRect(1, 1, 2, 2);
  COLORREF32 colour = 0;
  // Goes one step past every side of the 4 x 4 surface, so positions outside the memory are tried
  // as well as those merely outside the clip.
  for (std::int32_t y = -1; y <= 4; ++y) {
    for (std::int32_t x = -1; x <= 4; ++x) {
      const bool inside = x >= 1 && x < 3 && y >= 1 && y < 3;
      s->SetPixel(x, y, RGB(x + 10, y + 20, 30));
      EXPECT_EQ(s->GetPixel(x, y, &colour), inside ? 1 : 0);
      if (inside) {
        EXPECT_EQ(colour, RGB(x + 10, y + 20, 30));
      }
    }
  }
  s->ClearClipRect();
  EXPECT_EQ(RawPixel(*s, 0, 0), 0u) << "nothing was written outside";
  std::uint32_t raw = 0;
  // RGB(11, 22, 30) is 0x1E160B as a colour, while the same pixel read raw from memory is
  // 0x0B161E; the first is expected here.
  EXPECT_EQ(s->GetPixelRaw(1, 2, &raw), 1);
  EXPECT_EQ(raw, static_cast<std::uint32_t>(RGB(11, 22, 30))) << "above 8 bits the routine reads a colour";
  // Byte 3 of row 3 is the fourth byte of pixel 0, not part of pixel 3, which starts at byte 12.
  s->SetPixelIndex(3, 3, 0x5A);
  EXPECT_EQ(s->GetPixelByteDirect(3, 3), 0x5A) << "a byte at byte offset x";
}

TEST(Pixels, WithoutPixelMemoryNothingIsReadOrWritten) {
  SurfacePtr s = NewMemorySurface(32, 2, 2);
  std::uint8_t* block = s->allocation;
  s->allocation = nullptr;  // Lock fails now
  COLORREF32 colour = 7;
  s->SetPixel(0, 0, 0xFFFFFF);
  EXPECT_EQ(s->GetPixel(0, 0, &colour), 0);
  EXPECT_EQ(s->FillRect(0, 0, 2, 2, 0xFFFFFF), 0);
  EXPECT_EQ(s->ReverseY(0, 0, 2, 2), 0);
  // Put back before RawPixel needs it to show that the failed calls wrote nothing.
  s->allocation = block;
  EXPECT_EQ(RawPixel(*s, 0, 0), 0u);
}

TEST(Fill, CoversTheClippedRectangleOnly) {
  SurfacePtr s = NewMemorySurface(32, 5, 4);
  s->SetClipRect(1, 0, 3, 4);
  // Columns -2 to 97 and rows 2 to 101 are cut down to columns 1 to 3 and rows 2 to 3.
  EXPECT_EQ(s->FillRect(-2, 2, 100, 100, RGB(1, 2, 3)), 1);
  EXPECT_EQ(s->FillRect(4, 0, 1, 1, RGB(1, 2, 3)), 0) << "wholly outside the clip rectangle";
  EXPECT_EQ(s->FillRect(2, 2, 0, 3, RGB(1, 2, 3)), 0);
  for (std::int32_t y = 0; y < 4; ++y) {
    for (std::int32_t x = 0; x < 5; ++x) {
      const bool filled = y >= 2 && x >= 1 && x < 4;
      EXPECT_EQ(RawPixel(*s, x, y), filled ? 0x010203u : 0u) << x << "," << y;
    }
  }
}

TEST(Mirror, RefusesRectanglesOutsideAndDoesNoWorkForOneColumnOrRow) {
  SurfacePtr s = NewMemorySurface(32, 4, 3);
  FillWithPattern(*s);
  const std::vector<std::uint32_t> before = AllRawPixels(*s);
  EXPECT_EQ(s->ReverseX(-5, 0, 5, 3), 0) << "wholly left";
  EXPECT_EQ(s->ReverseX(4, 0, 2, 3), 0) << "wholly right";
  EXPECT_EQ(s->ReverseY(0, 3, 4, 2), 0) << "wholly below";
  EXPECT_EQ(s->ReverseX(1, 0, 1, 3), 1);
  EXPECT_EQ(s->ReverseY(0, 2, 4, 1), 1);
  EXPECT_EQ(s->ReverseX(-3, 0, 4, 3), 1) << "clipped to one column";
  EXPECT_EQ(AllRawPixels(*s), before);
}

TEST(Mirror, ReversesTheClippedRectangleAndUpsideDownTheAlphaPlaneWithIt) {
  SurfacePtr s = NewMemorySurface(32, 4, 3);
  FillWithPattern(*s);
  std::uint8_t* plane = s->CreateAlphaChannel();
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) plane[y * 4 + x] = static_cast<std::uint8_t>(10 * y + x);
  const std::vector<std::uint32_t> before = AllRawPixels(*s);

  // The mirror axis comes from the clipped rows 0 to 2, so y goes to 2 - y; the unclipped rows -1
  // to 8 would send y to 7 - y.
  EXPECT_EQ(s->ReverseY(1, -1, 2, 10), 1);  // columns 1-2, all three rows
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      const int from = x >= 1 && x <= 2 ? 2 - y : y;
      EXPECT_EQ(RawPixel(*s, x, y), before[from * 4 + x]);
      EXPECT_EQ(*s->AlphaAddress(x, y), 10 * from + x);
    }
  }
  // Works on the result above: row 0 now holds before[0], [9], [10] and [3], so column 1 receives
  // before[10], whose alpha is 22.
  EXPECT_EQ(s->ReverseX(0, 0, 4, 1), 1);
  EXPECT_EQ(RawPixel(*s, 0, 0), before[3]);
  EXPECT_EQ(RawPixel(*s, 1, 0), before[2 * 4 + 2]);
  EXPECT_EQ(RawPixel(*s, 3, 0), before[0]);
  EXPECT_EQ(*s->AlphaAddress(0, 0), 3);
  EXPECT_EQ(*s->AlphaAddress(1, 0), 22);
}

TEST(Fill, ByIndexWritesBytesFromByteOffsetXWhateverTheDepth) {
  for (std::int32_t depth : {8, 32}) {
    SCOPED_TRACE(depth);
    SurfacePtr s = NewMemorySurface(depth, 6, 2);
    s->SetClipRect(0, 1, 6, 1);
    // At 8 bits, bytes 1 to 3 are pixels 1 to 3; at 32 bits they all lie in pixel 0.
    EXPECT_EQ(s->FillRectIndex(1, 0, 3, 2, 0x5A), 1);
    for (std::int32_t x = 0; x < 6; ++x) {
      EXPECT_EQ(s->GetPixelByteDirect(x, 1), x >= 1 && x < 4 ? 0x5A : 0) << x;
      EXPECT_EQ(s->GetPixelByteDirect(x, 0), 0) << "outside the clip rectangle";
    }
  }
}

TEST(MoveRect, BothRectanglesMustLieInsideTheSurface) {
  SurfacePtr s = NewMemorySurface(32, 6, 4);
  FillWithPattern(*s);
  const std::vector<std::uint32_t> before = AllRawPixels(*s);
  EXPECT_EQ(s->MoveRect(0, 0, 1, 0, 6, 1), 0) << "the source reaches one pixel past the right edge";
  EXPECT_EQ(s->MoveRect(-1, 0, 0, 0, 2, 2), 0);
  EXPECT_EQ(s->MoveRect(0, 3, 0, 0, 2, 2), 0);
  EXPECT_EQ(s->MoveRect(0, 0, 2, 2, -2, 1), 0) << "a negative width does not pass as inside";
  EXPECT_EQ(AllRawPixels(*s), before);

  // The destination comes first, then the source. Copying rows from the top down would overwrite
  // source rows 1 and 2 before they are read.
  EXPECT_EQ(s->MoveRect(1, 1, 0, 0, 5, 3), 1);  // down and right, overlapping
  for (int y = 1; y < 4; ++y)
    for (int x = 1; x < 6; ++x) EXPECT_EQ(RawPixel(*s, x, y), before[(y - 1) * 6 + x - 1]);
  EXPECT_EQ(RawPixel(*s, 0, 3), before[3 * 6]);
}

TEST(ReplaceColor, ReplacesOneColourOverTheWholeSurface) {
  SurfacePtr s = NewMemorySurface(32, 3, 2);
  s->SetClipRect(0, 0, 1, 1);
  s->FillRect(0, 0, 1, 1, RGB(9, 9, 9));
  s->ClearClipRect();
  s->FillRect(2, 1, 1, 1, RGB(9, 9, 9));
  s->SetClipRect(0, 0, 1, 1);
  // The new colour comes first, the one to be replaced second.
  EXPECT_EQ(s->ReplaceColor(RGB(1, 2, 3), RGB(9, 9, 9)), 1);
  EXPECT_EQ(RawPixel(*s, 2, 1), 0x010203u) << "outside the clip rectangle too";
  EXPECT_EQ(RawPixel(*s, 0, 0), 0x010203u);
  EXPECT_EQ(RawPixel(*s, 1, 0), 0u);
}

}  // namespace
}  // namespace qvx::test

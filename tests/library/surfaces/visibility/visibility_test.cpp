// Whole-surface tests at every depth: wholly transparent, wholly opaque,
// the visible rectangle, the overlap of two surfaces, and the same answers
// from an alpha plane, from the transparent-run form, and when the pixels
// cannot be had.
#include <gtest/gtest.h>

#include <random>

#include "library/surfaces/run_form_surface.h"
#include "support/memory_surface.h"
#include "support/thread_palette_environment.h"

namespace qvx::test {
namespace {


// Checks whole-surface queries against pixels whose answer is known. Tests write raw values chosen
// relative to transparentValue, so the same expectations serve every depth; that value has to be
// read after SetTransparentColor. Overlap is checked on random images against a plain loop over
// pixel pairs, and the run form against the image it was built from. Other tests replace the
// colour key with an alpha plane or take the pixel memory away.
void FillRaw(cSurfaceImplementation& s, std::uint32_t value) {
  for (std::int32_t y = 0; y < s.height; ++y)
    for (std::int32_t x = 0; x < s.width; ++x) SetRawPixel(s, x, y, value);
}

void ExpectVisibleRect(cSurfaceImplementation& s, RECT expected) {
  // Starts at -1, which no expected rectangle contains, so a field left unwritten shows up. Right
  // and bottom are exclusive.
  RECT r{-1, -1, -1, -1};
  ASSERT_EQ(s.GetVisibleRect(&r), 1);
  EXPECT_EQ(r.left, expected.left);
  EXPECT_EQ(r.top, expected.top);
  EXPECT_EQ(r.right, expected.right);
  EXPECT_EQ(r.bottom, expected.bottom);
}

TEST(Visibility, TransparentOpaqueAndVisibleRectAtEveryDepth) {
  for (const std::int32_t depth : kEveryDepth) {
    for (const COLORREF32 key : {COLORREF32{0}, COLORREF32{0x00336699}}) {
      SCOPED_TRACE(testing::Message() << depth << "-bit, key " << std::hex << key);
      SurfacePtr s = NewMemorySurface(depth, 12, 9);
      ASSERT_TRUE(s);
      s->SetTransparentColor(key);
      const std::uint32_t clear = s->transparentValue;
      // Differs from the key in the lowest bit alone, the nearest a solid value can come to being
      // transparent.
      const std::uint32_t solid = clear ^ 1;
      FillRaw(*s, clear);
      EXPECT_EQ(s->IsTransparent(), 1);
      EXPECT_EQ(s->IsOpaque(), 0);
      // With nothing visible the call still returns 1, but the rectangle is inside out: left and
      // top are the last column and row, right and bottom are 1. A caller must compare the edges
      // to notice an empty image.
      ExpectVisibleRect(*s, {11, 8, 1, 1});

      SetRawPixel(*s, 3, 7, solid);
      SetRawPixel(*s, 10, 1, solid);
      EXPECT_EQ(s->IsTransparent(), 0);
      EXPECT_EQ(s->IsOpaque(), 0);
      // Each pixel supplies two edges: (3, 7) gives left 3 and bottom 7 + 1, (10, 1) gives top 1
      // and right 10 + 1.
      ExpectVisibleRect(*s, {3, 1, 11, 8});

      // One transparent pixel among solid ones, in any group of pixels.
      FillRaw(*s, solid);
      EXPECT_EQ(s->IsOpaque(), 1);
      ExpectVisibleRect(*s, {0, 0, 12, 9});
      SetRawPixel(*s, 5, 4, clear);
      EXPECT_EQ(s->IsOpaque(), 0);
      EXPECT_EQ(s->IsTransparent(), 0);
    }
  }
}

TEST(Visibility, AllFourBytesOfA32BitPixelCount) {
  SurfacePtr s = NewMemorySurface(32, 8, 8);
  EXPECT_EQ(s->IsTransparent(), 1);
  // Only the top byte is set, so a test that masked the pixel to its 24 colour bits would miss it.
  SetRawPixel(*s, 6, 6, 0xFF000000);
  EXPECT_EQ(s->IsTransparent(), 0);
  ExpectVisibleRect(*s, {6, 6, 7, 7});
}

TEST(Visibility, SmallSurfacesHaveNoVisibleRect) {
  const struct {
    std::int32_t w, h;
    bool answers;
  } cases[] = {{2, 2, false}, {1, 1, false}, {2, 1, false}, {3, 2, true}, {2, 3, true}};
  // Only the return value is checked. In these cases a surface is refused when neither side is
  // longer than 2.
  for (const auto& c : cases) {
    SurfacePtr s = NewMemorySurface(32, c.w, c.h);
    RECT r{};
    EXPECT_EQ(s->GetVisibleRect(&r), c.answers) << c.w << "x" << c.h;
  }
}

TEST(Visibility, AnAlphaPlaneDecides) {
  SurfacePtr s = NewMemorySurface(32, 10, 10);
  FillRaw(*s, 0x00FFFFFF);  // every pixel visible by colour
  ASSERT_TRUE(s->CreateAlphaChannel());
  EXPECT_EQ(s->IsTransparent(), 1) << "alpha 0 everywhere";
  EXPECT_EQ(s->IsOpaque(), 0);
  *s->AlphaAddress(2, 3) = 9;
  ExpectVisibleRect(*s, {2, 3, 3, 4});
  // Row by row through AlphaAddress, so that nothing is assumed about the distance between rows of
  // the plane. Alpha 1 throughout already counts as opaque: the test is for nonzero, not for 255.
  for (std::int32_t y = 0; y < 10; ++y) std::memset(s->AlphaAddress(0, y), 1, 10);
  EXPECT_EQ(s->IsOpaque(), 1);
  EXPECT_EQ(s->IsTransparent(), 0);
}

TEST(Visibility, WithoutPixelsTheAnswersAreTheRefusals) {
  // A surface with a size and no pixel memory: Lock fails.
  cBufferSurface none;
  none.SetDepthAndPalette(32);
  none.width = none.clipRight = 17;
  none.height = none.clipBottom = 3;
  SurfacePtr other = NewMemorySurface(32, 17, 3);
  RECT r{};
  EXPECT_EQ(none.IsTransparent(), 0);
  EXPECT_EQ(none.IsOpaque(), 0);
  EXPECT_EQ(none.GetVisibleRect(&r), 0);
  EXPECT_EQ(none.TestOverlap(other.get(), 0, 0, 0, 0, 17, 3), 1) << "overlap is assumed";
  EXPECT_EQ(other->TestOverlap(&none, 0, 0, 0, 0, 17, 3), 1);
  // The size of a mask needs no pixels; the mask itself does.
  EXPECT_EQ(none.CreateCollisionMask(nullptr, 0), 3 * 4 + 44);
  // 56 is the 3 * 4 + 44 bytes just reported, so the block is large enough and the 0 comes from
  // the missing pixels.
  std::vector<std::uint8_t> block(56);
  EXPECT_EQ(none.CreateCollisionMask(reinterpret_cast<CollisionMask*>(block.data()), 0), 0);
}

// The slow answer TestOverlap is held to, with the arguments in the same order: b's corner before
// a's. Pair (i, j) is skipped when it falls outside either surface, which cuts the rectangle to
// both; with ax = -2 the first two columns drop out of b as well. A width or height of 0 gives
// false.
bool ReferenceOverlap(const cSurfaceImplementation& a, const cSurfaceImplementation& b, std::int32_t bx,
                      std::int32_t by, std::int32_t ax, std::int32_t ay, std::int32_t w, std::int32_t h) {
  for (std::int32_t j = 0; j < h; ++j) {
    for (std::int32_t i = 0; i < w; ++i) {
      const std::int32_t x1 = ax + i, y1 = ay + j, x2 = bx + i, y2 = by + j;
      if (x1 < 0 || y1 < 0 || x1 >= a.width || y1 >= a.height || x2 < 0 || y2 < 0 || x2 >= b.width ||
          y2 >= b.height) {
        continue;
      }
      // Each surface is compared with its own key, as the two may differ.
      if (RawPixel(a, x1, y1) != a.transparentValue && RawPixel(b, x2, y2) != b.transparentValue) return true;
    }
  }
  return false;
}

// Rewrites every pixel, so nothing carries over between rounds. The key is read here, so the
// transparent colour must be set beforehand.
void Sprinkle(std::mt19937& random, cSurfaceImplementation& s, double density) {
  std::bernoulli_distribution solid(density);
  for (std::int32_t y = 0; y < s.height; ++y)
    for (std::int32_t x = 0; x < s.width; ++x) SetRawPixel(s, x, y, solid(random) ? s.transparentValue ^ 3 : s.transparentValue);
}

TEST(Overlap, AgreesWithEveryPixelAtEveryDepth) {
  std::mt19937 random(8);
  for (const std::int32_t depth : kEveryDepth) {
    SCOPED_TRACE(testing::Message() << depth << "-bit");
    SurfacePtr a = NewMemorySurface(depth, 20, 12), b = NewMemorySurface(depth, 16, 14);
    b->SetTransparentColor(0x00204080);
    int hits = 0;
    for (int round = 0; round < 300; ++round) {
      Sprinkle(random, *a, 0.08);
      Sprinkle(random, *b, 0.08);
      std::uniform_int_distribution<std::int32_t> pos(-4, 18);
      // Rectangles reaching outside either surface are cut to both.
      const std::int32_t ax = pos(random), ay = pos(random) / 2, bx = pos(random), by = pos(random) / 2;
      // Widths run from 0 to 22 and heights from 0 to 11, so empty rectangles and ones larger than
      // either surface both occur.
      const std::int32_t w = pos(random) + 4, h = pos(random) / 2 + 2;
      const bool expected = ReferenceOverlap(*a, *b, bx, by, ax, ay, w, h);
      hits += expected;
      ASSERT_EQ(a->TestOverlap(b.get(), bx, by, ax, ay, w, h) != 0, expected) << "round " << round;
    }
    // Guards the test itself: if nearly all of the 300 rounds gave the same answer, a TestOverlap
    // that returned a constant could almost pass.
    EXPECT_GT(hits, 30);
    EXPECT_LT(hits, 270);
  }
}

TEST(Overlap, DifferentPixelSizesAreAssumedToOverlap) {
  SurfacePtr a = NewMemorySurface(8, 8, 8), b = NewMemorySurface(16, 8, 8), c = NewMemorySurface(15, 8, 8);
  EXPECT_EQ(a->TestOverlap(b.get(), 0, 0, 0, 0, 8, 8), 1);
  // Both surfaces are blank, so 0 shows that the pixels were really compared; an assumed overlap
  // would give 1.
  EXPECT_EQ(b->TestOverlap(c.get(), 0, 0, 0, 0, 8, 8), 0) << "15 and 16 bits share a pixel size";
}

TEST(RunForm, AnswersAsThePlainImage) {
  SurfacePtr plain = NewMemorySurface(32, 13, 6);
  plain->SetTransparentColor(0x00FF00FF);
  FillRaw(*plain, plain->transparentValue);
  for (std::int32_t x = 2; x < 9; ++x) SetRawPixel(*plain, x, 3, 0x00123456);
  SetRawPixel(*plain, 12, 1, 0x00000001);
  // Built once the plain image is complete, since the answers below depend on both the run in row
  // 3 and the lone pixel at (12, 1).
  RunFormSurface compressed(*plain);
  EXPECT_EQ(compressed.IsTransparent(), 0);
  EXPECT_EQ(compressed.IsOpaque(), 0);
  ExpectVisibleRect(compressed, {2, 1, 13, 4});
  SurfacePtr other = NewMemorySurface(32, 13, 6);
  SetRawPixel(*other, 5, 3, 7);
  EXPECT_EQ(compressed.TestOverlap(other.get(), 0, 0, 0, 0, 13, 6), 1);
  // Starting one row lower in the run form pairs its row 3 with row 2 of the other surface, so the
  // solid pixels no longer meet.
  EXPECT_EQ(compressed.TestOverlap(other.get(), 0, 0, 0, 1, 13, 5), 0);
  const std::int32_t size = plain->CreateCollisionMask(nullptr, 0);
  // The blocks start with different bytes, 0 and 0xCC, so a byte that both builders failed to
  // write would still make the comparison fail.
  std::vector<std::uint8_t> fromPlain(size), fromRuns(size, 0xCC);
  ASSERT_EQ(plain->CreateCollisionMask(reinterpret_cast<CollisionMask*>(fromPlain.data()), 0), size);
  ASSERT_EQ(compressed.CreateCollisionMask(reinterpret_cast<CollisionMask*>(fromRuns.data()), 0), size);
  EXPECT_EQ(fromRuns, fromPlain);
}

}  // namespace
}  // namespace qvx::test

// The play-field planes: their area, sharing and allocation; fills and
// stamps against a plain model of the planes (one flag per pixel, in window
// coordinates), over random sequences with random clips and origins;
// scrolling; and the point, rectangle and object tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "library/collision/mask_reference.h"
#include "collision/playfield_masks.h"

namespace qvx::test {
namespace {

using lib::PlayfieldMasks;

// The planes' two parts as a play window starts them (all zero), freed at
// the end.
struct Planes {
  // Calls on masks write their results into these two records, and the tests read them back from
  // here. Both must be declared before masks, which is built from them.
  lib::PlayfieldArea area{};
  lib::PlayfieldClip clip{};
  PlayfieldMasks masks{area, clip};
  ~Planes() { masks.Free(); }
  PlayfieldMasks* operator->() { return &masks; }
  // The pixel at a window position, no origin applied.
  bool Bit(std::int32_t plane, std::int64_t x, std::int64_t y) const {
    // Rows lie top to bottom, and the lowest bit of a byte is its leftmost pixel: with the area's
    // left at -16, x = -6 gives u = 10, so byte 1, bit 2. Nothing checks the range, so the
    // position must lie in the area and the plane must exist.
    const std::uint8_t* bits = masks.Plane(plane);
    const std::int64_t u = x - area.left, v = y - area.top;
    return (bits[v * area.rowBytes + u / 8] >> (u % 8)) & 1;
  }
  // The plane as a mask whose top-left pixel is the area's.
  TestMask AsMask(std::int32_t plane) const {
    // The straight copy works because the mask is made rowBytes * 8 pixels wide, so its rows are
    // as long as the plane's.
    TestMask copy(area.rowBytes * 8, masks.Rows());
    std::copy_n(masks.Plane(plane), area.planeBytes, copy.bits());
    return copy;
  }
};

TEST(PlayfieldMasks, AreaFollowsTheWindowAndMargins) {
  // The values a to d are the two margins for Create, or left, top, right and bottom for
  // CreateRect. The expected right and bottom are inclusive, and Create adds 16 columns on the
  // right: without margins a width of 640 ends at 655, and 656 pixels make 82 bytes. A margin of
  // 64 gives -64 to 719, which is 784 pixels or 98 bytes.
  const struct {
    const char* what;
    bool rect;
    std::int32_t a, b, c, d;
    std::int32_t left, top, right, bottom, rowBytes;
  } cases[] = {
      {"640x480, no margins", false, 0, 0, 0, 0, 0, 0, 655, 479, 82},
      {"640x480, margins 64 and 16", false, 64, 16, 0, 0, -64, -16, 719, 495, 98},
      {"margin 1 rounds to a word", false, 1, 0, 0, 0, -16, 0, 671, 479, 86},
      {"rectangle past the window", true, -64, -16, 704, 496, -80, -16, 703, 495, 98},
      {"rectangle inside the window grows to it", true, 10, 10, 20, 20, 16, 10, 639, 479, 78},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Planes planes;
    ASSERT_EQ(c.rect ? planes->CreateRect(640, 480, c.a, c.b, c.c, c.d, 3) : planes->Create(640, 480, c.a, c.b, 3), 1);
    EXPECT_EQ(planes.area.left, c.left);
    EXPECT_EQ(planes.area.top, c.top);
    EXPECT_EQ(planes.area.right, c.right);
    EXPECT_EQ(planes.area.bottom, c.bottom);
    EXPECT_EQ(planes.area.rowBytes, c.rowBytes);
    EXPECT_EQ(planes.area.planeBytes, c.rowBytes * (c.bottom - c.top + 1));
    EXPECT_EQ(planes.area.plane1Offset, planes.area.planeBytes);
    EXPECT_EQ(planes.clip.left, c.left);
    EXPECT_EQ(planes.clip.bottom, c.bottom);
    EXPECT_EQ(std::count(planes.area.memory, planes.area.memory + 2 * planes.area.planeBytes, 0), 2 * planes.area.planeBytes);
  }
}

TEST(PlayfieldMasks, PlaneBitsChooseWhatExists) {
  // Bit 0 asks for plane 0 and bit 1 for plane 1. An offset of -1 marks a plane that does not
  // exist, but with plane 0 alone plane 1 gets the same offset and shares its memory. Asking for
  // neither still succeeds, without memory. With both, plane 1 starts after 82 * 480 = 39360
  // bytes.
  const struct {
    std::uint32_t planes;
    std::int32_t plane0, plane1;
    bool memory;
  } cases[] = {{1, 0, 0, true}, {2, -1, 0, true}, {3, 0, 82 * 480, true}, {0, -1, -1, false}};
  for (const auto& c : cases) {
    Planes planes;
    EXPECT_EQ(planes->Create(640, 480, 0, 0, c.planes), 1) << c.planes;
    EXPECT_EQ(planes.area.plane0Offset, c.plane0) << c.planes;
    EXPECT_EQ(planes.area.plane1Offset, c.plane1) << c.planes;
    EXPECT_EQ(planes.area.memory != nullptr, c.memory) << c.planes;
  }
  // An area no record can describe is refused like a failed allocation.
  for (const auto& [mx, my] : {std::pair{1 << 30, 0}, std::pair{0, 1 << 30}, std::pair{-2000, 0}}) {
    Planes planes;
    // Twice 2^30 added to the window size leaves the 32-bit range, and a margin of -2000 puts the
    // right edge left of the left one. A refusal must also leave the record saying that there are
    // no planes.
    EXPECT_EQ(planes->Create(640, 480, mx, my, 3), 0) << mx << "," << my;
    EXPECT_EQ(planes.area.memory, nullptr);
    EXPECT_EQ(planes.area.plane0Offset, -1);
    EXPECT_EQ(planes.area.plane1Offset, -1);
  }
}

TEST(PlayfieldMasks, WithOnlyTheObstaclePlaneBothSelectorsActOnIt) {
  Planes planes;
  ASSERT_EQ(planes->Create(64, 32, 0, 0, 1), 1);
  TestMask dot(1, 1);
  dot.Set(0, 0);
  // Selector and value are plane bits, so 2, 2 sets the pixel through plane 1 only; it shows in
  // both because they share memory.
  planes->StampMask(&dot.header(), 5, 6, 2, 2);
  EXPECT_EQ(planes->TestPoint(5, 6, 0), 1);
  EXPECT_EQ(planes->TestPoint(5, 6, 1), 1);
  // Plane 0 is written first, plane 1 (the same memory) last.
  planes->Clear(1);
  EXPECT_EQ(planes->TestPoint(5, 6, 0), 0);
  planes->Clear(2);
  EXPECT_EQ(planes->TestRect(0, 0, 80, 32, 0) && planes->TestPoint(79, 31, 0), 1);
}

// The planes as flags per window pixel, changed as the rules say.
struct Model {
  std::int32_t left, top, width, height;
  std::vector<std::vector<bool>> planes;  // one, or two

  explicit Model(const PlayfieldMasks& p, bool shared)
      : left(p.area.left), top(p.area.top), width(p.area.rowBytes * 8), height(p.Rows()),
        planes(shared ? 1 : 2, std::vector<bool>(static_cast<std::size_t>(width) * height)) {}
  // With one shared plane both indexes lead to the same flags, so a write for plane 1 after plane
  // 0 wins, as in the shared memory.
  std::vector<bool>& Plane(int i) { return planes[std::min<std::size_t>(i, planes.size() - 1)]; }
  void Put(int plane, std::int64_t x, std::int64_t y, bool on) {
    Plane(plane)[static_cast<std::size_t>((y - top) * width + (x - left))] = on;
  }
  bool Get(int plane, std::int64_t x, std::int64_t y) {
    return Plane(plane)[static_cast<std::size_t>((y - top) * width + (x - left))];
  }
};

// Compares the raw bits, without clip or origin, so a stray write in the margins shows too. FAIL
// leaves only this function; the caller has to look for the failure itself.
void ExpectSame(Planes& planes, Model& model, int step) {
  for (int plane = 0; plane < 2; ++plane) {
    for (std::int32_t y = model.top; y < model.top + model.height; ++y) {
      for (std::int32_t x = model.left; x < model.left + model.width; ++x) {
        if (planes.Bit(plane, x, y) != model.Get(plane, x, y)) {
          FAIL() << "step " << step << ": plane " << plane << " differs at " << x << "," << y;
        }
      }
    }
  }
}

// Applies up to 300 random changes to the library's planes and to the model, and compares the two
// after each one. The model repeats the clipping rules pixel by pixel.
void RandomEdits(std::uint32_t planeBits, std::uint32_t seed) {
  std::mt19937 random(seed);
  Planes planes;
  ASSERT_EQ(planes->Create(100, 40, 20, 6, planeBits), 1);
  Model model(planes.masks, planeBits == 1);
  const PlayfieldMasks& p = planes.masks;
  std::uniform_int_distribution<std::int32_t> xs(-50, 150), ys(-20, 60);
  for (int step = 0; step < 300; ++step) {
    const int op = std::uniform_int_distribution<int>(0, 5)(random);
    if (op == 0) {  // a new clip, always cut to the area
      // The corners are drawn independently, so reversed clips occur too; a null clip goes back to
      // the area.
      RECT clip{xs(random), ys(random), xs(random), ys(random)};
      planes->SetClip(std::bernoulli_distribution(0.2)(random) ? nullptr : &clip);
    } else if (op == 1) {
      planes->SetOrigin(xs(random) / 4, ys(random) / 4);
    } else if (op == 2) {
      // The second corner can lie up to 25 left of or 10 above the first, which makes a reversed
      // rectangle that must change nothing and return 0.
      const std::int32_t x1 = xs(random), y1 = ys(random), x2 = x1 + xs(random) / 2, y2 = y1 + ys(random) / 2;
      const std::uint32_t value = std::uniform_int_distribution<std::uint32_t>(0, 3)(random);
      // Origin first, then the clip, with inclusive edges; the horizontal origin is kept in the
      // area and the vertical one in the clip.
      const std::int64_t l = std::max<std::int64_t>(x1 + p.area.originX, p.clip.left);
      const std::int64_t r = std::min<std::int64_t>(x2 + p.area.originX, p.clip.right);
      const std::int64_t t = std::max<std::int64_t>(y1 + p.clip.originY, p.clip.top);
      const std::int64_t b = std::min<std::int64_t>(y2 + p.clip.originY, p.clip.bottom);
      ASSERT_EQ(planes->FillRect(x1, y1, x2, y2, value), l <= r && t <= b) << "step " << step;
      for (int plane = 0; plane < 2; ++plane)
        for (std::int64_t y = t; y <= b; ++y)
          for (std::int64_t x = l; x <= r; ++x) model.Put(plane, x, y, (value >> plane) & 1);
    } else if (op <= 4) {
      const TestMask mask = RandomMask(random, 40, 20);
      const std::int32_t x = xs(random), y = ys(random);
      const std::int64_t px = x + p.area.originX, py = y + p.clip.originY;
      const auto insideClip = [&](std::int64_t wx, std::int64_t wy, std::int64_t right) {
        return wx >= p.clip.left && wx <= right && wy >= p.clip.top && wy <= p.clip.bottom;
      };
      if (op == 3) {
        const std::uint32_t selected = std::uniform_int_distribution<std::uint32_t>(0, 3)(random);
        const std::uint32_t value = std::uniform_int_distribution<std::uint32_t>(0, 3)(random);
        planes->StampMask(&mask.header(), x, y, selected, value);
        for (int plane = 0; plane < 2; ++plane) {
          // An unselected plane keeps its pixels, while a selected one with a 0 value bit loses
          // those under the mask's set pixels.
          if (!((selected >> plane) & 1)) continue;
          for (std::int32_t j = 0; j < mask.height(); ++j)
            for (std::int32_t i = 0; i < mask.width(); ++i)
              if (mask.Get(i, j) && insideClip(px + i, py + j, p.clip.right))
                model.Put(plane, px + i, py + j, (value >> plane) & 1);
        }
      } else {
        planes->StampMaskTop(&mask.header(), x, y);
        std::int64_t right = p.clip.right;
        // A clip edge at most 120 columns from the area's left is moved 16 further, but not past
        // the area: a distance of 120 becomes 136 where there is room, 121 stays.
        if (right - p.area.left <= 120) right = std::min<std::int64_t>(right + 16, p.area.right);
        for (std::int32_t i = 0; i < mask.width(); ++i) {
          // Each column starts at its own topmost set pixel; an empty column gives first == height
          // and is left alone.
          std::int32_t first = 0;
          while (first < mask.height() && !mask.Get(i, first)) ++first;
          // Up to six rows go to plane 1, clear pixels included, so holes in them erase what was
          // there. In a mask 7 rows high with first = 3, rows 3 to 6 are written.
          for (std::int32_t j = first; j < std::min(first + 6, mask.height()); ++j)
            if (insideClip(px + i, py + j, right)) model.Put(1, px + i, py + j, mask.Get(i, j));
        }
      }
    } else {
      const std::uint32_t value = std::uniform_int_distribution<std::uint32_t>(0, 3)(random);
      planes->Clear(value);
      for (int plane = 0; plane < 2; ++plane)
        for (std::int32_t y = model.top; y < model.top + model.height; ++y)
          for (std::int32_t x = model.left; x < model.left + model.width; ++x)
            model.Put(plane, x, y, (value >> plane) & 1);
    }
    ExpectSame(planes, model, step);
    // Stops at the first difference, which later steps would only carry along.
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(PlayfieldMasks, FillsAndStampsChangeExactlyTheirPixels) {
  RandomEdits(3, 21);
  RandomEdits(1, 22);
}

TEST(PlayfieldMasks, ChangesOutsideTheClipChangeNothing) {
  Planes planes;
  ASSERT_EQ(planes->Create(64, 32, 0, 0, 3), 1);
  const RECT clip{10, 5, 20, 15};
  planes->SetClip(&clip);
  TestMask block(8, 8);
  block.Fill(0, 0, 8, 8);
  // The clip is inclusive, so 21 is the first column and 16 the first row outside it.
  EXPECT_EQ(planes->FillRect(21, 0, 40, 31, 3), 0);
  EXPECT_EQ(planes->FillRect(0, 16, 63, 31, 3), 0);
  planes->StampMask(&block.header(), 30, 20, 3, 3);
  planes->StampMaskTop(&block.header(), 0, 20);
  EXPECT_EQ(std::count(planes.area.memory, planes.area.memory + 2 * planes.area.planeBytes, 0), 2 * planes.area.planeBytes);
  // The clip's right column is inside, for stamps as for fills.
  planes->StampMask(&block.header(), 20, 5, 1, 1);
  EXPECT_EQ(planes->TestPoint(20, 5, 0), 1);
  EXPECT_EQ(planes->TestPoint(21, 5, 0), 0);
}

TEST(PlayfieldMasks, ScrollMovesWholeBytesAndKeepsTheRest) {
  // The plane moves by whole bytes and the origin makes up the difference: origin = moved pixels -
  // dx. A scroll of 3 moves 8 and leaves 5, so the dot goes from 34 to 42, which is window x 37
  // plus 5; -20 moves -16 and leaves 4. The strips cover at least what the move exposes: 8 pixels
  // right expose columns 0 to 7, and 0 to 31 is expected.
  const struct {
    std::int32_t dx, dy;
    std::int32_t moved, origin;
    std::int32_t dotX, dotY;  // where the pixel at (34, 10) ends
    RECT columns, rows;
  } cases[] = {
      {3, 0, 1, 5, 42, 10, {0, 0, 31, 47}, {0, 0, 655, 47}},       // one byte right
      {-8, 0, 1, 0, 26, 10, {640, 0, 655, 47}, {0, 0, 655, 47}},   // one byte left
      {-20, 0, 1, 4, 18, 10, {632, 0, 655, 47}, {0, 0, 655, 47}},  // two bytes left, 4 kept
      {0, 2, 1, 0, 34, 12, {0, 0, 15, 47}, {0, 0, 655, 1}},        // two rows down
      {0, -3, 1, 0, 34, 7, {0, 0, 15, 47}, {0, 44, 655, 47}},      // three rows up
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scroll " << c.dx << "," << c.dy);
    // With one shared plane the memory must be moved once; a second move would carry the dot twice
    // as far.
    for (const std::uint32_t planeBits : {1u, 3u}) {
      Planes planes;
      ASSERT_EQ(planes->Create(640, 48, 0, 0, planeBits), 1);
      TestMask dot(1, 1);
      dot.Set(0, 0);
      planes->StampMask(&dot.header(), 34, 10, 3, 3);
      RECT columns{}, rows{};
      EXPECT_EQ(planes->Scroll(c.dx, c.dy, &columns, &rows), c.moved);
      EXPECT_EQ(planes.area.originX, c.origin);
      EXPECT_TRUE(planes.Bit(0, c.dotX, c.dotY) && planes.Bit(1, c.dotX, c.dotY)) << "planes " << planeBits;
      // The scroll may have left a remainder in the origin; with 5 left over, the erasing stamp
      // would miss the dot.
      planes->SetOrigin(0, 0);
      planes->StampMask(&dot.header(), c.dotX, c.dotY, 3, 0);
      const std::int32_t bytes = planes.area.planeBytes * (planeBits == 3 ? 2 : 1);
      EXPECT_EQ(std::count(planes.area.memory, planes.area.memory + bytes, 0), bytes) << "one pixel, moved once";
      EXPECT_EQ(columns.left, c.columns.left);
      EXPECT_EQ(columns.right, c.columns.right);
      EXPECT_EQ(rows.top, c.rows.top);
      EXPECT_EQ(rows.bottom, c.rows.bottom);
    }
  }
}

TEST(PlayfieldMasks, ScrollWithoutMovementMovesNothing) {
  Planes planes;
  EXPECT_EQ(planes->Scroll(3, 3, nullptr, nullptr), 0) << "no planes";
  ASSERT_EQ(planes->Create(640, 48, 0, 0, 3), 1);
  RECT columns{1, 2, 3, 4}, rows{};
  EXPECT_EQ(planes->Scroll(0, 0, &columns, &rows), 0);
  EXPECT_EQ(columns.left, 1) << "untouched";
  EXPECT_EQ(planes->Scroll(-5, 0, &columns, &rows), 0) << "the rest of a byte stays in the origin";
  EXPECT_EQ(planes.area.originX, 5);
  // Null strips only set the origin.
  EXPECT_EQ(planes->Scroll(-7, 9, nullptr, nullptr), 0);
  EXPECT_EQ(planes.area.originX, -7);
  EXPECT_EQ(planes.clip.originY, 9);
  // A scroll past the plane's width moves nothing and keeps the bits.
  planes->FillRect(-10, -10, 100, 100, 3);
  EXPECT_EQ(planes->Scroll(-100000, 0, &columns, &rows), 1);
  EXPECT_EQ(planes->TestPoint(10, 10, 0), 1);
}

TEST(PlayfieldMasks, PointAndRectangleTests) {
  Planes planes;
  EXPECT_EQ(planes->TestPoint(0, 0, 0), 0) << "no planes";
  ASSERT_EQ(planes->Create(64, 32, 0, 0, 2), 1);
  planes->FillRect(30, 20, 30, 20, 2);
  planes->SetOrigin(4, -2);  // (26, 22) now reads (30, 20)
  // The clip applies after the origin: (26, 22) becomes (30, 20), one column past the right edge
  // 29.
  const RECT clip{0, 0, 29, 31};
  planes->SetClip(&clip);
  const struct {
    std::int32_t x, y, plane;
    bool hit;
  } points[] = {{26, 22, 1, false},  // outside the clip
                {26, 22, 0, false}};  // plane 0 does not exist
  for (const auto& c : points) EXPECT_EQ(planes->TestPoint(c.x, c.y, c.plane), c.hit) << c.plane;
  planes->SetClip(nullptr);
  EXPECT_EQ(planes->TestPoint(26, 22, 1), 1);
  EXPECT_EQ(planes->TestPoint(26, 22, 2), 0) << "any selector but 1 names plane 0";
  planes->SetClip(&clip);
  // The rectangle test ignores the clip.
  EXPECT_EQ(planes->TestRect(20, 20, 7, 3, 1), 1);
  EXPECT_EQ(planes->TestRect(20, 20, 6, 3, 1), 0);
}

TEST(PlayfieldMasks, ObjectsAgainstThePlaneAgreeWithEveryPixel) {
  std::mt19937 random(31);
  Planes planes;
  ASSERT_EQ(planes->Create(200, 60, 16, 8, 3), 1);
  for (int i = 0; i < 40; ++i) {
    const std::int32_t x = std::uniform_int_distribution<>(-16, 200)(random), y = std::uniform_int_distribution<>(-8, 60)(random);
    planes->FillRect(x, y, x + std::uniform_int_distribution<>(0, 6)(random), y + std::uniform_int_distribution<>(0, 6)(random), 1);
  }
  planes->SetOrigin(3, -2);
  const TestMask field = planes.AsMask(0);
  const PlayfieldMasks& p = planes.masks;
  int hits = 0;
  for (int round = 0; round < 1500; ++round) {
    const TestMask object = RandomMask(random, 30, 30);
    const CollisionMask& m = object.header();
    const std::int32_t x = std::uniform_int_distribution<>(-30, 240)(random);
    const std::int32_t y = std::uniform_int_distribution<>(-30, 90)(random);
    // Odd rounds turn the object and each third round keeps scale 1, so the three kinds of test
    // all take part: round 0 is plain, 1 turned, 2 scaled.
    const bool turned = round % 2 == 1;
    const float angle = turned ? std::uniform_real_distribution<float>(-180, 180)(random) : 0.0f;
    const float scale = round % 3 == 0 ? 1.0f : std::uniform_real_distribution<float>(0.5f, 2.0f)(random);
    // The hot spot in the plane's own pixels.
    const std::int32_t hx = x + p.area.originX - p.area.left, hy = y + p.clip.originY - p.area.top;
    bool expected;
    if (turned) {
      expected = ReferenceTurned(field, 0, 0, {&object, false, hx, hy, m.hotSpotX, m.hotSpotY, m.width, m.height,
                                               scale, scale, angle, 0});
    } else if (scale == 1) {
      expected = ReferenceOverlap(field, 0, 0, object, hx - m.hotSpotX, hy - m.hotSpotY);
    } else {
      expected = ReferenceScaled(field, 0, 0, object, hx - static_cast<std::int32_t>(m.hotSpotX * double{scale}),
                                 hy - static_cast<std::int32_t>(m.hotSpotY * double{scale}), scale, scale);
    }
    hits += expected;
    ASSERT_EQ(planes->TestMask(0, lib::MaskView::Of(m), m.hotSpotX, m.hotSpotY, x, y, angle, scale, scale, 0) != 0,
              expected)
        << "round " << round;
  }
  EXPECT_GT(hits, 100);
}

TEST(PlayfieldMasks, ObjectsTestOnlyTheirBottomRowsWhenAsked) {
  Planes planes;
  ASSERT_EQ(planes->Create(64, 64, 0, 0, 1), 1);
  planes->FillRect(0, 10, 63, 10, 3);  // one line, row 10 (plane 1 is plane 0)
  TestMask object(4, 8, 0, 7);         // hot spot on its bottom row
  object.Fill(0, 0, 4, 8);
  const lib::MaskView view = lib::MaskView::Of(object.header());
  const struct {
    std::int32_t y;  // where the hot spot (bottom row) lies
    float scale;
    // The limit counts rows of the placed object from its bottom, and 0 tests the whole object. At
    // y 12 the object covers rows 5 to 12, so the lowest 3 reach row 10 and the lowest 2 do not.
    std::int32_t rows;
    bool hit;
  } cases[] = {
      {12, 1, 0, true}, {12, 1, 3, true}, {12, 1, 2, false},  // the line is 2 rows above the bottom
      {10, 1, 1, true}, {17, 1, 0, true}, {18, 1, 0, false},
      // Twice as tall, rows 0-15: the line is 5 rows above the bottom, and
      // each mask row covers two rows.
      {14, 2, 0, true}, {14, 2, 4, false}, {14, 2, 6, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(planes->TestMask(0, view, 0, 7, 5, c.y, 0, c.scale, c.scale, c.rows) != 0, c.hit)
        << "y " << c.y << " x" << c.scale << ", " << c.rows << " rows";
  }
}

}  // namespace
}  // namespace qvx::test

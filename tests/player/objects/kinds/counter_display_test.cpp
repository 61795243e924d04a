/*
 * Draws counters and lives displays on the test's surface and reads the pixels back, one display
 * type at a time: digit images, bars, image lists and text. A test encodes the kind's data and a
 * counter block, and MakeCounter puts them in a definition, starts the run and creates the object.
 * Show then brings it to the surface, so width, height and hot spot are checked after Show, beside
 * the pixels. Definitions are added before the run starts, and tests that need two of them or a
 * shortened one do these steps themselves.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "objects/kinds/builtin_kind_record.h"
#include "events/expressions/value_conversions.h"
#include "objects/display/font_cache.h"
#include "objects/kinds/counter_object.h"
#include "qvx/fonts.h"
#include "objects/object_instances.h"
#include "objects/object_layout.h"
#include "objects/object_sprites.h"
#include "player/objects/kinds/kind_fixture.h"

namespace qvx::test {
namespace {

using player::DoubleValue;
using player::IntegerValue;

using player::CounterOf;

constexpr std::uint16_t kCounterKind = 7;
constexpr std::uint16_t kLives = 6;
constexpr std::uint16_t kCounterHandle = 3;
constexpr COLORREF kCounterRed = RGB(200, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 200);
constexpr COLORREF kGreen = RGB(0, 200, 0);

std::vector<std::uint8_t> CounterBlock(std::int32_t initial, std::int32_t minimum, std::int32_t maximum) {
  // The block is 14 bytes: two that stay 0, then the initial value at 2, the minimum at 6 and the
  // maximum at 10. The values go in through memcpy because these offsets are not multiples of 4.
  std::vector<std::uint8_t> block(14, 0);
  std::memcpy(block.data() + 2, &initial, 4);
  std::memcpy(block.data() + 6, &minimum, 4);
  std::memcpy(block.data() + 10, &maximum, 4);
  return block;
}

class CounterObjectDisplay : public KindFixture {
 protected:
  // Builds the definition and one object from it, and returns null when Create gives a negative
  // number. Lives pass an empty counter block, as their number comes from the application.
  ObjectHeader* MakeCounter(const tools::CounterKindSpec& kind, std::vector<std::uint8_t> counter, std::int32_t x,
                            std::int32_t y, std::uint16_t objectKind = kCounterKind,
                            std::uint32_t flags = kListedFlags) {
    DefinitionSpec spec;
    spec.handle = kCounterHandle;
    spec.kind = objectKind;
    spec.objectFlags = flags;
    spec.kindData = tools::EncodeCounterKindData(kind);
    spec.counterBlock = std::move(counter);
    AddDefinition(spec);
    StartRun();
    const std::int32_t number = Create(kCounterHandle, -1, x, y);
    return number >= 0 ? Object(number) : nullptr;
  }
  // A digit list with images for some characters (0 to 9, then - + . e).
  static std::vector<std::uint16_t> Digits(std::initializer_list<std::pair<std::size_t, std::uint16_t>> images) {
    // An entry of 0 means no image for that character. Entry 10 is the minus sign and 12 the
    // point, so a list for 2.5 fills 2, 5 and 12.
    std::vector<std::uint16_t> list(14, 0);
    for (const auto& [index, image] : images) list[index] = image;
    return list;
  }
};

TEST_F(CounterObjectDisplay, FortyTwoIsTwoDigitImagesEndingAtTheObjectsPosition) {
  tools::CounterKindSpec kind;
  kind.displayType = 1;
  kind.images = Digits({{4, Image(8, 12, kCounterRed)}, {2, Image(8, 12, kBlue)}});
  ObjectHeader* counter = MakeCounter(kind, CounterBlock(42, 0, 100), 180, 170);
  Show(counter);
  // The hot spot is the bottom-right corner: 16 x 12 from (164, 158).
  EXPECT_EQ(counter->width, 16);
  EXPECT_EQ(counter->height, 12);
  EXPECT_EQ(Pixel(164, 158), kCounterRed);
  EXPECT_EQ(Pixel(171, 169), kCounterRed);
  EXPECT_EQ(Pixel(172, 158), kBlue);
  EXPECT_EQ(Pixel(179, 169), kBlue);
  for (const auto& [x, y] : std::array<std::pair<int, int>, 4>{{{163, 160}, {180, 160}, {170, 157}, {170, 170}}})
    EXPECT_EQ(Pixel(x, y), kBackground) << x << ", " << y;
}

TEST_F(CounterObjectDisplay, ThreeDigitsShowSevenAsZeroZeroSevenAndMinusSevenWithItsSign) {
  tools::CounterKindSpec kind;
  kind.displayType = 1;
  kind.flags = 3;  // at least three digits
  kind.images = Digits({{0, Image(4, 6, kCounterRed)}, {7, Image(4, 6, kBlue)}, {10, Image(4, 6, kGreen)}});
  ObjectHeader* counter = MakeCounter(kind, CounterBlock(7, -100, 100), 100, 50);
  Show(counter);
  ASSERT_EQ(counter->width, 12);
  // Twelve pixels ending at 100 start at 88, so the digits begin at 88, 92 and 96, and each is
  // sampled one pixel in.
  for (const auto& [x, colour] : std::array<std::pair<int, COLORREF>, 3>{{{89, kCounterRed}, {93, kCounterRed}, {97, kBlue}}})
    EXPECT_EQ(Pixel(x, 46), colour) << x;

  // Cleared first, so that no digit left from 007 can pass for one of the second drawing.
  surface.Fill(kBackground);
  player::SetCounterValue(*counter, IntegerValue(-7));
  Show(counter);
  // The sign does not count as one of the three digits: -007 is four images of 4 pixels, starting
  // at 84.
  ASSERT_EQ(counter->width, 16);
  const std::array<COLORREF, 4> expected{kGreen, kCounterRed, kCounterRed, kBlue};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Pixel(85 + 4 * static_cast<int>(i), 46), expected[i]) << i;
}

TEST_F(CounterObjectDisplay, ADoubleCounterShowsItsPointImage) {
  tools::CounterKindSpec kind;
  kind.displayType = 1;
  kind.images = Digits({{2, Image(4, 6, kCounterRed)}, {5, Image(4, 6, kBlue)}, {12, Image(2, 6, kGreen)}});
  ObjectHeader* counter = MakeCounter(kind, CounterBlock(0, -100, 100), 100, 50);
  RunValue half = DoubleValue(2.5);
  // The counter starts as the integer 0, so it is promoted to the type of the new value before the
  // value is set.
  player::PromoteCounterValue(*counter, half);
  player::SetCounterValue(*counter, half);
  Show(counter);
  // "2.5": 4 + 2 + 4 pixels wide, ending at x 100.
  ASSERT_EQ(counter->width, 10);
  // The 2 covers 90 to 93, the point 94 and 95, and the 5 covers 96 to 99: each character advances
  // by its own image's width.
  EXPECT_EQ(Pixel(91, 46), kCounterRed);
  EXPECT_EQ(Pixel(94, 46), kGreen);
  EXPECT_EQ(Pixel(97, 46), kBlue);
}

TEST_F(CounterObjectDisplay, AChangedValueIsDrawnAgainByTheRedrawList) {
  tools::CounterKindSpec kind;
  kind.displayType = 1;
  kind.images = Digits({{4, Image(8, 12, kCounterRed)}, {2, Image(8, 12, kBlue)}});
  ObjectHeader* counter = MakeCounter(kind, CounterBlock(4, 0, 100), 180, 170);
  RunHeader& header = *frame.runHeader;
  // The order matters: put back what lay behind the objects, save what lies behind them now, then
  // draw. Saving after drawing would keep the object's own pixels as background.
  auto pass = [&] {
    player::RestoreRedrawListBackgrounds(header);
    player::SaveRedrawListBackgrounds(header);
    player::DrawRedrawList(header);
  };
  player::RedisplayObject(counter);
  pass();
  EXPECT_EQ(Pixel(175, 165), kCounterRed);
  // The value changes: the object joins the list again and shows 2.
  player::SetCounterValue(*counter, IntegerValue(2));
  pass();
  EXPECT_EQ(Pixel(175, 165), kBlue);
}

TEST_F(CounterObjectDisplay, LivesMeasureTwoPerRowButDrawThreeOverhangingTheRightEdge) {
  // Lives are stored complemented: ~7 stands for 7 lives and ~0 for none. Player 1 reads the first
  // entry.
  std::array<std::int32_t, 4> lives{~7, ~0, ~0, ~0};
  std::array<std::int32_t, 4> scores{~0, ~0, ~0, ~0};
  application.lives = lives.data();
  application.scores = scores.data();
  tools::CounterKindSpec kind;
  kind.displayType = 4;
  kind.player = 1;
  kind.width = 50;
  kind.height = 10;
  kind.images = {Image(20, 10, kCounterRed)};
  ObjectHeader* object = MakeCounter(kind, {}, 100, 100, kLives);
  Show(object);
  // Measuring divides 50 by 20 and gets 2 a row, so 7 lives need 4 rows of 10. Drawing puts images
  // at 0, 20 and 40 from the left, the last reaching 60, so a row holds 3 and the seventh lands in
  // the third row.
  EXPECT_EQ(object->width, 50);
  EXPECT_EQ(object->height, 40) << "four rows of two by measure";
  struct Point {
    int x, y;
    COLORREF colour;
  };
  for (const Point& p : std::array<Point, 7>{{{105, 105, kCounterRed},
                                               {145, 105, kCounterRed},         // the third of the first row
                                               {155, 105, kCounterRed},         // overhanging the display width
                                               {155, 115, kCounterRed},         // and of the second
                                               {105, 125, kCounterRed},         // the seventh alone in the third row
                                               {125, 125, kBackground},  // nothing after it
                                               {105, 135, kBackground}}})
    EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
  // The arrays are locals and the fixture's application record outlives the test body, so its
  // pointers are cleared before the arrays go.
  application.lives = nullptr;
  application.scores = nullptr;
}

TEST_F(CounterObjectDisplay, AnImageListShowsTheImageWhereTheValueLiesInTheRange) {
  tools::CounterKindSpec kind;
  kind.displayType = 4;
  kind.images = {Image(6, 6, kCounterRed), Image(6, 6, kBlue), Image(6, 6, kGreen)};
  ObjectHeader* counter = MakeCounter(kind, CounterBlock(5, 0, 10), 40, 40);
  struct Case {
    std::int32_t value;
    // The index of the chosen image, which the counter keeps in its fields. With three images and
    // a range of 10, the value 9 gives 2 x 9 / 10 = 1.8 and so 1; only the maximum itself reaches
    // the last image.
    std::int16_t shown;
    COLORREF colour;
  };
  // (images - 1) x (value - minimum) / (maximum - minimum), rounded down.
  for (const Case& c : std::array<Case, 4>{{{5, 1, kBlue}, {4, 0, kCounterRed}, {10, 2, kGreen}, {9, 1, kBlue}}}) {
    player::SetCounterValue(*counter, IntegerValue(c.value));
    Show(counter);
    EXPECT_EQ(CounterOf(*counter).shown, c.shown) << c.value;
    EXPECT_EQ(Pixel(42, 42), c.colour) << c.value;
  }
}

TEST_F(CounterObjectDisplay, AnImageListWithoutImagesDrawsNothing) {
  tools::CounterKindSpec kind;
  kind.displayType = 4;
  ObjectHeader* counter = MakeCounter(kind, CounterBlock(5, 0, 10), 40, 40);
  Show(counter);
  EXPECT_EQ(counter->width, 1);
  EXPECT_EQ(counter->height, 1);
  EXPECT_FALSE(Contains(0, 0, kWindowWidth, kWindowHeight, kCounterRed));
}

TEST_F(CounterObjectDisplay, AnEqualRangeShowsAnEmptyBarAndTheFirstImage) {
  tools::CounterKindSpec bar;
  bar.displayType = 3;
  bar.width = 60;
  bar.height = 8;
  ShapeRecord shape{};
  shape.shape = player::kShapeRectangle;
  shape.fillType = player::kFillSolid;
  bar.shape = shape;
  bar.colour1 = kCounterRed;
  ObjectHeader* counter = MakeCounter(bar, CounterBlock(5, 5, 5), 40, 40);
  Show(counter);
  // With minimum and maximum both 5, the value's share of the range would be a division by 0; the
  // bar counts as empty instead.
  EXPECT_EQ(counter->width, 0);
  EXPECT_FALSE(Contains(30, 30, 110, 60, kCounterRed));
}

TEST_F(CounterObjectDisplay, AHorizontalBarGrowsFromItsLeftEdgeOrKeepsItsRightEdge) {
  // Two definitions: the bar from its left edge (handle 1), and from its
  // far end (handle 2), one above the other.
  for (const std::uint16_t flags : {std::uint16_t{0}, std::uint16_t{0x100}}) {
    tools::CounterKindSpec bar;
    bar.displayType = 3;
    bar.flags = flags;
    bar.width = 100;
    bar.height = 10;
    ShapeRecord shape{};
    shape.shape = player::kShapeRectangle;
    shape.fillType = player::kFillSolid;
    bar.shape = shape;
    bar.colour1 = kCounterRed;
    DefinitionSpec spec;
    spec.handle = flags ? 2 : 1;
    spec.kind = kCounterKind;
    spec.objectFlags = kListedFlags;
    spec.kindData = tools::EncodeCounterKindData(bar);
    spec.counterBlock = CounterBlock(5, 0, 10);
    AddDefinition(spec);
  }
  StartRun();
  for (const std::int16_t handle : {1, 2}) {
    ObjectHeader* counter = Object(Create(handle, -1, 40, handle * 40));
    Show(counter);
    EXPECT_EQ(counter->width, 50) << handle;
    // From the left edge the bar is 40 to 90; keeping its right edge 90 to 140.
    const int left = handle == 2 ? 90 : 40;
    const int y = handle * 40 + 5;
    EXPECT_EQ(Pixel(left, y), kCounterRed) << handle;
    EXPECT_EQ(Pixel(left + 49, y), kCounterRed) << handle;
    // The value 5 of 0 to 10 fills half of 100, and the pixels just outside both ends must be
    // untouched. For handle 2 the left one is 89, the end of the empty half.
    EXPECT_EQ(Pixel(left - 1, y), kBackground) << handle;
    EXPECT_EQ(Pixel(left + 50, y), kBackground) << handle;
  }
}

TEST_F(CounterObjectDisplay, AGradientBarEndsInTheColourOfItsLength) {
  tools::CounterKindSpec bar;
  bar.displayType = 3;
  bar.width = 100;
  bar.height = 10;
  ShapeRecord shape{};
  shape.shape = player::kShapeRectangle;
  shape.fillType = player::kFillGradient;
  bar.shape = shape;
  bar.colour1 = RGB(0, 0, 0);
  bar.colour2 = RGB(200, 40, 0);
  ObjectHeader* counter = MakeCounter(bar, CounterBlock(5, 0, 10), 40, 40);
  Show(counter);
  ASSERT_EQ(counter->width, 50);
  // Half the full length: the bar runs from colour 1 to half way to colour
  // 2, (100, 20, 0), not to colour 2 itself.
  const COLORREF start = Pixel(40, 45);
  const COLORREF end = Pixel(89, 45);
  // Red climbs 100 over 50 pixels, about 2 a pixel, and green 20, about 0.4. The margins leave
  // room for a few steps at either end, while a bar ending in colour 2 would give a red of 200 and
  // fail.
  EXPECT_LE(GetRValue(start), 12);
  EXPECT_NEAR(GetRValue(end), 100, 4);
  EXPECT_NEAR(GetGValue(end), 20, 2);
}

TEST_F(CounterObjectDisplay, ATextCounterIsDrawnInItsColourLeftOfAndAboveItsPosition) {
  tools::CounterKindSpec kind;
  kind.displayType = 5;
  kind.width = 80;
  kind.height = 20;
  kind.colour1 = kGreen;
  ObjectHeader* counter = MakeCounter(kind, CounterBlock(123, 0, 1000), 200, 100);
  Show(counter);
  EXPECT_GT(counter->width, 0);
  EXPECT_EQ(counter->hotSpotX, counter->width);
  EXPECT_TRUE(Contains(200 - counter->width, 100 - counter->height, 200, 100, kGreen));
  EXPECT_FALSE(Contains(200, 0, kWindowWidth, kWindowHeight, kGreen));
}

TEST_F(CounterObjectDisplay, ACounterWhoseFlagsAskForEveryPartKeepsItsFieldsInsideItsRecord) {
  tools::CounterKindSpec kind;
  kind.displayType = 1;
  kind.images = Digits({{4, Image(8, 12, kCounterRed)}, {2, Image(8, 12, kBlue)}});
  ObjectHeader* counter =
      MakeCounter(kind, CounterBlock(42, 0, 100), 180, 170, kCounterKind, player::kAllObjectParts | player::kObjectInRedrawList);
  ASSERT_NE(counter, nullptr);
  // The place of the counter's fields depends on the parts the flags ask for, so their offset is
  // computed from the flags. With all parts the record outgrows the fixed builtin size, and the
  // fields must still end within the size the object records for itself.
  const std::size_t fieldsEnd = player::BuiltinKindFieldsOffset(counter->flags) + sizeof(player::CounterFields);
  EXPECT_GT(static_cast<std::size_t>(counter->recordSize), player::kBuiltinKindRecordBytes);
  EXPECT_LE(fieldsEnd, static_cast<std::size_t>(counter->recordSize));
  EXPECT_EQ(player::CounterValue(*counter).integer, 42);
  Show(counter);
  EXPECT_EQ(Pixel(165, 160), kCounterRed);
}

TEST_F(CounterObjectDisplay, AKindBlockCutShortReadsNothingPastThePropertyBlock) {
  // The property block ends before the image list: the image of the 0
  // shown lies outside it and reads as none.
  tools::CounterKindSpec kind;
  kind.displayType = 1;
  kind.images = Digits({{0, Image(8, 12, kCounterRed)}});
  std::vector<std::uint8_t> data = tools::EncodeCounterKindData(kind);
  // Only the first 16 bytes stay. The 0 is the one digit given an image, so any red on the surface
  // would mean the list was read after all.
  data.resize(0x10);
  DefinitionSpec spec;
  spec.handle = kCounterHandle;
  spec.kind = kCounterKind;
  spec.objectFlags = kListedFlags;
  spec.kindData = data;
  AddDefinition(spec);
  StartRun();
  ObjectHeader* counter = Object(Create(kCounterHandle, -1, 100, 100));
  Show(counter);
  EXPECT_EQ(counter->width, 0) << "no digit image found";
  EXPECT_FALSE(Contains(0, 0, kWindowWidth, kWindowHeight, kCounterRed));
}

TEST_F(CounterObjectDisplay, ADestroyedCountersFontGoesFromTheBankAndTheCache) {
  tools::CounterKindSpec kind;
  kind.displayType = 5;
  kind.width = 80;
  kind.height = 20;
  ObjectHeader* counter = MakeCounter(kind, CounterBlock(1, 0, 9), 100, 100);
  FontInfoW info{};
  info.font.lfHeight = -12;
  wcscpy_s(info.font.lfFaceName, L"Arial");
  const auto font = static_cast<std::int32_t>(AddFontW(application.mediaApp, 0, &info, 0, 0));
  ASSERT_NE(font, 0);
  // The font is handed over through the field alone. From here the counter answers for the bank's
  // reference, which DestroyCounter has to release.
  CounterOf(*counter).fontOverride = font;
  Show(counter);
  auto cached = [&] {
    // Entries are found by font number. A number means this font only while the bank holds it, so
    // the entry has to go together with the font.
    for (int i = 0; i < player::kFontCacheSize; ++i) {
      if (player::CachedFonts(false)[i].number == font) return true;
    }
    return false;
  };
  ASSERT_TRUE(cached()) << "measured and drawn in its override";
  player::DestroyCounter(counter, false);
  EXPECT_EQ(CounterOf(*counter).fontOverride, 0);
  EXPECT_FALSE(cached());
  FontInfoW left{};
  EXPECT_FALSE(GetFontInfoW(application.mediaApp, font, &left, 0)) << "released from the bank";
}

}  // namespace
}  // namespace qvx::test

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "objects/display/font_cache.h"
#include "objects/display/layer_zones.h"
#include "player/program_environment.h"
#include "qvx/fonts.h"
#include "qvx/memory.h"
#include "runner/banks/bank_usage.h"

namespace qvx::player {
namespace {

class LayerZonesTest : public ::testing::Test {
 protected:
  LayerZonesTest() {
    frame.layerCount = 2;
    frame.layers = layers;
  }
  ~LayerZonesTest() override {
    for (FrameLayer& layer : layers) FreeLayerZones(layer);
  }
  FrameLayer layers[2]{};
  FrameRecord frame{};
};

// Zones hold a point from their left and top edges up to, not on, their
// right and bottom; corners are taken in any order.
TEST_F(LayerZonesTest, APointOnTheRightOrBottomEdgeIsOutside) {
  AddLayerZone(frame, 1, 30, 40, 10, 20);
  struct Case {
    std::int32_t x, y;
    bool inside;
  };
  const Case cases[] = {{10, 20, true}, {29, 39, true}, {30, 25, false}, {15, 40, false}, {9, 25, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(FindLayerZone(frame, 1, c.x, c.y) != nullptr, c.inside) << c.x << ", " << c.y;
    EXPECT_EQ(FindLayerZone(frame, kAllLayers, c.x, c.y) != nullptr, c.inside);
  }
  EXPECT_EQ(FindLayerZone(frame, 0, 15, 25), nullptr);
  EXPECT_EQ(FindLayerZone(frame, 2, 15, 25), nullptr) << "a layer the frame lacks";
  EXPECT_EQ(FindLayerZone(frame, -2, 15, 25), nullptr);
  AddLayerZone(frame, 2, 0, 0, 5, 5);
  EXPECT_EQ(layers[0].zoneCount + layers[1].zoneCount, 1);
}

// Removal takes the zones a rectangle overlaps; one that only touches the
// rectangle stays, and the rest keep their order.
TEST_F(LayerZonesTest, ARectangleThatOnlyTouchesAZoneKeepsIt) {
  AddLayerZone(frame, 0, 0, 0, 10, 10);
  AddLayerZone(frame, 0, 20, 0, 30, 10);
  AddLayerZone(frame, 0, 40, 0, 50, 10);
  RemoveLayerZones(frame, 0, 10, 0, 20, 10);
  EXPECT_EQ(layers[0].zoneCount, 3) << "touching both sides only";
  RemoveLayerZones(frame, 0, 29, 9, 45, 20);
  ASSERT_EQ(layers[0].zoneCount, 1);
  EXPECT_EQ(layers[0].zones[0].left, 0);
}

// The list grows by 16 zones at a time.
TEST_F(LayerZonesTest, TheListGrowsBySixteen) {
  for (std::int32_t i = 0; i < 17; ++i) AddLayerZone(frame, 0, i, 0, i + 1, 1);
  EXPECT_EQ(layers[0].zoneCount, 17);
  EXPECT_EQ(layers[0].zoneCapacity, 32);
  EXPECT_NE(FindLayerZone(frame, 0, 16, 0), nullptr);
}

class FontCacheTest : public test::ProgramEnvironment {
 protected:
  FontCacheTest() { ReleaseAllCachedFonts(); }
  ~FontCacheTest() override {
    ReleaseAllCachedFonts();
    for (std::int32_t font : fonts) DeleteFont(Globals().mediaApp, font);
  }

  // Bank fonts of different heights.
  void AddFonts(std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
      FontInfoW info{};
      info.font.lfHeight = -(10 + i);
      wcscpy_s(info.font.lfFaceName, L"Arial");
      const std::uint32_t number = AddFontW(Globals().mediaApp, 0, &info, 0, 0);
      ASSERT_NE(number, 0u);
      fonts.push_back(static_cast<std::int32_t>(number));
    }
  }
  std::int32_t NumberAt(bool smoothing, int entry) { return CachedFonts(smoothing)[entry].number; }

  std::vector<std::int32_t> fonts;
};

// Eight fonts fill a table; the ninth takes the place of the least used,
// the last entry first among equals and one used once at once.
TEST_F(FontCacheTest, TheNinthFontReplacesTheLeastUsed) {
  ASSERT_NO_FATAL_FAILURE(AddFonts(10));
  std::vector<HFONT> made;
  for (int i = 0; i < 8; ++i) made.push_back(GetCachedFont(fonts[i], false));
  // Uses: entry 2 once, entry 5 once, the others three times.
  for (int i = 0; i < 8; ++i) {
    if (i == 2 || i == 5) continue;
    GetCachedFont(fonts[i], false);
    GetCachedFont(fonts[i], false);
  }
  EXPECT_EQ(GetCachedFont(fonts[0], false), made[0]) << "a hit makes no new font";
  GetCachedFont(fonts[8], false);
  EXPECT_EQ(NumberAt(false, 5), fonts[8]) << "the last entry used once, scanning from the end";
  EXPECT_EQ(GetObjectType(made[5]), 0u) << "its font was deleted";
  EXPECT_EQ(NumberAt(false, 2), fonts[2]);
  // Now every entry is used at least twice but entry 2 (once) and 5 (once,
  // the new font): the scan from the end takes entry 5.
  GetCachedFont(fonts[5], false);
  EXPECT_EQ(NumberAt(false, 5), fonts[5]);
  // With no entry used once, the lowest count wins, the highest index on ties.
  for (int i = 0; i < 4; ++i) GetCachedFont(fonts[5], false);
  GetCachedFont(fonts[2], false);
  GetCachedFont(fonts[9], false);
  EXPECT_EQ(NumberAt(false, 2), fonts[9]) << "entry 2 had the lowest count";
}

// The same font with and without the smoothing bit makes two GDI fonts,
// the smoothed one without antialiasing; font 0 is the system font.
TEST_F(FontCacheTest, SmoothingMakesASecondFont) {
  ASSERT_NO_FATAL_FAILURE(AddFonts(1));
  HFONT plain = GetCachedFont(fonts[0], false);
  HFONT smoothed = GetCachedFont(fonts[0], true);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(smoothed, nullptr);
  EXPECT_NE(plain, smoothed);
  LOGFONTW logical{};
  ASSERT_NE(GetObjectW(smoothed, sizeof logical, &logical), 0);
  EXPECT_EQ(logical.lfQuality, NONANTIALIASED_QUALITY);
  EXPECT_EQ(GetCachedFont(0, true), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(GetCachedFont(0x7FFF, false), GetStockObject(SYSTEM_FONT)) << "no such bank font";
  ReleaseCachedFont(true, fonts[0]);
  EXPECT_EQ(GetObjectType(smoothed), 0u);
  EXPECT_EQ(GetObjectType(plain), static_cast<DWORD>(OBJ_FONT));
}

// Loading the next frame's banks empties both tables, entries after a gap
// that a release left included.
TEST_F(FontCacheTest, TheNextFramesBanksEmptyBothTables) {
  ASSERT_NO_FATAL_FAILURE(AddFonts(3));
  for (int i = 0; i < 3; ++i) GetCachedFont(fonts[i], false);
  HFONT last = GetCachedFont(fonts[2], false);
  ReleaseCachedFont(false, fonts[0]);
  ApplicationRecord application{};
  FrameResources().releaseCachedFonts(application);
  for (int i = 0; i < kFontCacheSize; ++i) EXPECT_EQ(NumberAt(false, i), 0) << i;
  EXPECT_EQ(GetObjectType(last), 0u);
}

}  // namespace
}  // namespace qvx::player

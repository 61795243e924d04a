// Loading a material's textures from image files and from Surface objects:
// the images the cache adds, deletes and reports to its image engine.
#include <gtest/gtest.h>

#include "extensions/material/material_harness.h"
#include "images/surface_object.h"
#include "qvx/images.h"

namespace qvx::test {
namespace {

// Loads images into a material cache's textures by running its actions by number, then compares
// what the cache changes: the image number in the material, the image bank, its list of added
// images and the requests a fake engine records. The fixture holds one harness, one engine and one
// cache, and most tests act on that cache. Image numbers are read back from the material after a
// load instead of being assumed. The actions of a texture form a block of 29 starting at 7, so
// place 15 of texture 2 is 7 + 58 + 15 = 80.
constexpr int TextureAction(int texture, int place) { return 7 + 29 * texture + place; }
constexpr int LoadFromFile(int texture) { return TextureAction(texture, 15); }
// These rows lie outside the blocks of 29 and follow one another directly: texture 1 is row 233.
constexpr int LoadFromSurfaceObject(int texture) { return 232 + texture; }
// Width and height rows alternate, hence the step of 2: texture 2 has its width at 48 and its
// height at 49.
constexpr int Width(int texture) { return 44 + 2 * texture; }
constexpr int Height(int texture) { return 45 + 2 * texture; }
constexpr int kRenderTargetOn = 1;

class MaterialTextures : public ::testing::Test {
 protected:
  // Declaration order matters: the engine and the cache are made by the harness in their
  // initializers, and the run data is looked up from the cache.
  MaterialHarness harness_;
  FakeEngine& engine_ = harness_.AddEngine();
  ObjectHeader* cache_ = harness_.CreateWith(2);
  // A reference into the cache's own data, so it must not be used once a test has destroyed the
  // cache.
  MaterialRunData& run_ = MaterialHarness::Cache(cache_);

  // Reads the fixture's cache only; tests that create their own cache go to its material directly.
  std::uint16_t Image(std::size_t material, std::size_t texture) {
    return MaterialHarness::Material(cache_, material).image[texture];
  }
  // Returns a copy of the range from first up to, not including, last, so a result stays valid
  // when the cache changes or goes away.
  std::vector<std::uint16_t> Added() const { return {run_.addedImages->first, run_.addedImages->last}; }
  bool InBank(std::int32_t number) const { return harness_.BankImage(number).has_value(); }
  bool BankIsEmpty() const { return harness_.BankImageNumbers().empty(); }
};

TEST_F(MaterialTextures, AFileBecomesAnImageOfTheCache) {
  const std::string path = harness_.WriteImageFile("stone.qvt", 16, 8);
  // The parameters are the material index, the path and the Fixed Value of the engine to tell
  // about deletions.
  harness_.Act(LoadFromFile(2), cache_, {1, path.c_str(), engine_.fixedValue()});
  const std::uint16_t number = Image(1, 2);
  ASSERT_NE(number, 0);
  EXPECT_EQ(Added(), std::vector<std::uint16_t>{number});
  EXPECT_EQ(run_.imageEngine, engine_.object());
  const ImageInfo info = *harness_.BankImage(number);
  EXPECT_EQ(info.hotSpotX, 0);
  EXPECT_EQ(info.hotSpotY, 0);
  EXPECT_EQ(info.referenceCount, 1u);
  // The last column and row of a 16 by 8 image, so a copy that stops short would show here.
  EXPECT_EQ(harness_.BankPixel(number, 15, 7), 0x00204060u);
  EXPECT_EQ(harness_.Evaluate(Width(2), cache_, {1}).AsInteger(), 16);
  EXPECT_EQ(harness_.Evaluate(Height(2), cache_, {1}).AsInteger(), 8);
  EXPECT_EQ(harness_.Evaluate(Width(1), cache_, {1}).AsInteger(), 0);  // no image
  // The loaded image belongs to material 1; asking with index 2 gives 0 and not that image's
  // width.
  EXPECT_EQ(harness_.Evaluate(Width(2), cache_, {2}).AsInteger(), 0);
  // A first load has no earlier image to delete, so the engine hears nothing.
  EXPECT_TRUE(engine_.calls.empty());
}

TEST_F(MaterialTextures, ASecondLoadDeletesAndReportsTheFirstBeforeAddingItsOwn) {
  const std::string first = harness_.WriteImageFile("a.qvt", 4, 4);
  const std::string second = harness_.WriteImageFile("b.qvt", 2, 6);
  harness_.Act(LoadFromFile(0), cache_, {0, first.c_str(), engine_.fixedValue()});
  // Read before the second load replaces it, because the notification has to carry this number.
  const std::uint16_t old = Image(0, 0);
  // The old image is gone, and the new one not yet added, when the engine
  // hears of the deletion.
  std::vector<std::int32_t> bankWhenTold{-1};
  // The handler runs inside the second load and copies the bank as it stands at that moment. The
  // list starts as {-1}, so an empty list afterwards proves that the handler ran.
  engine_.OnRequest(kRequestNotifyImageDeleted,
                    [&](const EngineMessage&, EngineMessage*) { bankWhenTold = harness_.BankImageNumbers(); });
  harness_.Act(LoadFromFile(0), cache_, {0, second.c_str(), engine_.fixedValue()});
  ASSERT_EQ(engine_.CountOf(kRequestNotifyImageDeleted), 1u);
  EXPECT_EQ(engine_.Last(kRequestNotifyImageDeleted).input.imageNumber, old);
  EXPECT_TRUE(bankWhenTold.empty());
  EXPECT_EQ(harness_.BankImageNumbers(), std::vector<std::int32_t>{Image(0, 0)});
  // The old number has left the list as well, so only the new one remains.
  EXPECT_EQ(Added(), std::vector<std::uint16_t>{Image(0, 0)});
  // The second file is 2 by 6 and the first 4 by 4, so 6 can only come from the new image.
  EXPECT_EQ(harness_.Evaluate(Height(0), cache_, {0}).AsInteger(), 6);
}

TEST_F(MaterialTextures, ImagesOfTheEditDataAreNeverDeleted) {
  // Added to the bank directly and not by the cache, so the cache has no claim on it.
  const std::int32_t stored = AddImage(harness_.mediaApp(), 4, 4, 0, 0, 0, 0, 0, 0, nullptr, nullptr);
  ASSERT_NE(stored, 0);
  StoredMaterial material;
  // The image numbers are 16-bit words from offset 156 on: texture 1 is at 158, and texture 3 at
  // 162.
  material.Set<std::uint16_t>(156 + 2, static_cast<std::uint16_t>(stored));
  ObjectHeader* cache = harness_.Create(MaterialHarness::EditData(2, {material}));
  const std::string path = harness_.WriteImageFile("c.qvt", 4, 4);
  harness_.Act(LoadFromFile(1), cache, {0, path.c_str(), engine_.fixedValue()});
  const std::uint16_t loaded = MaterialHarness::Material(cache, 0).image[1];
  EXPECT_NE(loaded, stored);
  EXPECT_TRUE(InBank(loaded));
  // The load replaced the number in the material but left the stored image in the bank with its
  // single reference.
  EXPECT_EQ(harness_.BankImage(stored)->referenceCount, 1u);
  EXPECT_TRUE(engine_.calls.empty());
}

// The bank keeps 16 bits of a size, which read as signed.
TEST_F(MaterialTextures, SizesBeyond32767ReadAsNegative) {
  const std::int32_t wide = AddImage(harness_.mediaApp(), 40000, 2, 0, 0, 0, 0, 0, 0, nullptr, nullptr);
  ASSERT_NE(wide, 0);
  StoredMaterial material;
  material.Set<std::uint16_t>(156 + 2 * 3, static_cast<std::uint16_t>(wide));
  ObjectHeader* cache = harness_.Create(MaterialHarness::EditData(2, {material}));
  // 40000 does not fit a signed 16-bit value and comes back as -25536.
  EXPECT_EQ(harness_.Evaluate(Width(3), cache, {0}).AsInteger(), 40000 - 65536);
  EXPECT_EQ(harness_.Evaluate(Height(3), cache, {0}).AsInteger(), 2);
}

TEST_F(MaterialTextures, ARenderTargetIsNotLoadedButTheEngineIsStillNamed) {
  // Row 95 switches texture 3 of material 0 to a render target before the load is tried.
  harness_.Act(TextureAction(3, kRenderTargetOn), cache_, {0});
  const std::string path = harness_.WriteImageFile("d.qvt", 4, 4);
  harness_.Act(LoadFromFile(3), cache_, {0, path.c_str(), engine_.fixedValue()});
  EXPECT_EQ(Image(0, 3), 0);
  EXPECT_TRUE(BankIsEmpty());
  EXPECT_EQ(run_.imageEngine, engine_.object());
  // Named before the index is looked at; a value naming no engine clears it.
  harness_.Act(LoadFromFile(0), cache_, {9, path.c_str(), 0});
  EXPECT_EQ(run_.imageEngine, nullptr);
  // Index 9 still loads nothing, but it stores the engine again so that the next step has
  // something to clear.
  harness_.Act(LoadFromFile(0), cache_, {9, path.c_str(), engine_.fixedValue()});
  EXPECT_EQ(run_.imageEngine, engine_.object());
  harness_.Act(LoadFromFile(0), cache_, {9, path.c_str(), FixedValueOf(*cache_)});  // not an engine
  EXPECT_EQ(run_.imageEngine, nullptr);
  EXPECT_TRUE(BankIsEmpty());
}

// A load that brings nothing after deleting the texture's image does not
// keep the number of the image just deleted.
TEST_F(MaterialTextures, AFailedReloadClearsTheDeletedNumber) {
  const std::string path = harness_.WriteImageFile("e.qvt", 4, 4);
  harness_.Act(LoadFromFile(0), cache_, {1, path.c_str(), engine_.fixedValue()});
  ASSERT_NE(Image(1, 0), 0);
  // The old image is deleted although the file cannot be read, so the texture must end at 0 and
  // not at a freed number.
  harness_.Act(LoadFromFile(0), cache_, {1, "missing.qvt", engine_.fixedValue()});
  EXPECT_EQ(Image(1, 0), 0);
  EXPECT_TRUE(BankIsEmpty());
  EXPECT_TRUE(Added().empty());
  EXPECT_EQ(engine_.CountOf(kRequestNotifyImageDeleted), 1u);
  // Nothing was deleted: a number from the edit data stays.
  MaterialHarness::Material(cache_, 1).image[1] = 42;
  // The list of added images is empty by now, so 42 does not count as an image of the cache: it is
  // neither deleted nor reported.
  harness_.Act(LoadFromFile(1), cache_, {1, "missing.qvt", engine_.fixedValue()});
  EXPECT_EQ(Image(1, 1), 42);
}

TEST_F(MaterialTextures, SurfaceObjectImages) {
  FakeSurfaceObject& surfaces = harness_.AddSurfaceObject();
  surfaces.AddImage(12, 10, 0x00FF0000, true);
  // The parameters are the material index, the surface object, the index of the image in it and
  // the engine.
  harness_.Act(LoadFromSurfaceObject(1), cache_, {0, surfaces.fixedValue(), 0, engine_.fixedValue()});
  const std::uint16_t number = Image(0, 1);
  ASSERT_NE(number, 0);
  EXPECT_EQ(harness_.BankImage(number)->flags & kImageHasAlpha, kImageHasAlpha);
  int alpha = 0;
  EXPECT_EQ(harness_.BankPixel(number, 11, 9, &alpha), 0x00FF0000u);
  EXPECT_EQ(alpha, 0x80);
  EXPECT_EQ(harness_.Evaluate(Width(1), cache_, {0}).AsInteger(), 12);
  // An image index equal to the count: the old image goes, nothing comes.
  harness_.Act(LoadFromSurfaceObject(1), cache_, {0, surfaces.fixedValue(), 1, engine_.fixedValue()});
  EXPECT_TRUE(BankIsEmpty());
  EXPECT_EQ(Image(0, 1), 0);
  // Even the load that found no image took all four of its parameters.
  EXPECT_EQ(harness_.runtime().UnreadParameters(), 0u);
}

TEST_F(MaterialTextures, DeprecatedOverlayLoadsDoNothing) {
  for (int texture = 0; texture < 4; ++texture) {
    // Rows 23, 52, 81 and 110. Unlike a load refused for a render target, these do not even store
    // the engine.
    harness_.Act(TextureAction(texture, 16), cache_, {0, 1, engine_.fixedValue()});
  }
  EXPECT_EQ(run_.imageEngine, nullptr);
  EXPECT_TRUE(BankIsEmpty());
}

TEST_F(MaterialTextures, DestroyingTheCacheDeletesItsImages) {
  const std::string path = harness_.WriteImageFile("f.qvt", 4, 4);
  harness_.Act(LoadFromFile(0), cache_, {0, path.c_str(), engine_.fixedValue()});
  harness_.Act(LoadFromFile(1), cache_, {1, path.c_str(), engine_.fixedValue()});
  // Copied now because the list is destroyed together with the cache.
  const std::vector<std::uint16_t> added = Added();
  // Loading one file into two materials gives two separate images, each with its own deletion to
  // report.
  ASSERT_EQ(harness_.BankImageNumbers().size(), 2u);
  harness_.runtime().Destroy(cache_);
  EXPECT_TRUE(BankIsEmpty());
  ASSERT_EQ(engine_.CountOf(kRequestNotifyImageDeleted), 2u);
  // The deletions are reported in the order in which the images were added.
  EXPECT_EQ(engine_.calls[0].input.imageNumber, added[0]);
  EXPECT_EQ(engine_.calls[1].input.imageNumber, added[1]);
}

TEST_F(MaterialTextures, DestroyingAfterTheEngineLeftStillDeletesButTellsNoOne) {
  const std::string path = harness_.WriteImageFile("g.qvt", 4, 4);
  harness_.Act(LoadFromFile(0), cache_, {0, path.c_str(), engine_.fixedValue()});
  harness_.runtime().Destroy(engine_.object());
  // The image belongs to the cache, so it outlives the engine that was named for it.
  ASSERT_FALSE(BankIsEmpty());
  harness_.runtime().Destroy(cache_);
  EXPECT_TRUE(BankIsEmpty());
  // The fake engine's record can still be read after its object is destroyed, and it shows no
  // request.
  EXPECT_TRUE(engine_.calls.empty());
}

}  // namespace
}  // namespace qvx::test

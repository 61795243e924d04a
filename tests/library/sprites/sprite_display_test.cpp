// Whole frames (erase, apply, draw) on a window surface read back pixel by
// pixel: the background comes back exactly where sprites leave, retained
// sprites are redrawn only when they or their neighbours change, and the
// owner-draw callback gets its codes in order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/media_app.h"
#include "library/sprites/sprite_fixture.h"
#include "qvx/image_surfaces.h"
#include "qvx/images.h"
#include "qvx/media_app.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"
#include "support/recording_surface.h"

namespace qvx::test {
namespace {

constexpr std::int32_t kWidth = 64;
constexpr std::int32_t kHeight = 48;
constexpr COLORREF kHole = RGB(0, 0, 248);  // the images' transparent colour

// A colour every pixel depth keeps exactly, different at every place.
COLORREF Pattern(std::int32_t x, std::int32_t y) {
  // Clearing the low three bits of red and the low two of green leaves steps that 5 and 6 bits can
  // hold: (5, 3) gives RGB(40, 12, 128). Red starts again at 0 at x = 32. Blue stays at 128, so no
  // background pixel equals kHole.
  return RGB((x * 8) & 0xF8, (y * 4) & 0xFC, 0x80);
}

// A play window over a memory surface of a depth, with the application in
// that depth so that images are stored in it.
class SpriteDisplayTest : public SpriteTest, public ::testing::WithParamInterface<std::int32_t> {
 protected:
  void SetUp() override { Start(GetParam()); }
  // Kept apart from SetUp so that a derived fixture can choose a depth without a test parameter.
  // The display mode is set before any image is added, because images are stored in the
  // application's depth.
  void Start(std::int32_t depth) {
    AttachSurfaceLibrary();
    SetMediaAppDisplayMode(app, depth == 16 ? kMode16Bit : kMode32Bit);
    cSurfaceHandle* prototype = nullptr;
    ASSERT_TRUE(GetSurfacePrototype(&prototype, depth, kTypeMemory, kDriverBuiltIn));
    ASSERT_NE(drawing.Create(kWidth, kHeight, prototype), nullptr);
    ASSERT_NE(reference.Create(kWidth, kHeight, prototype), nullptr);
    PaintBackground(drawing);
    // The window gets the surface only once the background is on it. `reference` is left unpainted
    // here because ShowsExactly repaints it at each call.
    ASSERT_EQ(AttachWindowSurface(pw, &drawing), 1);
  }
  // The window lets go of `drawing` while that member is still alive: members of this class are
  // destroyed before the SpriteTest destructor frees pw.
  void TearDown() override {
    DetachWindowSurface(pw);
    DetachSurfaceLibraryThread();
  }

  static void PaintBackground(cSurfaceHandle& surface) {
    for (std::int32_t y = 0; y < kHeight; ++y) {
      for (std::int32_t x = 0; x < kWidth; ++x) surface.SetPixel(x, y, Pattern(x, y));
    }
  }
  // An 8 x 8 image of one colour whose top-left pixel is transparent.
  std::int32_t Image(COLORREF colour, std::int32_t width = 8, std::int32_t height = 8) {
    // Returns the image's number, or 0 when the image or its surface can't be had. The pixels are
    // written straight into the stored image, and the surface is released before a sprite uses it.
    const std::int32_t image = AddImage(app, width, height, 0, 0, 0, 0, kHole, 0, nullptr, nullptr);
    cSurfaceHandle pixels;
    if (image <= 0 || !GetImageSurface(app, image, &pixels, kImageSurfaceAsStored)) return 0;
    pixels.FillRect(0, 0, width, height, colour);
    // Has to follow the fill, which would otherwise cover the hole.
    pixels.SetPixel(0, 0, kHole);
    ReleaseImageSurface(&pixels);
    return image;
  }
  // The order matters: erasing works on the places where sprites were last drawn, and only then
  // may pending changes become current for the drawing step.
  void Frame() {
    EraseSprites(pw);
    ApplySpriteChanges(pw);
    DrawSprites(pw);
  }
  // The background with the active sprites drawn in list order.
  ::testing::AssertionResult ShowsExactly(const std::vector<std::pair<Sprite*, COLORREF>>& shown) {
    // The expected picture is built from nothing at each call, so no trace of an earlier frame can
    // hide an error. Stacking follows the pool's own list, not the order of `shown`. Entries of
    // `shown` are only compared as pointers, and one that is not in the list adds nothing.
    PaintBackground(reference);
    for (Sprite* s = pw->spritePool->firstSprite; s; s = s->next) {
      for (const auto& [sprite, colour] : shown) {
        if (sprite != s) continue;
        const RECT& r = s->current.rect;
        // The transparent top-left pixel leaves what lies under it.
        reference.FillRect(r.left + 1, r.top, r.right - r.left - 1, 1, colour);
        // The rest of the sprite below its first row. For a rect (4, 4)-(12, 12) the first fill
        // covers 7 x 1 pixels from (5, 4) and this one 8 x 7 from (4, 5), leaving just (4, 4)
        // open.
        reference.FillRect(r.left, r.top + 1, r.right - r.left, r.bottom - r.top - 1, colour);
      }
    }
    for (std::int32_t y = 0; y < kHeight; ++y) {
      for (std::int32_t x = 0; x < kWidth; ++x) {
        std::uint32_t expected = 0, actual = 0;
        // Raw values can be compared because both surfaces come from the same prototype and so
        // store pixels alike.
        reference.GetPixelRaw(x, y, &expected);
        drawing.GetPixelRaw(x, y, &actual);
        if (expected != actual) {
          return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << actual
                                               << ", not " << expected;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
  COLORREF Pixel(std::int32_t x, std::int32_t y) {
    COLORREF32 colour = 0;
    drawing.GetPixel(x, y, &colour);
    // Drops the top byte so that the result compares equal to a plain RGB constant.
    return colour & 0xFFFFFF;
  }

  cSurfaceHandle drawing;
  cSurfaceHandle reference;
};

// Red and blue are multiples of 8 and green is a multiple of 4, as in Pattern, so these colours
// also survive 16-bit storage unchanged.
constexpr COLORREF kRed = RGB(248, 0, 0);
constexpr COLORREF kGreen = RGB(0, 248, 0);
constexpr COLORREF kWhite = RGB(248, 252, 248);

TEST_P(SpriteDisplayTest, FramesShowTheSpritesAndRestoreTheBackgroundExactly) {
  Sprite* moving = AddSprite(pw, 4, 4, Image(kRed), 1, 0, 0, 0, 0);
  Sprite* still = AddSprite(pw, 10, 8, Image(kGreen), 1, 1, 0, kSpriteRetained, 0);
  Sprite* front = AddSprite(pw, 30, 20, Image(kWhite), 2, 0, 0, kSpriteRetained, 0);
  Frame();
  EXPECT_TRUE(ShowsExactly({{moving, kRed}, {still, kGreen}, {front, kWhite}}));
  for (std::int32_t step = 1; step <= 6; ++step) {
    // Passing the sprite's present image changes the position alone. The path crosses both
    // retained sprites: step 2 puts it at (14, 10), over `still` at (10, 8)-(18, 16), and step 4
    // at (24, 16)-(32, 24), over the top two rows of `front`, moved to (24, 22) in step 3.
    MoveSprite(pw, moving, 4 + step * 5, 4 + step * 3, static_cast<std::int32_t>(moving->image));
    if (step == 3) MoveSprite(pw, front, 24, 22, static_cast<std::int32_t>(front->image));
    Frame();
    ASSERT_TRUE(ShowsExactly({{moving, kRed}, {still, kGreen}, {front, kWhite}})) << "step " << step;
  }
  SetSpriteActive(pw, still, 0);
  Frame();
  EXPECT_TRUE(still->flags & kSpriteInactive);
  EXPECT_TRUE(ShowsExactly({{moving, kRed}, {front, kWhite}}));
  DeleteSpriteLater(pw, front);
  // At (60, 44) only 4 x 4 of the 8 x 8 pixels lie on the 64 x 48 surface, so saving, drawing and
  // restoring must all cope with the cut-off part.
  MoveSprite(pw, moving, 60, 44, static_cast<std::int32_t>(moving->image));  // partly outside
  Frame();
  EXPECT_TRUE(ShowsExactly({{moving, kRed}}));
  DeleteSpriteLater(pw, moving);
  // `still` is inactive by now, and deleting it must work all the same. After the next frame none
  // of the three pointers may be followed.
  DeleteSpriteLater(pw, still);
  Frame();
  EXPECT_TRUE(ShowsExactly({})) << "the background is whole again";
  EXPECT_EQ(pw->spritePool->firstSprite, nullptr);
}

TEST_P(SpriteDisplayTest, RetainedSpritesAtRestAreLeftAloneAndOthersRedrawn) {
  Sprite* retained = AddSprite(pw, 0, 0, Image(kRed), 1, 0, 0, kSpriteRetained, 0);
  Sprite* plain = AddSprite(pw, 20, 0, Image(kRed), 1, 0, 0, 0, 0);
  Frame();
  // Paint over both: only the one redrawn every frame shows again.
  drawing.FillRect(0, 0, 40, 8, kGreen);
  Frame();
  EXPECT_EQ(Pixel(4, 4), kGreen) << "neither erased nor drawn";
  EXPECT_EQ(Pixel(24, 4), kRed);
  // Asks for a redraw although neither place nor image has changed. The pass count is read after
  // this call, so the difference of 1 belongs to the frame alone.
  ChangeSpriteState(pw, retained, kStateRedraw);
  const std::uint32_t passes = app->drawPassCount;
  Frame();
  EXPECT_EQ(Pixel(4, 4), kRed);
  EXPECT_EQ(app->drawPassCount, passes + 1);
  (void)plain;
}

TEST_P(SpriteDisplayTest, MovingOverARetainedSpriteRedrawsItWithoutAddingItsArea) {
  Sprite* under = AddSprite(pw, 6, 0, Image(kGreen), 1, 0, 0, kSpriteRetained, 0);
  Sprite* over = AddSprite(pw, 0, 0, Image(kRed), 1, 1, 0, kSpriteRetained, 0);
  Frame();
  // Drops the areas noted by the first frame, which drew `under` as well. Otherwise they would
  // spoil the check on the list below.
  ClearUpdateRects(pw);
  MoveSprite(pw, over, 2, 0, static_cast<std::int32_t>(over->image));
  // The neighbour is marked by the move itself, before any frame runs.
  EXPECT_TRUE(under->flags & kSpriteMarked);
  Frame();
  EXPECT_TRUE(ShowsExactly({{under, kGreen}, {over, kRed}}));
  const UpdateRectList& list = *pw->updateList;
  for (std::uint32_t i = 0; i < list.count; ++i) {
    // `over` ends at x = 10 after its move, so 11 is the limit with one pixel of widening. `under`
    // reaches to 14, and its own area in the list would break the limit.
    EXPECT_LE(list.rects[i].right, 11) << "the moving sprite's areas only, widened by one";
  }
  // Without this an empty list would pass the loop unnoticed.
  EXPECT_GT(list.count, 0u);
}

TEST_P(SpriteDisplayTest, AnInvisibleInkIsNeitherSavedNorDrawn) {
  Sprite* s = AddSprite(pw, 4, 4, Image(kRed), 1, 0, 0, 0, 0);
  SetSpriteInk(pw, s, kSpriteInkTransparent | 1, 128);
  Frame();
  // A left edge of -1 marks a sprite that has no saved background.
  EXPECT_EQ(s->saveRect.left, -1);
  EXPECT_TRUE(ShowsExactly({}));
  SetSpriteInk(pw, s, kSpriteInkTransparent, 0);
  Frame();
  EXPECT_TRUE(ShowsExactly({{s, kRed}}));
}

TEST_P(SpriteDisplayTest, ASpriteLeavingTheClipIsForgottenAndComesBack) {
  Sprite* s = AddSprite(pw, 4, 4, Image(kRed), 1, 0, 0, kSpriteRetained, 0);
  Frame();
  // The sprite now spans x = -20 to -12, wholly left of the surface. Its old place must still be
  // restored, and nothing is left to save at the new one.
  MoveSprite(pw, s, -20, 4, static_cast<std::int32_t>(s->image));
  Frame();
  EXPECT_EQ(s->saveRect.left, -1);
  EXPECT_TRUE(ShowsExactly({}));
  MoveSprite(pw, s, 8, 8, static_cast<std::int32_t>(s->image));
  Frame();
  EXPECT_NE(s->saveRect.left, -1);
  EXPECT_TRUE(ShowsExactly({{s, kRed}}));
}

TEST_P(SpriteDisplayTest, WithoutABackgroundStoreEachSpriteKeepsItsOwnSave) {
  // Set before the first frame, so that no shared store is made. The sprites overlap in (8,
  // 6)-(12, 12), where one sprite's save can hold the other's pixels, so the order of restoring
  // counts.
  pw->options |= kOptionNoBackgroundStore;
  Sprite* a = AddSprite(pw, 4, 4, Image(kRed), 1, 0, 0, 0, 0);
  Sprite* b = AddSprite(pw, 8, 6, Image(kGreen), 1, 0, 0, 0, 0);
  Frame();
  EXPECT_EQ(pw->surface1, nullptr);
  EXPECT_NE(a->saveSurface, nullptr);
  MoveSprite(pw, b, 30, 30, static_cast<std::int32_t>(b->image));
  Frame();
  EXPECT_TRUE(ShowsExactly({{a, kRed}, {b, kGreen}}));
  DeleteSpriteLater(pw, a);
  DeleteSpriteLater(pw, b);
  Frame();
  EXPECT_TRUE(ShowsExactly({}));
}

TEST_P(SpriteDisplayTest, ScaledByTwoAndTurnedBy90TheTransformedImageSwapsItsSize) {
  Sprite* s = AddSprite(pw, 10, 10, Image(kRed, 8, 4), 1, 0, 0, 0, 0);
  // Scaling turns 8 x 4 into 16 x 8, and the quarter turn makes that 8 wide and 16 high. The
  // sprite's current rect has to follow the turned size.
  TransformSprite(pw, s, 10, 10, static_cast<std::int32_t>(s->image), 2.0f, 2.0f, 0, 90.0f, 0);
  Frame();
  ASSERT_NE(s->transformed, nullptr);
  EXPECT_EQ(s->transformed->width, 8);
  EXPECT_EQ(s->transformed->height, 16);
  EXPECT_EQ(s->current.rect.right - s->current.rect.left, 8);
  TransformSprite(pw, s, 10, 10, static_cast<std::int32_t>(s->image), 1.0f, 1.0f, 0, 0.0f, 0);
  Frame();
  EXPECT_EQ(s->transformed, nullptr) << "no transform, no copy";
  EXPECT_TRUE(ShowsExactly({{s, kRed}}));
  SetSpriteScale(pw, s, 0.0f, 1.0f, 0);
  Frame();
  EXPECT_TRUE(ShowsExactly({})) << "scaled to nothing, not drawn at its plain size";
}

// Each TEST_P above runs once per depth. Start treats a value other than 16 as 32-bit mode.
INSTANTIATE_TEST_SUITE_P(Depths, SpriteDisplayTest, ::testing::Values(16, 32));

// The owner-draw callback's codes, per sprite.
std::vector<std::int32_t>& Codes() {
  static std::vector<std::int32_t> codes;
  return codes;
}
Word WINAPI RecordCode(Sprite*, std::int32_t code, Word) {
  Codes().push_back(code);
  return 0;
}

class OwnerDrawTest : public SpriteDisplayTest {
 protected:
  // Calls Start directly because GetParam is valid only in a TEST_P, and this fixture is used with
  // TEST_F.
  void SetUp() override {
    Start(32);
    Codes().clear();
  }
};

TEST_F(OwnerDrawTest, CallbacksGetTheirCodesWithAndWithoutOwnSaving) {
  using ::testing::ElementsAre;
  Sprite* plain = AddOwnerDrawSprite(pw, 0, 0, 8, 8, 1, 0, 0, 0, 0, RecordCode);
  Frame();
  Frame();
  EXPECT_THAT(Codes(), ElementsAre(0, 0)) << "restored from the store without the callback";
  DeleteSpriteLater(pw, plain);
  Codes().clear();
  Frame();
  EXPECT_THAT(Codes(), ElementsAre(3));

  Sprite* saving = AddOwnerDrawSprite(pw, 0, 0, 8, 8, 1, 0, 0, kSpriteOwnerSaves, 0, RecordCode);
  Codes().clear();
  Frame();
  Frame();
  // The first frame has nothing to restore and gives 2 (save) and 0 (draw). The second begins with
  // 1 (restore) in its erase step, then gives 2 and 0 again.
  EXPECT_THAT(Codes(), ElementsAre(2, 0, 1, 2, 0));
  Codes().clear();
  EXPECT_EQ(GetSpriteMask(pw, saving, 0, 1), nullptr);
  EXPECT_THAT(Codes(), ElementsAre(4));
  Codes().clear();
  // Deletes at once, so code 3 arrives without a frame. DeleteSpriteLater above needed the next
  // frame for it.
  DeleteSprite(pw, saving);
  EXPECT_THAT(Codes(), ElementsAre(3));

  // A new pool for the window frees the sprites of the old one.
  AddOwnerDrawSprite(pw, 0, 0, 8, 8, 1, 0, 0, 0, 0, RecordCode);
  Codes().clear();
  EXPECT_EQ(ControlPlayWindow(pw, kControlNewSpritePool, 0, 10), 1);
  EXPECT_THAT(Codes(), ElementsAre(3));
}

// The sprites an owner-draw callback was asked to draw.
std::vector<Sprite*>& Drawn() {
  static std::vector<Sprite*> drawn;
  return drawn;
}
Word WINAPI RecordDrawn(Sprite* s, std::int32_t code, Word) {
  if (code == kOwnerDraw) Drawn().push_back(s);
  return 0;
}

// A display driver's surface: sprites are drawn every frame, layer by
// layer, and a layer whose ink shows nothing hides its sprites.
TEST_F(SpriteTest, OnADriverSurfaceAnInvisibleLayerHidesItsSprites) {
  CallLog log;
  auto* screen = new RecordingSurface(log, 64, 48, 32);
  screen->kind = kKindDirect3D9Screen;
  cSurfaceHandle handle;
  handle.SetSurfaceImplementation(screen);
  ASSERT_EQ(AttachWindowSurface(pw, &handle), 1);
  std::vector<Sprite*>& drawn = Drawn();
  drawn.clear();
  const OwnerDrawCallback record = RecordDrawn;
  Sprite* first = AddOwnerDrawSprite(pw, 0, 0, 8, 8, 1, 0, 0, kSpriteRetained, 0, record);
  Sprite* second = AddOwnerDrawSprite(pw, 0, 0, 8, 8, 2, 0, 0, kSpriteRetained, 0, record);
  SetWindowLayerCount(pw, 3);
  // Layer 1, which holds `first`, gets the ink 1 with 128 that
  // AnInvisibleInkIsNeitherSavedNorDrawn uses to show nothing. Layer 2 is left as it was.
  SetWindowLayerValues(pw, 1, 1, 128, 0);
  for (int frame = 0; frame < 2; ++frame) {
    EraseSprites(pw);
    ApplySpriteChanges(pw);
    DrawSprites(pw);
  }
  EXPECT_EQ(drawn, (std::vector<Sprite*>{second, second})) << "every frame, retained or not";
  EXPECT_EQ(pw->surface1, nullptr) << "no background store for a driver";
  EXPECT_TRUE(first->flags & kSpriteChanged) << "hidden sprites are not drawn";
  // This fixture has no TearDown that detaches the window, so the test does it, and before the
  // local handle gives up its surface.
  DetachWindowSurface(pw);
  handle.SetSurfaceImplementation(nullptr);
}

}  // namespace
}  // namespace qvx::test

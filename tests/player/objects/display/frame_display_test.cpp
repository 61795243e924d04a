/*
 * Checks which passes of UpdateFrameDisplay only draw and which also bring the window up to date.
 * One owner-drawn sprite is moved about, and its paint callback fills whatever rectangle the
 * sprite has at that moment, so a pixel read at the old and the new place tells what was redrawn.
 * The count of update rectangles left after a pass tells the two kinds of pass apart. State
 * carries from one pass to the next, so the number of calls before a check matters.
 */
#include <gtest/gtest.h>

#include "objects/display/frame_display.h"
#include "player/objects/object_sprite_fixture.h"
#include "qvx/play_windows.h"
#include "qvx/sprites.h"

namespace qvx::player {
namespace {

constexpr COLORREF kSpriteColour = RGB(250, 20, 90);

// The paint callback receives the sprite but no window, so SetUp leaves the window here before the
// sprite is made.
PlayWindow* g_window = nullptr;

// Paints the sprite's rectangle in one colour.
qvx::Word WINAPI PaintSprite(Sprite* sprite, std::int32_t code, qvx::Word) {
  if (code == kOwnerDraw) {
    RECT rect;
    GetSpriteRect(g_window, sprite, &rect);
    FillWindowRect(g_window, rect.left, rect.top, rect.right, rect.bottom, kSpriteColour);
  }
  return 0;
}

class FrameDisplayTest : public test::ObjectSpriteFixture {
 protected:
  FrameDisplayTest() { windowKind = kPlayWindowPlayArea; }

  void SetUp() override {
    ObjectSpriteFixture::SetUp();
    g_window = Window();
    sprite = AddOwnerDrawSprite(Window(), 10, 10, 30, 20, 1, 0, 0, 0, 0, PaintSprite);
    ASSERT_NE(sprite, nullptr);
  }
  void TearDown() override {
    g_window = nullptr;
    ObjectSpriteFixture::TearDown();
  }

  std::uint32_t PendingUpdates() { return GetUpdateRects(Window())->count; }

  Sprite* sprite = nullptr;
};

TEST_F(FrameDisplayTest, TheFirstPassOfAFrameDrawsWithoutUpdatingTheWindow) {
  UpdateFrameDisplay(*header);
  EXPECT_EQ(Pixel(15, 15), kSpriteColour);
  EXPECT_NE(Pixel(35, 15), kSpriteColour);
  EXPECT_GT(PendingUpdates(), 0u) << "the drawn area waits for the next pass";

  SetOwnerDrawSpriteRect(Window(), sprite, 50, 40, 70, 50);
  UpdateFrameDisplay(*header);
  EXPECT_EQ(Pixel(55, 45), kSpriteColour);
  EXPECT_NE(Pixel(15, 15), kSpriteColour) << "erased from its old place";
  EXPECT_EQ(PendingUpdates(), 0u) << "copied to the window";
}

// A display request redraws the layers, with the sprites drawn again in
// the same pass and the window updated; the next plain pass draws without
// updating it, as after a frame start.
TEST_F(FrameDisplayTest, ADisplayRequestRedrawsAndTheNextPassOnlyDraws) {
  // Two plain passes come first: the first leaves its update rectangles pending and the second
  // clears them, so what is seen after the request comes from the request alone.
  UpdateFrameDisplay(*header);
  UpdateFrameDisplay(*header);
  SetOwnerDrawSpriteRect(Window(), sprite, 50, 40, 70, 50);
  State(*header).redrawFlags = kRedrawLayers;
  UpdateFrameDisplay(*header);
  EXPECT_EQ(State(*header).redrawFlags, 0) << "the request is taken";
  EXPECT_EQ(Pixel(55, 45), kSpriteColour);
  EXPECT_NE(Pixel(15, 15), kSpriteColour);
  EXPECT_EQ(PendingUpdates(), 0u) << "the redraw's own pass updated the window";

  SetOwnerDrawSpriteRect(Window(), sprite, 10, 10, 30, 20);
  UpdateFrameDisplay(*header);
  EXPECT_EQ(Pixel(15, 15), kSpriteColour);
  EXPECT_GT(PendingUpdates(), 0u);
}

}  // namespace
}  // namespace qvx::player

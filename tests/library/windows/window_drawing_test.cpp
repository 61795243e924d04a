// Drawing into window surface 0 (a DIB section, read back directly) and
// the update rectangles each drawing adds; saved backgrounds; the planes
// reached through the window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "library/windows/window_fixture.h"
#include "qvx/images.h"
#include "qvx/media_app.h"
#include "qvx/playfield_planes.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"

namespace qvx::test {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

using ::testing::ElementsAre;

// A 200 x 120 play area drawing into a white 24-bit DIB section.
class WindowDrawingTest : public PlayWindowTest {
 protected:
  void SetUp() override {
    // Has to come before the prototype is looked up further down.
    AttachSurfaceLibrary();  // for the built-in prototypes
    pw = Create(ClientDescriptor(kPlayWindowPlayArea, 200, 120));
    ASSERT_TRUE(Made(pw));
    cSurfaceHandle* prototype = nullptr;
    ASSERT_TRUE(GetSurfacePrototype(&prototype, 24, kTypeDibSection, kDriverBuiltIn));
    ASSERT_NE(drawing.Create(200, 120, prototype), nullptr);
    // Painted through the surface itself and before it is attached, so the window's update list
    // starts out empty.
    drawing.FillRect(0, 0, 200, 120, kWhite);
    ASSERT_EQ(AttachWindowSurface(pw, &drawing), 1);
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped early, so the window may be null or a small failure
    // code here.
    if (Made(pw)) DestroyPlayWindow(pw);
    // The surface is let go while the library is still attached. Left to the member's destructor,
    // it would go after the detach below.
    drawing.SetSurfaceImplementation(nullptr);
    DetachSurfaceLibraryThread();
  }
  COLORREF Pixel(std::int32_t x, std::int32_t y) const {
    COLORREF32 colour = 0;
    drawing.GetPixel(x, y, &colour);
    // The top byte is dropped so that the value compares equal to a plain RGB colour.
    return colour & 0xFFFFFF;
  }

  PlayWindow* pw = nullptr;
  cSurfaceHandle drawing;
};

TEST_F(WindowDrawingTest, FillsTakeInclusiveOrExclusiveRectangles) {
  // The last column and row are filled too, while update rectangles end one past them: 2..5 and
  // 3..6 are recorded as (2, 3, 6, 7).
  FillWindowRect(pw, 2, 3, 5, 6, kRed);
  EXPECT_EQ(Pixel(2, 3), kRed);
  EXPECT_EQ(Pixel(5, 6), kRed) << "inclusive";
  EXPECT_EQ(Pixel(6, 6), kWhite);
  EXPECT_THAT(Rects(pw), ElementsAre(IsRect(2, 3, 6, 7)));

  // Without this the next check would also find the first fill's rectangle.
  ClearUpdateRects(pw);
  HBRUSH blue = CreateSolidBrush(kBlue);
  FillWindowRectBrush(pw, 10, 10, 20, 20, blue);
  // The brush stays the caller's, and can go as soon as the fill returns.
  DeleteObject(blue);
  EXPECT_EQ(Pixel(10, 10), kBlue);
  EXPECT_EQ(Pixel(19, 19), kBlue);
  EXPECT_EQ(Pixel(20, 20), kWhite) << "exclusive";
  EXPECT_THAT(Rects(pw), ElementsAre(IsRect(10, 10, 20, 20)));
}

// A blank (black) 4 x 3 bank image with its hot spot at (1, 2), drawn
// opaque at its hot spot: it covers (9, 8) to (12, 10) and adds that
// rectangle; the image's surface is given back, so it can go at once.
TEST_F(WindowDrawingTest, BankImagesAreDrawnAtTheirHotSpotAndGivenBack) {
  constexpr std::uint32_t kAtHotSpot = 0x1;
  constexpr std::uint32_t kOpaque = 0x2;
  const std::int32_t image = AddImage(app, 4, 3, 1, 2, 0, 0, kWhite, kMode24Bit, nullptr, nullptr);
  ASSERT_GT(image, 0);
  // The hot spot is subtracted from the point: 10 - 1 = 9 across and 10 - 2 = 8 down.
  EXPECT_EQ(DrawImageInWindow(pw, image, 10, 10, kAtHotSpot | kOpaque), 1);
  EXPECT_EQ(Pixel(9, 8), 0u);
  EXPECT_EQ(Pixel(12, 10), 0u);
  EXPECT_EQ(Pixel(13, 10), kWhite);
  EXPECT_EQ(Pixel(9, 11), kWhite);
  EXPECT_THAT(Rects(pw), ElementsAre(IsRect(9, 8, 13, 11)));
  EXPECT_EQ(DeleteImage(app, image), 0) << "no reference left behind by the draw";
  EXPECT_EQ(DrawImageInWindow(pw, image, 10, 10, kOpaque), 0) << "a freed image draws nothing";
}

TEST_F(WindowDrawingTest, FramesAndLinesAddWhatTheyCover) {
  // A RECT excludes its right and bottom edges, so the frame's last pixel is (59, 49), and the
  // update rectangle equals the frame.
  RECT frame{20, 20, 60, 50};
  DrawWindowFrameRect(pw, &frame);
  EXPECT_NE(Pixel(20, 20), kWhite);
  EXPECT_NE(Pixel(59, 49), kWhite);
  EXPECT_EQ(Pixel(40, 35), kWhite) << "the inside is not filled";
  EXPECT_THAT(Rects(pw), ElementsAre(IsRect(20, 20, 60, 50)));

  ClearUpdateRects(pw);
  // The order is left, top, right, bottom. These edges are included, so the update rectangle ends
  // at 81 and 16.
  const std::int16_t corners[] = {70, 10, 80, 15};
  DrawWindowRect(pw, corners);
  EXPECT_NE(Pixel(80, 15), kWhite) << "the corners are inclusive";
  EXPECT_THAT(Rects(pw), ElementsAre(IsRect(70, 10, 81, 16)));

  // The line's last column and row are on the window as well.
  ClearUpdateRects(pw);
  const POINT points[] = {{100, 60}, {130, 60}, {130, 90}};
  // The count is of segments, not points: 2 joins the three points, and (130, 75) lies on the
  // second segment.
  DrawWindowPolyline(pw, points, 2);
  EXPECT_NE(Pixel(100, 60), kWhite);
  EXPECT_NE(Pixel(130, 75), kWhite);
  const std::vector<RECT> rects = Rects(pw);
  ASSERT_EQ(rects.size(), 1u);
  // Checked as bounds rather than exact values, which leaves room for the width of the pen.
  EXPECT_LE(rects[0].left, 100);
  EXPECT_LE(rects[0].top, 60);
  EXPECT_GT(rects[0].right, 130);
  EXPECT_GE(rects[0].bottom, 90);
}

TEST_F(WindowDrawingTest, MeasuredTextDrawsAndAddsNothing) {
  // The rectangle goes in with no height; measuring fills in the bottom from the width of 140.
  RECT rect{10, 10, 150, 10};
  const std::int32_t height = DrawWindowTextW(pw, nullptr, &rect, L"Some words to measure", 0, 0x8000);
  EXPECT_GT(height, 0);
  EXPECT_EQ(rect.right, 150) << "the right edge is restored";
  EXPECT_GT(rect.bottom, 10) << "the bottom gives the height";
  EXPECT_EQ(GetUpdateRects(pw)->count, 0u);
  for (std::int32_t x = 10; x < 150; ++x) ASSERT_EQ(Pixel(x, 15), kWhite) << x;

  RECT drawn{10, 10, 150, 40};
  EXPECT_GT(DrawWindowTextA(pw, nullptr, &drawn, "Drawn", 0, DT_SINGLELINE), 0);
  // The whole rectangle passed in is added, not just the part the letters cover.
  EXPECT_THAT(Rects(pw), ElementsAre(IsRect(10, 10, 150, 40)));
  // Which pixels the letters touch depends on the font, so any changed pixel in the first 50
  // columns is enough.
  bool inked = false;
  for (std::int32_t y = 10; y < 40 && !inked; ++y)
    for (std::int32_t x = 10; x < 60 && !inked; ++x) inked = Pixel(x, y) != kWhite;
  EXPECT_TRUE(inked);
}

TEST_F(WindowDrawingTest, SavedBackgroundsComeBack) {
  // Has to start out empty, because saving looks for an earlier copy to use again.
  SavedBackground saved{};
  FillWindowRect(pw, 30, 30, 39, 39, kRed);
  EXPECT_EQ(SaveWindowBackground(pw, &saved, 30, 30, 39, 39), 0);
  ASSERT_NE(saved.surface, nullptr);
  EXPECT_THAT(saved.rect, IsRect(30, 30, 40, 40));
  cSurfaceImplementation* copy = saved.surface;
  // This area is 6 x 6 and fits in the 10 x 10 copy made before.
  EXPECT_EQ(SaveWindowBackground(pw, &saved, 30, 30, 35, 35), 0);
  EXPECT_EQ(saved.surface, copy) << "a copy large enough is used again";
  // The smaller save cut the recorded rectangle down, so the full area is saved again for the
  // restore below.
  EXPECT_EQ(SaveWindowBackground(pw, &saved, 30, 30, 39, 39), 0);

  // Covers the red square on the surface, so any red found later must come from the copy.
  FillWindowRect(pw, 0, 0, 199, 119, kBlue);
  ClearUpdateRects(pw);
  RestoreWindowBackground(pw, &saved);
  EXPECT_EQ(Pixel(30, 30), kRed);
  EXPECT_EQ(Pixel(39, 39), kRed);
  EXPECT_EQ(Pixel(40, 40), kBlue);
  EXPECT_THAT(Rects(pw), ElementsAre(IsRect(30, 30, 40, 40)));

  // Cut to the surface's clip rectangle.
  EXPECT_EQ(SaveWindowBackground(pw, &saved, 190, 110, 250, 250), 0);
  EXPECT_THAT(saved.rect, IsRect(190, 110, 200, 120));
  // With nothing left after clipping, the old copy is dropped and the rectangle zeroed, which
  // makes the record empty again.
  EXPECT_EQ(SaveWindowBackground(pw, &saved, 300, 300, 310, 310), -1) << "wholly outside";
  EXPECT_EQ(saved.surface, nullptr);
  EXPECT_THAT(saved.rect, IsRect(0, 0, 0, 0));
  RestoreWindowBackground(pw, &saved);  // empty: nothing

  EXPECT_EQ(SaveWindowBackground(pw, &saved, 0, 0, 9, 9), 0);
  FreeSavedBackground(&saved);
  EXPECT_EQ(saved.surface, nullptr);
  FreeSavedBackground(nullptr);
}

TEST_F(WindowDrawingTest, SurfaceServicesGoThroughSurfaceZero) {
  SetWindowClipRect(pw, 10, 20, 50, 60);
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  drawing.GetClipRect(&x, &y, &width, &height);
  // The clip is set by its edges and read back as position and size: 50 - 10 = 40 and 60 - 20 =
  // 40.
  EXPECT_EQ(std::vector<std::int32_t>({x, y, width, height}), std::vector<std::int32_t>({10, 20, 40, 40}));
  // Opens the clip again; the pixels used below, such as (0, 0) and (5, 5), lie outside it.
  drawing.SetClipRect(0, 0, 200, 120);

  FillWindowRect(pw, 0, 0, 0, 0, kRed);
  // The destination comes first, then the source and the size: one pixel goes from (0, 0) to (5,
  // 5).
  EXPECT_EQ(ScrollWindowSurface(pw, 5, 5, 0, 0, 1, 1), 1);
  EXPECT_EQ(Pixel(5, 5), kRed);

  HDC dc = GetWindowSurfaceDC(pw);
  ASSERT_NE(dc, nullptr);
  SetPixelV(dc, 7, 7, kBlue);
  // The device context is given back before the pixel is read through the surface.
  ReleaseWindowSurfaceDC(pw, dc);
  EXPECT_EQ(Pixel(7, 7), kBlue);
}

TEST(WindowOperations, ANullWindowDoesNothing) {
  RECT rect{0, 0, 10, 10};
  SavedBackground saved{};
  const POINT points[] = {{0, 0}, {1, 1}};
  const std::int16_t corners[] = {0, 0, 1, 1};
  EXPECT_EQ(GetWindowSurface(nullptr, 0), nullptr);
  EXPECT_EQ(AttachWindowSurface(nullptr, nullptr), 0);
  // Calls without an answer are checked just by returning.
  DetachWindowSurface(nullptr);
  ActivateWindowSurface(nullptr);
  RefreshWindowSurface(nullptr);
  EXPECT_EQ(GetWindowSurfaceDC(nullptr), nullptr);
  ReleaseWindowSurfaceDC(nullptr, nullptr);
  EXPECT_EQ(PaintWindowToScreen(nullptr), 0);
  SetWindowClipRect(nullptr, 0, 0, 1, 1);
  EXPECT_EQ(ScrollWindowSurface(nullptr, 0, 0, 0, 0, 1, 1), 0);
  FillWindowRectBrush(nullptr, 0, 0, 1, 1, nullptr);
  FillWindowRect(nullptr, 0, 0, 1, 1, 0);
  DrawWindowRect(nullptr, corners);
  DrawWindowFrameRect(nullptr, &rect);
  DrawWindowPolyline(nullptr, points, 1);
  EXPECT_EQ(DrawWindowTextW(nullptr, nullptr, &rect, L"x", 0, 0), 0);
  EXPECT_EQ(DrawWindowTextA(nullptr, nullptr, &rect, "x", 0, 0), 0);
  EXPECT_EQ(DrawImageInWindow(nullptr, 1, 0, 0, 0), 0);
  // Saving reports success as 0, so its failure has to be -1, unlike the neighbouring calls.
  EXPECT_EQ(SaveWindowBackground(nullptr, &saved, 0, 0, 1, 1), -1);
  RestoreWindowBackground(nullptr, &saved);
  EXPECT_EQ(CreatePlayfieldMasks(nullptr, 0, 0, 3), 0);
  EXPECT_EQ(FillPlayfieldMaskRect(nullptr, 0, 0, 1, 1, 1), 0);
  EXPECT_EQ(TestPlayfieldPoint(nullptr, 0, 0, 0), 0);
  EXPECT_EQ(TestPlayfieldRect(nullptr, 0, 0, 1, 1, 0), 0);
  EXPECT_EQ(ScrollPlayfieldMasks(nullptr, 1, 1, &rect, &rect), 0);
  EXPECT_EQ(SetFineCollision(nullptr, 1), 0u);
  FreePlayfieldMasks(nullptr);
}

TEST_F(PlayWindowTest, PlanesCoverTheWindowsClientArea) {
  PlayWindow* pw = Create(ClientDescriptor(kPlayWindowPlayArea, 640, 480));
  ASSERT_TRUE(Made(pw));
  ASSERT_EQ(CreatePlayfieldMasks(pw, 0, 0, 3), 1);
  EXPECT_EQ(pw->planeArea.left, 0);
  EXPECT_EQ(pw->planeArea.right, 655);
  EXPECT_EQ(pw->planeArea.bottom, 479);
  // Columns 0 to 655 make 656 bits, or 82 bytes for a row, a little more than the 640 of the
  // client area.
  EXPECT_EQ(pw->planeArea.rowBytes, 82);

  // Filling takes a set of plane bits, testing takes a plane number: the value 2 here is the bit
  // of plane 1.
  EXPECT_EQ(FillPlayfieldMaskRect(pw, 100, 100, 110, 105, 2), 1);
  EXPECT_EQ(TestPlayfieldPoint(pw, 105, 102, 1), 1);
  EXPECT_EQ(TestPlayfieldPoint(pw, 105, 102, 0), 0) << "only the platform plane";
  // Takes a position and a size: 90 + 20 = 110 reaches into the filled area, which starts at 100.
  EXPECT_EQ(TestPlayfieldRect(pw, 90, 90, 20, 20, 1), 1);
  SetPlayfieldMaskOrigin(pw, 100, 100);
  // The origin is added to the point: (5, 2) becomes (105, 102), inside the filled rectangle.
  EXPECT_EQ(TestPlayfieldPoint(pw, 5, 2, 1), 1) << "moved by the origin";
  SetPlayfieldMaskOrigin(pw, 0, 0);
  const RECT clip{0, 0, 50, 50};
  SetPlayfieldMaskClip(pw, &clip);
  EXPECT_EQ(TestPlayfieldPoint(pw, 105, 102, 1), 0) << "outside the clip";
  // Lifted before the clearing is tested, since the clip alone would already make the point answer
  // 0.
  SetPlayfieldMaskClip(pw, nullptr);
  ClearPlayfieldMasks(pw, 0);
  EXPECT_EQ(TestPlayfieldPoint(pw, 105, 102, 1), 0);

  EXPECT_EQ(SetFineCollision(pw, 0x10001), 0u);
  // Each call answers the previous setting. Of 0x10001 just the low 16 bits were kept, so 1 comes
  // back.
  EXPECT_EQ(SetFineCollision(pw, 0), 1u) << "kept as 16 bits";
  ASSERT_EQ(CreatePlayfieldMasksRect(pw, -20, 0, 100, 100, 1), 1);
  // The planes may cover more than was asked: the left edge moves from -20 to -48 and the right
  // from 100 to 639.
  EXPECT_EQ(pw->planeArea.left, -48);
  EXPECT_EQ(pw->planeArea.right, 639) << "grown to the window";
  FreePlayfieldMasks(pw);
  EXPECT_EQ(pw->planeArea.memory, nullptr);
  // An offset of 0 could be a real position, so -1 marks a plane that does not exist.
  EXPECT_EQ(pw->planeArea.plane0Offset, -1);
  DestroyPlayWindow(pw);
}

}  // namespace
}  // namespace qvx::test

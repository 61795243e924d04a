// Handle operations with logic of their own: kind mapping, transparency,
// palettes, cropping, display-mode state, release-callback owners.
#include "library/surfaces/handle/handle_fixture.h"
#include "qvx/errors.h"
#include "palettes/shared_palette.h"

namespace qvx::test {
namespace {

// Calls methods on the handle `self` and checks what arrives at its recording surface `own`;
// `dest` and `other` are the second handle and surface. The surfaces write their calls into the
// shared `log`, and fields such as `kind`, `depth`, `palette` and `result` are set by hand to
// steer the handle's decisions. A refusal shows as an empty log, often together with `lastError`.
// Since the log and the error outlast a call, the tests reset them between steps whose records
// must not mix.
class HandleLogic : public HandlePair {};

// Kinds 9 to 12 and 13 to 16 run through the same types, 4 to 7, and differ only in the driver, 5
// or 6. Kind 17, one past that range, falls back to type 0 and driver 0, as kind 0 does.
TEST_F(HandleLogic, TypeAndDriverFollowTheKind) {
  const struct {
    std::int32_t kind, type, driver;
  } rows[] = {{0, 0, 0},  {1, 0, 0},  {2, 0, 0},  {3, 1, 0},  {4, 2, 0},  {5, 1, 0},  {6, 0, 0},
              {9, 4, 5},  {10, 5, 5}, {11, 6, 5}, {12, 7, 5}, {13, 4, 6}, {14, 5, 6}, {15, 6, 6},
              {16, 7, 6}, {17, 0, 0}};
  for (const auto& row : rows) {
    own->kind = row.kind;
    EXPECT_EQ(self.GetType(), row.type) << row.kind;
    EXPECT_EQ(self.GetDriver(), row.driver) << row.kind;
  }
}

TEST_F(HandleLogic, TransparentColourMinusOneMakesTheSurfaceOpaque) {
  // 0xFFFFFFFF is -1 as a 32-bit integer. It stands for "no transparent colour", so SetOpaque(1)
  // goes out and no colour follows.
  self.SetTransparentColor(0xFFFFFFFF);
  EXPECT_EQ(OperationsOf(own), std::vector<std::string>{"SetOpaque"});
  EXPECT_EQ(LastCallOf(log, own).arguments, std::vector<double>{1});
  log.clear();
  self.SetTransparentColor(0x00FF8040);
  // An ordinary colour takes two calls in this order: opaque drawing is switched off with 0, then
  // the colour is set. The indexes into the log below count from the clear above.
  ASSERT_EQ(OperationsOf(own), (std::vector<std::string>{"SetOpaque", "SetTransparentColor"}));
  EXPECT_EQ(log[0].arguments, std::vector<double>{0});
  EXPECT_EQ(log[1].arguments, std::vector<double>{0x00FF8040});
}

TEST_F(HandleLogic, ReleaseCallbacksAreKeyedByTheHandle) {
  self.AddReleaseCallback(nullptr, 4);
  // The middle argument is the address of the handle, not of the surface or the caller, so one
  // handle's callbacks can be told from another's on the same surface.
  EXPECT_EQ(LastCallOf(log, own).arguments, (std::vector<double>{0, AsNumber(&self), 4}));
  self.RemoveReleaseCallback(nullptr, 5);
  EXPECT_EQ(LastCallOf(log, own).operation, "RemoveReleaseCallback");
  EXPECT_EQ(LastCallOf(log, own).arguments, (std::vector<double>{0, AsNumber(&self), 5}));
}

TEST_F(HandleLogic, DisplayModeStatePassesOnlyBetweenLikeSurfaces) {
  own->kind = other->kind = 3;
  self.CopyDisplayModeState(dest);
  EXPECT_EQ(LastCallOf(log, own).arguments, std::vector<double>{AsNumber(other)});
  log.clear();
  // Kind 3 has type 1 and kind 4 has type 2, so the types differ. The log is not cleared before
  // the next attempt, and the single check at the end covers both refusals.
  other->kind = 4;
  self.CopyDisplayModeState(dest);
  other->kind = 13;
  own->kind = 9;  // same type, other driver
  self.CopyDisplayModeState(dest);
  EXPECT_TRUE(log.empty());
}

TEST_F(HandleLogic, PaletteSettersRefuseDeepSurfacesAndReportRefusals) {
  // A made-up address that is passed on and compared as a number. It must not be dereferenced.
  SharedPalette* palette = reinterpret_cast<SharedPalette*>(0x1000);
  LOGPALETTE log256{0x300, 1, {}};
  for (std::int32_t depth : {15, 16, 24, 32}) {
    own->depth = depth;
    self.lastError = 0;
    log.clear();
    EXPECT_EQ(self.SetPalette(palette, 1), 0);
    EXPECT_EQ(self.SetPaletteFromLogPalette(&log256, 0), 0);
    EXPECT_EQ(self.SetPaletteFromSurface(dest, 0), 0);
    EXPECT_EQ(self.SetPaletteFromHPalette(nullptr, 0), 0);
    self.RemapIndices(nullptr);
    EXPECT_TRUE(log.empty()) << depth;
    // Checked once after the five calls, so it proves that the error was set in this round, not
    // which of the calls set it.
    EXPECT_EQ(self.GetLastError(), qvx::SurfaceErrorUnsupported);
  }

  own->depth = 8;
  self.lastError = 0;
  // At 8 bits the call goes through, and the 5 is the surface's own answer handed back unchanged.
  // Below, `result` is set to 0, and the handle reports that answer as an unsupported operation.
  EXPECT_EQ(self.SetPalette(palette, 1), 5);
  EXPECT_EQ(LastCallOf(log, own).arguments, (std::vector<double>{AsNumber(palette), 1}));
  EXPECT_EQ(self.GetLastError(), 0u);
  own->result = 0;
  EXPECT_EQ(self.SetPaletteFromLogPalette(&log256, 1), 0);
  EXPECT_EQ(self.GetLastError(), qvx::SurfaceErrorUnsupported);

  // From another surface: its palette. A surface without one (empty, deep,
  // or 8-bit and paletteless) gives nothing, and this palette stays.
  own->result = 1;
  cSurfaceHandle empty;
  // The last row has a palette and is refused for its depth of 24 alone. In the first row the
  // depth and palette go to `other`, which the empty handle does not use.
  const struct {
    cSurfaceHandle* from;
    std::int32_t depth;
    SharedPalette* palette;
  } refused[] = {{&empty, 0, nullptr}, {&dest, 8, nullptr}, {&dest, 24, palette}};
  for (const auto& r : refused) {
    other->depth = r.depth;
    other->palette = r.palette;
    self.lastError = 0;
    log.clear();
    EXPECT_EQ(self.SetPaletteFromSurface(*r.from, 1), 0) << r.depth;
    EXPECT_EQ(self.GetLastError(), qvx::SurfaceErrorUnsupported);
    // Looks at the calls on `own` only, so questions put to the source surface would not count as
    // a failure.
    EXPECT_TRUE(OperationsOf(own).empty()) << r.depth;
  }
  other->depth = 8;
  other->palette = palette;
  self.lastError = 0;
  EXPECT_EQ(self.SetPaletteFromSurface(dest, 1), 1);
  EXPECT_EQ(LastCallOf(log, own).operation, "SetPalette");
  EXPECT_EQ(LastCallOf(log, own).arguments, (std::vector<double>{AsNumber(palette), 1}));
  EXPECT_EQ(self.GetLastError(), 0u);
  // The made-up address is taken off again before the fixture's surfaces are torn down.
  other->palette = nullptr;

  unsigned char table[256] = {};
  self.RemapIndices(table);
  EXPECT_EQ(LastCallOf(log, own).arguments, std::vector<double>{AsNumber(table)});
}

TEST_F(HandleLogic, GdiPaletteBecomesA256EntryLogPalette) {
  own->depth = 8;
  own->result = 0;
  // LOGPALETTE already contains one PALETTEENTRY, so three entries need room for two more. Entry 1
  // is left zero.
  alignas(LOGPALETTE) unsigned char block[sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY)] = {};
  auto* source = reinterpret_cast<LOGPALETTE*>(block);
  source->palVersion = 0x300;
  source->palNumEntries = 3;
  source->palPalEntry[0] = {1, 2, 3, 0};
  source->palPalEntry[2] = {7, 8, 9, 0};
  HPALETTE palette = ::CreatePalette(source);
  ASSERT_NE(palette, nullptr);
  self.lastError = 0;
  EXPECT_EQ(self.SetPaletteFromHPalette(palette, 1), 0);
  ::DeleteObject(palette);
  EXPECT_EQ(self.GetLastError(), 0u);  // the surface's refusal sets no error here
  EXPECT_EQ(LastCallOf(log, own).operation, "SetPaletteFromLogPalette");
  // Only the flag is compared. The palette passed along with it was built inside the handle, so
  // the test has no address to expect.
  EXPECT_EQ(LastCallOf(log, own).arguments.back(), 1);
  // Three GDI entries still give a table of 256. Entry 2 was {7, 8, 9, 0} in the order red, green,
  // blue, flags, hence the 9 for blue below.
  ASSERT_EQ(own->lastLogPalette.size(), 256u);
  EXPECT_EQ(own->lastLogPalette[0].peRed, 1);
  EXPECT_EQ(own->lastLogPalette[2].peBlue, 9);
}

TEST_F(HandleLogic, CropKeepsTheVisibleBoxOnly) {
  RECT box{};
  own->visible = {5, 6, 15, 16};
  EXPECT_EQ(self.CropToVisible(&box), 1);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.bottom, 16);
  RecordingSurface* cropped = own->lastCreated;
  ASSERT_NE(cropped, nullptr);
  EXPECT_EQ(OperationsOf(own), (std::vector<std::string>{"GetVisibleRect", "CreateSimilar", "Blit", "Release"}));
  // Right and bottom are exclusive: 15 - 5 and 16 - 6 give a 10 by 10 surface. The blit then reads
  // from (5, 6) and writes to (0, 0).
  EXPECT_EQ(log[1].arguments, (std::vector<double>{10, 10}));
  EXPECT_EQ(log[2].arguments, (std::vector<double>{AsNumber(cropped), 0, 0, 5, 6, 10, 10, 0, 0, 0, 2}));
  EXPECT_EQ(self.implementation, cropped);

  // Nothing to do: the whole surface, an empty box, or no answer.
  const struct {
    // The surface is now the 10 by 10 crop, so the first row covers it entirely. The second box is
    // inverted, the third has no width, and the fourth would be a valid 2 by 2 box but comes with
    // the answer 0.
    RECT visible;
    Word answer;
  } refusals[] = {{{0, 0, 10, 10}, 1}, {{9, 9, 1, 1}, 1}, {{3, 3, 3, 8}, 1}, {{2, 2, 4, 4}, 0}};
  for (const auto& refusal : refusals) {
    cropped->visible = refusal.visible;
    cropped->result = refusal.answer;
    log.clear();
    EXPECT_EQ(self.Crop(), 0);
    // With the query as the sole call, nothing was created, copied or released, and the handle
    // keeps its surface.
    EXPECT_EQ(OperationsOf(cropped), std::vector<std::string>{"GetVisibleRect"});
  }
}

TEST_F(HandleLogic, AlphaSurfaceNeedsAnAlphaPlane) { EXPECT_EQ(self.GetAlphaSurface(), nullptr); }

}  // namespace
}  // namespace qvx::test

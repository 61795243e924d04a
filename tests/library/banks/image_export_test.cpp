// Taking images out: stored pixels plain and run coded, DIBs, stretched
// copies, and the DIB helpers; adding images from DIBs.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "library/banks/image_bank_support.h"
#include "library/surfaces/factory/attached_library.h"
#include "banks/image_bank.h"
#include "banks/image_run_coding.h"
#include "palettes/shared_palette.h"
#include "qvx/memory.h"
#include "surfaces/factory/surface_prototypes.h"
#include "surfaces/memory/surface_memory.h"

namespace {

using qvx::test::Bytes;
using qvx::test::ImageApp;

// A DIB of the given header in a block with room for its table and bits.
struct Dib {
  // The size covers header, colour table and bits. The block starts zeroed and has 64 spare bytes
  // behind it.
  explicit Dib(std::size_t size) : block(size + 64, 0) {}
  BITMAPINFO* info() { return reinterpret_cast<BITMAPINFO*>(block.data()); }
  // Offsets count from the start of the header, so 40 is the first byte after a BITMAPINFOHEADER.
  std::uint8_t* at(std::size_t offset) { return block.data() + offset; }
  Bytes block;
};

// Calls twice, as the export expects: a null target returns the size needed, then the same call
// fills a block of that size and must report the same length. An image that does not exist gives
// an empty result.
Bytes CopiedOut(MediaApp* app, std::int32_t index, std::uint32_t coding) {
  Bytes out(CopyImagePixels(app, index, coding, nullptr));
  if (!out.empty()) {
    EXPECT_EQ(CopyImagePixels(app, index, coding, out.data()), out.size());
  }
  return out;
}

TEST(ImageExport, StoredPixelsComeOutPlainOrRunCoded) {
  ImageApp app(3);
  // 5 x 3: rows of 6 bytes, the padding byte included.
  const Bytes rows = {0, 1, 1, 1, 1, 0, 2, 2, 2, 0, 0, 0, 0, 0, 3, 3, 3, 0};
  // The way an image is stored must not show in what is copied out, so plain and run-form images
  // go through the same checks.
  for (const std::uint32_t store : {0u, qvx::kAddStoreRunForm}) {
    const std::int32_t index = app.Add(5, 3, store, rows);
    EXPECT_EQ(CopiedOut(app, index, 0), rows) << store;
    const Bytes coded = CopiedOut(app, index, 1);
    Bytes decoded(rows.size());
    // The result must decode in one-byte units to the full 18 bytes, padding included.
    EXPECT_EQ(qvx::lib::DecodeImageRuns(decoded.data(), decoded.size(), coded.data(), coded.size(), 1), rows.size());
    EXPECT_EQ(decoded, rows) << store;
  }
  EXPECT_EQ(CopyImagePixels(app, 99, 0, nullptr), 0u);
}

TEST(ImageExport, DibsTakeTheImageInTheirDepth) {
  ImageApp app(7);
  const std::int32_t index = app.Add(5, 3, 0, Bytes(30, 0));
  // 24 bits whatever the 16-bit image, asked or not: 40 + 16 x 3.
  EXPECT_EQ(GetImageDib(app, index, 0, nullptr), 88u);
  EXPECT_EQ(GetImageDib(app, index, 7, nullptr), 88u);
  // An unsupported mode gives size 0.
  EXPECT_EQ(GetImageDib(app, index, 9, nullptr), 0u);
  // The 8-bit DIB adds a table of 256 four-byte colours, and its 5-byte rows are rounded up to 8.
  EXPECT_EQ(GetImageDib(app, index, 3, nullptr), 40u + 1024 + 8 * 3);

  const Bytes red = {0x00, 0xF8, 0x00, 0xF8};  // 5-6-5 red
  const std::int32_t small = app.Add(2, 1, 0, red);
  Dib dib(GetImageDib(app, small, 0, nullptr));
  // With a target the call returns 1 for success, not the size that the query above returned.
  ASSERT_EQ(GetImageDib(app, small, 0, dib.info()), 1u);
  EXPECT_EQ(dib.info()->bmiHeader.biBitCount, 24);
  EXPECT_EQ(dib.info()->bmiHeader.biHeight, 1);
  // Blue comes first, and the five red bits become F8 with the low three bits left at zero, not
  // spread to FF.
  EXPECT_EQ(Bytes(dib.at(40), dib.at(46)), (Bytes{0, 0, 0xF8, 0, 0, 0xF8}));
}

TEST(ImageExport, DibHeadersCountTheirTableAndRows) {
  ImageApp app(3);
  // Rows round up to 4 bytes: ten 1-bit pixels need 2 and take 4, five 4-bit pixels need 3 and
  // take 4. The tables hold 2, 16 or 256 colours of 4 bytes. Mode 8 also gets a 24-bit header, and
  // mode 0 gives size 0.
  struct Case {
    std::int32_t mode, w, h;
    std::uint32_t size;
    WORD bits;
  } const cases[] = {
      {3, 5, 3, 40 + 1024 + 8 * 3, 8}, {1, 10, 2, 40 + 8 + 4 * 2, 1}, {2, 5, 1, 40 + 64 + 4, 4},
      {4, 5, 3, 40 + 16 * 3, 24},      {8, 5, 3, 40 + 16 * 3, 24},    {0, 5, 3, 0, 0},
  };
  for (const Case& c : cases) {
    Dib dib(2000);
    EXPECT_EQ(BuildDibHeader(app, c.mode, c.w, c.h, nullptr), c.size) << c.mode;
    EXPECT_EQ(BuildDibHeader(app, c.mode, c.w, c.h, dib.info()), c.size) << c.mode;
    // For a refused mode there is no header to inspect.
    if (c.size) {
      EXPECT_EQ(dib.info()->bmiHeader.biBitCount, c.bits) << c.mode;
    }
  }
  // The 8-bit table is the application's palette.
  Dib dib(2000);
  BuildDibHeader(app, 3, 1, 1, dib.info());
  const PALETTEENTRY& white = app->palette->entries[255];
  // Compared field by field, because RGBQUAD stores blue first and PALETTEENTRY red first.
  EXPECT_EQ(dib.info()->bmiColors[255].rgbRed, white.peRed);
  EXPECT_EQ(dib.info()->bmiColors[255].rgbBlue, white.peBlue);
}

TEST(ImageExport, DibHelpersFillAndRemap) {
  ImageApp app(3);
  // Three 24-bit pixels take 9 bytes, rounded up to 12 for each of the two rows.
  Dib deep(40 + 12 * 2);
  BuildDibHeader(app, 4, 3, 2, deep.info());
  ASSERT_TRUE(FillDib(deep.info(), qvx::Rgb(1, 2, 3)));
  EXPECT_EQ(Bytes(deep.at(40), deep.at(43)), (Bytes{3, 2, 1}));
  // The second row begins 12 bytes on, so a fill that ignored the three padding bytes would show
  // here.
  EXPECT_EQ(Bytes(deep.at(40 + 12), deep.at(43 + 12)), (Bytes{3, 2, 1}));

  Dib indexed(40 + 1024 + 4);
  BuildDibHeader(app, 3, 2, 1, indexed.info());
  *indexed.at(40 + 1024) = 1;
  *indexed.at(40 + 1024 + 1) = 2;
  std::uint8_t table[256] = {};
  table[1] = 20;
  table[2] = 30;
  ASSERT_TRUE(RemapDibToAppPalette(indexed.info(), app, table));
  EXPECT_EQ(Bytes(indexed.at(40 + 1024), indexed.at(40 + 1026)), (Bytes{20, 30}));
  // A 24-bit DIB holds colours rather than indexes, so there is nothing to remap and the call
  // refuses.
  EXPECT_FALSE(RemapDibToAppPalette(deep.info(), app, table));
}

TEST(ImageExport, StretchingFillsTheCallersBlockInTheApplicationsDepth) {
  ImageApp app(7);
  const std::int32_t index = app.Add(1, 1, 0, {0xE0, 0x07});  // 5-6-5 green
  Bytes block(2 * 2 * 2, 0);
  // Each of the four target pixels takes 2 bytes, so the block is filled exactly.
  ASSERT_TRUE(StretchImageToPixels(app, index, 2, 2, block.data()));
  // Read as 5-6-5, not as 5-5-5.
  EXPECT_EQ(block, (Bytes{0xE0, 0x07, 0xE0, 0x07, 0xE0, 0x07, 0xE0, 0x07}));
  EXPECT_FALSE(StretchImageToPixels(app, index + 1, 2, 2, block.data()));
}

TEST(ImageExport, TransparencyIsAskedOfThePixels) {
  ImageApp app(7);
  // Both pixels equal the transparent colour, 0; in the next check a single differing pixel is
  // enough for the answer no.
  EXPECT_TRUE(IsImageTransparent(app, app.Add(2, 1, qvx::kAddStoreRunForm, {0, 0, 0, 0})));
  EXPECT_FALSE(IsImageTransparent(app, app.Add(2, 1, 0, {0, 0, 1, 0})));
  EXPECT_FALSE(IsImageTransparent(app, 99));
}

// Adding a DIB makes a surface from the built-in prototypes.
class DibImages : public qvx::test::AttachedLibrary {};

TEST_F(DibImages, AreAddedInTheApplicationsModeAndShared) {
  ImageApp app(7);
  Dib dib(40 + 8 * 2);
  BuildDibHeader(app, 4, 2, 2, dib.info());
  // Bottom-up: the first row in memory is the image's last.
  const Bytes bits = {0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0};
  std::memcpy(dib.at(40), bits.data(), bits.size());
  ImageInfo info{};
  info.hotSpotX = 1;
  info.actionPointY = -1;
  const std::int32_t index = AddSharedImageFromDib(app, &info, dib.info());
  ASSERT_NE(index, 0);
  // The last row in memory, blue then black, becomes the image's first, so 0x001F leads and the
  // red 0xF800 starts the second row.
  EXPECT_EQ(app.Data(index), (Bytes{0x1F, 0, 0, 0, 0, 0xF8, 0, 0}));
  EXPECT_EQ(app.Image(index)->hotSpotX, 1);
  EXPECT_EQ(app.Image(index)->actionPointY, -1);
  // The same DIB with the same points finds the first image and adds a reference to it.
  EXPECT_EQ(AddSharedImageFromDib(app, &info, dib.info()), index);
  EXPECT_EQ(app.References(index), 2u);
  // With no flags passed, the plain call stores a second copy.
  EXPECT_NE(AddImageFromDib(app, &info, dib.info(), 0, 0), index);
}

// A memory surface that holds pixels as the library's does but refuses to
// be blitted anywhere: a DIB loads into it, and copying it out fails.
class UncopiableSurface final : public cSurfaceImplementation {
 public:
  UncopiableSurface() { routines = nullptr; }
  ~UncopiableSurface() {
    // FreeMemory takes the address of a pointer, so the block is handed over through a local one.
    void* block = allocation;
    FreeMemory(&block);
  }
  void* DeletingDestructor(std::uint32_t flags) override {
    this->~UncopiableSurface();
    // Bit 0 of the flags decides whether the object's own memory is freed after its destructor has
    // run.
    if (flags & 1) ::operator delete(static_cast<void*>(this));
    return this;
  }
  // Surfaces made from this one are of the same refusing kind, which is how the refusal reaches
  // the surface that a DIB is loaded into.
  cSurfaceImplementation* CreateSimilar(std::int32_t w, std::int32_t h) override {
    const std::optional<std::int32_t> rowPitch = qvx::lib::PaddedPitch(w, depth);
    auto* made = new UncopiableSurface;
    made->InitFromPrototype(this, w, h, *rowPitch);
    made->orientation = 0;
    if (!qvx::lib::TakeAlignedBlock(*made, static_cast<std::size_t>(*rowPitch) * h + 7)) {
      // A surface that got no pixel block is given back before the failure is reported.
      made->Release();
      return nullptr;
    }
    return made;
  }
  qvx::Bool32 Blit(cSurfaceImplementation*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                   std::int32_t, std::int32_t, std::int32_t, qvx::Word, std::uint32_t) override {
    return 0;
  }
};

TEST_F(DibImages, AnImageWhosePixelsCannotBeCopiedInIsNotAdded) {
  ImageApp app(7);
  Dib dib(40 + 8 * 2);
  BuildDibHeader(app, 4, 2, 2, dib.info());
  ImageInfo info{};
  // Memory surfaces of the application's depth come from the refusing kind.
  cSurfaceHandle& prototype = *qvx::lib::MemoryPrototype(qvx::lib::ImageDepthOfMode(7));
  // The prototype is shared by the whole library, so the real one is kept to be put back.
  cSurfaceImplementation* const kept = prototype.implementation;
  auto* refusing = new UncopiableSurface;
  // Takes the depth of the surface it replaces, so that it can serve as the prototype for the same
  // mode.
  refusing->SetDepthAndPalette(kept->depth);
  prototype.implementation = refusing;
  const std::int32_t index = AddImageFromDib(app, &info, dib.info(), 0, 0);
  // Put back before any check runs, so that a failure here cannot leave later tests with the
  // refusing surface.
  prototype.implementation = kept;
  refusing->Release();
  EXPECT_EQ(index, 0);
  // The bank was empty before, so slot 1 is where the image would have been.
  EXPECT_EQ(GetBankEntry(app, qvx::kBankImages, 1), nullptr) << "the blank image went again";
  // The same DIB goes in once the real prototype is back, so the refused copy was what stopped it
  // before.
  EXPECT_NE(AddImageFromDib(app, &info, dib.info(), 0, 0), 0);
}

TEST_F(DibImages, TakeTheAlphaPlaneThatFollowsTheirBits) {
  ImageApp app(8);
  Dib dib(40 + 8 + 4);
  BuildDibHeader(app, 8, 2, 1, dib.info());
  // The header is built with 24 bits even for mode 8, so the count is raised by hand. Two 32-bit
  // pixels take the 8 bytes set aside, and the alpha row starts right after them.
  dib.info()->bmiHeader.biBitCount = 32;
  const Bytes alpha = {7, 9, 0, 0};
  std::memcpy(dib.at(40 + 8), alpha.data(), alpha.size());
  ImageInfo info{};
  const std::int32_t index = AddImageFromDib(app, &info, dib.info(), 0, qvx::kAddAlpha);
  ASSERT_NE(index, 0);
  EXPECT_EQ(app.Image(index)->flags, qvx::kImageHasAlpha);
  const Bytes data = app.Data(index);
  // The stored plane is again the last 4 bytes, two values and two of padding, after the 8 bytes
  // of pixels.
  EXPECT_EQ(Bytes(data.end() - 4, data.end()), alpha);
}

}  // namespace

// Surfaces over bank images: laid over the stored rows, refusing to write
// into a compressed image, and drawn as a blit source.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "app/media_app.h"
#include "qvx/banks.h"
#include "qvx/image_surfaces.h"
#include "qvx/images.h"
#include "qvx/surface_handle.h"
#include "support/media_app_holder.h"
#include "support/memory_surface.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Adds images to an application's bank and opens them through GetImageSurface, then compares the
// surface with the bytes in the bank. The display mode given to App decides the depth of the
// images, so it is set before an image is added. An uncompressed image is reached in place, with
// the surface pointing into the bank entry. A compressed one can be opened as stored, for drawing
// from it, or as a plain copy. Image gives the live entry, while Data returns a copy of its bytes
// that can be kept for a later comparison.
struct App : qvx::test::MediaAppHolder {
  explicit App(std::uint32_t mode) { SetMediaAppDisplayMode(get(), mode); }
  std::int32_t Add(std::int32_t w, std::int32_t h, std::uint32_t flags, const Bytes& pixels, COLORREF32 t = 0) {
    return AddImage(get(), w, h, 0, 0, 0, 0, t, flags, pixels.empty() ? nullptr : pixels.data(), nullptr);
  }
  ImageHeader* Image(std::int32_t index) {
    return reinterpret_cast<ImageHeader*>(GetBankEntry(get(), qvx::kBankImages, index));
  }
  Bytes Data(std::int32_t index) {
    ImageHeader* image = Image(index);
    return Bytes(image->Data(), image->Data() + image->head.dataSize);
  }
};

TEST(ImageSurface, LiesOverTheStoredRowsOfEachDepth) {
  // The odd width of 5 makes row padding visible: 5 pixels at 24 bits need 15 bytes but the row
  // takes 18, and at 8 bits it takes 6. The alpha plane has a pitch of its own, 8 bytes for 5
  // values.
  struct Case {
    std::uint32_t mode;
    bool alpha;
    std::int32_t depth, pitch, alphaPitch;
  } const cases[] = {
      {3, false, 8, 6, 0},  {6, false, 15, 10, 0}, {7, false, 16, 10, 0},
      {4, false, 24, 18, 0}, {8, false, 32, 20, 0}, {4, true, 24, 18, 8},
  };
  for (const Case& c : cases) {
    App app(c.mode);
    const std::int32_t index = app.Add(5, 3, c.alpha ? qvx::kAddAlpha : 0, {}, 0xFFFFFF);
    cSurfaceHandle surface;
    ASSERT_TRUE(GetImageSurface(app, index, &surface, qvx::kImageSurfaceAsStored)) << c.mode;
    const cSurfaceImplementation* s = surface.implementation;
    std::uint8_t* data = app.Image(index)->Data();
    EXPECT_EQ(s->pixels, data) << c.mode;
    EXPECT_EQ(std::tuple(s->width, s->height, s->depth, s->pitch, s->rowStep), std::tuple(5, 3, c.depth, c.pitch, c.pitch));
    // The alpha plane follows the last pixel row, at 3 * 18 = 54 bytes into the data.
    EXPECT_EQ(s->alpha, c.alpha ? data + 3 * c.pitch : nullptr) << c.mode;
    EXPECT_EQ(s->alphaRowStep, c.alphaPitch);
    EXPECT_EQ(s->transparentColor, app.Image(index)->transparentColor);
    // The plane is part of the bank entry, so the surface must not be marked as its owner.
    EXPECT_FALSE(s->flags & qvx::kAlphaOwned);
    EXPECT_EQ(s->palette != nullptr, c.depth == 8);
    EXPECT_TRUE(ReleaseImageSurface(&surface));
    EXPECT_FALSE(surface.IsValid());
  }
}

TEST(ImageSurface, TypesGiveTheImageItselfOrAPlainCopy) {
  App app(7);
  const Bytes source = {0, 0, 1, 2, 3, 4, 0, 0};
  const std::int32_t plain = app.Add(2, 2, 0, source);
  const std::int32_t compressed = app.Add(2, 2, qvx::kAddStoreRunForm, source);
  cSurfaceHandle surface;
  // An uncompressed image is its own plain form, and without a display
  // driver the texture type is the image as stored.
  for (const std::int32_t type : {0, 1, 2}) {
    // The handle is reused without being emptied, so each request replaces the surface from the
    // one before.
    ASSERT_TRUE(GetImageSurface(app, plain, &surface, type));
    EXPECT_EQ(surface.implementation->pixels, app.Image(plain)->Data()) << type;
  }
  ASSERT_TRUE(GetImageSurface(app, compressed, &surface, qvx::kImageSurfaceAsStored));
  EXPECT_TRUE(surface.implementation->IsCompressed());
  ASSERT_TRUE(GetImageSurface(app, compressed, &surface, qvx::kImageSurfaceUncompressed));
  const cSurfaceImplementation* copy = surface.implementation;
  EXPECT_FALSE(surface.implementation->IsCompressed());
  EXPECT_EQ(Bytes(copy->pixels, copy->pixels + 4), Bytes(source.begin(), source.begin() + 4));
  // Rows are compared one at a time through the copy's own pitch, which need not equal the 4 bytes
  // of two 16-bit pixels.
  EXPECT_EQ(Bytes(copy->pixels + copy->pitch, copy->pixels + copy->pitch + 4), Bytes(source.begin() + 4, source.end()));
  // An unknown index, a null application and a null handle are each answered with false.
  EXPECT_FALSE(GetImageSurface(app, 99, &surface, 0));
  EXPECT_FALSE(GetImageSurface(nullptr, plain, &surface, 0));
  EXPECT_FALSE(GetImageSurface(app, plain, nullptr, 0));
}

TEST(ImageSurface, ACompressedImageIsNeverWritten) {
  App app(7);
  const Bytes source = {0, 0, 1, 2, 3, 4, 0, 0, 5, 6, 7, 8};
  const std::int32_t index = app.Add(3, 2, qvx::kAddStoreRunForm, source);
  // The stored form before the attempts. Comparing with it later catches a call that reports
  // failure but has already changed some bytes.
  const Bytes form = app.Data(index);
  cSurfaceHandle surface;
  ASSERT_TRUE(GetImageSurface(app, index, &surface, qvx::kImageSurfaceAsStored));
  cSurfaceImplementation* s = surface.implementation;
  const auto plain = qvx::test::NewMemorySurface(16, 3, 2);
  // White is the background for the drawing at the end, where an untouched pixel must still be
  // recognisable.
  plain->FillRect(0, 0, 3, 2, 0xFFFFFF);
  // The calls run while this table is being built, and the loop below only reports their answers.
  // The quarter turn starts from a 2 by 3 surface so that its result would fit the 3 by 2 image.
  struct Case {
    const char* what;
    bool done;
  } const cases[] = {
      {"FillRect", s->FillRect(0, 0, 3, 2, 0xFFFFFF) != 0},
      {"ReverseX", s->ReverseX(0, 0, 3, 2) != 0},
      {"ReverseY", s->ReverseY(0, 0, 3, 2) != 0},
      {"ReplaceColor", s->ReplaceColor(0xFFFFFF, 0) != 0},
      {"MoveRect", s->MoveRect(0, 0, 1, 0, 2, 2) != 0},
      {"as a blit destination", plain->Blit(s, 0, 0, 0, 0, 3, 2, 0, 0, 0, 0) != 0},
      {"as a converting blit destination",
       qvx::test::NewMemorySurface(32, 3, 2)->Blit(s, 0, 0, 0, 0, 3, 2, 0, 0, 0, 0) != 0},
      {"as a stretch destination", plain->Stretch(s, 0, 0, 3, 2, 0, 0, 2, 2, 0, 0, 0, 0) != 0},
      {"as a rotation destination", plain->Rotate(s, 30.0f, 0, 0, 0) != 0},
      {"as a quarter-turn destination", qvx::test::NewMemorySurface(16, 2, 3)->Rotate90(s, 1) != 0},
  };
  for (const Case& c : cases) EXPECT_FALSE(c.done) << c.what;
  // The results of the two pixel writes are not looked at, so the comparison of the stored bytes
  // is their only check.
  s->SetPixel(0, 0, 0xFFFFFF);
  surface.SetPixelFast(1, 0, 0xFFFFFF);
  EXPECT_EQ(app.Data(index), form);
  // As a source it draws.
  ASSERT_TRUE(s->Blit(plain.get(), 0, 0, 0, 0, 3, 2, 1, 0, 0, 0));
  COLORREF32 colour = 0;
  ASSERT_TRUE(plain->GetPixel(0, 0, &colour));
  // White in 16 bits keeps 5, 6 and 5 bits, which read back as F8, FC and F8. The source pixel
  // here is 0, the image's transparent colour.
  EXPECT_EQ(colour, 0xF8FCF8u);  // transparent: left as it was
  ASSERT_TRUE(plain->GetPixel(1, 1, &colour));
  // The second row is 0, 0, 5, 6, 7, 8, so the pixel at (1, 1) is 0x0605. It is not transparent
  // and replaces the white.
  EXPECT_NE(colour, 0xF8FCF8u);
}

}  // namespace

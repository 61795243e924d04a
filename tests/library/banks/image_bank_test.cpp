// Adding images: sizes and row layouts, the transparent colour, conversion
// from other modes, compression, sharing, and refused sources.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <utility>

#include "library/banks/image_bank_support.h"
#include "banks/image_run_coding.h"
#include "banks/resource_bank.h"
#include "pixel/pixel_words.h"
#include "qvx/image_surfaces.h"
#include "palettes/shared_palette.h"
#include "qvx/surface_handle.h"
#include "support/recording_surface.h"

namespace {

namespace lib = qvx::lib;
using qvx::test::Bytes;
using qvx::test::ImageApp;

// Adds images to applications in several depth modes and checks the stored bytes, flags, counts
// and indexes. An add takes a source in the application's own mode or in one named by the flags,
// converts or decodes it, may look for an equal image to share, and stores the result in the bank;
// a refused source gives 0. Later calls go by the returned index until the last reference is
// deleted. The helper here gathers a surface's pixels by stepping rowStep bytes per row and
// keeping the visible bytes, so that padding does not disturb comparisons.
Bytes Pixels(const cSurfaceHandle& surface) {
  const cSurfaceImplementation* s = surface.implementation;
  Bytes rows;
  for (std::int32_t y = 0; y < s->height; ++y) {
    const std::uint8_t* row = s->pixels + static_cast<std::intptr_t>(y) * s->rowStep;
    rows.insert(rows.end(), row, row + s->width * s->bytesPerPixel);
  }
  return rows;
}

// Row sizes differ by mode. A width of 5 takes 6 bytes in mode 3, 10 in modes 6 and 7, 18 in mode
// 4 (room for six pixels) and 20 in mode 8. An alpha plane adds rows rounded up to 4 bytes, so 5 x
// 3 adds 8 x 3 = 24.
TEST(ImageBank, StoredRowsAndAlphaPlaneTakeTheirSizes) {
  struct Case {
    std::uint32_t mode;
    std::int32_t w, h;
    bool alpha;
    std::uint32_t dataSize;
  } const cases[] = {
      {3, 5, 3, false, 18}, {3, 6, 1, false, 6},   {6, 5, 3, false, 30}, {7, 5, 3, false, 30},
      {4, 5, 3, false, 54}, {4, 4, 1, false, 12},  {8, 5, 3, false, 60}, {3, 5, 3, true, 18 + 24},
      {8, 1, 1, true, 8},
  };
  for (const Case& c : cases) {
    ImageApp app(c.mode);
    const std::uint32_t flags = c.alpha ? qvx::kAddAlpha : 0;
    const std::int32_t index = app.Add(c.w, c.h, flags, {});
    ASSERT_NE(index, 0) << c.mode;
    EXPECT_EQ(app.Image(index)->head.dataSize, c.dataSize) << c.mode << " " << c.w << "x" << c.h;
    EXPECT_EQ(app.Image(index)->flags, c.alpha ? qvx::kImageHasAlpha : 0u);
    // An add without pixels stores a blank image, so the data must be zero throughout, alpha plane
    // included.
    EXPECT_EQ(app.Data(index), Bytes(c.dataSize, 0));
    // The size call takes the mode and the alpha flag in one word and must agree with what an add
    // stores.
    EXPECT_EQ(GetImageDataSize(c.w, c.h, c.mode | flags), c.dataSize);
  }
  // Five half-byte pixels need 3 bytes, rounded up to 4, for each of the three rows.
  EXPECT_EQ(GetImageDataSize(5, 3, 2), 12u);  // 16 colours, packed
  // Eight bytes per row: four planes, each with its five bits rounded up to two bytes.
  EXPECT_EQ(GetImageDataSize(5, 3, 5), 24u);  // 16 colours, planar
}

TEST(ImageBank, AnEmptySizeAddsNothing) {
  ImageApp app(7);
  // 0x10000 has nothing in its low 16 bits and is refused like a width of 0.
  for (const auto& [w, h] : {std::pair{0, 4}, {4, 0}, {0x10000, 4}}) {
    EXPECT_EQ(app.Add(w, h, 0, {}), 0) << w << "x" << h;
  }
  // A refused add must not leave a slot behind.
  EXPECT_EQ(GetBankCount(app, qvx::kBankImages), 0);
  EXPECT_EQ(AddImage(nullptr, 4, 4, 0, 0, 0, 0, 0, 0, nullptr, nullptr), 0);
}

// The colour is cut to the bits a pixel can hold. White in mode 7 keeps 5, 6 and 5 bits, giving
// F8, FC and F8; mode 6 keeps 5 of each. Modes 4 and 8 store it unchanged.
TEST(ImageBank, TheTransparentColourIsWhatTheModeCanShow) {
  struct Case {
    std::uint32_t mode;
    COLORREF32 given, stored;
  } const cases[] = {
      {7, 0xFFFFFF, 0xF8FCF8}, {6, 0xFFFFFF, 0xF8F8F8}, {8, 0x123456, 0x123456}, {4, 0xFFFFFF, 0xFFFFFF},
      {7, 0, 0},
  };
  for (const Case& c : cases) {
    ImageApp app(c.mode);
    const std::int32_t index = app.Add(2, 2, 0, {}, c.given);
    EXPECT_EQ(app.Image(index)->transparentColor, c.stored) << c.mode;
  }
  // In the palette mode it becomes a palette colour.
  ImageApp palette(3);
  // A near-black that the palette is not expected to hold; the last check of this test confirms
  // that it was replaced.
  const COLORREF32 given = qvx::Rgb(3, 2, 1);
  const COLORREF32 stored = palette.Image(palette.Add(2, 2, 0, {}, given))->transparentColor;
  bool inPalette = false;
  for (const PALETTEENTRY& e : palette->palette->entries) inPalette |= qvx::Rgb(e.peRed, e.peGreen, e.peBlue) == stored;
  EXPECT_TRUE(inPalette);
  EXPECT_NE(stored, given);
}

TEST(ImageBank, EqualImagesAreSharedOnlyWhenAsked) {
  ImageApp app(7);
  // Four pixels of two bytes each, which is the whole 2 x 2 image in mode 7.
  const Bytes pixels = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::int32_t first = app.Add(2, 2, qvx::kAddShare, pixels);
  EXPECT_EQ(app.Add(2, 2, qvx::kAddShare, pixels), first);
  EXPECT_EQ(app.References(first), 2u);
  // Without the flag an equal image still gets an entry of its own.
  EXPECT_NE(app.Add(2, 2, 0, pixels), first);
  EXPECT_NE(app.Add(2, 2, qvx::kAddShare, {1, 2, 3, 4, 5, 6, 7, 9}), first);
  // The hot spot is part of what must be equal.
  EXPECT_NE(AddImage(app, 2, 2, 1, 0, 0, 0, 0, qvx::kAddShare, pixels.data(), nullptr), first);
}

// The answer must follow the slots as they are now, not the order in which images were added, so
// any index kept over the bank has to be updated on both adds and deletes.
TEST(ImageBank, SharingFindsTheLowestEqualImageAsTheBankChanges) {
  ImageApp app(3);
  const Bytes pixels = {9, 9, 9, 9};
  // Without the sharing flag, three equal images fill slots 1 to 3.
  for (std::int32_t expected = 1; expected <= 3; ++expected) EXPECT_EQ(app.Add(2, 2, 0, pixels), expected);
  EXPECT_EQ(app.Add(2, 2, qvx::kAddShare, pixels), 1);
  // The shared add raised slot 1 to two references, so the first delete leaves 1 and the second
  // empties the slot.
  EXPECT_EQ(DeleteImage(app, 1), 1);
  EXPECT_EQ(DeleteImage(app, 1), 0);
  // With slot 1 empty, the lowest equal image is the one in slot 2.
  EXPECT_EQ(app.Add(2, 2, qvx::kAddShare, pixels), 2);
  // Slot 1 is taken again by another image, then by an equal one.
  EXPECT_EQ(app.Add(2, 2, 0, {1, 1, 1, 1}), 1);
  EXPECT_EQ(DeleteImage(app, 1), 0);
  // The lowest free slot is used again, so the newest equal image now sits below the older ones in
  // 2 and 3, and the next shared add must prefer it.
  EXPECT_EQ(app.Add(2, 2, 0, pixels), 1);
  EXPECT_EQ(app.Add(2, 2, qvx::kAddShare, pixels), 1);
  EXPECT_EQ(app.References(1), 2u);
}

TEST(ImageBank, SourcesOfOtherModesAreConverted) {
  // 24-bit red and blue into 5-6-5.
  ImageApp high(7);
  // The flags name the source mode, 4. Its pixels are blue first, so 0, 0, 255 is red and becomes
  // 0xF800, stored low byte first as 00 F8.
  std::int32_t index = high.Add(2, 1, 4, {0, 0, 255, 255, 0, 0});
  EXPECT_EQ(high.Data(index), (Bytes{0x00, 0xF8, 0x1F, 0x00}));
  // 8-bit indexes through the caller's palette into 32 bits.
  struct {
    // Laid out like a LOGPALETTE, but with room for all 256 entries.
    WORD version, count;
    PALETTEENTRY entries[256];
  } palette{0x300, 256, {}};
  palette.entries[1] = {10, 20, 30, 0};
  ImageApp deep(8);
  // The second source byte pads the row to an even length and is no pixel. Index 1 finds the
  // colour 10, 20, 30, which is stored blue first as 30, 20, 10.
  index = deep.Add(1, 1, 3, {1, 0}, 0, &palette);
  const Bytes stored = deep.Data(index);
  EXPECT_EQ((Bytes{stored[0], stored[1], stored[2]}), (Bytes{30, 20, 10}));
  // 8-bit indexes into an 8-bit application through the caller's table.
  std::uint8_t table[256] = {};
  table[1] = 7;
  table[2] = 9;
  ImageApp indexed(3);
  // The same argument that was a palette for the 32-bit application is a table of 256 index bytes
  // here: 1 becomes 7 and 2 becomes 9.
  index = indexed.Add(2, 1, 3, {1, 2}, 0, table);
  EXPECT_EQ(indexed.Data(index), (Bytes{7, 9}));
}

TEST(ImageBank, SixteenColourSourcesBecomePaletteIndexes) {
  ImageApp app(3);
  // Packed nibbles, high first: 9, 10, 0, 1.
  const std::int32_t index = app.Add(4, 1, 2, {0x9A, 0x01});
  // The indexes 0 and 1 stay as they are, while 9 and 10 move up by 240, to the far end of the
  // palette.
  EXPECT_EQ(app.Data(index), (Bytes{249, 250, 0, 1}));
}

TEST(ImageBank, AnAlphaPlaneFollowsThePixels) {
  ImageApp app(8);
  Bytes source(2 * 2 * 4, 0x11);
  // Two alpha bytes per row, padded to four, so the plane takes 8 bytes after the 16 of pixels.
  const Bytes alpha = {1, 2, 0, 0, 3, 4, 0, 0};
  source.insert(source.end(), alpha.begin(), alpha.end());
  const std::int32_t index = app.Add(2, 2, qvx::kAddAlpha | qvx::kAddStoreRunForm, source);
  EXPECT_EQ(app.Image(index)->flags, qvx::kImageHasAlpha);  // never stored compressed
  EXPECT_EQ(app.Data(index), source);
}

TEST(ImageBank, CompressedImagesKeepTheirPixels) {
  ImageApp app(7);
  // Zero pixels match the transparent colour, which defaults to 0, so both rows mix transparent
  // and solid runs.
  const Bytes source = {0, 0, 1, 2, 3, 4, 0, 0, 0, 0, 5, 6};
  const std::int32_t index = app.Add(3, 2, qvx::kAddStoreRunForm, source);
  ASSERT_NE(index, 0);
  EXPECT_EQ(app.Image(index)->flags, qvx::kImageRunForm);
  cSurfaceHandle surface;
  // This flag asks for a surface with the runs expanded, so its pixels can be compared with the
  // source directly.
  ASSERT_TRUE(GetImageSurface(app, index, &surface, qvx::kImageSurfaceUncompressed));
  EXPECT_FALSE(surface.implementation->IsCompressed());
  EXPECT_EQ(Pixels(surface), source);
  // Its stored form handed back in is the same image.
  const Bytes form = app.Data(index);
  // The flags say that the source is already in run form, that it is to be stored that way and
  // that an equal image may be used, so the form must match the stored data exactly.
  EXPECT_EQ(app.Add(3, 2, qvx::kAddSourceRunForm | qvx::kAddStoreRunForm | qvx::kAddShare, form), index);
  EXPECT_EQ(app.References(index), 2u);
  // And decompressed when the bank is not asked to compress.
  const std::int32_t plain = app.Add(3, 2, qvx::kAddSourceRunForm, form);
  EXPECT_EQ(app.Data(plain), source);
}

TEST(ImageBank, RunCodedSourcesAreDecoded) {
  ImageApp app(3);
  // Eight bytes: a repeat of five 7s, then the literal 1 2 3.
  EXPECT_EQ(app.Data(app.Add(4, 2, 0x100, {0x05, 7, 0x83, 1, 2, 3, 0})), (Bytes{7, 7, 7, 7, 7, 1, 2, 3}));
  // Two-byte units in a 16-bit application.
  ImageApp high(7);
  // With 0x200 the count applies to two-byte units: 2 repeats 34 12 twice, and the 0 ends the
  // stream.
  EXPECT_EQ(high.Data(high.Add(2, 1, 0x200, {0x02, 0x34, 0x12, 0})), (Bytes{0x34, 0x12, 0x34, 0x12}));

  // A transparent-run form whose head (its third word + 4 bytes) comes as
  // it is and whose rest is run coded.
  const Bytes form = high.Data(high.Add(3, 2, qvx::kAddStoreRunForm, {0, 0, 1, 2, 3, 4, 0, 0, 0, 0, 5, 6}));
  // The word at offset 8 plus 4 gives the length of the part that must stay uncoded.
  const std::size_t head = qvx::pixel::Load32(form.data() + 8) + 4;
  // Copies the head as it is and codes the remaining bytes in one-byte units, which is the mixed
  // layout the combined flags expect.
  auto coded = [&](const Bytes& whole) {
    Bytes stream(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(head));
    // The encoder writes into the vector's own storage, so it first gets room for the longest
    // result; the next call encodes in place and then cuts the vector to the length returned.
    stream.resize(head + lib::LongestImageRuns(whole.size() - head, 1));
    stream.resize(head + lib::EncodeImageRuns(stream.data() + head, whole.data() + head, whole.size() - head, 1));
    return stream;
  };
  constexpr std::uint32_t kCodedForm = qvx::kAddSourceRunForm | qvx::kAddStoreRunForm | 0x100;
  EXPECT_EQ(high.Data(high.Add(3, 2, kCodedForm, coded(form))), form);
  Bytes longer = form;
  longer[0] = 0xF0;  // a total past any form of its size
  EXPECT_EQ(high.Add(3, 2, kCodedForm, coded(longer)), 0);
  Bytes shorter = form;
  // The form's first word is its total size. Setting it one below the head makes the two
  // contradict each other.
  shorter[0] = static_cast<std::uint8_t>(head - 1);  // a head past the total
  EXPECT_EQ(high.Add(3, 2, kCodedForm, coded(shorter)), 0);
}

TEST(ImageBank, SourcesThatLieAreRefused) {
  ImageApp app(7);
  const Bytes source = {0, 0, 1, 2, 3, 4, 0, 0, 0, 0, 5, 6};
  const Bytes form = app.Data(app.Add(3, 2, qvx::kAddStoreRunForm, source));
  // Returns a copy of the valid form with one byte replaced, so each altered case has a single
  // known fault.
  auto changed = [&](std::size_t at, std::uint8_t value) {
    Bytes bad = form;
    bad[at] = value;
    return bad;
  };
  const std::int32_t images = GetBankCount(app, qvx::kBankImages);
  // The image holds 12 bytes, so a repeat or literal of 127 overruns it. Setting byte 3 to 0x10
  // lifts the form's total above 0x10000000, and setting byte 8 to 0xF0 puts the end of its head
  // beyond the form. The last two cases pass the form unchanged with flags that cannot go with it.
  struct Case {
    const char* what;
    std::uint32_t flags;
    Bytes pixels;
  } const cases[] = {
      {"a form larger than any of its size", qvx::kAddSourceRunForm, changed(3, 0x10)},
      {"a form whose total is too small", qvx::kAddSourceRunForm, changed(0, 8)},
      {"row counts that do not make the width", qvx::kAddSourceRunForm, changed(4 + 16, 3)},
      {"a repeat past the image", 0x100, {0x7F, 1, 0}},
      {"a literal past the image", 0x100, {0xFF, 1, 0}},
      {"a coded form whose head lies", qvx::kAddSourceRunForm | 0x100, changed(8, 0xF0)},
      {"a stored form with an alpha plane", qvx::kAddSourceRunForm | qvx::kAddAlpha, form},
      {"a 16-colour form", qvx::kAddSourceRunForm | 2, form},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app.Add(3, 2, c.flags, c.pixels), 0) << c.what;
    // A refusal must also leave the bank's count as it was, with no half-made entry.
    EXPECT_EQ(GetBankCount(app, qvx::kBankImages), images) << c.what;
  }
}

TEST(ImageBank, InfoDescribesTheImage) {
  ImageApp app(7);
  const Bytes pixels(2 * 3 * 2, 0);
  const std::int32_t index = AddImage(app, 2, 3, -4, 5, 0x12345, 7, 0xFFFFFF, 0, pixels.data(), nullptr);
  ImageInfo info;
  // The filler makes it visible which bytes of the record the call leaves alone.
  std::memset(&info, 0xCD, sizeof info);
  ASSERT_TRUE(GetImageInfo(app, index, &info));
  const ImageHeader* image = app.Image(index);
  EXPECT_EQ(info.checksum, image->head.checksum);
  EXPECT_EQ(info.referenceCount, 1u);
  EXPECT_EQ(info.dataSize, 12u);
  EXPECT_EQ(info.width, 2);
  EXPECT_EQ(info.height, 3);
  EXPECT_EQ(info.depthMode, 7);
  EXPECT_EQ(info.flags, 0);
  EXPECT_EQ(info.untouched[0], 0xCD);
  EXPECT_EQ(info.untouched[1], 0xCD);
  EXPECT_EQ(info.hotSpotX, -4);
  EXPECT_EQ(info.hotSpotY, 5);
  EXPECT_EQ(info.actionPointX, 0x2345);  // taken as 16 bits
  // White reduced to 5-6-5, as it was stored, not the colour given.
  EXPECT_EQ(info.transparentColor, 0xF8FCF8u);
  EXPECT_FALSE(GetImageInfo(app, index + 1, &info));
  EXPECT_FALSE(GetImageInfo(app, 0, &info));
}

TEST(ImageBank, TransformedInfoScalesThenTurns) {
  ImageApp app(7);
  // A 10 x 4 image with its hot spot at 2, 1 and its action point at 9, 3.
  const std::int32_t index = AddImage(app, 10, 4, 2, 1, 9, 3, 0, 0, nullptr, nullptr);
  ImageInfo info{};
  ASSERT_TRUE(GetTransformedImageInfo(app, index, 0.0f, 1.0f, 1.0f, &info));
  // Checksum and data size are 0 even when nothing is scaled or turned, though the reference count
  // is the image's own.
  EXPECT_EQ(info.checksum, 0u);
  EXPECT_EQ(info.dataSize, 0u);
  EXPECT_EQ(info.referenceCount, 1u);
  EXPECT_EQ(info.depthMode, 7);
  EXPECT_EQ(std::tuple(info.width, info.height, info.hotSpotX, info.hotSpotY, info.actionPointX, info.actionPointY),
            std::tuple(10, 4, 2, 1, 9, 3));
  // Results are cut, not rounded: the action point's 9 x 1.5 = 13.5 gives 13, and the hot spot's 1
  // x 0.5 gives 0.
  ASSERT_TRUE(GetTransformedImageInfo(app, index, 0.0f, 1.5f, 0.5f, &info));
  EXPECT_EQ(std::tuple(info.width, info.height, info.hotSpotX, info.hotSpotY, info.actionPointX, info.actionPointY),
            std::tuple(15, 2, 3, 0, 13, 1));
  ASSERT_TRUE(GetTransformedImageInfo(app, index, 90.0f, 1.0f, 1.0f, &info));
  // A quarter turn swaps the sides of the 10 x 4 image.
  EXPECT_EQ(std::tuple(info.width, info.height), std::tuple(4, 10));
  EXPECT_FALSE(GetTransformedImageInfo(app, 99, 0.0f, 1.0f, 1.0f, &info));
}

// An image's masks (banks 2 and 3) and its display-driver texture (bank 4)
// live at the image's index: the last reference takes them along, and the
// texture is given back once.
TEST(ImageBank, DeletingTheLastReferenceTakesMasksAndTextureAlong) {
  ImageApp app(7);
  const std::int32_t index = app.Add(2, 2, 0, {});
  EXPECT_EQ(AddImageReference(app, index), 2);
  EXPECT_EQ(AddImageReference(app, index + 1), 0);
  // Asking for a mask also stores it in its bank, which is why entries can be looked up there
  // below.
  ASSERT_NE(GetImageMask(app, index, 0), nullptr);
  ASSERT_NE(GetImageMask(app, index, qvx::kImageMaskPlatform), nullptr);
  qvx::test::CallLog log;
  // A zeroed entry is put in by hand so that a recording surface can stand as the image's texture.
  ASSERT_EQ(lib::SetBankEntry(app, qvx::kBankImageSurfaces, index, sizeof(CachedTextureEntry), 0,
                              qvx::kBankEntryZeroed, nullptr),
            1);
  auto* texture = new qvx::test::RecordingSurface(log, 2, 2);
  reinterpret_cast<CachedTextureEntry*>(GetBankEntry(app, qvx::kBankImageSurfaces, index))->texture = texture;
  EXPECT_EQ(DeleteImage(app, index), 1);
  // One reference is left, so everything stored at the index has to stay.
  EXPECT_NE(GetBankEntry(app, qvx::kBankFullMasks, index), nullptr);
  EXPECT_NE(GetBankEntry(app, qvx::kBankImageSurfaces, index), nullptr);
  EXPECT_TRUE(log.empty()) << "the texture stays while the image does";
  EXPECT_EQ(DeleteImage(app, index), 0);
  EXPECT_EQ(GetBankEntry(app, qvx::kBankImages, index), nullptr);
  EXPECT_EQ(GetBankEntry(app, qvx::kBankFullMasks, index), nullptr);
  EXPECT_EQ(GetBankEntry(app, qvx::kBankPlatformMasks, index), nullptr);
  EXPECT_EQ(GetBankEntry(app, qvx::kBankImageSurfaces, index), nullptr);
  // Exactly one entry in the log means the texture was released once, and it guards the reads of
  // log[0] below.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].operation, "Release");
  EXPECT_EQ(log[0].receiver, texture);
  EXPECT_EQ(DeleteImage(app, index), 0);  // an empty slot
  // An index outside the bank gives -1, unlike the 0 of an empty slot inside it.
  EXPECT_EQ(DeleteImage(app, 50), -1);
}

}  // namespace

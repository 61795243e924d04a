// Image files to and from surfaces: the surface fitted to the file, its
// palette, alpha and transparent colour, the questions asked of a file,
// saving in a depth the filter writes, and frame sequences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/filters/filter_fixture.h"
#include "qvx/filter_impl.h"
#include "qvx/image_files.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"

namespace qvx::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Moves images between files and surfaces and checks sizes, pixels, palettes and raw file bytes. A
// test typically writes a file with WriteImage, passes it with the manager to a load function, and
// looks at the surface through Row or GetPixel. MakeSurface gives the surface a known depth and
// size beforehand, so it can be seen what loading replaced; a failed assertion in it ends just the
// helper, not the test. The saving tests go the other way and compare the file. Frame sequences
// run through a session that the test itself constructs, closes and destructs.
void MakeSurface(cSurfaceHandle& surface, std::int32_t depth, std::int32_t width, std::int32_t height) {
  cSurfaceHandle* prototype = nullptr;
  GetSurfacePrototype(&prototype, depth, kTypeMemory, kDriverBuiltIn);
  ASSERT_NE(surface.Create(width, height, prototype), nullptr);
}

// The bytes are copied while the buffer is locked, since the pointer is not to be used after the
// unlock. The offset is formed as a signed value, so it also holds for a negative pitch. The
// caller gives the byte count, which keeps padding at the end of a row out of comparisons.
Bytes Row(cSurfaceHandle& surface, std::int32_t y, std::size_t bytes) {
  const std::uint8_t* pixels = surface.LockBuffer();
  Bytes row(pixels + static_cast<std::ptrdiff_t>(y) * surface.GetPitch(),
            pixels + static_cast<std::ptrdiff_t>(y) * surface.GetPitch() + bytes);
  surface.UnlockBuffer();
  return row;
}

// A 24-bit image w x h whose pixel (x, y) is blue x, green y, red 0x40 + f
// in frame f.
TestImageFile Image24(std::int32_t width, std::int32_t height, std::int32_t frames = 1) {
  TestImageFile image("QVTI", width, height, 24);
  for (std::int32_t f = 0; f < frames; ++f) {
    image.AddFrame([&](std::int32_t y) {
      Bytes row;
      // The bytes go in as blue, green, red: pixel (1, 2) of frame 0 is 1, 2, 0x40. Position and
      // frame can thus be read off any pixel.
      for (std::int32_t x = 0; x < width; ++x) row.insert(row.end(), {std::uint8_t(x), std::uint8_t(y), std::uint8_t(0x40 + f)});
      return row;
    });
  }
  return image;
}

TestImageFile Paletted() {
  TestImageFile image("QVTI", 3, 2, 8);
  image.AddPaletteEntry(0x80, 0x10, 0x10);
  image.AddPaletteEntry(0x10, 0x20, 0x30);
  image.AddPaletteEntry(0xFF, 0xFF, 0xFF);
  // The second row reverses the first, so swapped rows or columns would not go unnoticed.
  image.AddFrame([](std::int32_t y) { return y == 0 ? Bytes{0, 1, 2} : Bytes{2, 1, 0}; });
  return image;
}

using ImageSurfaceTest = FilterTest;

TEST_F(ImageSurfaceTest, AnEmptySurfaceTakesTheFilesDepthSizeAndPalette) {
  const std::wstring file = WriteImage(L"paletted.qvt", Paletted());
  cSurfaceHandle surface;
  std::uint32_t id = 0;
  ASSERT_EQ(LoadImageFileW(&manager_, file.c_str(), &surface, &id, 0), 1);
  EXPECT_EQ(id, kQvtId);
  EXPECT_EQ(surface.GetDepth(), 8);
  EXPECT_EQ(surface.GetWidth(), 3);
  EXPECT_EQ(surface.GetHeight(), 2);
  // The stored bytes are palette indices, unchanged from the file; the colours checked next come
  // from looking them up.
  EXPECT_EQ(Row(surface, 1, 3), (Bytes{2, 1, 0}));
  COLORREF32 colour = 0;
  ASSERT_TRUE(surface.GetPixel(1, 0, &colour));
  EXPECT_EQ(colour, RGB(0x10, 0x20, 0x30));
  ASSERT_TRUE(surface.GetPixel(0, 0, &colour));
  EXPECT_EQ(colour, RGB(0x80, 0x10, 0x10));
}

TEST_F(ImageSurfaceTest, KeepsTheSurfacesDepthWhenAskedAndTakesTheFilesSize) {
  const std::wstring file = WriteImage(L"rgb.qvt", Image24(2, 3));
  struct Case {
    std::uint32_t flags;
    std::int32_t depth;
    Bytes row2;
  };
  // Without the flag the 32-bit surface becomes 24-bit like the file. With it the pixels are
  // widened to 32 bits and get a fourth byte of 0. Row 2 starts with blue 0, green 2, red 0x40.
  for (const Case& c : {Case{0, 24, {0, 2, 0x40, 1, 2, 0x40}}, Case{kLoadKeepDepth, 32, {0, 2, 0x40, 0, 1, 2, 0x40, 0}}}) {
    cSurfaceHandle surface;
    // A size of 5 x 5 differs from the file in both directions, so the change to 2 x 3 is visible.
    MakeSurface(surface, 32, 5, 5);
    ASSERT_EQ(LoadImageFileW(&manager_, file.c_str(), &surface, nullptr, c.flags), 1);
    EXPECT_EQ(surface.GetDepth(), c.depth);
    EXPECT_EQ(surface.GetWidth(), 2);
    EXPECT_EQ(surface.GetHeight(), 3);
    EXPECT_EQ(surface.GetType(), kTypeMemory) << "the surface keeps its kind";
    EXPECT_EQ(Row(surface, 2, c.row2.size()), c.row2);
  }
}

TEST_F(ImageSurfaceTest, AnIndexedSurfaceKeepsItsPaletteWhenAsked) {
  const std::wstring file = WriteImage(L"paletted.qvt", Paletted());
  cSurfaceHandle surface;
  MakeSurface(surface, 8, 3, 2);
  SharedPalette* own = surface.GetPalette();
  ASSERT_NE(own, nullptr);
  const COLORREF32 firstEntry = surface.GetPaletteColor(0);
  ASSERT_EQ(LoadImageFileW(&manager_, file.c_str(), &surface, nullptr, kLoadKeepDepth | kLoadKeepPalette), 1);
  // Comparing the pointers shows that the surface still has the very same palette object and not a
  // new one with equal entries.
  EXPECT_EQ(surface.GetPalette(), own);
  EXPECT_EQ(surface.GetPaletteColor(0), firstEntry);
  COLORREF32 colour = 0;
  // The pixel has index 2 in the file, where that entry is white. Its index is matched by colour;
  // copied as it is, it would show whatever the surface has at entry 2.
  ASSERT_TRUE(surface.GetPixel(2, 0, &colour));
  EXPECT_EQ(colour, RGB(0xFF, 0xFF, 0xFF)) << "the file's white maps to the surface's own white";
}

TEST_F(ImageSurfaceTest, TakesTheTransparentColourByPrecedence) {
  TestImageFile named = Image24(2, 2);
  named.header.flags |= kTestImageTransparent;
  named.header.transparent = RGB(1, 2, 3);
  const std::wstring namedFile = WriteImage(L"named.qvt", named);
  const std::wstring plainFile = WriteImage(L"plain.qvt", Image24(2, 2));
  struct Case {
    const std::wstring& file;
    std::uint32_t flags;
    COLORREF32 expected;
  };
  const COLORREF32 remembered = RGB(9, 9, 9);
  const COLORREF32 corner = RGB(0x40, 0, 0);  // pixel (0, 0): red 0x40, green 0, blue 0
  // The colour named in the file wins even when the corner is asked for. The corner comes next,
  // and with neither of them the colour the surface already had remains.
  for (const Case& c : {Case{namedFile, kLoadTransparentFromCorner, RGB(1, 2, 3)},
                        Case{plainFile, kLoadTransparentFromCorner, corner}, Case{plainFile, 0, remembered}}) {
    cSurfaceHandle surface;
    MakeSurface(surface, 24, 4, 4);
    surface.SetTransparentColor(remembered);
    ASSERT_EQ(LoadImageFileW(&manager_, c.file.c_str(), &surface, nullptr, c.flags), 1);
    EXPECT_EQ(surface.GetTransparentColor(), c.expected) << "flags " << c.flags;
  }
}

TEST_F(ImageSurfaceTest, ReadsTheFilesAlphaIntoAnAlphaChannel) {
  TestImageFile image("QVTI", 2, 2, 32);
  image.header.flags = kTestImageAlpha;
  image.AddFrame(RowsOf(Bytes(8, 0x11)), 0x80);
  cSurfaceHandle surface;
  ASSERT_EQ(LoadImageFileW(&manager_, WriteImage(L"alpha.qvt", image).c_str(), &surface, nullptr, 0), 1);
  ASSERT_TRUE(surface.HasAlphaChannel());
  // One alpha row plus one byte leads to pixel (1, 1), so the alpha rows are checked to be filled
  // beyond the first.
  EXPECT_EQ(surface.GetAlphaBuffer()[surface.GetAlphaPitch() + 1], 0x80);
}

TEST_F(ImageSurfaceTest, FailsWithoutChangingWhatItCouldNotRead) {
  TestImageFile broken("QVTX", 2, 2, 24);
  broken.AddFrame(RowsOf(Bytes(6, 0)));
  const std::wstring brokenFile = WriteImage(L"broken.brk", broken);
  cSurfaceHandle surface;
  // The depth of 16 and the size of 4 x 4 match none of the files, so a surface refitted before
  // the failure would be noticed.
  MakeSurface(surface, 16, 4, 4);
  // The three names fail at different points: in reading the contents, on an empty name, and on a
  // file that does not exist.
  for (const std::wstring& name : {brokenFile, std::wstring(), folder_.File(L"absent.qvt")}) {
    EXPECT_EQ(LoadImageFileW(&manager_, name.c_str(), &surface, nullptr, 0), 0);
    EXPECT_EQ(surface.GetDepth(), 16);
    EXPECT_EQ(surface.GetWidth(), 4);
  }
  EXPECT_EQ(LoadImageFromStream(&manager_, nullptr, &surface, nullptr, 0), 0);
}

TEST_F(ImageSurfaceTest, AnswersQuestionsAboutAFile) {
  TestImageFile fourBits("QVTI", 2, 1, 4);
  fourBits.AddFrame(RowsOf({0x12}));
  const std::wstring paletted = WriteImage(L"paletted.qvt", Paletted());
  const std::wstring animation = WriteImage(L"anim.qvt", Image24(2, 2, 3));
  const std::wstring four = WriteImage(L"four.qvt", fourBits);

  EXPECT_EQ(CanReadImageFileW(&manager_, paletted.c_str()), 1);
  // Each wide character is narrowed to one char, which keeps the path intact as long as it is
  // plain ASCII.
  EXPECT_EQ(CanReadImageFileA(&manager_, std::string(paletted.begin(), paletted.end()).c_str()), 1);
  EXPECT_EQ(CanReadImageFileW(&manager_, four.c_str()), 0);
  EXPECT_EQ(CanReadImageFileW(&manager_, L""), 0);

  // Starts at a value that is neither answer, so the first check also proves that the result was
  // written.
  qvx::Bool32 still = -1;
  ASSERT_EQ(ProbeImageFileW(&manager_, paletted.c_str(), &still), 1);
  EXPECT_EQ(still, 1);
  ASSERT_EQ(ProbeImageFileW(&manager_, animation.c_str(), &still), 1);
  EXPECT_EQ(still, 0);

  // LOGPALETTE declares a single entry and expects the caller to provide room for more. This
  // structure has the same layout with space for 256.
  struct {
    WORD version, count;
    PALETTEENTRY entries[256];
  } palette{};
  auto* logPalette = reinterpret_cast<LOGPALETTE*>(&palette);
  ASSERT_EQ(ReadImageFilePaletteW(&manager_, paletted.c_str(), logPalette), 1);
  EXPECT_EQ(palette.count, 3);
  EXPECT_EQ(palette.entries[1].peBlue, 0x30);
  EXPECT_EQ(ReadImageFilePaletteW(&manager_, animation.c_str(), logPalette), 0) << "a 24-bit file has none";
}

TEST_F(ImageSurfaceTest, SavesInTheFirstDepthTheFilterWrites) {
  struct Case {
    std::int32_t depth;
    bool alpha;
    std::uint32_t writable;
    std::int32_t written;  // 0: nothing is written
  };
  // The depths are tried in an order that depends on the surface. From 8 bits, 24 comes before 32;
  // from 24 bits, 32 comes before 8, which is taken when nothing better is allowed. A 15-bit
  // surface goes to 24 even when every depth is writable. For a 24-bit one 16 is no substitute,
  // and the save fails.
  const Case cases[] = {
      {8, false, kWritable24 | kWritable32, 24}, {8, false, kWritable32, 32}, {24, false, kWritable32 | kWritable8, 32},
      {24, false, kWritable8, 8},                {32, true, kWritable24 | kWritable8, 24}, {32, true, kWritable8, 8},
      {15, false, kWritableAll, 24},             {24, false, kWritable16, 0},
  };
  const std::wstring file = folder_.File(L"saved.bmp");
  for (const Case& c : cases) {
    WritableDepths depths(c.writable);
    // Removes the result of the previous case, so that the bytes read below can come from no other
    // save than this one.
    DeleteFileW(file.c_str());
    cSurfaceHandle surface;
    MakeSurface(surface, c.depth, 3, 2);
    if (c.alpha) surface.CreateAlphaChannel();
    ASSERT_EQ(SaveImageFileW(&manager_, file.c_str(), &surface, 0), c.written ? 1 : 0) << c.depth;
    if (!c.written) continue;
    const Bytes bytes = folder_.Read(file);
    ASSERT_GE(bytes.size(), sizeof(TestImageHeader));
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "QVTB") << "filter 0 is \"BMP \"";
    // Byte 8 of the header holds the depth and byte 9 the flags.
    EXPECT_EQ(bytes[8], c.written) << "a " << c.depth << "-bit surface, writable " << c.writable;
    // The alpha flag is expected even where the image is written in 24 or 8 bits, so alpha does
    // not depend on a 32-bit depth.
    EXPECT_EQ(bytes[9] & kTestImageAlpha, c.alpha ? kTestImageAlpha : 0);
  }
}

TEST_F(ImageSurfaceTest, ASavedImageLoadsBackWithItsTransparentColour) {
  const std::wstring source = WriteImage(L"source.qvt", Image24(3, 2));
  const std::wstring saved = folder_.File(L"saved.qvt");
  cSurfaceHandle surface;
  ASSERT_EQ(LoadImageFileW(&manager_, source.c_str(), &surface, nullptr, 0), 1);
  // This is the colour of pixel (2, 1) in the image: blue 2, green 1, red 0x40.
  surface.SetTransparentColor(RGB(0x40, 1, 2));
  EXPECT_EQ(SaveImageFileW(&manager_, L"", &surface, kQvtId), 0);
  // An identifier that matches no filter makes the save fail; it does not fall back to another
  // filter.
  EXPECT_EQ(SaveImageFileW(&manager_, saved.c_str(), &surface, 0x12345678), 0) << "no such filter";
  ASSERT_EQ(SaveImageFileW(&manager_, saved.c_str(), &surface, kQvtId), 1);

  cSurfaceHandle loaded;
  ASSERT_EQ(LoadImageFileW(&manager_, saved.c_str(), &loaded, nullptr, 0), 1);
  EXPECT_EQ(loaded.GetTransparentColor(), RGB(0x40, 1, 2));
  // Nine bytes are the 3 pixels of a row, without any padding.
  for (std::int32_t y = 0; y < 2; ++y) EXPECT_EQ(Row(loaded, y, 9), Row(surface, y, 9));
}

TEST_F(ImageSurfaceTest, ReadsAndWritesFrameSequencesThroughTheCallersSession) {
  const std::wstring animation = WriteImage(L"anim.qvt", Image24(2, 2, 3));
  ImageFileSession session;
  ImageFileSession_Construct(&session, &manager_);
  cSurfaceHandle surface;
  // Opening also reads the first frame into the surface, as the red value 0x40 shows. Two further
  // reads give 0x41 and 0x42, and the one after them has nothing left.
  ASSERT_EQ(OpenImageFramesW(0, animation.c_str(), &surface, &session, 0), 1);
  EXPECT_EQ(Row(surface, 0, 3), (Bytes{0, 0, 0x40}));
  ASSERT_EQ(ReadNextImageFrame(0, 0, &surface, &session), 1);
  EXPECT_EQ(Row(surface, 0, 3), (Bytes{0, 0, 0x41}));
  ASSERT_EQ(ReadNextImageFrame(0, 0, &surface, &session), 1);
  EXPECT_EQ(ReadNextImageFrame(0, 0, &surface, &session), 0) << "past the last frame";
  CloseImageFrames(0, &session);
  EXPECT_EQ(session.input, nullptr);
  EXPECT_EQ(OpenImageFramesW(0, folder_.File(L"absent.qvt").c_str(), &surface, &session, 0), 0);

  const std::wstring written = folder_.File(L"written.qvt");
  EXPECT_EQ(CreateImageFramesW(0, written.c_str(), &surface, nullptr, 0, 0, 0, 0), 0);
  // The session was closed, and the failed open left it usable. A filter must be chosen now, since
  // writing has no input file to take one from.
  ASSERT_TRUE(session.ChooseFilterByID(kQvtId));
  // Creating the file writes the surface as its first frame. That is why the result has two frames
  // although WriteImageFrame is called once.
  ASSERT_EQ(CreateImageFramesW(0, written.c_str(), &surface, &session, 0, 0, 0, 0), 1);
  surface.SetPixel(0, 0, RGB(0x41, 0, 0));
  ASSERT_EQ(WriteImageFrame(0, &surface, &session, 0), 1);
  CloseImageFrames(0, &session);
  ImageFileSession_Destruct(&session);

  // Serves for the header and the blue and green bytes. The red ones, every third byte from offset
  // 2, are replaced by the 0x42 of the last frame read.
  TestImageFile expected = Image24(2, 2, 2);
  // Both frames are the surface after reading frame 2; the second has pixel (0, 0) changed.
  for (std::size_t i = 2; i < 12; i += 3) expected.frames[i] = 0x42;
  for (std::size_t i = 14; i < 24; i += 3) expected.frames[i] = 0x42;
  // A frame takes 2 * 2 * 3 = 12 bytes, so offset 14 is the red byte of pixel (0, 0) in the second
  // frame, the one that SetPixel changed.
  expected.frames[12 + 2] = 0x41;
  EXPECT_EQ(folder_.Read(written), expected.Bytes());
}

}  // namespace
}  // namespace qvx::test

// BMP files and bitmap resources: valid headers load their pictures,
// malformed ones are refused without touching the surface, and surfaces
// round-trip through files, open handles and memory.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "library/services/temp_file.h"
#include "library/surfaces/dib_builder.h"
#include "qvx/dib.h"
#include "qvx/errors.h"
#include "qvx/surface_handle.h"
#include "support/memory_surface.h"

namespace qvx::test {
namespace {

// Every pixel of a loaded 32-bit surface against the DIB's picture.
void ExpectPicture(const cSurfaceHandle& handle, const TestDib& dib, int tolerance) {
  // A negative biHeight marks rows stored top-down, so its magnitude is the row count: -4 gives 4
  // rows. The ASSERTs here return from this helper and not from the calling test, so a mismatch in
  // size ends the check before a pixel outside the surface is read.
  const std::int32_t rows = dib.header.biHeight < 0 ? -dib.header.biHeight : dib.header.biHeight;
  ASSERT_EQ(handle.GetWidth(), dib.header.biWidth);
  ASSERT_EQ(handle.GetHeight(), rows);
  for (std::int32_t y = 0; y < rows; ++y) {
    for (std::int32_t x = 0; x < dib.header.biWidth; ++x) {
      // Both sides count y from the top of the picture. TestDib has already placed the rows
      // according to the sign of the height, so bottom-up and top-down files share this loop.
      ASSERT_TRUE(NearColor(handle.GetPixelFast(x, y), dib.Expected(x, y), tolerance))
          << "pixel " << x << "," << y << ": " << std::hex << handle.GetPixelFast(x, y) << " for "
          << dib.Expected(x, y);
    }
  }
}

// One DIB to load: its format and size choose how TestDib encodes the picture, and form chooses
// the bytes put around it.
struct ValidCase {
  const char* name;
  DibFormat format;
  std::int32_t width;
  std::int32_t height;  // negative: top-down
  // kFileHeader writes a BMP file, kNoFileHeader writes the packed DIB alone, and kGapBeforeBits
  // writes a BMP file with filler between the table and the bits.
  enum { kFileHeader, kNoFileHeader, kGapBeforeBits } form;
  // The largest difference accepted per channel. A 5-bit channel drops the low 3 bits of a byte,
  // which can lose up to 7; the other depths must match exactly.
  int tolerance;
};

TEST(BmpFiles, ValidHeadersLoadTheirPictures) {
  // The widths exercise row padding to 4 bytes. At 1 bit, 33 pixels need (33 + 31) / 32 = 2 words,
  // so a row takes 8 bytes with one pixel in the second word; at 24 bits, 3 pixels fill 9 of 12
  // bytes; at 4 bits, 5 pixels end in the middle of a byte.
  const ValidCase cases[] = {
      {"1 bit", {1, BI_RGB, 0, {}}, 11, 3, ValidCase::kFileHeader, 0},
      {"1 bit top-down", {1, BI_RGB, 0, {}}, 33, -2, ValidCase::kFileHeader, 0},
      {"4 bits", {4, BI_RGB, 0, {}}, 5, 3, ValidCase::kFileHeader, 0},
      {"4 bits top-down, 6 colours", {4, BI_RGB, 6, {}}, 9, -4, ValidCase::kFileHeader, 0},
      {"8 bits", {8, BI_RGB, 0, {}}, 7, 5, ValidCase::kFileHeader, 0},
      {"8 bits top-down", {8, BI_RGB, 0, {}}, 3, -3, ValidCase::kFileHeader, 0},
      {"8 bits, 16 colours", {8, BI_RGB, 16, {}}, 6, 2, ValidCase::kFileHeader, 0},
      {"8 bits, 16 colours, no file header", {8, BI_RGB, 16, {}}, 6, 2, ValidCase::kNoFileHeader, 0},
      {"8 bits, bits further on", {8, BI_RGB, 0, {}}, 5, 2, ValidCase::kGapBeforeBits, 0},
      {"16 bits 5-5-5", kRgb555, 3, 4, ValidCase::kFileHeader, 7},
      {"16 bits 5-5-5 top-down", kRgb555, 5, -2, ValidCase::kFileHeader, 7},
      {"16 bits 5-6-5", kBitfields565, 3, 4, ValidCase::kFileHeader, 7},
      {"16 bits 5-6-5 top-down", kBitfields565, 3, -4, ValidCase::kNoFileHeader, 7},
      {"16 bits with the 5-5-5 masks", {16, BI_BITFIELDS, 0, {0x7C00, 0x03E0, 0x001F}}, 3, 2,
       ValidCase::kFileHeader, 7},
      {"24 bits", {24, BI_RGB, 0, {}}, 3, 4, ValidCase::kFileHeader, 0},
      {"24 bits top-down", {24, BI_RGB, 0, {}}, 5, -3, ValidCase::kFileHeader, 0},
      {"24 bits, no file header", {24, BI_RGB, 0, {}}, 1, 1, ValidCase::kNoFileHeader, 0},
      {"32 bits", {32, BI_RGB, 0, {}}, 3, 4, ValidCase::kFileHeader, 0},
      {"32 bits top-down", {32, BI_RGB, 0, {}}, 3, -4, ValidCase::kFileHeader, 0},
      {"32 bits, bit fields", kBitfields32, 5, 3, ValidCase::kFileHeader, 0},
      {"32 bits, bit fields, top-down", kBitfields32, 5, -3, ValidCase::kFileHeader, 0},
      {"32 bits, bit fields, no file header", kBitfields32, 2, 2, ValidCase::kNoFileHeader, 0},
      {"32 bits, no file header", {32, BI_RGB, 0, {}}, 4, 1, ValidCase::kNoFileHeader, 0},
      {"32 bits, bits further on", {32, BI_RGB, 0, {}}, 2, 3, ValidCase::kGapBeforeBits, 0},
  };
  for (const ValidCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TestDib dib(c.format, c.width, c.height);
    // With a gap of 6, the bits offset of a 32-bit file becomes 14 + 40 + 6 = 60, and the filler
    // is 0xA5. A loader that took the bits to follow the table at once would show the filler as
    // pixels.
    const TempFile file(c.form == ValidCase::kNoFileHeader ? dib.Packed()
                                                           : dib.File(c.form == ValidCase::kGapBeforeBits ? 6 : 0));
    cSurfaceHandle handle;
    // The surface starts at 1x1, so the sizes checked afterwards must come from the load in the
    // cases that are larger. Its 32-bit depth lets 24- and 32-bit colours be compared without
    // loss.
    HoldMemorySurface(handle, 32, 1, 1);
    ASSERT_TRUE(handle.LoadBmpFileW(file.path().c_str(), 0)) << std::hex << handle.GetLastError();
    EXPECT_EQ(handle.GetLastError(), 0u);
    ExpectPicture(handle, dib, c.tolerance);
  }
}

TEST(BmpFiles, AFileInsideAnotherIsReadFromTheHandlesPosition) {
  // The bits offset counts from the BMP's own start.
  const TestDib dib({24, BI_RGB, 0, {}}, 3, 2);
  // Seven bytes of junk come first, then a BMP with a gap of 5, then nine more bytes of junk. The
  // header gives the bits offset as 14 + 40 + 5 = 59, which is byte 66 of the outer file.
  ByteVector bytes(7, 0x5A);
  const ByteVector bmp = dib.File(5);
  bytes.insert(bytes.end(), bmp.begin(), bmp.end());
  // Bytes after the picture keep the end of the BMP apart from the end of the file, so extra data
  // behind the bits must not upset the load.
  bytes.insert(bytes.end(), 9, 0x5A);
  const TempFile file(bytes);
  const ScopedHandle in(file.Open());
  // The handle has to stand on the 'B' of the file header before the load, since that position is
  // the BMP's start.
  SetFilePointer(in.handle, 7, nullptr, FILE_BEGIN);
  cSurfaceHandle handle;
  HoldMemorySurface(handle, 32, 1, 1);
  ASSERT_TRUE(handle.LoadBmpFromHandle(in.handle, 0, 0));
  ExpectPicture(handle, dib, 0);
}

struct MalformedCase {
  const char* name;
  // A function rather than ready bytes, so a case's file is built when the loop reaches it. Many
  // of these capture locals of the test by reference, which must therefore outlive the case table.
  std::function<ByteVector()> file;
  std::uint32_t error;
};

// A valid file of the format, changed by `spoil` before it is written out.
ByteVector Spoilt(const DibFormat& format, std::function<void(TestDib&)> spoil) {
  // The bits and table are encoded by the constructor, before spoil runs. A changed header field
  // thus contradicts the data beside it, and values such as 0 bits or width 0 never reach the
  // encoder.
  TestDib dib(format, 4, 3);
  spoil(dib);
  return dib.File();
}

ByteVector Cut(ByteVector bytes, std::size_t drop) {
  // The bytes go from the end. drop must not exceed the size, or the unsigned subtraction wraps to
  // a huge length; passing size() - n keeps the first n bytes.
  bytes.resize(bytes.size() - drop);
  return bytes;
}

TEST(BmpFiles, MalformedFilesAreRefusedAndLeaveTheSurfaceAlone) {
  const DibFormat rgb32{32, BI_RGB, 0, {}};
  // At 4x3 this format has a table of 256 * 4 = 1024 bytes and 12 bytes of bits. Dropping 12 +
  // 1000 bytes removes all the bits and leaves 24 bytes of table, or 6 entries.
  const DibFormat indexed8{8, BI_RGB, 0, {}};
  // This file takes 14 + 40 + 48 = 102 bytes, with the bits at 54. An offset of 55 leaves 47 bytes
  // for the 48 needed, and an offset of 20 points into the info header.
  const TestDib base(rgb32, 4, 3);
  // Turns a change to the info header into one to a TestDib, as Spoilt takes it. change is
  // captured by value because the returned lambda outlives this call.
  const auto header = [](std::function<void(BITMAPINFOHEADER&)> change) {
    return [change](TestDib& dib) { change(dib.header); };
  };
  // A file that ends inside a header expects LibErrorEndOfFile; the later faults expect
  // SurfaceErrorInvalid. Some sizes are chosen to wrap in 32 bits: 0x10000000 rows of 16 bytes
  // make 2^32, which wraps to 0, and 0x10000 x 0x10001 pixels wrap to 0x10000. INT32_MIN has no
  // positive counterpart, so negating it overflows.
  const MalformedCase cases[] = {
      {"empty file", [] { return ByteVector{}; }, LibErrorEndOfFile},
      {"cut in the file header", [&] { return Cut(base.File(), base.File().size() - 9); }, LibErrorEndOfFile},
      {"cut in the info header", [&] { return Cut(base.File(), base.File().size() - 30); }, LibErrorEndOfFile},
      {"headerless, cut in the header", [&] { return Cut(base.Packed(), base.Packed().size() - 20); },
       LibErrorEndOfFile},
      {"cut in the bits", [&] { return Cut(base.File(), 1); }, SurfaceErrorInvalid},
      {"cut in the colour table", [&] { return Cut(TestDib(indexed8, 4, 3).File(), 12 + 1000); },
       SurfaceErrorInvalid},
      {"bit fields without their masks",
       [&] {
         TestDib dib(kBitfields32, 4, 3);
         dib.table.clear();  // a file whose bits follow the header at once
         // Offset 54 is 14 + 40, the place where the 12 bytes of masks would have to stand, so
         // header and offset agree that there is no room for them.
         return dib.File(0, 54);
       },
       SurfaceErrorInvalid},
      {"bit fields without their masks, no file header",
       [&] {
         TestDib dib(kBitfields32, 4, 3);
         dib.table.clear();
         // No offset can reveal the lack here, but the length can: the block has 40 + 48 = 88
         // bytes where masks and bits together need 100.
         return dib.Packed();
       },
       SurfaceErrorInvalid},
      {"neither BM nor a 40-byte header", [] { return ByteVector(64, 'P'); }, SurfaceErrorInvalid},
      {"longer info header", [&] { return Spoilt(rgb32, header([](auto& h) { h.biSize = 108; })); },
       SurfaceErrorInvalid},
      {"headerless, size 296", [&] {
         TestDib dib(rgb32, 4, 3);
         // 0x128 is stored as 28 01 00 00. Telling a headerless DIB by its first byte alone would
         // accept it, so the whole 32-bit size has to be compared.
         dib.header.biSize = 0x128;  // its first byte is 40
         return dib.Packed();
       },
       SurfaceErrorInvalid},
      {"run-length compression", [&] { return Spoilt(indexed8, header([](auto& h) { h.biCompression = BI_RLE8; })); },
       SurfaceErrorInvalid},
      {"unknown compression", [&] { return Spoilt(rgb32, header([](auto& h) { h.biCompression = 99; })); },
       SurfaceErrorInvalid},
      {"bit fields at 24 bits",
       [&] { return Spoilt({24, BI_RGB, 0, {}}, header([](auto& h) { h.biCompression = BI_BITFIELDS; })); },
       SurfaceErrorInvalid},
      {"bit fields with other masks",
       [&] { return Spoilt({16, BI_BITFIELDS, 0, {0xF00, 0xF0, 0xF}}, [](TestDib&) {}); }, SurfaceErrorInvalid},
      {"0 bits", [&] { return Spoilt(rgb32, header([](auto& h) { h.biBitCount = 0; })); }, SurfaceErrorInvalid},
      {"2 bits", [&] { return Spoilt(rgb32, header([](auto& h) { h.biBitCount = 2; })); }, SurfaceErrorInvalid},
      {"33 bits", [&] { return Spoilt(rgb32, header([](auto& h) { h.biBitCount = 33; })); }, SurfaceErrorInvalid},
      {"width 0", [&] { return Spoilt(rgb32, header([](auto& h) { h.biWidth = 0; })); }, SurfaceErrorInvalid},
      {"negative width", [&] { return Spoilt(rgb32, header([](auto& h) { h.biWidth = -4; })); },
       SurfaceErrorInvalid},
      {"height 0", [&] { return Spoilt(rgb32, header([](auto& h) { h.biHeight = 0; })); }, SurfaceErrorInvalid},
      {"most negative height", [&] { return Spoilt(rgb32, header([](auto& h) { h.biHeight = INT32_MIN; })); },
       SurfaceErrorInvalid},
      {"huge negative height", [&] { return Spoilt(rgb32, header([](auto& h) { h.biHeight = -0x10000000; })); },
       SurfaceErrorInvalid},
      {"rows wider than a block", [&] { return Spoilt(rgb32, header([](auto& h) { h.biWidth = 0x7FFFFFFF; })); },
       SurfaceErrorInvalid},
      {"width x height past 32 bits",
       [&] { return Spoilt(rgb32, header([](auto& h) { h.biWidth = 0x10000, h.biHeight = 0x10001; })); },
       SurfaceErrorInvalid},
      {"a block's worth the file does not hold",
       [&] { return Spoilt(rgb32, header([](auto& h) { h.biWidth = 0x1000, h.biHeight = 0x1000; })); },
       SurfaceErrorInvalid},
      {"257 colours at 8 bits", [&] { return Spoilt(indexed8, header([](auto& h) { h.biClrUsed = 257; })); },
       SurfaceErrorInvalid},
      {"3 colours at 1 bit", [&] { return Spoilt({1, BI_RGB, 0, {}}, header([](auto& h) { h.biClrUsed = 3; })); },
       SurfaceErrorInvalid},
      {"all the colours there are",
       [&] { return Spoilt(indexed8, header([](auto& h) { h.biClrUsed = 0xFFFFFFFF; })); }, SurfaceErrorInvalid},
      {"bits offset past the end", [&] { return base.File(0, 0x7FFFFFF0); }, SurfaceErrorInvalid},
      {"bits offset one byte too far", [&] { return base.File(0, 54 + 1); }, SurfaceErrorInvalid},
      {"bits offset in the header", [&] { return base.File(0, 20); }, SurfaceErrorInvalid},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TempFile file(c.file());
    cSurfaceHandle handle;
    HoldMemorySurface(handle, 32, 2, 2);
    // A marked corner pixel shows whether a refused load wrote to the old surface or replaced it
    // with another of the same size.
    handle.SetPixelFast(1, 1, 0x123456);
    EXPECT_FALSE(handle.LoadBmpFileW(file.path().c_str(), 0));
    EXPECT_EQ(handle.GetLastError(), c.error) << std::hex << handle.GetLastError();
    EXPECT_EQ(handle.GetWidth(), 2);
    EXPECT_EQ(handle.GetHeight(), 2);
    EXPECT_EQ(handle.GetPixelFast(1, 1), 0x123456u);
  }
}

// A surface whose every pixel differs, with an alpha plane.
void FillPicture(cSurfaceHandle& handle) {
  // The alpha plane has its own pitch, separate from that of the pixels, so it is indexed through
  // GetAlphaPitch.
  std::uint8_t* alpha = handle.CreateAlphaChannel();
  for (std::int32_t y = 0; y < handle.GetHeight(); ++y) {
    for (std::int32_t x = 0; x < handle.GetWidth(); ++x) {
      handle.SetPixelFast(x, y, PictureColor(x, y));
      // x goes in the high four bits and y in the low four, so values stay distinct while both are
      // below 16: pixel (2, 1) gets 33.
      alpha[y * handle.GetAlphaPitch() + x] = static_cast<std::uint8_t>(16 * x + y);
    }
  }
}

// Compares with what the saved surface really holds and not with PictureColor, so colours that a
// low depth cannot keep exactly do not count as errors. When withAlpha is false, the loaded
// surface must have no alpha plane at all.
void ExpectSamePicture(const cSurfaceHandle& loaded, const cSurfaceHandle& saved, bool withAlpha) {
  ASSERT_EQ(loaded.GetWidth(), saved.GetWidth());
  ASSERT_EQ(loaded.GetHeight(), saved.GetHeight());
  ASSERT_EQ(loaded.GetDepth(), saved.GetDepth());
  ASSERT_EQ(loaded.HasAlphaChannel(), withAlpha);
  for (std::int32_t y = 0; y < saved.GetHeight(); ++y) {
    for (std::int32_t x = 0; x < saved.GetWidth(); ++x) {
      ASSERT_EQ(loaded.GetPixelFast(x, y), saved.GetPixelFast(x, y)) << x << "," << y;
      if (withAlpha) {
        // Each plane is indexed with its own pitch, as the two surfaces need not lay out their
        // rows alike.
        ASSERT_EQ(loaded.GetAlphaBuffer()[y * loaded.GetAlphaPitch() + x],
                  saved.GetAlphaBuffer()[y * saved.GetAlphaPitch() + x]);
      }
    }
  }
}

TEST(BmpFiles, SurfacesOfEveryDepthRoundTripThroughFilesHandlesAndMemory) {
  for (std::int32_t depth : {8, 15, 16, 24, 32}) {
    cSurfaceHandle saved;
    HoldMemorySurface(saved, depth, 5, 3);
    FillPicture(saved);
    // The saved surface has an alpha plane in both passes, so flags alone decides whether a 32-bit
    // save carries it.
    for (std::uint32_t flags : {0u, 2u}) {
      // Puts both loop values in one number: depth 32 with flags 2 is traced as 322.
      SCOPED_TRACE(depth * 10 + flags);
      // Only 32-bit pixels carry the alpha plane, and only when asked to.
      const bool withAlpha = depth == 32 && flags == 2;
      {
        const TempFile file;
        ASSERT_TRUE(saved.SaveBmpFileW(file.path().c_str(), flags));
        cSurfaceHandle loaded;
        // The target is made at the saved depth because ExpectSamePicture also compares depths.
        HoldMemorySurface(loaded, depth, 1, 1);
        // The load passes 0 even when alpha is expected back, so the plane's return depends on
        // what the save stored and not on a load flag.
        ASSERT_TRUE(loaded.LoadBmpFileW(file.path().c_str(), 0));
        ExpectSamePicture(loaded, saved, withAlpha);
      }
      {
        const TempFile file;
        // This handle stays open to the end of the block, so the read and the second open below
        // both happen while it is still held.
        const ScopedHandle out(file.Open(GENERIC_WRITE));
        ASSERT_TRUE(saved.SaveBmpToHandle(out.handle, flags));
        EXPECT_EQ(file.Read().size(), saved.GetDibSize()) << "no file header";
        // Reading goes through a handle of its own, since the writing one has moved on past the
        // data it wrote.
        const ScopedHandle in(file.Open());
        cSurfaceHandle loaded;
        HoldMemorySurface(loaded, depth, 1, 1);
        ASSERT_TRUE(loaded.LoadBmpFromHandle(in.handle, 0, 0));
        ExpectSamePicture(loaded, saved, withAlpha);
      }
      {
        std::vector<std::uint8_t> block(saved.GetDibSize());
        auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
        // The bits follow the header and whatever table or masks the depth needs, which makes the
        // block a packed DIB.
        std::uint8_t* bits = block.data() + GetDibHeaderSize(depth);
        ASSERT_TRUE(saved.SaveDib(info, bits, flags));
        // The load below gets a null bits pointer and must find the bits from the header, so the
        // address worked out from info has to match the one written to.
        ASSERT_EQ(GetDibBits(info), bits);
        cSurfaceHandle loaded;
        HoldMemorySurface(loaded, depth, 1, 1);
        ASSERT_TRUE(loaded.LoadDib(info, nullptr, 0));
        ExpectSamePicture(loaded, saved, withAlpha);
      }
    }
  }
}

TEST(BmpFiles, ASavedFileIsAFileHeaderAndABottomUpPackedDib) {
  cSurfaceHandle handle;
  HoldMemorySurface(handle, 32, 3, 2);
  // The bottom-left pixel. Its three channels differ, so both the row order and the byte order can
  // be read off the file.
  handle.SetPixelFast(0, 1, RGB(1, 2, 3));
  const TempFile file;
  ASSERT_TRUE(handle.SaveBmpFileA(file.ansiPath().c_str(), 0));
  const ByteVector bytes = file.Read();
  // The file header, the info header, and two rows of 3 * 4 = 12 bytes.
  ASSERT_EQ(bytes.size(), 14u + 40 + 24);
  // Reads 32 bits in little-endian order byte by byte, as fields at offsets such as 2 and 10 are
  // not aligned. The top byte is widened to unsigned first, so that shifting it by 24 cannot reach
  // the sign bit of an int.
  const auto word = [&](std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
  };
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(word(2), 14u + 40 + 24);
  EXPECT_EQ(word(6), 0u);
  EXPECT_EQ(word(10), 54u);
  EXPECT_EQ(word(14), 40u);
  // biHeight lies 8 bytes into the info header, at 14 + 8 = 22.
  EXPECT_EQ(word(22), 2u) << "positive height";
  // Pixels are stored blue, green, red, so RGB(1, 2, 3) appears as 3, 2, 1.
  EXPECT_EQ(bytes[54], 3) << "the bottom row comes first";
  EXPECT_EQ(bytes[55], 2);
  EXPECT_EQ(bytes[56], 1);

  cSurfaceHandle loaded;
  HoldMemorySurface(loaded, 32, 1, 1);
  ASSERT_TRUE(loaded.LoadBmpFileA(file.ansiPath().c_str(), 0));
  EXPECT_EQ(loaded.GetPixelFast(0, 1), RGB(1, 2, 3));
}

TEST(BmpFiles, FilesThatCannotBeOpenedOrCreatedAreReported) {
  cSurfaceHandle handle;
  HoldMemorySurface(handle, 32, 1, 1);
  EXPECT_FALSE(handle.LoadBmpFileW(L"Q:\\no such folder\\none.bmp", 0));
  EXPECT_EQ(handle.GetLastError(), LibErrorOpen);
  // A null path is reported as a failed open, with the same error as a missing file.
  EXPECT_FALSE(handle.LoadBmpFileA(nullptr, 0));
  EXPECT_EQ(handle.GetLastError(), LibErrorOpen);
  EXPECT_FALSE(handle.SaveBmpFileW(L"Q:\\no such folder\\none.bmp", 0));
  EXPECT_EQ(handle.GetLastError(), LibErrorCreate);
  EXPECT_FALSE(handle.SaveBmpFileA("Q:\\no such folder\\none.bmp", 0));
  EXPECT_EQ(handle.GetLastError(), LibErrorCreate);

  // A handle that was given no surface. The path itself can be written, so the error must name the
  // surface and not the creation of the file.
  cSurfaceHandle empty;
  const TempFile file;
  EXPECT_FALSE(empty.SaveBmpFileW(file.path().c_str(), 0));
  EXPECT_EQ(empty.GetLastError(), SurfaceErrorInvalid);
}

// Bitmap resources of this test program (dib_resources.rc).
constexpr std::uint16_t kTwoByTwo = 101;
constexpr std::uint16_t kPromisesMoreThanItHolds = 102;

TEST(BmpResources, LoadFromTheModuleAndRefuseWhatTheResourceDoesNotHold) {
  // A null name gives the module of the running program, which holds the resources; this call adds
  // no reference, so there is nothing to free.
  HMODULE module = GetModuleHandleW(nullptr);
  cSurfaceHandle handle;
  HoldMemorySurface(handle, 32, 1, 1);
  ASSERT_TRUE(handle.LoadBmpResource(module, kTwoByTwo, 0));
  EXPECT_EQ(handle.GetWidth(), 2);
  EXPECT_EQ(handle.GetPixelFast(0, 1), RGB(0, 0, 0xFF)) << "the first row stored is the bottom one";
  EXPECT_EQ(handle.GetPixelFast(1, 0), RGB(0x10, 0x20, 0x30));

  EXPECT_FALSE(handle.LoadBmpResource(module, kPromisesMoreThanItHolds, 0));
  EXPECT_EQ(handle.GetLastError(), SurfaceErrorInvalid);
  // The picture from the first load is still held: its width of 2 differs from the initial 1, so a
  // refusal that reset the surface would show.
  EXPECT_EQ(handle.GetWidth(), 2);
  // An id with no resource behind it gives LibErrorOpen, as a missing file does, while a resource
  // with bad contents gives SurfaceErrorInvalid.
  EXPECT_FALSE(handle.LoadBmpResource(module, 999, 0));
  EXPECT_EQ(handle.GetLastError(), LibErrorOpen);
}

}  // namespace
}  // namespace qvx::test

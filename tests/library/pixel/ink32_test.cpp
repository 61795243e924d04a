// The 32-bit inks: every code's pixel, row and fill results, through the
// routines of both sets and through the blits that use them.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "pixel/alpha32.h"
#include "pixel/ink.h"
#include "pixel/ink32_ops.h"
#include "pixel/pixel32.h"
#include "pixel/pixel_words.h"
#include "ink_cases.h"
#include "test_surface.h"

namespace qvx::pixel {
namespace {

using testing::TestSurface;

using testing::Row32;

using testing::InkCase;

// Plain-set results. S has the fourth byte 0x11, D 0x5A.
const InkCase kInkTable[] = {
    // code, parameter, S, D, T, pixel, row, fill, fill with T = 0
    {1, 0x00000040, 0x11FF6432, 0x5A0A14C8, 0x00204060, 0x00843C7D, 0x00843C7D, 0x00152A94, 0x00050A64},
    {2, 0x00000000, 0x11FF6432, 0x5A0A14C8, 0x00204060, 0x11009BCD, 0xEE009BCD, 0xFFDFBF9F, 0xFFFFFFFF},
    {3, 0x00000000, 0x11FF6432, 0x5A0A14C8, 0x00204060, 0x4BF570FA, 0x4BF570FA, 0x5A2A54A8, 0x5A0A14C8},
    {4, 0x00000000, 0x11FF6432, 0x5A0A14C8, 0x00204060, 0x100A0400, 0x100A0400, 0x00000040, 0x00000000},
    {5, 0x00000000, 0x11FF6432, 0x5A0A14C8, 0x00204060, 0x5BFF74FA, 0x5BFF74FA, 0x5A2A54E8, 0x5A0A14C8},
    // Code 6 blends with pure red where D is the source's transparent value.
    {6, 0x400000FF, 0x11FF6432, 0x5A0A14C8, 0x00204060, 0x00843C7D, 0x00843C7D, 0x00152A94, 0x00050A64},
    {6, 0x400000FF, 0x11FF6432, 0x00204060, 0x00204060, 0x00FF3219, 0x00FF3219, 0x008F2030, 0x00102030},
    {8, 0x00000000, 0x11FF6432, 0x5A0A14C8, 0x00204060, 0x4A0010C8, 0x4A0010C8, 0x5A0A1488, 0x5A0A14C8},
    {9, 0x00000000, 0x11FF6432, 0x5A0A14C8, 0x00204060, 0x00FF78FA, 0x00FF78FA, 0x002A54FF, 0x5A0A14C8},
    {10, 0x00000000, 0x11FF6432, 0x5A0A14C8, 0x00204060, 0x008E8E8E, 0x008E8E8E, 0x003A3A3A, 0x00000000},
    {11, 0x00000000, 0x11FF6432, 0x5A0A14C8, 0x00204060, 0x00000096, 0x00000096, 0x00000068, 0x5A0A14C8},
    // Code 12 keeps D where it is the parameter colour's pixel form exactly.
    {12, 0x20C8140A, 0x11FF6432, 0x5A0A14C8, 0x00204060, 0x00C15057, 0x00C15057, 0x001A357A, 0x00020532},
    {12, 0x20C8140A, 0x11FF6432, 0x000A14C8, 0x00204060, 0x000A14C8, 0x000A14C8, 0x000A14C8, 0x000A14C8},
};

// The MMX set's blend keeps the source's fourth byte; nothing else differs.
std::uint32_t ForSet(std::uint32_t plain, const InkCase& c, bool mmx, std::uint32_t s) {
  return mmx && c.code == 1 ? plain | (s & 0xFF000000) : plain;
}

InkContext ContextFor(const InkCase& c, std::uint32_t t) {
  InkContext context{};
  context.parameter = static_cast<qvx::Word>(c.parameter);
  context.sourceTransparentValue = t;
  return context;
}

TEST(Ink32, TableThroughTheRoutinesOfBothSets) {
  for (const bool mmx : {false, true}) {
    const InkRoutineSet& set = *InkRoutineSetOf(kFormat32, mmx);
    for (const InkCase& c : kInkTable) {
      SCOPED_TRACE(::testing::Message() << "code " << c.code << " D " << std::hex << c.d << " mmx " << mmx);
      InkContext context = ContextFor(c, c.t);
      set.Setup(c.code)(&context);
      EXPECT_EQ(set.Pixel(c.code)(&context, c.s, c.d), ForSet(c.pixel, c, mmx, c.s));
      std::uint8_t source[8], destination[8];
      Store32(source, c.s);
      Store32(source + 4, c.s);
      Store32(destination, c.d);
      Store32(destination + 4, 0xDEADBEEF);
      set.Row(c.code)(&context, source, destination, 1);
      EXPECT_EQ(Load32(destination), ForSet(c.row, c, mmx, c.s));
      EXPECT_EQ(Load32(destination + 4), 0xDEADBEEFu);  // one pixel only
      Store32(destination, c.d);
      set.Fill(c.code)(&context, destination, 1);
      EXPECT_EQ(Load32(destination), c.fill);
      EXPECT_EQ(Load32(destination + 4), 0xDEADBEEFu);
      InkContext zero = ContextFor(c, 0);
      set.Setup(c.code)(&zero);
      Store32(destination, c.d);
      set.Fill(c.code)(&zero, destination, 1);
      EXPECT_EQ(Load32(destination), c.fillZero);
    }
  }
}

// The set is chosen by the destination's MMX bit; the source's plays no part.
TEST(Ink32, TableThroughTheBlits) {
  for (const bool destinationMmx : {false, true}) {
    for (const InkCase& c : kInkTable) {
      SCOPED_TRACE(::testing::Message() << "code " << c.code << " D " << std::hex << c.d << " mmx "
                                        << destinationMmx);
      TestSurface source(32, 7, 1, {.mmx = !destinationMmx});
      source->transparentValue = c.t;
      for (std::int32_t x = 0; x < 7; ++x) source.SetRaw(x, 0, x % 2 == 0 ? c.s : c.t);
      // Transparent ink blit: transparent source words leave D.
      TestSurface d4(32, 7, 1, {.mmx = destinationMmx});
      d4.FillRaw(c.d);
      Row32().blitTransparentInk(d4.get(), 0, 0, source.get(), 0, 0, 7, 1, c.code, c.parameter);
      for (std::int32_t x = 0; x < 7; ++x)
        EXPECT_EQ(d4.Raw(x, 0), x % 2 == 0 ? ForSet(c.pixel, c, destinationMmx, c.s) : c.d) << x;
      // Opaque ink blit: every word goes through the row routine.
      TestSurface d6(32, 1, 1, {.mmx = destinationMmx});
      d6.SetRaw(0, 0, c.d);
      Row32().blitOpaqueInk(d6.get(), 0, 0, source.get(), 0, 0, 1, 1, c.code, c.parameter);
      EXPECT_EQ(d6.Raw(0, 0), ForSet(c.row, c, destinationMmx, c.s));
      // Compressed opaque ink blit: the skip run goes through the fill routine.
      for (const std::uint32_t t : {c.t, 0u}) {
        TestSurface plain(32, 2, 1);
        plain->transparentValue = t;
        plain.SetRaw(0, 0, t);
        plain.SetRaw(1, 0, c.s == t ? c.s + 1 : c.s);
        std::uint8_t header[12];
        const std::uint32_t total = Row32().compressedSize(header, plain->pixels, 2, 1, plain->rowStep, t);
        std::vector<std::uint8_t> form(total);
        std::memcpy(form.data(), header, 12);
        Row32().compress(form.data(), plain->pixels, 2, 1, plain->rowStep, t);
        SurfaceDescriptor packed = plain.d;
        packed.pixels = form.data();
        TestSurface df(32, 1, 1, {.mmx = destinationMmx});
        df.SetRaw(0, 0, c.d);
        CompressedRoutineRowOf(kFormat32)->blitOpaqueInk(df.get(), 0, 0, &packed, 0, 0, 1, 1, c.code, c.parameter);
        EXPECT_EQ(df.Raw(0, 0), t == 0 ? c.fillZero : c.fill) << "T " << t;
      }
    }
  }
}

// Codes without routines draw nothing and call nothing.
TEST(Ink32, CodesWithoutRoutinesDrawNothing) {
  for (const std::int32_t code : {0, 7, 13, -1}) {
    TestSurface source(32, 2, 1), destination(32, 2, 1);
    source.FillRaw(0x00123456);
    destination.FillRaw(0x00ABCDEF);
    Row32().blitTransparentInk(destination.get(), 0, 0, source.get(), 0, 0, 2, 1, code, 0);
    Row32().blitOpaqueInk(destination.get(), 0, 0, source.get(), 0, 0, 2, 1, code, 0);
    EXPECT_EQ(destination.Pixels(), std::vector<std::uint32_t>(2, 0x00ABCDEF)) << code;
  }
}

// Code 12 is served by the entry after entry 11 of each array: set-up at 12,
// pixel at 24, row at 36, fill at 48 (the pointer after the fill array).
TEST(Ink32, SetLayout) {
  const InkRoutineSet* plain = InkRoutineSetOf(kFormat32, false);
  const InkRoutineSet* mmx = InkRoutineSetOf(kFormat32, true);
  EXPECT_EQ(mmx, plain + 1);
  EXPECT_EQ(plain->entries[12].setup, plain->Setup(12));
  EXPECT_EQ(plain->entries[24].pixel, plain->Pixel(12));
  EXPECT_EQ(plain->entries[36].row, plain->Row(12));
  EXPECT_EQ(plain->entries[48].fill, plain->Fill(12));
  EXPECT_NE(plain->Fill(12), nullptr);
  EXPECT_EQ(plain->entries[7].setup, nullptr);
  EXPECT_EQ(plain->entries[19].pixel, nullptr);
  EXPECT_EQ(plain->entries[31].row, nullptr);
  EXPECT_EQ(plain->entries[43].fill, nullptr);
  for (std::int32_t code = 1; code <= 12; ++code) {
    if (code == 7) continue;
    const bool same = code != 1;
    EXPECT_EQ(plain->Setup(code) == mmx->Setup(code), same) << code;
    EXPECT_EQ(plain->Pixel(code) == mmx->Pixel(code), same) << code;
    EXPECT_EQ(plain->Row(code) == mmx->Row(code), same) << code;
    EXPECT_EQ(plain->Fill(code) == mmx->Fill(code), same) << code;
    EXPECT_NE(plain->Setup(code), nullptr) << code;
  }
}

// Both blends give the same colours for every k; only the fourth byte differs.
TEST(Ink32, BlendColoursAgreeOnBothPathsForEveryCoefficient) {
  const std::uint32_t sources[] = {0x11FF0000, 0x0000FF00, 0xFF0180FF, 0x00000000, 0x7FFFFFFF, 0x80123456};
  const std::uint32_t destinations[] = {0x00000000, 0x5AFFFFFF, 0x00FE7F01, 0xFF00FF00};
  for (std::uint32_t k = 0; k <= 128; ++k) {
    TestSurface source(32, 6, 1);
    source->transparentValue = 0x01010101;  // none of the sources
    for (std::int32_t x = 0; x < 6; ++x) source.SetRaw(x, 0, sources[x]);
    for (const std::uint32_t d : destinations) {
      TestSurface plain(32, 6, 1), mmx(32, 6, 1, {.mmx = true});
      plain.FillRaw(d);
      mmx.FillRaw(d);
      Row32().blitTransparentInk(plain.get(), 0, 0, source.get(), 0, 0, 6, 1, 1, k);
      Row32().blitTransparentInk(mmx.get(), 0, 0, source.get(), 0, 0, 6, 1, 1, k);
      for (std::int32_t x = 0; x < 6; ++x) {
        EXPECT_EQ(plain.Raw(x, 0) >> 24, 0u);
        EXPECT_EQ(mmx.Raw(x, 0), plain.Raw(x, 0) | (sources[x] & 0xFF000000)) << "k " << k << " x " << x;
      }
    }
  }
  // k = 64: red 255 over red 0 gives 127.
  TestSurface source(32, 1, 1), destination(32, 1, 1);
  source.SetRaw(0, 0, 0x00FF0000);
  destination.SetRaw(0, 0, 0);
  Row32().blitOpaqueInk(destination.get(), 0, 0, source.get(), 0, 0, 1, 1, 1, 64);
  EXPECT_EQ(destination.Raw(0, 0), 0x007F0000u);
}

// Whole rows of the blend (the vector loops) give the word formula for every
// coefficient, through the opaque and the transparent ink blit.
TEST(Ink32, BlendRowsFollowTheWordFormulaForEveryCoefficient) {
  std::mt19937 random(5);
  constexpr std::int32_t w = 23;
  TestSurface source(32, w, 1);
  source->transparentValue = 0x00102030;
  std::vector<std::uint32_t> background;
  for (std::int32_t x = 0; x < w; ++x) {
    source.SetRaw(x, 0, x % 5 == 1 ? 0x00102030 : random());
    background.push_back(random());
  }
  for (const bool mmx : {false, true}) {
    for (std::uint32_t k = 0; k <= 128; ++k) {
      for (const bool transparent : {false, true}) {
        TestSurface destination(32, w, 1, {.mmx = mmx});
        for (std::int32_t x = 0; x < w; ++x) destination.SetRaw(x, 0, background[x]);
        const BlitInkRoutine blit = transparent ? Row32().blitTransparentInk : Row32().blitOpaqueInk;
        blit(destination.get(), 0, 0, source.get(), 0, 0, w, 1, 1, k);
        for (std::int32_t x = 0; x < w; ++x) {
          const std::uint32_t s = source.Raw(x, 0), d = background[x];
          const std::uint32_t blended = p32::ink::Blend(s, d, 128 - k, k) | (mmx ? s & 0xFF000000 : 0);
          const std::uint32_t expected = transparent && s == 0x00102030 ? d : blended;
          ASSERT_EQ(destination.Raw(x, 0), expected) << "k " << k << " x " << x << " mmx " << mmx;
        }
      }
    }
  }
}

// Through an alpha plane the ink result is blended by the plain alpha blend
// on both paths; alpha 0 leaves the destination even where S is not T.
TEST(Ink32, AlphaPlaneBlendsTheInkResult) {
  for (const bool mmx : {false, true}) {
    TestSurface source(32, 3, 1, {.alphaPlane = true, .mmx = mmx});
    TestSurface destination(32, 3, 1, {.mmx = mmx});
    source->transparentValue = 0x00000000;
    source.FillRaw(0x00F00F00);
    source.Alpha(0, 0) = 255;
    source.Alpha(1, 0) = 0;
    source.Alpha(2, 0) = 128;
    destination.FillRaw(0x5A0000F0);
    Row32().blitTransparentInk(destination.get(), 0, 0, source.get(), 0, 0, 3, 1, 5, 0);
    EXPECT_EQ(destination.Raw(0, 0), 0x5AF00FF0u);
    EXPECT_EQ(destination.Raw(1, 0), 0x5A0000F0u);
    EXPECT_EQ(destination.Raw(2, 0), 0x007807F0u);
  }
}

}  // namespace
}  // namespace qvx::pixel

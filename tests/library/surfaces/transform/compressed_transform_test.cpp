// A source held in the transparent-run form has no pixel at (x, y) to
// sample: stretches and rotations of it draw what they draw from the plain
// image, instead of reading the form as pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "pixel/formats.h"
#include "support/memory_surface.h"
#include "library/surfaces/run_form_surface.h"

namespace qvx::test {
namespace {

constexpr std::uint32_t kKey = 0x00FF00FF;

TEST(CompressedTransform, StretchesAndTurnsAsThePlainImage) {
  SurfacePtr plain = NewMemorySurface(32, 5, 4);
  plain->SetTransparentColor(kKey);
  FillWithPattern(*plain);
  for (std::int32_t x = 1; x < 4; ++x) SetRawPixel(*plain, x, 2, kKey);
  RunFormSurface compressed(*plain);
  using Draw = qvx::Bool32 (*)(cSurfaceImplementation & source, cSurfaceImplementation & dest);
  const struct {
    const char* what;
    std::int32_t width, height;
    Draw draw;
  } draws[] = {
      {"point-sampled", 9, 7,
       [](cSurfaceImplementation& s, cSurfaceImplementation& d) {
         return s.Stretch(&d, -1, 0, 10, 7, 1, 0, 4, 4, 0, 0, 0, 0);
       }},
      {"transparent", 9, 7,
       [](cSurfaceImplementation& s, cSurfaceImplementation& d) {
         return s.Stretch(&d, 0, 0, 9, 7, 0, 0, 5, 4, 1, 0, 0, 0);
       }},
      {"quarter turn", 4, 5, [](cSurfaceImplementation& s, cSurfaceImplementation& d) { return s.Rotate90(&d, 1); }},
      {"any angle", 7, 7,
       [](cSurfaceImplementation& s, cSurfaceImplementation& d) { return s.Rotate(&d, 30, 1, 0x00123456, 1); }},
  };
  for (const auto& d : draws) {
    SCOPED_TRACE(d.what);
    SurfacePtr expected = NewMemorySurface(32, d.width, d.height);
    SurfacePtr actual = NewMemorySurface(32, d.width, d.height);
    ASSERT_EQ(d.draw(*plain, *expected), 1);
    ASSERT_EQ(d.draw(compressed, *actual), 1);
    EXPECT_EQ(AllRawPixels(*actual), AllRawPixels(*expected));
  }
}

}  // namespace
}  // namespace qvx::test

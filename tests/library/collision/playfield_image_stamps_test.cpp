// Bank images stamped into a window's planes: through the image's full
// mask, into both planes or as platform tops.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "library/banks/image_bank_support.h"
#include "qvx/playfield_images.h"
#include "windows/play_window.h"

namespace qvx::test {
namespace {

// A window record with both planes over 64 x 32 pixels and one 16-bit
// image whose solid pixels are those of `solid` (rows of '#' and '.').
class ImageStamps : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.app = app_;
    ASSERT_EQ(lib::PlanesOf(&window_).Create(64, 32, 0, 0, 3), 1);
  }
  void TearDown() override { lib::PlanesOf(&window_).Free(); }

  std::int32_t AddPicture(const std::vector<const char*>& rows) {
    const auto w = static_cast<std::int32_t>(std::strlen(rows[0]));
    Bytes pixels;
    for (const char* row : rows) {
      // A solid pixel is any colour but black, the transparent one.
      for (std::int32_t x = 0; x < w; ++x) {
        const std::uint8_t solid = row[x] == '#' ? 0xFF : 0x00;
        pixels.insert(pixels.end(), 2, solid);
      }
    }
    return app_.Add(w, static_cast<std::int32_t>(rows.size()), 0, pixels);
  }
  bool Bit(std::int32_t plane, std::int32_t x, std::int32_t y) {
    return lib::PlanesOf(&window_).TestPoint(x, y, plane) != 0;
  }
  // The pixels set in a plane, as rows of '#' and '.' over (x, y, w, h).
  std::vector<std::string> Picture(std::int32_t plane, std::int32_t x, std::int32_t y, std::int32_t w,
                                   std::int32_t h) {
    std::vector<std::string> rows;
    for (std::int32_t v = 0; v < h; ++v) {
      std::string row;
      for (std::int32_t u = 0; u < w; ++u) row += Bit(plane, x + u, y + v) ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }

  ImageApp app_{kMode16Bit};
  PlayWindow window_{};
};

TEST_F(ImageStamps, TheFullMaskSetsAndClearsEachPlaneByItsValueBit) {
  // 17 pixels wide: the mask's rows run into a second word.
  const std::int32_t image = AddPicture({"#...............#", ".#.............#.", "..###############"});
  // The hot spot plays no part: x, y is the top-left pixel.
  app_.Image(image)->hotSpotX = 3;
  app_.Image(image)->hotSpotY = 1;
  StampImageInPlayfield(&window_, image, 5, 2, 1);
  const std::vector<std::string> stamped = {"#...............#", ".#.............#.", "..###############"};
  EXPECT_EQ(Picture(0, 5, 2, 17, 3), stamped);
  EXPECT_EQ(Picture(1, 5, 2, 17, 3), std::vector<std::string>(3, std::string(17, '.')));
  EXPECT_FALSE(Bit(0, 4, 2));
  EXPECT_FALSE(Bit(0, 22, 2));

  // Value 2 sets the platform plane and clears the same pixels of the
  // obstacle plane, leaving the others set.
  lib::PlanesOf(&window_).FillRect(0, 0, 63, 31, 1);
  StampImageInPlayfield(&window_, image, 5, 2, 2);
  EXPECT_EQ(Picture(1, 5, 2, 17, 3), stamped);
  EXPECT_EQ(Picture(0, 5, 2, 17, 3),
            (std::vector<std::string>{".###############.", "#.#############.#", "##..............."}));
}

TEST_F(ImageStamps, PlatformTopsAreTheFirstSixRowsOfEachColumn) {
  const std::int32_t solid = AddPicture({"..#", ".##", "###", "###", "###", "###", "###", "###", "###"});
  StampImagePlatformTop(&window_, solid, 10, 4);
  EXPECT_EQ(Picture(1, 10, 4, 3, 9),
            (std::vector<std::string>{"..#", ".##", "###", "###", "###", "###", "##.", "#..", "..."}));
  EXPECT_EQ(Picture(0, 10, 4, 3, 9), std::vector<std::string>(9, "...")) << "the obstacle plane is not touched";

  // The six rows from a column's top are copied, clear pixels included;
  // the plane keeps its bits above and below them.
  lib::PlanesOf(&window_).FillRect(0, 0, 63, 31, 2);
  const std::int32_t holes = AddPicture({"#.", "..", "#.", ".#", "..", "..", "..", "#.", ".#"});
  StampImagePlatformTop(&window_, holes, 30, 10);
  EXPECT_EQ(Picture(1, 30, 10, 2, 9),
            (std::vector<std::string>{"##", ".#", "##", ".#", "..", "..", "#.", "#.", "##"}));
}

TEST_F(ImageStamps, NothingHappensWithoutAWindowPlanesOrImage) {
  const std::int32_t image = AddPicture({"##", "##"});
  StampImageInPlayfield(nullptr, image, 0, 0, 3);
  StampImagePlatformTop(nullptr, image, 0, 0);
  StampImageInPlayfield(&window_, image + 1, 0, 0, 3);
  StampImagePlatformTop(&window_, 0, 0, 0);
  EXPECT_EQ(Picture(0, 0, 0, 4, 4), std::vector<std::string>(4, "...."));
  EXPECT_EQ(Picture(1, 0, 0, 4, 4), std::vector<std::string>(4, "...."));
  lib::PlanesOf(&window_).Free();
  StampImageInPlayfield(&window_, image, 0, 0, 3);
  StampImagePlatformTop(&window_, image, 0, 0);
  EXPECT_FALSE(lib::PlanesOf(&window_).HasPlanes());
}

}  // namespace
}  // namespace qvx::test

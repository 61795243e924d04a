// Counter and text objects made by the object table from definitions in
// memory, over a play window whose surface 0 has a device context (text is
// only drawn where one is), with images of the program's bank.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "appdata/bank_chunks.h"
#include "appdata/definition_chunks.h"
#include "objects/display_flags.h"
#include "objects/object_display_support.h"
#include "player/objects/object_fixture.h"
#include "qvx/images.h"
#include "qvx/media_app.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"
#include "shell/program_state.h"

namespace qvx::test {

class KindFixture : public ObjectFixture {
 protected:
  static constexpr std::int32_t kWindowWidth = 320;
  static constexpr std::int32_t kWindowHeight = 240;
  static constexpr COLORREF kBackground = 0x00000000;
  // Drawn by the redraw list, with a sprite part for the ink.
  static constexpr std::uint32_t kListedFlags = kObjectHasSprite | player::kObjectInRedrawList;

  void SetUp() override {
    SetMediaAppDisplayMode(player::Globals().mediaApp, kMode32Bit);
    application.mediaApp = player::Globals().mediaApp;
    MakeFramePlayWindow(kWindowWidth, kWindowHeight);
    cSurfaceHandle* prototype = nullptr;
    ASSERT_TRUE(GetSurfacePrototype(&prototype, 32, kTypeDibSectionWithDC, kDriverBuiltIn));
    ASSERT_NE(surface.Create(kWindowWidth, kWindowHeight, prototype), nullptr);
    surface.Fill(kBackground);
    ASSERT_EQ(AttachWindowSurface(application.framePlayWindow, &surface), 1);
  }
  void TearDown() override {
    if (frame.runHeader) player::DestroyAllObjects(*frame.runHeader);
    DetachWindowSurface(application.framePlayWindow);
    for (const std::int32_t image : images_) DeleteImage(application.mediaApp, image);
  }

  // A solid image of the bank, its hot spot at its top-left corner.
  std::uint16_t Image(std::int32_t width, std::int32_t height, COLORREF colour) {
    const std::vector<std::uint8_t> pixels = tools::SolidPixels(width, height, colour);
    const std::int32_t image = AddImage(application.mediaApp, width, height, 0, 0, 0, 0, RGB(255, 0, 255),
                                        kMode24Bit, pixels.data(), nullptr);
    EXPECT_GT(image, 0);
    images_.push_back(image);
    return static_cast<std::uint16_t>(image);
  }

  // The object measured and drawn as the display pass does it.
  void Show(ObjectHeader* object) {
    ASSERT_NE(object, nullptr);
    player::MeasureObject(*object);
    player::DrawObject(*object);
  }

  COLORREF Pixel(std::int32_t x, std::int32_t y) {
    COLORREF32 colour = 0;
    surface.GetPixel(x, y, &colour);
    return colour & 0xFFFFFF;
  }
  // Whether a pixel of the colour lies in the rectangle.
  bool Contains(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, COLORREF colour) {
    for (std::int32_t y = std::max(top, 0); y < std::min(bottom, kWindowHeight); ++y) {
      for (std::int32_t x = std::max(left, 0); x < std::min(right, kWindowWidth); ++x) {
        if (Pixel(x, y) == colour) return true;
      }
    }
    return false;
  }

  cSurfaceHandle surface;

 private:
  std::vector<std::int32_t> images_;
};

}  // namespace qvx::test

// A surface that holds a plain surface's pixels in the transparent-run
// form, as image surfaces hold compressed images: no pixel can be read at
// (x, y), and its routine row is the compressed-source row.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "pixel/routine_table.h"
#include "support/memory_surface.h"

namespace qvx::test {

class RunFormSurface final : public cSurfaceImplementation {
 public:
  explicit RunFormSurface(const cSurfaceImplementation& plain) {
    SetDepth(plain.depth);
    width = clipRight = plain.width;
    height = clipBottom = plain.height;
    transparentColor = plain.transparentColor;
    transparentValue = plain.transparentValue;
    const PixelRoutineRow& row = *pixel::RoutineRowOf(formatIndex);
    // The measure writes the head that the compressor continues from.
    std::uint8_t head[12];
    form_.resize(row.compressedSize(head, plain.pixels, width, height, plain.rowStep, transparentValue));
    std::memcpy(form_.data(), head, sizeof head);
    row.compress(form_.data(), plain.pixels, width, height, plain.rowStep, transparentValue);
    allocation = pixels = form_.data();
    routines = pixel::CompressedRoutineRowOf(formatIndex);
  }
  qvx::Bool32 IsCompressed() override { return 1; }
  cSurfaceImplementation* CreateSimilar(std::int32_t w, std::int32_t h) override {
    cSurfaceImplementation* made = NewMemorySurface(depth, w, h).release();
    if (made) made->SetTransparentColor(transparentColor);
    return made;
  }

 private:
  std::vector<std::uint8_t> form_;
};

}  // namespace qvx::test

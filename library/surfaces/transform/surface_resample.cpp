// Filtered resampling, one direction per pass, in 24-bit colour: a source
// of another depth is read through a 24-bit working line and a destination
// of another depth is written through one. Transparency-aware passes treat
// transparent pixels (alpha 0, or the transparent colour without an alpha
// plane) as holes: a pixel whose weight falls mostly on holes becomes the
// transparent colour, the others take their colour from the opaque pixels.
#include <algorithm>
#include <optional>

#include "qvx/surface_implementation.h"
#include "surfaces/memory/buffer_surface.h"
#include "surfaces/owned_surface.h"
#include "surfaces/transform/resample_table.h"
#include "surfaces/memory/surface_memory.h"

namespace lib = qvx::lib;

namespace {

constexpr std::int32_t kWorkingDepth = 24;
constexpr std::uint32_t kHalf = 32768;

// A line of 24-bit pixels (bytes blue, green, red) `step` bytes apart.
struct Line {
  std::uint8_t* pixels;
  std::intptr_t step;
};

// The alpha bytes of a source line, or none.
struct AlphaLine {
  const std::uint8_t* bytes;
  std::intptr_t step;
};

void StoreChannels(std::uint8_t* out, std::uint32_t blue, std::uint32_t green, std::uint32_t red) {
  out[0] = static_cast<std::uint8_t>(blue);
  out[1] = static_cast<std::uint8_t>(green);
  out[2] = static_cast<std::uint8_t>(red);
}

// Every output position of `table` from the source line: per channel the
// weighted sum in 16.16 fixed point, rounded.
void ResampleLine(const lib::ResampleTable& table, Line source, Line dest) {
  std::uint8_t* out = dest.pixels;
  for (std::int32_t j = 0; j < table.size(); ++j, out += dest.step) {
    const lib::ResampleTable::Entry& e = table[j];
    std::uint32_t blue = kHalf, green = kHalf, red = kHalf;
    const std::uint8_t* p = source.pixels + e.first * source.step;
    const std::int32_t count = e.last - e.first + 1;
    for (std::int32_t k = 0; k < count; ++k, p += source.step) {
      const auto weight = static_cast<std::uint32_t>(e.weights[k]);
      blue += weight * p[0];
      green += weight * p[1];
      red += weight * p[2];
    }
    StoreChannels(out, std::min<std::uint32_t>(blue, 0xFF0000) >> 16, std::min<std::uint32_t>(green, 0xFF0000) >> 16,
                  std::min<std::uint32_t>(red, 0xFF0000) >> 16);
  }
}

// The same with holes: their weight counts apart, and decides whether the
// position is transparent or takes the colour of the opaque pixels alone.
void ResampleLineWithHoles(const lib::ResampleTable& table, Line source, AlphaLine alpha, Line dest,
                           COLORREF32 transparent) {
  const auto tBlue = static_cast<std::uint8_t>(transparent >> 16);
  const auto tGreen = static_cast<std::uint8_t>(transparent >> 8);
  const auto tRed = static_cast<std::uint8_t>(transparent);
  std::uint8_t* out = dest.pixels;
  for (std::int32_t j = 0; j < table.size(); ++j, out += dest.step) {
    const lib::ResampleTable::Entry& e = table[j];
    std::uint32_t blue = kHalf, green = kHalf, red = kHalf;
    std::uint32_t holes = 0, opaque = 0;
    const std::uint8_t* p = source.pixels + e.first * source.step;
    const std::uint8_t* a = alpha.bytes ? alpha.bytes + e.first * alpha.step : nullptr;
    const std::int32_t count = e.last - e.first + 1;
    for (std::int32_t k = 0; k < count; ++k, p += source.step) {
      const auto weight = static_cast<std::uint32_t>(e.weights[k]);
      const bool hole = a ? a[k * alpha.step] == 0 : (p[0] == tBlue && p[1] == tGreen && p[2] == tRed);
      if (hole) {
        holes += weight;
        continue;
      }
      opaque += weight;
      blue += weight * p[0];
      green += weight * p[1];
      red += weight * p[2];
    }
    if (holes == 0) {
      StoreChannels(out, std::min<std::uint32_t>(blue, 0xFF0000) >> 16, std::min<std::uint32_t>(green, 0xFF0000) >> 16,
                    std::min<std::uint32_t>(red, 0xFF0000) >> 16);
    } else if (opaque < holes) {
      StoreChannels(out, tBlue, tGreen, tRed);
    } else {
      StoreChannels(out, std::min<std::uint32_t>(blue / opaque, 255), std::min<std::uint32_t>(green / opaque, 255),
                    std::min<std::uint32_t>(red / opaque, 255));
    }
  }
}

// A 24-bit memory surface, as the 24-bit memory prototype makes them.
class WorkingSurface {
 public:
  bool Make(std::int32_t width, std::int32_t height) {
    return surface_.SetDepthAndPalette(kWorkingDepth) && surface_.Resize(width, height);
  }
  cBufferSurface* get() { return &surface_; }

 private:
  cBufferSurface surface_;
};

// One pass: rows (horizontal) or columns (vertical). `count` lines of the
// source, each `sourceLength` long from (sourceX, sourceY), become `count`
// lines of `destLength` in the destination from (0, 0).
struct Pass {
  bool columns;
  cSurfaceImplementation* source;
  std::int32_t sourceX;
  std::int32_t sourceY;
  std::int32_t sourceLength;
  cSurfaceImplementation* dest;
  std::int32_t destLength;
  std::int32_t count;
  bool transparencyAware;
  COLORREF32 transparent;

  // Extent of the lines across and along, in the source and destination.
  std::int64_t SourceWidth() const { return columns ? count : sourceLength; }
  std::int64_t SourceHeight() const { return columns ? sourceLength : count; }
  std::int64_t DestWidth() const { return columns ? count : destLength; }
  std::int64_t DestHeight() const { return columns ? destLength : count; }

  // Sizes that are all there and rectangles inside both surfaces: a pass
  // never reads or writes outside them.
  bool Valid() const {
    return source && dest && sourceLength >= 1 && destLength >= 1 && count >= 1 && sourceX >= 0 && sourceY >= 0 &&
           sourceX + SourceWidth() <= source->width && sourceY + SourceHeight() <= source->height &&
           DestWidth() <= dest->width && DestHeight() <= dest->height;
  }

  // The line of a 24-bit surface from (x, y): along the row, or down the
  // column.
  Line LineOf(cSurfaceImplementation& s, std::int32_t x, std::int32_t y) const {
    return Line{s.PixelAddress(x, y), columns ? s.rowStep : 3};
  }
};

void RunPass(const Pass& pass) {
  if (!pass.Valid()) return;
  lib::ResampleTable table;
  if (!table.Build(pass.destLength, pass.sourceLength,
                   static_cast<double>(pass.destLength) / static_cast<double>(pass.sourceLength))) {
    return;
  }
  cSurfaceImplementation& source = *pass.source;
  cSurfaceImplementation& dest = *pass.dest;
  const bool readInPlace = source.depth == kWorkingDepth;
  const bool writeInPlace = dest.depth == kWorkingDepth;
  WorkingSurface sourceLine;
  WorkingSurface destLine;
  // Working lines lie along a row, or down a column.
  auto make = [&](WorkingSurface& line, std::int32_t length) {
    return pass.columns ? line.Make(1, length) : line.Make(length, 1);
  };
  if ((!readInPlace && !make(sourceLine, pass.sourceLength)) || (!writeInPlace && !make(destLine, pass.destLength))) {
    return;
  }
  const lib::SurfaceLock sourceLock(&source);
  const lib::SurfaceLock destLock(&dest);
  const lib::SurfaceLock sourceLineLock(sourceLine.get());
  const lib::SurfaceLock destLineLock(destLine.get());
  if (!sourceLock || !destLock || (!readInPlace && !sourceLineLock) || (!writeInPlace && !destLineLock)) return;
  const bool alphaHoles = pass.transparencyAware && source.alpha;
  for (std::int32_t n = 0; n < pass.count; ++n) {
    const std::int32_t x = pass.sourceX + (pass.columns ? n : 0);
    const std::int32_t y = pass.sourceY + (pass.columns ? 0 : n);
    Line from;
    if (readInPlace) {
      from = pass.LineOf(source, x, y);
    } else {
      if (!source.Blit(sourceLine.get(), 0, 0, x, y, pass.columns ? 1 : pass.sourceLength,
                       pass.columns ? pass.sourceLength : 1, 0, 0, 0, 0)) {
        return;
      }
      from = pass.LineOf(*sourceLine.get(), 0, 0);
    }
    const AlphaLine alpha = alphaHoles ? AlphaLine{source.AlphaAddress(x, y), pass.columns ? source.alphaRowStep : 1}
                                       : AlphaLine{nullptr, 0};
    const std::int32_t destX = pass.columns ? n : 0;
    const std::int32_t destY = pass.columns ? 0 : n;
    const Line to = writeInPlace ? pass.LineOf(dest, destX, destY) : pass.LineOf(*destLine.get(), 0, 0);
    if (pass.transparencyAware) {
      ResampleLineWithHoles(table, from, alpha, to, pass.transparent);
    } else {
      ResampleLine(table, from, to);
    }
    if (!writeInPlace) {
      destLine.get()->Blit(&dest, destX, destY, 0, 0, pass.columns ? 1 : pass.destLength,
                           pass.columns ? pass.destLength : 1, 0, 0, 0, 0);
    }
  }
}

}  // namespace

void cSurfaceImplementation::ResampleRows(cSurfaceImplementation* source, std::int32_t sourceX, std::int32_t sourceY,
                                          std::int32_t sourceWidth, std::int32_t, cSurfaceImplementation* dest,
                                          std::int32_t destWidth, std::int32_t rowCount, qvx::Bool32 transparencyAware,
                                          COLORREF32 transparent) {
  RunPass(Pass{false, source, sourceX, sourceY, sourceWidth, dest, destWidth, rowCount, transparencyAware != 0,
               transparent});
}

void cSurfaceImplementation::ResampleColumns(cSurfaceImplementation* source, std::int32_t sourceX, std::int32_t sourceY,
                                             std::int32_t, std::int32_t sourceHeight, cSurfaceImplementation* dest,
                                             std::int32_t columnCount, std::int32_t destHeight,
                                             qvx::Bool32 transparencyAware, COLORREF32 transparent) {
  RunPass(Pass{true, source, sourceX, sourceY, sourceHeight, dest, destHeight, columnCount, transparencyAware != 0,
               transparent});
}

void cSurfaceImplementation::Resample(cSurfaceImplementation* source, std::int32_t sourceX, std::int32_t sourceY,
                                      std::int32_t sourceWidth, std::int32_t sourceHeight, cSurfaceImplementation* dest,
                                      std::int32_t destWidth, std::int32_t destHeight, qvx::Bool32 transparencyAware,
                                      COLORREF32 transparent) {
  if (!source || !dest || sourceWidth < 1 || sourceHeight < 1) return;
  const bool sameWidth = destWidth == sourceWidth;
  const bool sameHeight = destHeight == sourceHeight;
  if (sameWidth && sameHeight) {
    source->Blit(dest, 0, 0, sourceX, sourceY, sourceWidth, sourceHeight, 0, 0, 0, 0);
  } else if (sameWidth) {
    ResampleColumns(source, sourceX, sourceY, sourceWidth, sourceHeight, dest, sourceWidth, std::max(destHeight, 1),
                    transparencyAware, transparent);
  } else if (sameHeight) {
    ResampleRows(source, sourceX, sourceY, sourceWidth, sourceHeight, dest, std::max(destWidth, 1), sourceHeight,
                 transparencyAware, transparent);
  } else {
    const lib::OwnedSurface rows(source->CreateSimilar(destWidth, sourceHeight));
    if (!rows) return;
    ResampleRows(source, sourceX, sourceY, sourceWidth, sourceHeight, rows.get(), destWidth, sourceHeight,
                 transparencyAware, transparent);
    ResampleColumns(rows.get(), 0, 0, destWidth, sourceHeight, dest, destWidth, destHeight, transparencyAware,
                    transparent);
  }
}

// The pixels of the demo's frame that `scripts/play --check` reads: where
// (frame coordinates, the frame window's client area), what colour, and
// what they show. Every item the demo shows adds its rows here, and keeps
// clear of the other rows; the background rows lie near the frame's
// corners and edges.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

namespace qvx::tools {

struct DemoSample {
  std::int32_t x;
  std::int32_t y;
  COLORREF colour;
  const char* what;
};

std::span<const DemoSample> DemoSamples();

}  // namespace qvx::tools

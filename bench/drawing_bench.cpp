// Drawing on 640x480 32-bit surfaces: flood fill of the whole frame (its
// scanning reads every pixel, its runs go through the fill routine), one-
// pixel lines, the gradient fill through GDI and a shape composed through
// its temporaries. Pixel figures are MPix/s with the ratio of the bytes
// written per second to memset's bandwidth.
#include <string>

#include "harness.h"
#include "qvx/fills.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"

namespace {

constexpr std::int32_t kWidth = 640;
constexpr std::int32_t kHeight = 480;
constexpr double kPixels = static_cast<double>(kWidth) * kHeight;

void MakeSurface(cSurfaceHandle& surface, std::int32_t type) {
  cSurfaceHandle* prototype = nullptr;
  GetSurfacePrototype(&prototype, 32, type, qvx::kDriverBuiltIn);
  surface.Create(kWidth, kHeight, prototype);
}

void ReportPixels(const std::string& name, double pixels, double seconds) {
  bench::Report(name, pixels / seconds / 1e6, "MPix/s",
                pixels * 4 / seconds / bench::References().memsetBytesPerSecond);
}

void FloodFill(std::int32_t type, const std::string& name) {
  cSurfaceHandle frame;
  MakeSurface(frame, type);
  // Two colours in turn, so that every call fills the whole frame.
  const COLORREF32 colours[2] = {0x336699, 0x996633};
  int turn = 0;
  const double seconds = bench::FastestSeconds([&] {
    frame.FloodFill(320, 240, nullptr, nullptr, nullptr, nullptr, colours[turn ^= 1], 0, 0, 0, 0, 0);
  });
  ReportPixels(name, kPixels, seconds);
}

void Lines() {
  cSurfaceHandle frame;
  MakeSurface(frame, qvx::kTypeMemory);
  // 48 lines across the frame, corner to corner and edge to edge.
  double pixels = 0;
  const double seconds = bench::FastestSeconds([&] {
    pixels = 0;
    for (std::int32_t i = 0; i < 24; ++i) {
      frame.DrawLine(i * 26, 0, kWidth - 1 - i * 26, kHeight - 1, 1, 0x336699);
      frame.DrawLine(0, i * 20, kWidth - 1, kHeight - 1 - i * 20, 1, 0x996633);
      pixels += kHeight + kWidth;
    }
  });
  bench::Report("DrawLine, one pixel wide, 640x480x32 memory", pixels / seconds / 1e6, "MPix/s");
}

void Gradient() {
  cSurfaceHandle frame;
  MakeSurface(frame, qvx::kTypeDibSection);
  CFillDir fill(0x102030, 0xF0E0D0, 1, 0, 0);
  const double seconds = bench::FastestSeconds([&] { fill.FillRect(&frame, 0, 0, kWidth, kHeight, 1); });
  ReportPixels("CFillDir::FillRect, 224 bands, 640x480x32 DIB section", kPixels, seconds);
}

// Two parts through two new DIB sections. Under Wine most of the time goes
// to the first touch of a new section's pixels (about 1 ms each at this
// size) and, for outlines wider than one pixel, to its wide pens.
void ComposedEllipse(std::int32_t thickness) {
  cSurfaceHandle frame;
  MakeSurface(frame, qvx::kTypeDibSection);
  CFillFlat interior(0x336699);
  CFillFlat outline(0x996633);
  const double seconds = bench::FastestSeconds(
      [&] { frame.DrawEllipseEx(100, 100, 300, 300, &interior, thickness, &outline, 0, 0, 0, 0, 1); });
  bench::Report("DrawEllipseEx 200x200, outline " + std::to_string(thickness) + ", 32-bit DIB section",
                seconds * 1e6, "us/call");
}

void Suite() {
  AttachSurfaceLibrary();
  FloodFill(qvx::kTypeMemory, "FloodFill, whole frame, 640x480x32 memory");
  FloodFill(qvx::kTypeDibSection, "FloodFill, whole frame, 640x480x32 DIB section");
  Lines();
  Gradient();
  ComposedEllipse(1);
  ComposedEllipse(3);
  DetachSurfaceLibraryThread();
}

const bench::Register kRegister("drawing", Suite);

}  // namespace

// Full-surface FillRect on 640x480 surfaces of every depth, made from the
// built-in memory and DIB-section prototypes. Each figure is MPix/s and the
// ratio of the bytes filled per second to memset's bandwidth.
#include <string>

#include "harness.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"
#include "surfaces/factory/surface_prototypes.h"

namespace {

constexpr std::int32_t kWidth = 640;
constexpr std::int32_t kHeight = 480;
// Not black, which some depths store as 0 and memset would match trivially.
constexpr COLORREF32 kColour = 0x00336699;

void MeasureFill(const std::string& name, const cSurfaceHandle* prototype) {
  cSurfaceHandle surface;
  cSurfaceImplementation* made = surface.Create(kWidth, kHeight, prototype);
  if (!made || !made->allocation) {
    bench::Report(name + " (no surface)", 0, "MPix/s");
    return;
  }
  const double seconds = bench::FastestSeconds([&] {
    made->FillRect(0, 0, kWidth, kHeight, kColour);
    bench::Keep(made->pixels[0]);
  });
  const double bytes = static_cast<double>(kWidth) * made->bytesPerPixel * kHeight;
  bench::Report(name, kWidth * kHeight / seconds / 1e6, "MPix/s",
                bytes / seconds / bench::References().memsetBytesPerSecond);
}

void Suite() {
  AttachSurfaceLibrary();
  for (const std::int32_t depth : {8, 15, 16, 24, 32}) {
    const std::string suffix = " 640x480x" + std::to_string(depth);
    MeasureFill("FillRect, memory surface" + suffix, qvx::lib::MemoryPrototype(depth));
    MeasureFill("FillRect, DIB section" + suffix, qvx::lib::DibSectionPrototype(depth));
  }
  DetachSurfaceLibraryThread();
}

const bench::Register kRegister("fill", Suite);

}  // namespace

// The visibility scans over a surface's pixels (or a view of its alpha
// plane), which the caller has locked: whether every pixel, or none, equals
// the transparent value, and the bounds of the pixels that differ from it.
#pragma once

#include <windows.h>

#include "qvx/surface_descriptor.h"

namespace qvx::lib {

bool ScanAllTransparent(const SurfaceDescriptor& surface);
bool ScanNoneTransparent(const SurfaceDescriptor& surface);
// (left, top, right + 1, bottom + 1) of the visible pixels; with none,
// (width - 1, height - 1, 1, 1).
void ScanVisibleBounds(const SurfaceDescriptor& surface, RECT* bounds);

}  // namespace qvx::lib

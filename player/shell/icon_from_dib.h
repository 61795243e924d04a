// The icon of a sub-application window, made from the DIB its data holds.
#pragma once

#include <windows.h>

#include <cstddef>

namespace qvx::player {

// The DIB is a BITMAPINFOHEADER, a colour table (16 entries at 4 bits per
// pixel, else 256), the colour pixels and a 1-bit mask that starts 256
// bytes after the pixels for a 16-pixel-wide icon and 1024 bytes after
// them otherwise. Null when the block does not hold those parts or the
// system refuses.
HICON CreateIconFromDib(const void* dib, std::size_t size);

}  // namespace qvx::player

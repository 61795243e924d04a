// Sizes within device-independent bitmaps (DIBs): a 40-byte
// BITMAPINFOHEADER, a colour table (up to 8 bits a pixel) or three colour
// masks, then rows padded to 4 bytes. Depth 15 is stored with 16 bits a
// pixel. Surfaces load and save DIBs and BMP files through cSurfaceHandle.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"

// Header and colour table as the library writes them: 40 + 4 x 2^depth up to
// 8 bits, 52 at depth 16 (the 5-6-5 masks follow the header), 40 otherwise.
QVXS2_API std::uint32_t GetDibHeaderSize(std::int32_t depth);
// Bytes in one row of `width` pixels.
QVXS2_API std::int32_t GetDibPitch(std::int32_t width, std::int32_t depth);
// Header, colour table and rows. A negative height (rows stored top-down)
// counts by its magnitude; 0 when the DIB would not fit in one block.
QVXS2_API std::uint32_t GetDibSize(std::int32_t width, std::int32_t height, std::int32_t depth);
// The first byte of the bits that follow a DIB's header: past the three
// masks of a deep BI_BITFIELDS DIB, or past the colour table of the used
// colours (2^bit count when 0, never more) up to 8 bits a pixel.
QVXS2_API void* GetDibBits(const BITMAPINFO* info);

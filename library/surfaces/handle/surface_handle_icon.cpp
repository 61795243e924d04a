// An icon or cursor showing a surface: the image is centred on a 24-bit
// canvas of the icon's size (scaled down, keeping its proportions, when it
// is larger), and the background colour becomes the transparent part.
#include <vector>

#include "qvx/surface_handle.h"
#include "surfaces/factory/surface_prototypes.h"

namespace {

constexpr std::int32_t kCanvasDepth = 24;
// Stretch flags of the scaled-down image: resample, transparent as holes.
constexpr std::uint32_t kScaleFlags = qvx::kStretchResample | qvx::kStretchResampleTransparent;

struct Placement {
  std::int32_t x, y, width, height;
};

// Where the image goes on an icon of iconWidth x iconHeight.
Placement Place(std::int32_t width, std::int32_t height, std::int32_t iconWidth, std::int32_t iconHeight) {
  Placement p{0, 0, width, height};
  if (width > iconWidth || height > iconHeight) {
    // The side that is larger in proportion limits the scale.
    if (height * 256 / iconHeight > width * 256 / iconWidth) {
      p.height = iconHeight;
      p.width = width * iconHeight / height;
    } else {
      p.width = iconWidth;
      p.height = height * iconWidth / width;
    }
    if (p.width < 1) p.width = 1;
    if (p.height < 1) p.height = 1;
  }
  p.x = (iconWidth - p.width) / 2;
  p.y = (iconHeight - p.height) / 2;
  return p;
}

// The colour image (background turned black) and the 1-bit mask (background
// set; rows padded to 16 bits, leftmost pixel in the top bit) of a 24-bit
// canvas.
HICON BuildIcon(cSurfaceImplementation* canvas, COLORREF32 background, const POINT* hotSpot) {
  const std::int32_t width = canvas->width;
  const std::int32_t height = canvas->height;
  const std::size_t colourRow = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  const std::size_t maskRow = static_cast<std::size_t>((width + 15) >> 4) * 2;
  std::vector<std::uint8_t> colour(colourRow * height);
  std::vector<std::uint8_t> mask(maskRow * height);
  const std::uint8_t blue = static_cast<std::uint8_t>(background >> 16);
  const std::uint8_t green = static_cast<std::uint8_t>(background >> 8);
  const std::uint8_t red = static_cast<std::uint8_t>(background);
  if (!canvas->Lock()) return nullptr;
  for (std::int32_t y = 0; y < height; ++y) {
    const std::uint8_t* source = canvas->PixelAddress(0, y);
    std::uint8_t* target = &colour[colourRow * y];
    for (std::int32_t x = 0; x < width; ++x, source += 3, target += 3) {
      if (source[0] == blue && source[1] == green && source[2] == red) {
        mask[maskRow * y + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      } else {
        target[0] = source[0];
        target[1] = source[1];
        target[2] = source[2];
      }
    }
  }
  canvas->Unlock();

  HICON icon = nullptr;
  HBITMAP maskBitmap = ::CreateBitmap(width, height, 1, 1, mask.data());
  HDC screen = ::GetDC(nullptr);
  HBITMAP colourBitmap = screen ? ::CreateCompatibleBitmap(screen, width, height) : nullptr;
  if (colourBitmap) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down: row 0 first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    ::SetDIBits(screen, colourBitmap, 0, height, colour.data(), &info, DIB_RGB_COLORS);
  }
  if (screen) ::ReleaseDC(nullptr, screen);
  if (maskBitmap && colourBitmap) {
    ICONINFO description{};
    description.fIcon = hotSpot ? FALSE : TRUE;
    description.xHotspot = hotSpot ? static_cast<DWORD>(hotSpot->x) : 0;
    description.yHotspot = hotSpot ? static_cast<DWORD>(hotSpot->y) : 0;
    description.hbmMask = maskBitmap;
    description.hbmColor = colourBitmap;
    icon = ::CreateIconIndirect(&description);
  }
  if (maskBitmap) ::DeleteObject(maskBitmap);
  if (colourBitmap) ::DeleteObject(colourBitmap);
  return icon;
}

}  // namespace

HICON cSurfaceHandle::CreateIcon(std::int32_t iconWidth, std::int32_t iconHeight, COLORREF32 background,
                                 const POINT* hotSpot) {
  if (iconWidth == 0) iconWidth = ::GetSystemMetrics(SM_CXICON);
  if (iconHeight == 0) iconHeight = ::GetSystemMetrics(SM_CYICON);
  if (iconWidth <= 0 || iconHeight <= 0) return nullptr;
  cSurfaceHandle canvas;
  if (!canvas.Create(iconWidth, iconHeight, qvx::lib::MemoryPrototype(kCanvasDepth))) return nullptr;
  if (canvas.implementation->depth != kCanvasDepth || !canvas.implementation->pixels) return nullptr;
  canvas.Fill(background);
  const std::int32_t width = implementation->width;
  const std::int32_t height = implementation->height;
  if (width > 0 && height > 0) {
    const Placement p = Place(width, height, iconWidth, iconHeight);
    if (p.width != width || p.height != height) {
      implementation->Stretch(canvas.implementation, p.x, p.y, p.width, p.height, 0, 0, width, height, 0, 0, 0,
                              kScaleFlags);
    } else {
      implementation->Blit(canvas.implementation, p.x, p.y, 0, 0, width, height, 0, 0, 0, 0);
    }
  }
  return BuildIcon(canvas.implementation, background, hotSpot);
}

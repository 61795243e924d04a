// Adding images: from a caller's pixels in any DepthMode (plain, run coded,
// in the transparent-run form, or 16-colour), converted to the
// application's mode, optionally stored compressed and shared with an equal
// image; and from DIBs.
//
// Pixels handed over come from application data, so what they claim is
// checked before it is believed: a run-coded stream may not write past its
// buffer nor be read past the longest stream its image can have, and a
// transparent-run form must be whole and fit its image.
#include <cstring>
#include <memory>

#include "app/depth_modes.h"
#include "app/media_app.h"
#include "banks/image_bank.h"
#include "banks/image_run_coding.h"
#include "banks/resource_bank.h"
#include "palettes/shared_palette.h"
#include "pixel/pixel8.h"
#include "pixel/pixel_words.h"
#include "pixel/run_form.h"
#include "qvx/image_surfaces.h"
#include "qvx/memory.h"
#include "qvx/surface_handle.h"
#include "surfaces/image/image_rows.h"
#include "surfaces/image/image_surface.h"

namespace lib = qvx::lib;

namespace {

// A zero-filled block of the library heap for the length of one addition.
class Scratch {
 public:
  bool Allocate(std::size_t size) {
    std::uint8_t* block = nullptr;
    if (size > lib::kLargestImageBlock || !qvx::AllocateBlock(size, block)) return false;
    block_.reset(block);
    return true;
  }
  std::uint8_t* get() const { return block_.get(); }

 private:
  struct Free {
    void operator()(std::uint8_t* block) const { qvx::FreeBlock(block); }
  };
  std::unique_ptr<std::uint8_t, Free> block_;
};

// A palette reference released at the end of the scope.
struct PaletteReference {
  SharedPalette* palette = nullptr;
  ~PaletteReference() { ReleaseSharedPalette(palette); }
};

constexpr bool IsFourBitMode(std::uint32_t mode) { return mode == qvx::kMode4Bit || mode == qvx::kMode4BitImage; }

// The transparent colour as the application's mode can show it.
COLORREF32 ReduceTransparent(const MediaApp* app, std::uint32_t mode, COLORREF32 colour) {
  if (colour == 0) return 0;
  switch (mode) {
    case qvx::kMode8Bit: {
      if (!app->palette) return colour;
      const PALETTEENTRY& entry = app->palette->entries[qvx::GetNearestPaletteIndex(app->palette, colour) & 0xFF];
      return qvx::Rgb(entry.peRed, entry.peGreen, entry.peBlue);
    }
    case qvx::kMode15Bit: return colour & 0xF8F8F8;
    case qvx::kMode16Bit: return colour & 0xF8FCF8;
    default: return colour;
  }
}

// A 256-entry LOGPALETTE of version 0x300, or null.
const LOGPALETTE* AsLogPalette(const void* colours) {
  const auto* palette = static_cast<const LOGPALETTE*>(colours);
  return palette && palette->palVersion == 0x300 && palette->palNumEntries == 256 ? palette : nullptr;
}

// What AddImage was handed, and what it made of it.
struct Request {
  MediaApp* app = nullptr;
  std::uint32_t width = 0, height = 0;
  std::int32_t hotSpotX = 0, hotSpotY = 0, actionPointX = 0, actionPointY = 0;
  COLORREF32 transparent = 0;
  std::uint32_t flags = 0;
  const std::uint8_t* pixels = nullptr;
  const void* colours = nullptr;

  std::uint32_t appMode = 0;
  std::int32_t appDepth = 0;
  std::uint32_t sourceMode = 0;
  bool sourceRunForm = false;
  bool wantRunForm = false;
  lib::ImageBlockSizes stored{};  // in the application's mode, with the alpha plane asked for
  std::uint32_t sourceBytes = 0;  // the source's pixels before any expansion
  const std::uint8_t* source = nullptr;  // the source's pixels or form, decoded or expanded
  const std::uint8_t* alphaSource = nullptr;
  std::uint32_t formSize = 0;  // a transparent-run form's total size
  Scratch decoded, expanded;
};

// The form at `form` is believed only within the longest form its image
// can have; false when it claims more or is not whole.
bool CheckRunForm(Request& r, const std::uint8_t* form, std::int32_t depth) {
  const std::uint32_t total = qvx::pixel::Load32(form);
  const std::int32_t pixelBytes = (depth + 7) / 8;
  if (total > lib::LargestRunFormBytes(r.width, r.height, pixelBytes)) return false;
  if (!qvx::pixel::ValidateTransparentRunForm(form, total, static_cast<std::int32_t>(r.width),
                                              static_cast<std::int32_t>(r.height), pixelBytes)) {
    return false;
  }
  r.formSize = total;
  return true;
}

// Steps 1-6 on the source: modes and sizes, run decoding, the form's check
// and the 16-colour expansion. False refuses the image.
bool PrepareSource(Request& r) {
  r.appMode = r.app->modeWord & qvx::kDepthModeMask;
  r.appDepth = lib::ImageDepthOfMode(r.appMode);
  r.sourceMode = r.flags & qvx::kAddSourceModeMask;
  if (r.sourceMode == 0) r.sourceMode = r.appMode;
  const bool alpha = r.flags & qvx::kAddAlpha;
  const std::uint32_t coding = (r.flags & qvx::kAddRunCodingMask) >> 8;
  r.sourceRunForm = r.flags & qvx::kAddSourceRunForm;
  r.wantRunForm = r.pixels && (r.flags & qvx::kAddStoreRunForm) && !alpha;
  const std::optional<lib::ImageBlockSizes> stored = lib::ImageBlockSizesOf(r.width, r.height, r.appDepth, alpha);
  if (!r.appDepth || !stored) return false;
  r.stored = *stored;
  if (!r.pixels) return true;

  const bool fourBit = IsFourBitMode(r.sourceMode);
  const std::int32_t sourceDepth = lib::ImageDepthOfMode(r.sourceMode);
  // A stored form has no 16-colour layout and never an alpha plane.
  if ((!fourBit && !sourceDepth) || (r.sourceRunForm && (fourBit || alpha))) return false;
  const std::optional<std::uint32_t> sourceBytes =
      lib::SourcePixelBytes(r.sourceMode, r.width, r.height, r.flags & qvx::kAddTransparencyPlane);
  if (!sourceBytes) return false;
  r.sourceBytes = *sourceBytes;
  r.source = r.pixels;

  if (coding) {
    if (r.sourceRunForm) {
      // The form's head, row entries and counts come as they are; only its
      // pixels are run coded.
      const std::uint32_t total = qvx::pixel::Load32(r.pixels);
      const std::uint32_t head = qvx::pixel::Load32(r.pixels + 8) + 4;
      const std::uint64_t largest = lib::LargestRunFormBytes(r.width, r.height, (sourceDepth + 7) / 8);
      if (total > largest || head < 12 || head > total || !r.decoded.Allocate(std::size_t{total} + 32)) return false;
      std::memcpy(r.decoded.get(), r.pixels, head);
      if (!lib::DecodeImageRuns(r.decoded.get() + head, total + 32 - head, r.pixels + head,
                                lib::LongestImageRuns(total - head, coding), coding)) {
        return false;
      }
    } else {
      // Streams that cover the alpha plane too decode whole.
      const std::size_t size = std::size_t{r.sourceBytes} + r.stored.alphaBytes;
      if (!r.decoded.Allocate(size + 32) ||
          !lib::DecodeImageRuns(r.decoded.get(), size + 32, r.pixels, lib::LongestImageRuns(size, coding), coding)) {
        return false;
      }
    }
    r.source = r.decoded.get();
  }
  if (r.sourceRunForm && !CheckRunForm(r, r.source, sourceDepth)) return false;
  if (alpha) r.alphaSource = r.source + r.sourceBytes;

  if (fourBit) {
    const std::optional<lib::ImageBlockSizes> rows = lib::ImageBlockSizesOf(r.width, r.height, 8, false);
    if (!rows || !r.expanded.Allocate(rows->pixelBytes)) return false;
    const auto substitute = static_cast<std::uint8_t>(GetMediaAppBlackIndex(r.app));
    const qvx::Bool32 mask = (r.flags & qvx::kAddTransparencyPlane) ? 1 : 0;
    const auto w = static_cast<std::int32_t>(r.width);
    const auto h = static_cast<std::int32_t>(r.height);
    if (r.sourceMode == qvx::kMode4Bit) {
      qvx::pixel::ConvertPacked4To8(r.expanded.get(), r.source, w, h, mask, substitute);
    } else {
      qvx::pixel::ConvertPlanar16To8(r.expanded.get(), r.source, w, h, mask, substitute);
    }
    r.source = r.expanded.get();
    r.sourceMode = qvx::kMode8Bit;
  }
  return true;
}

ImageHeader* NewImage(MediaApp* app, std::uint32_t dataSize, std::int32_t& index) {
  index = lib::AddBankEntry(app, qvx::kBankImages, qvx::kImageHeaderSize, dataSize, qvx::kBankEntryZeroed, nullptr);
  return index ? lib::FindImage(app, index) : nullptr;
}

// Step 7: the source is already what the bank stores.
std::int32_t CopyDirectly(Request& r, std::uint32_t& imageFlags) {
  const std::uint32_t dataSize = r.sourceRunForm ? r.formSize : r.stored.Total();
  std::int32_t index = 0;
  ImageHeader* image = NewImage(r.app, dataSize, index);
  if (!image) return 0;
  if (r.sourceRunForm) {
    std::memcpy(image->Data(), r.source, r.formSize);
    imageFlags = qvx::kImageRunForm;
  } else {
    std::memcpy(image->Data(), r.source, r.stored.pixelBytes);
    if (r.alphaSource) std::memcpy(image->Data() + r.stored.pixelBytes, r.alphaSource, r.stored.alphaBytes);
  }
  return index;
}

// Step 8: the source drawn into the new image, in the application's mode.
std::int32_t Convert(Request& r) {
  std::int32_t index = 0;
  ImageHeader* image = NewImage(r.app, r.stored.Total(), index);
  if (!image) return 0;
  if (r.alphaSource) std::memcpy(image->Data() + r.stored.pixelBytes, r.alphaSource, r.stored.alphaBytes);
  const auto w = static_cast<std::int32_t>(r.width);
  const auto h = static_cast<std::int32_t>(r.height);
  cImageSurface target(r.app);
  cImageSurface from(r.app);
  PaletteReference given;
  SharedPalette* palette = r.app->palette;
  if (r.sourceMode == qvx::kMode8Bit && r.appMode != qvx::kMode8Bit) {
    if (const LOGPALETTE* own = AsLogPalette(r.colours)) {
      given.palette = AcquireSharedPalette(own);
      if (given.palette) palette = given.palette;
    }
  }
  from.ChangeDepth(lib::ImageDepthOfMode(r.sourceMode), palette);
  const bool drawn =
      target.AttachPixels(w, h, r.transparent, image->Data(), nullptr, false) &&
      from.AttachPixels(w, h, r.transparent, const_cast<std::uint8_t*>(r.source), nullptr, r.sourceRunForm) &&
      from.Blit(&target, 0, 0, 0, 0, w, h, 0, 0, 0, 0);
  if (!drawn) {
    lib::RemoveBankEntry(r.app, qvx::kBankImages, index);
    return 0;
  }
  if (r.colours && r.sourceMode == qvx::kMode8Bit && r.appMode == qvx::kMode8Bit) {
    target.RemapIndices(static_cast<const std::uint8_t*>(r.colours));
  }
  return index;
}

// Step 9: the plain image replaced by its transparent-run form. 0 when the
// form cannot be made (the image is gone then); `compressed` tells whether
// the form took the image's place.
std::int32_t StoreRunForm(Request& r, std::int32_t index, bool& compressed) {
  compressed = false;
  ImageHeader* source = lib::FindImage(r.app, index);
  cImageSurface plain(r.app);
  std::uint8_t head[12] = {};
  if (!plain.AttachPixels(static_cast<std::int32_t>(r.width), static_cast<std::int32_t>(r.height), r.transparent,
                          source->Data(), nullptr, false)) {
    lib::RemoveBankEntry(r.app, qvx::kBankImages, index);
    return 0;
  }
  const std::uint32_t size = plain.GetCompressedSize(head);
  if (size == 0) return index;
  Scratch form;
  if (!form.Allocate(std::size_t{size} + 16)) {
    lib::RemoveBankEntry(r.app, qvx::kBankImages, index);
    return 0;
  }
  std::memcpy(form.get(), head, sizeof head);
  plain.Compress(form.get());
  lib::RemoveBankEntry(r.app, qvx::kBankImages, index);
  std::int32_t stored = 0;
  ImageHeader* image = NewImage(r.app, size, stored);
  if (!image) return 0;
  std::memcpy(image->Data(), form.get(), size);
  compressed = true;
  return stored;
}

std::int32_t Add(Request& r) {
  if (!PrepareSource(r)) return 0;
  r.transparent = ReduceTransparent(r.app, r.appMode, r.transparent);
  std::uint32_t imageFlags = 0;
  std::int32_t index = 0;
  if (!r.pixels) {
    ImageHeader* blank = NewImage(r.app, r.stored.Total(), index);
    if (!blank) return 0;
  } else if (r.sourceMode == r.appMode && r.sourceRunForm == r.wantRunForm && !r.colours) {
    index = CopyDirectly(r, imageFlags);
  } else {
    index = Convert(r);
    bool compressed = false;
    if (index && r.wantRunForm) index = StoreRunForm(r, index, compressed);
    if (compressed) imageFlags = qvx::kImageRunForm;
  }
  if (!index) return 0;
  if (r.stored.alphaBytes && !(imageFlags & qvx::kImageRunForm)) imageFlags |= qvx::kImageHasAlpha;
  lib::SealImage(lib::FindImage(r.app, index), r.width, r.height, r.appMode, imageFlags, r.hotSpotX, r.hotSpotY,
                 r.actionPointX, r.actionPointY, r.transparent);
  return lib::ShareEqualImage(r.app, index, r.flags & qvx::kAddShare);
}

}  // namespace

std::int32_t AddImage(MediaApp* app, std::int32_t width, std::int32_t height, std::int32_t hotSpotX,
                      std::int32_t hotSpotY, std::int32_t actionPointX, std::int32_t actionPointY,
                      COLORREF32 transparent, std::uint32_t flags, const void* pixels, const void* colours) {
  const auto w = static_cast<std::uint32_t>(width) & 0xFFFF;
  const auto h = static_cast<std::uint32_t>(height) & 0xFFFF;
  if (!app || w == 0 || h == 0) return 0;
  Request request;
  request.app = app;
  request.width = w;
  request.height = h;
  request.hotSpotX = hotSpotX;
  request.hotSpotY = hotSpotY;
  request.actionPointX = actionPointX;
  request.actionPointY = actionPointY;
  request.transparent = transparent;
  request.flags = flags;
  request.pixels = static_cast<const std::uint8_t*>(pixels);
  request.colours = colours;
  return Add(request);
}

/*
 * Lays surfaces over image pixels where they are stored, and measures, copies or encodes those
 * pixels. A bank image passes through the constructor, which takes the application's depth, then
 * AttachImage, which switches to the image's own depth and checks the data size, then
 * AttachPixels, which fills in the geometry and picks the routine row. That routine row is also
 * what tells plain rows from a run form later on. Surfaces laid over an image borrow its block;
 * copies set ownsBuffer and free theirs.
 */
#include "surfaces/image/image_surface.h"

#include <atomic>
#include <cstring>

#include "app/depth_modes.h"
#include "app/media_app.h"
#include "banks/image_run_coding.h"
#include "palettes/palette_references.h"
#include "pixel/formats.h"
#include "pixel/routine_table.h"
#include "pixel/run_form.h"
#include "qvx/images.h"
#include "qvx/memory.h"
#include "surfaces/image/image_rows.h"
#include "surfaces/memory/surface_memory.h"

namespace lib = qvx::lib;

namespace {

// Released surfaces kept for reuse; the slots are taken and filled without
// a lock, so any thread may make and release image surfaces.
constexpr std::size_t kKeptSurfaces = 16;
std::atomic<void*> g_kept[kKeptSurfaces];

// The relaxed load only passes over empty slots cheaply; the exchange decides who gets the block.
// Of two threads that see the same pointer, one receives it and the other gets null and moves on
// to the next slot.
void* TakeKeptBlock() {
  for (std::atomic<void*>& slot : g_kept) {
    if (slot.load(std::memory_order_relaxed)) {
      if (void* block = slot.exchange(nullptr, std::memory_order_acquire)) return block;
    }
  }
  return nullptr;
}

// The exchange succeeds on an empty slot only, so a block already kept is not overwritten. Its
// release order pairs with the acquire in TakeKeptBlock, so the next owner sees the last owner's
// writes finished. False means that all 16 slots were taken and the caller still has the block.
bool KeepBlock(void* block) {
  for (std::atomic<void*>& slot : g_kept) {
    void* empty = nullptr;
    if (slot.compare_exchange_strong(empty, block, std::memory_order_release, std::memory_order_relaxed)) return true;
  }
  return false;
}

std::int32_t DepthOfMode(std::uint32_t modeWord) { return lib::SurfaceBitsOfMode(modeWord); }

}  // namespace

void* cImageSurface::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (size == sizeof(cImageSurface)) {
    if (void* block = TakeKeptBlock()) return block;
  }
  return ::operator new(size, std::nothrow);
}

// The destructor has already run, so a kept block is raw storage and the next new constructs a
// fresh object in it.
void cImageSurface::operator delete(void* block) noexcept {
  if (block && !KeepBlock(block)) ::operator delete(block);
}

// The language calls this form when a constructor throws inside new (std::nothrow).
void cImageSurface::operator delete(void* block, const std::nothrow_t&) noexcept { operator delete(block); }

// Without an application the surface gets no depth or palette here; ExpandedCopy follows with
// ChangeDepth, and CreateSimilar with InitFromPrototype.
cImageSurface::cImageSurface(MediaApp* app) : app_(app) {
  routines = nullptr;
  if (!app) return;
  SetDepth(DepthOfMode(app->modeWord));
  orientation = 0;
  if (depth <= 8) palette = lib::AddPaletteReference(app->palette);
}

cImageSurface::~cImageSurface() {
  if (ownsBuffer) qvx::FreeBlock(allocation);
  allocation = nullptr;
  pixels = nullptr;
}

// Bit 0 of the flags also gives up the storage, through the class's own delete so that it can be
// reused.
void* cImageSurface::DeletingDestructor(std::uint32_t flags) {
  this->~cImageSurface();
  if (flags & 1) cImageSurface::operator delete(this);
  return this;
}

cImageSurface* cImageSurface::ConstructOverPixels(MediaApp* app, std::int32_t w, std::int32_t h,
                                                  COLORREF32 transparent, std::uint8_t* stored, std::uint8_t* plane) {
  auto* made = new (std::nothrow) cImageSurface(app);
  if (made && !made->AttachPixels(w, h, transparent, stored, plane, false)) {
    made->Release();
    return nullptr;
  }
  return made;
}

cImageSurface* cImageSurface::ConstructOverImage(MediaApp* app, ImageHeader* image) {
  auto* made = new (std::nothrow) cImageSurface(app);
  if (made && !made->AttachImage(image)) {
    made->Release();
    return nullptr;
  }
  return made;
}

// Takes the row size from the current depth, so any ChangeDepth must come first. For example, a
// width of 5 at 24 bits gives ((5 + 1) >> 1) * 6 = 18 bytes a row and an alpha row of 8 bytes.
bool cImageSurface::AttachPixels(std::int32_t w, std::int32_t h, COLORREF32 transparent, std::uint8_t* stored,
                                 std::uint8_t* plane, bool compressed) {
  // Negative sizes are refused before the call, as they would turn into huge unsigned ones.
  const std::optional<lib::ImageBlockSizes> sizes =
      w >= 0 && h >= 0 ? lib::ImageBlockSizesOf(w, h, depth, plane != nullptr) : std::nullopt;
  // Palette indexes mean nothing without a palette.
  if (!stored || !sizes || (depth == 8 && !palette)) {
    // With null pixels HoldsPlainRows is false, so the copying and coding methods return 0.
    allocation = pixels = nullptr;
    return false;
  }
  width = w;
  height = h;
  pitch = rowStep = static_cast<std::int32_t>(sizes->rowBytes);
  allocation = pixels = stored;
  clipLeft = clipTop = 0;
  clipRight = w;
  clipBottom = h;
  alphaAllocation = alpha = plane;
  alphaPitch = alphaRowStep = plane ? static_cast<std::int32_t>(lib::AlphaRowBytes(w)) : 0;
  // The image owns the alpha plane; the processor bits are not copied either.
  flags = 0;
  SetTransparentColor(transparent);
  routines = compressed ? qvx::pixel::CompressedRoutineRowOf(formatIndex) : qvx::pixel::RoutineRowOf(formatIndex);
  return true;
}

bool cImageSurface::AttachImage(ImageHeader* image) {
  // Stored rows are read in the image's own mode, which is the
  // application's unless the application changed mode since.
  const std::int32_t stored = DepthOfMode(image->depthMode);
  // Must come before the size checks below, which use the surface's depth. Without an application
  // the surface hands its own palette back to itself, which ChangeDepth allows for.
  if (stored != depth) ChangeDepth(stored, app_ ? app_->palette : palette);
  const bool compressed = image->flags & qvx::kImageRunForm;
  const bool hasAlpha = !compressed && (image->flags & qvx::kImageHasAlpha);
  const std::uint32_t size = image->head.dataSize;
  if (compressed) {
    // The form was checked when the image was added; its size must still fit.
    if (size < 4 || qvx::pixel::TransparentRunForm{image->Data()}.TotalSize() > size) return false;
  } else {
    const std::optional<lib::ImageBlockSizes> sizes =
        lib::ImageBlockSizesOf(image->width, image->height, depth, hasAlpha);
    // Data longer than needed is accepted; the test also keeps the subtraction below from
    // wrapping.
    if (!sizes || sizes->Total() > size) return false;
  }
  // The plane is found from the end of the data, not from the end of the pixels. A 3 x 2 image at
  // 8 bits has 8 pixel bytes and 8 alpha bytes; with a data size of 20 the plane starts at byte
  // 12, and ContiguousBlock then refuses the surface because of the gap.
  std::uint8_t* plane = hasAlpha ? image->Data() + (size - lib::AlphaRowBytes(image->width) * image->height) : nullptr;
  return AttachPixels(static_cast<std::int32_t>(image->width), static_cast<std::int32_t>(image->height),
                      image->transparentColor, image->Data(), plane, compressed);
}

// The new reference is taken before the old one is released, so passing the palette already in use
// cannot drop its last reference in between.
void cImageSurface::ChangeDepth(std::int32_t newDepth, SharedPalette* newPalette) {
  SharedPalette* previous = palette;
  depth = newDepth;
  formatIndex = qvx::pixel::FormatIndexOfDepth(newDepth);
  bytesPerPixel = qvx::pixel::BytesPerPixelOfDepth(newDepth);
  palette = newDepth <= 8 ? lib::AddPaletteReference(newPalette) : nullptr;
  lib::ReleasePaletteReference(previous);
  orientation = 0;
}

std::uint32_t cImageSurface::GetCompressedSize(std::uint8_t* head) const {
  const PixelRoutineRow* row = PlainRow();
  if (!HoldsPlainRows() || !row->compressedSize) return 0;
  return row->compressedSize(head, pixels, width, height, rowStep, transparentValue);
}

// Writes nothing in the cases where GetCompressedSize returns 0, so a caller must have had a size
// from there before it uses the form.
void cImageSurface::Compress(std::uint8_t* form) const {
  const PixelRoutineRow* row = PlainRow();
  if (HoldsPlainRows() && row->compress) row->compress(form, pixels, width, height, rowStep, transparentValue);
}

const PixelRoutineRow* cImageSurface::PlainRow() const { return qvx::pixel::RoutineRowOf(formatIndex); }

// Worked out from the dimensions and depth alone: over a run form it is the size the plain rows
// would take.
std::uint32_t cImageSurface::GetDataSize() const {
  const std::optional<lib::ImageBlockSizes> sizes = lib::ImageBlockSizesOf(width, height, depth, alpha != nullptr);
  return sizes ? sizes->Total() : 0;
}

// The output must hold GetDataSize() bytes.
std::uint32_t cImageSurface::CopyPixelsOut(std::uint8_t* out) const {
  const std::optional<lib::ImageBlockSizes> sizes = lib::ImageBlockSizesOf(width, height, depth, alpha != nullptr);
  if (!out || !HoldsPlainRows() || !sizes) return 0;
  // Rows are written in the stored layout whatever this surface's pitch.
  for (std::int32_t y = 0; y < height; ++y) {
    // The signed row offset also serves a negative rowStep.
    std::memcpy(out + static_cast<std::size_t>(y) * sizes->rowBytes, pixels + static_cast<std::intptr_t>(y) * rowStep,
                sizes->rowBytes);
  }
  if (alpha) {
    const std::size_t alphaRow = lib::AlphaRowBytes(width);
    std::uint8_t* plane = out + sizes->pixelBytes;
    for (std::int32_t y = 0; y < height; ++y) {
      std::memcpy(plane + static_cast<std::size_t>(y) * alphaRow, alpha + static_cast<std::intptr_t>(y) * alphaRowStep,
                  alphaRow);
    }
  }
  return sizes->Total();
}

// The run coder reads GetDataSize() bytes in one sweep, so padding between rows or before the
// plane rules the block out. A copy from CreateSimilar, 5 wide at 8 bits, has 8-byte rows where
// the stored layout has 6, and gives null.
const std::uint8_t* cImageSurface::ContiguousBlock() const {
  const std::optional<lib::ImageBlockSizes> sizes = lib::ImageBlockSizesOf(width, height, depth, alpha != nullptr);
  if (!HoldsPlainRows() || !sizes || rowStep != static_cast<std::int32_t>(sizes->rowBytes)) return nullptr;
  if (alpha && (alpha != pixels + sizes->pixelBytes || alphaRowStep != static_cast<std::int32_t>(lib::AlphaRowBytes(width)))) {
    return nullptr;
  }
  return pixels;
}

std::uint32_t cImageSurface::EncodeRuns(std::uint8_t* out, std::uint32_t codingFlags) const {
  const std::uint8_t* block = ContiguousBlock();
  if (!out || !block) return 0;
  return static_cast<std::uint32_t>(lib::EncodeImageRuns(out, block, GetDataSize(), codingFlags));
}

std::uint32_t cImageSurface::MeasureRuns(std::uint32_t codingFlags) const {
  const std::uint8_t* block = ContiguousBlock();
  if (!block) return 0;
  return static_cast<std::uint32_t>(lib::MeasureImageRuns(block, GetDataSize(), codingFlags));
}

cImageSurface* cImageSurface::ExpandedCopy() {
  const std::optional<lib::ImageBlockSizes> sizes = lib::ImageBlockSizesOf(width, height, depth, alpha != nullptr);
  if (!pixels || !sizes) return nullptr;
  auto* copy = new (std::nothrow) cImageSurface(nullptr);
  if (!copy) return nullptr;
  // AttachPixels needs the depth, and at 8 bits the palette, to be in place.
  copy->ChangeDepth(depth, palette);
  std::uint8_t* block = nullptr;
  // A byte to spare, so that an empty image still has a block.
  if (!qvx::AllocateBlock(std::size_t{sizes->Total()} + 1, block)) {
    copy->Release();
    return nullptr;
  }
  copy->AttachPixels(width, height, transparentColor, block, alpha ? block + sizes->pixelBytes : nullptr, false);
  // Set before the blit, so that releasing the copy after a failed blit frees the block too.
  copy->ownsBuffer = true;
  // The colour of the transparent pixels is the key itself.
  copy->transparentValue = transparentValue;
  if (!Blit(copy, 0, 0, 0, 0, width, height, 0, 0, 0, qvx::kBlitCopyAlpha)) {
    copy->Release();
    return nullptr;
  }
  return copy;
}

cSurfaceImplementation* cImageSurface::CreateSimilar(std::int32_t newWidth, std::int32_t newHeight) {
  const std::optional<std::int32_t> newPitch = lib::PaddedPitch(newWidth, depth);
  // The 7 spare bytes let the first row move up to an 8-byte boundary within the block.
  const std::optional<std::size_t> size = newPitch ? lib::CheckedBlockSize(*newPitch, newHeight, 7) : std::nullopt;
  if (!size) return nullptr;
  auto* made = new (std::nothrow) cImageSurface(nullptr);
  if (!made) return nullptr;
  made->InitFromPrototype(this, newWidth, newHeight, *newPitch);
  made->orientation = 0;
  // The rows of the new block run top-down, whatever the direction of this surface.
  made->rowStep = *newPitch;
  // A copy is never compressed.
  made->routines = made->PlainRow();
  if (!lib::TakeAlignedBlock(*made, *size)) {
    made->Release();
    return nullptr;
  }
  made->ownsBuffer = true;
  return made;
}

qvx::Bool32 cImageSurface::IsCompressed() { return routines != PlainRow(); }

qvx::Bool32 cImageSurface::SetDepthAndPalette(std::int32_t) { return 0; }

// cImageSurface: a surface laid over an image's pixels where they are
// stored, as plain rows or in the transparent-run form, without copying
// them. Over a compressed image it is a blit source only: its routine row
// holds nothing but the blits. Its copies (CreateSimilar) own plain rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "qvx/surface_implementation.h"

struct MediaApp;
struct ImageHeader;

class cImageSurface final : public cSurfaceImplementation {
 public:
  // The application's depth and palette (none without an application).
  explicit cImageSurface(MediaApp* app);
  ~cImageSurface();

  // Image surfaces are made per drawing: released ones are kept for the
  // next, so that drawing allocates nothing once warm. Made with
  // new (std::nothrow) only.
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* block) noexcept;
  static void operator delete(void* block, const std::nothrow_t&) noexcept;

  // A surface over `pixels` (stored rows of the application's depth and an
  // alpha plane or null): null when memory is short.
  static cImageSurface* ConstructOverPixels(MediaApp* app, std::int32_t width, std::int32_t height,
                                            COLORREF32 transparent, std::uint8_t* pixels, std::uint8_t* alpha);
  // A surface over a bank image; null when memory is short or the image
  // cannot be read.
  static cImageSurface* ConstructOverImage(MediaApp* app, ImageHeader* image);

  // Lays the surface over stored rows (or a transparent-run form, which the
  // caller has checked): false, leaving it without pixels, when pixels is
  // null or the depth has no stored rows.
  bool AttachPixels(std::int32_t width, std::int32_t height, COLORREF32 transparent, std::uint8_t* pixels,
                    std::uint8_t* alpha, bool compressed);
  // Over a bank image, read in the image's own DepthMode. False when the
  // image's data cannot hold what its header claims.
  bool AttachImage(ImageHeader* image);
  // Another depth and palette (referenced at 8 bits); the routines follow
  // with the next attach.
  void ChangeDepth(std::int32_t newDepth, SharedPalette* newPalette);

  // The transparent-run form of the plain rows: the form's size, with its
  // head (12 bytes) written to `head`; then the whole form into a block of
  // that size whose first 12 bytes are that head.
  std::uint32_t GetCompressedSize(std::uint8_t* head) const;
  void Compress(std::uint8_t* form) const;

  // The stored rows (bank row size each) and the alpha plane, plain or run
  // coded; 0 for a compressed surface or a null output.
  std::uint32_t CopyPixelsOut(std::uint8_t* out) const;
  std::uint32_t GetDataSize() const;
  std::uint32_t EncodeRuns(std::uint8_t* out, std::uint32_t codingFlags) const;
  std::uint32_t MeasureRuns(std::uint32_t codingFlags) const;

  // A plain copy in stored-row layout that owns its rows (and a copy of
  // the alpha plane), the pixels drawn into it; null on failure.
  cImageSurface* ExpandedCopy();

  void* DeletingDestructor(std::uint32_t flags) override;
  // A plain surface with rows padded to 4 bytes and a block of its own.
  cSurfaceImplementation* CreateSimilar(std::int32_t width, std::int32_t height) override;
  qvx::Bool32 IsCompressed() override;
  // The depth follows the image: nothing changes.
  qvx::Bool32 SetDepthAndPalette(std::int32_t depth) override;

  bool ownsBuffer = false;

 private:
  MediaApp* app_;  // whose palette an 8-bit image draws with
  bool HoldsPlainRows() const { return pixels && routines == PlainRow(); }
  const PixelRoutineRow* PlainRow() const;
  // The pixel rows and alpha plane as one block, when they are laid out so.
  const std::uint8_t* ContiguousBlock() const;
};

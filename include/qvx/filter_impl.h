// CFilterImpl: the base of every image filter object. A filter plug-in
// ("*.ift") derives from it and returns its objects from "CreateFilter"; the
// library drives them through this table and the plug-in calls the base's
// helpers while it reads. Slot order, argument lists and the field layout are
// a contract with plug-ins built by other compilers.
//
// Results of reading and writing are 0 or an error code that the image file
// session passes on unchanged.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/shared_bodies.h"

class CInputFile;
class COutputFile;
class CFilterImpl;

namespace qvx {

// Bits of GetWritableDepths.
enum WritableDepth : std::uint32_t {
  kWritable8 = 4,
  kWritable15 = 8,
  kWritable16 = 16,
  kWritable24 = 32,
  kWritable32 = 64,
  kWritableAll = 124,
};

// Conversion cache entry of a 5-6-5 colour not searched yet.
inline constexpr std::uint8_t kUnsearchedColour = 253;
inline constexpr std::uint16_t kFilterPaletteVersion = 0x300;
inline constexpr std::int32_t kFilterPaletteEntries = 256;

// Results of the base operations.
inline constexpr std::uint32_t kFilterUnsupported = 8;
inline constexpr std::uint32_t kFilterNoMemory = 1;
inline constexpr std::uint32_t kFilterBadDepth = 14;

}  // namespace qvx

// What the scanline conversion keeps between rows: set by SetOutputFormat.
struct FilterConversion {
  std::int32_t outputDepth;      // 0 until an output format is set: rows are copied
  LOGPALETTE* targetPalette;     // owned copy of the 8-bit output palette, or null
  std::uint8_t* colourCache;     // 65536 indexes by 5-6-5 colour, 253 = not searched yet
  std::uint8_t* indexMap;        // 256 target indexes by file index (8 to 8 bits)
  LOGPALETTE* mappedPalette;     // copy of the file palette the index map was built from
};
QVX_ASSERT_SIZE_I686(FilterConversion, 20);

// The exported constructor (fields zero, frame count 1) and destructor
// (frees the palette and the conversion buffers), each taking the object.
QVXS2_API QVX_THISCALL CFilterImpl* CFilterImpl_Construct(CFilterImpl* self);
QVXS2_API QVX_THISCALL void CFilterImpl_Destruct(CFilterImpl* self);

class CFilterImpl {
 public:
  CFilterImpl() { CFilterImpl_Construct(this); }
  CFilterImpl(const CFilterImpl&) = delete;
  CFilterImpl& operator=(const CFilterImpl&) = delete;
  // Not virtual: deletion goes through slot 0 (Release).
  ~CFilterImpl() { CFilterImpl_Destruct(this); }

  // Bit 0 of flags frees the object (library heap) after destroying it; a
  // plug-in replaces it to free with its own allocator.
  virtual void* DeletingDestructor(std::uint32_t flags);
  virtual void Release() = 0;
  // The meaning of the operations named Reserved, and of Notify and
  // SetWriteValue, is each filter's own; the library only forwards them.
  virtual void Notify(qvx::Word first, qvx::Word second) QVX_SYMBOL(QVX_BODY_NOTHING_2);
  // Four letters as a little-endian word ("BMP " is 0x20504D42).
  virtual std::uint32_t GetFilterID() = 0;
  virtual qvx::Word Reserved4() = 0;
  // qvx::WritableDepth bits.
  virtual std::uint32_t GetWritableDepths() QVX_SYMBOL("CFilterImpl_GetWritableDepths");
  virtual qvx::Word Reserved6() QVX_SYMBOL(QVX_BODY_RETURN_ONE);
  virtual void SetOption(qvx::Word value) QVX_SYMBOL(QVX_BODY_NOTHING_1);
  // Whether the filter reads the stream from its current position.
  virtual qvx::Bool32 CanReadStream(CInputFile* stream) = 0;
  virtual qvx::Bool32 CanReadImages() QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
  virtual qvx::Bool32 CanReadAnimations() QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
  virtual qvx::Bool32 CanWriteImages() QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
  virtual qvx::Bool32 CanWriteAnimations() QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
  // Reads the image's description: size, depth, palette, frames.
  virtual std::uint32_t ReadInfo(CInputFile* stream) = 0;
  // Reads the image, or the next frame, in the output format; `pitch` is
  // the signed step from row 0, the alpha plane (one byte a pixel) may be null.
  virtual std::uint32_t ReadRows(CInputFile* stream, std::uint8_t* pixels, std::int32_t pitch, std::uint8_t* alpha,
                                 std::int32_t alphaPitch) = 0;
  // A whole image in one call. With an alpha pitch of 0, `alphaOrTransparent`
  // is the address of the transparent COLORREF; otherwise the alpha plane.
  virtual std::uint32_t WriteImage(COutputFile* stream, const std::uint8_t* pixels, std::int32_t width,
                                   std::int32_t height, std::int32_t depth, std::int32_t pitch,
                                   const LOGPALETTE* palette, const void* alphaOrTransparent,
                                   std::int32_t alphaPitch) QVX_SYMBOL("CFilterImpl_WriteImage");
  virtual void EndRead() QVX_SYMBOL(QVX_BODY_NOTHING);
  virtual void EndWrite() QVX_SYMBOL(QVX_BODY_NOTHING);
  // These four have no export of their own: every module that builds a
  // table of the class carries them. On i686 they read the words that the
  // bodies behind ordinals 465, 518, 485 and 479 read.
  virtual std::int32_t GetWidth() { return width; }
  virtual std::int32_t GetHeight() { return height; }
  virtual std::int32_t GetBytesPerRow() QVX_SYMBOL("CFilterImpl_GetBytesPerRow");
  // Bits per pixel of the file.
  virtual std::int32_t GetDepth() { return depth; }
  virtual std::int32_t GetImageBytes() QVX_SYMBOL("CFilterImpl_GetImageBytes");
  virtual LOGPALETTE* GetPalette() QVX_SYMBOL("CFilterImpl_GetPalette");
  // Non-zero when the file names a transparent colour, stored in `colour`.
  virtual qvx::Bool32 GetTransparentColor(COLORREF* colour) QVX_SYMBOL(QVX_BODY_RETURN_ZERO_1);
  virtual qvx::Bool32 HasAlpha() QVX_SYMBOL("CFilterImpl_HasAlpha");
  // 0, 14 for a depth other than 8, 15, 16, 24, 32, or 1 without memory.
  virtual std::uint32_t SetOutputFormat(std::int32_t depth, const LOGPALETTE* palette)
      QVX_SYMBOL("CFilterImpl_SetOutputFormat");
  virtual qvx::Bool32 HasFrames() QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
  virtual std::int32_t GetFrameCount() QVX_SYMBOL("CFilterImpl_GetFrameCount");
  // The frame that the next read delivers.
  virtual std::int32_t GetCurrentFrame() { return currentFrame; }
  virtual void GetRect(RECT* rect) QVX_SYMBOL("CFilterImpl_GetRect");
  virtual qvx::Word Reserved31() QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
  virtual qvx::Word Reserved32() QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
  virtual std::uint32_t GetFlags() QVX_SYMBOL("CFilterImpl_GetFlags");
  virtual std::uint32_t GetOptions(qvx::Word ignored) QVX_SYMBOL("CFilterImpl_GetOptions");
  virtual qvx::Word Reserved35() QVX_SYMBOL(QVX_BODY_RETURN_ONE);
  virtual qvx::Word Reserved36() QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
  // Back to the first frame.
  virtual void Rewind() QVX_SYMBOL(QVX_BODY_NOTHING);
  // Frame sequences: the six values after the depth and the five after the
  // depth of a frame are the caller's, passed through.
  virtual std::uint32_t BeginFrames(COutputFile* stream, std::int32_t width, std::int32_t height, std::int32_t depth,
                                    qvx::Word value1, qvx::Word value2, qvx::Word value3, qvx::Word value4,
                                    qvx::Word value5, qvx::Word value6) QVX_SYMBOL("CFilterImpl_BeginFrames");
  // `previous` holds the last frame's rows at the same pitch, or is null.
  virtual std::uint32_t WriteFrame(COutputFile* stream, const std::uint8_t* previous, const std::uint8_t* pixels,
                                   std::int32_t width, std::int32_t height, std::int32_t pitch, std::int32_t depth,
                                   qvx::Word value1, qvx::Word value2, qvx::Word value3, qvx::Word value4,
                                   qvx::Word value5) QVX_SYMBOL("CFilterImpl_WriteFrame");
  virtual void SetWriteValue(COutputFile* stream, qvx::Word value) QVX_SYMBOL(QVX_BODY_NOTHING_2);

  // Helpers for filters.
  // Makes (or clears) the 256-entry palette with `count` entries; 0 without memory.
  qvx::Bool32 SetPaletteSize(std::int32_t count) QVX_SYMBOL("CFilterImpl_SetPaletteSize");
  // Bytes per pixel and per row from width and depth.
  void ComputeRowBytes() QVX_SYMBOL("CFilterImpl_ComputeRowBytes");
  // The entry with the smallest sum of channel differences; the lower index
  // wins a tie, an exact colour answers at once, no entries give 0.
  static std::int32_t NearestPaletteIndex(const LOGPALETTE* palette, std::int32_t red, std::int32_t green,
                                          std::int32_t blue) QVX_SYMBOL("CFilterImpl_NearestPaletteIndex");
  // Builds what ConvertScanline needs for the file depth and the output
  // format; 0, or 1 without memory.
  std::uint32_t PrepareConversion() QVX_SYMBOL("CFilterImpl_PrepareConversion");
  // The 8-to-8-bit index map from the file palette to the target palette.
  std::uint32_t BuildIndexMap() QVX_SYMBOL("CFilterImpl_BuildIndexMap");
  // One row of `count` pixels from the file depth into the output format.
  void ConvertScanline(std::uint8_t* destination, const std::uint8_t* source, std::int32_t count)
      QVX_SYMBOL("CFilterImpl_ConvertScanline");

  std::int32_t width;
  std::int32_t height;
  std::int32_t depth;  // of the file: 1, 4, 8, 15, 16, 24 or 32
  std::int32_t bytesPerRow;
  std::int32_t bytesPerPixel;
  FilterConversion conversion;
  std::int32_t frameCount;
  std::int32_t currentFrame;
  std::uint32_t flags;
  std::uint32_t options;
  LOGPALETTE* palette;  // the file's, made by SetPaletteSize, owned
  qvx::Bool32 hasAlpha;
};

// The layout plug-ins see. The current frame lies at the offset of the
// surface base's palette and the palette at that of a sound's paused flag:
// on i686 one body reads each of those words for both classes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
QVX_ASSERT_SIZE_I686(CFilterImpl, 68);
QVX_ASSERT_OFFSET_I686(CFilterImpl, width, 4);
QVX_ASSERT_OFFSET_I686(CFilterImpl, height, 8);
QVX_ASSERT_OFFSET_I686(CFilterImpl, depth, 12);
QVX_ASSERT_OFFSET_I686(CFilterImpl, bytesPerRow, 16);
QVX_ASSERT_OFFSET_I686(CFilterImpl, bytesPerPixel, 20);
QVX_ASSERT_OFFSET_I686(CFilterImpl, conversion, 24);
QVX_ASSERT_OFFSET_I686(CFilterImpl, frameCount, 44);
QVX_ASSERT_OFFSET_I686(CFilterImpl, currentFrame, 48);
QVX_ASSERT_OFFSET_I686(CFilterImpl, flags, 52);
QVX_ASSERT_OFFSET_I686(CFilterImpl, options, 56);
QVX_ASSERT_OFFSET_I686(CFilterImpl, palette, 60);
QVX_ASSERT_OFFSET_I686(CFilterImpl, hasAlpha, 64);
#pragma GCC diagnostic pop

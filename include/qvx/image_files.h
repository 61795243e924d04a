// Image files, read and written only through the image filter plug-ins: the
// session that drives one filter over a file or a stream, and the load and
// save operations that the runtime program and the plug-ins call with
// surfaces. The session is built in the caller's memory (constructor and
// destructor by ordinal), so its layout is a contract.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"

class CFilterImpl;
class CImageFilterMgr;
class CInputFile;
class COutputFile;
class cSurfaceHandle;

namespace qvx {

// Results of the session operations; a filter's own codes pass through.
enum ImageFileError : std::uint32_t {
  kImageFileOk = 0,
  kImageFileNoMemory = 1,
  kImageFileCannotOpen = 2,
  kImageFileCannotCreate = 3,
  kImageFileUnknownFormat = 5,
  kImageFileNoName = 7,
  kImageFileUnsupported = 8,
  kImageFileNotReady = 9,
  kImageFileBadDepth = 10,
  kImageFileBelowEightBits = 12,
  kImageFileSizeMismatch = 13,
  kImageFileBadArguments = 14,
  kImageFileNoFilter = 15,
  kImageFileAlreadyOpen = 17,
};

// Flags of the load operations.
enum ImageLoadFlags : std::uint32_t {
  kLoadKeepDepth = 1,
  kLoadKeepPalette = 2,
  kLoadTransparentFromCorner = 4,
  kLoadNoTransparentColor = 8,
};

// The filter used when a save names none: "BMP ".
inline constexpr std::uint32_t kBmpFilterId = 0x20504D42;

}  // namespace qvx

struct ImageFileSession;

QVXS2_API QVX_THISCALL ImageFileSession* ImageFileSession_Construct(ImageFileSession* self, CImageFilterMgr* manager);
// Closes what is open, releases the filter.
QVXS2_API QVX_THISCALL void ImageFileSession_Destruct(ImageFileSession* self);

struct ImageFileSession {
  // Reading.
  std::uint32_t OpenStream(CInputFile* stream) QVX_SYMBOL("ImageFileSession_OpenStream");
  std::uint32_t OpenFileW(const wchar_t* name) QVX_SYMBOL("ImageFileSession_OpenFileW");
  std::uint32_t OpenFileA(const char* name) QVX_SYMBOL("ImageFileSession_OpenFileA");
  // Keeps the chosen filter when it reads the input, else asks the manager;
  // then reads the description.
  std::uint32_t ChooseInputFilter() QVX_SYMBOL("ImageFileSession_ChooseInputFilter");
  // Depth 0 is the file's; depth 8 without a palette takes the file's.
  std::uint32_t SetReadFormat(std::int32_t width, std::int32_t height, std::int32_t depth, const LOGPALETTE* palette)
      QVX_SYMBOL("ImageFileSession_SetReadFormat");
  std::uint32_t Read(std::uint8_t* pixels, std::int32_t width, std::int32_t height, std::int32_t pitch,
                     std::int32_t depth, const LOGPALETTE* palette, std::uint8_t* alpha, std::int32_t alphaPitch)
      QVX_SYMBOL("ImageFileSession_Read");
  // Reads frames until `frame` (lowered to the last one) has been read,
  // rewinding for an earlier frame.
  std::uint32_t ReadFrame(std::uint8_t* pixels, std::int32_t pitch, std::int32_t frame)
      QVX_SYMBOL("ImageFileSession_ReadFrame");
  void Rewind() QVX_SYMBOL("ImageFileSession_Rewind");

  // Writing.
  std::uint32_t BeginWriteStream(COutputFile* stream, std::int32_t width, std::int32_t height, std::int32_t depth,
                                 qvx::Word value1, qvx::Word value2, qvx::Word value3, qvx::Word value4,
                                 qvx::Word value5, qvx::Word value6) QVX_SYMBOL("ImageFileSession_BeginWriteStream");
  std::uint32_t BeginWriteFileW(const wchar_t* name, std::int32_t width, std::int32_t height, std::int32_t depth,
                                qvx::Word value1, qvx::Word value2, qvx::Word value3, qvx::Word value4,
                                qvx::Word value5, qvx::Word value6) QVX_SYMBOL("ImageFileSession_BeginWriteFileW");
  std::uint32_t BeginWriteFileA(const char* name, std::int32_t width, std::int32_t height, std::int32_t depth,
                                qvx::Word value1, qvx::Word value2, qvx::Word value3, qvx::Word value4,
                                qvx::Word value5, qvx::Word value6) QVX_SYMBOL("ImageFileSession_BeginWriteFileA");
  // The session keeps a copy of each frame's rows for the next one.
  std::uint32_t WriteFrame(const std::uint8_t* pixels, std::int32_t width, std::int32_t height, std::int32_t pitch,
                           std::int32_t depth, qvx::Word value1, qvx::Word value2, qvx::Word value3,
                           qvx::Word value4, qvx::Word value5) QVX_SYMBOL("ImageFileSession_WriteFrame");
  std::uint32_t WriteFrameAfter(const std::uint8_t* previous, const std::uint8_t* pixels, std::int32_t width,
                                std::int32_t height, std::int32_t pitch, std::int32_t depth, qvx::Word value1,
                                qvx::Word value2, qvx::Word value3, qvx::Word value4, qvx::Word value5)
      QVX_SYMBOL("ImageFileSession_WriteFrameAfter");
  // A whole image into a new file, in one call of the filter.
  std::uint32_t WriteImageFileW(const wchar_t* name, const std::uint8_t* pixels, std::int32_t width,
                                std::int32_t height, std::int32_t depth, std::int32_t pitch,
                                const LOGPALETTE* palette, const void* alphaOrTransparent, std::int32_t alphaPitch)
      QVX_SYMBOL("ImageFileSession_WriteImageFileW");
  std::uint32_t WriteImageFileA(const char* name, const std::uint8_t* pixels, std::int32_t width,
                                std::int32_t height, std::int32_t depth, std::int32_t pitch,
                                const LOGPALETTE* palette, const void* alphaOrTransparent, std::int32_t alphaPitch)
      QVX_SYMBOL("ImageFileSession_WriteImageFileA");
  // Bytes written so far; 9 without an output.
  std::uint32_t GetOutputSize() QVX_SYMBOL("ImageFileSession_GetOutputSize");

  // Ends reading or writing and deletes the streams the session opened.
  void Close() QVX_SYMBOL("ImageFileSession_Close");
  // Chooses a filter of the manager, releasing the old one; 0 when none is made.
  qvx::Bool32 ChooseFilterByID(std::uint32_t id) QVX_SYMBOL("ImageFileSession_ChooseFilterByID");
  qvx::Bool32 ChooseFilterAt(std::int32_t index) QVX_SYMBOL("ImageFileSession_ChooseFilterAt");

  // The current filter's answers; 0 (or -1 for the index) without one.
  std::int32_t GetWidth() QVX_SYMBOL("ImageFileSession_GetWidth");
  std::int32_t GetHeight() QVX_SYMBOL("ImageFileSession_GetHeight");
  std::int32_t GetDepth() QVX_SYMBOL("ImageFileSession_GetDepth");
  LOGPALETTE* GetPalette() QVX_SYMBOL("ImageFileSession_GetPalette");
  std::int32_t GetBytesPerRow() QVX_SYMBOL("ImageFileSession_GetBytesPerRow");
  std::int32_t GetImageBytes() QVX_SYMBOL("ImageFileSession_GetImageBytes");
  std::int32_t GetFrameCount() QVX_SYMBOL("ImageFileSession_GetFrameCount");
  std::int32_t GetCurrentFrame() QVX_SYMBOL("ImageFileSession_GetCurrentFrame");
  qvx::Bool32 HasFrames() QVX_SYMBOL("ImageFileSession_HasFrames");
  std::uint32_t GetFlags() QVX_SYMBOL("ImageFileSession_GetFlags");
  std::uint32_t GetOptions(qvx::Word ignored) QVX_SYMBOL("ImageFileSession_GetOptions");
  qvx::Word Reserved31() QVX_SYMBOL("ImageFileSession_Reserved31");
  qvx::Word Reserved32() QVX_SYMBOL("ImageFileSession_Reserved32");
  qvx::Word Reserved35() QVX_SYMBOL("ImageFileSession_Reserved35");
  qvx::Word Reserved36() QVX_SYMBOL("ImageFileSession_Reserved36");
  void GetRect(RECT* rect) QVX_SYMBOL("ImageFileSession_GetRect");
  void SetFilterOption(qvx::Word value) QVX_SYMBOL("ImageFileSession_SetFilterOption");
  void SetWriteValue(qvx::Word value) QVX_SYMBOL("ImageFileSession_SetWriteValue");
  qvx::Bool32 CanWriteImages() QVX_SYMBOL("ImageFileSession_CanWriteImages");
  qvx::Bool32 CanWriteAnimations() QVX_SYMBOL("ImageFileSession_CanWriteAnimations");
  qvx::Bool32 HasAlpha() QVX_SYMBOL("ImageFileSession_HasAlpha");
  qvx::Bool32 GetTransparentColor(COLORREF* colour) QVX_SYMBOL("ImageFileSession_GetTransparentColor");
  std::uint32_t GetWritableDepths() QVX_SYMBOL("ImageFileSession_GetWritableDepths");
  std::uint32_t GetFilterID() QVX_SYMBOL("ImageFileSession_GetFilterID");
  // The filter's position in the manager, -1 without a filter.
  std::int32_t GetFilterIndex() QVX_SYMBOL("ImageFileSession_GetFilterIndex");
  // The manager's name for the filter's identifier, "" when unknown.
  const char* GetFilterNameA() QVX_SYMBOL("ImageFileSession_GetFilterNameA");
  const wchar_t* GetFilterNameW() QVX_SYMBOL("ImageFileSession_GetFilterNameW");
  void SetOption(qvx::Word value) QVX_SYMBOL("ImageFileSession_SetOption");

  CImageFilterMgr* manager;
  CInputFile* input;
  qvx::Bool32 ownsInput;  // the session opened the file and deletes the stream
  qvx::Bool32 formatSet;  // the reading format has been set up
  COutputFile* output;
  qvx::Bool32 ownsOutput;
  std::uint8_t* previousFrame;  // the last frame written (a header, then its rows)
  qvx::Word option;
  CFilterImpl* filter;
};
QVX_ASSERT_SIZE_I686(ImageFileSession, 36);
QVX_ASSERT_OFFSET_I686(ImageFileSession, input, 4);
QVX_ASSERT_OFFSET_I686(ImageFileSession, output, 16);
QVX_ASSERT_OFFSET_I686(ImageFileSession, previousFrame, 24);
QVX_ASSERT_OFFSET_I686(ImageFileSession, filter, 32);

// Loading into surfaces: 1 on success, 0 on failure. `filterId` (may be
// null) receives the identifier of the filter that read the file.
QVXS2_API qvx::Bool32 LoadImageFromStream(CImageFilterMgr* manager, CInputFile* stream, cSurfaceHandle* surface,
                                          std::uint32_t* filterId, std::uint32_t flags);
QVXS2_API qvx::Bool32 LoadImageFileA(CImageFilterMgr* manager, const char* name, cSurfaceHandle* surface,
                                     std::uint32_t* filterId, std::uint32_t flags);
QVXS2_API qvx::Bool32 LoadImageFileW(CImageFilterMgr* manager, const wchar_t* name, cSurfaceHandle* surface,
                                     std::uint32_t* filterId, std::uint32_t flags);
// Whether a filter reads the file and its depth is at least 8 bits.
QVXS2_API qvx::Bool32 CanReadImageFileA(CImageFilterMgr* manager, const char* name);
QVXS2_API qvx::Bool32 CanReadImageFileW(CImageFilterMgr* manager, const wchar_t* name);
// As CanReadImageFile; `still` becomes 1 for a still image, else 0.
QVXS2_API qvx::Bool32 ProbeImageFileA(CImageFilterMgr* manager, const char* name, qvx::Bool32* still);
QVXS2_API qvx::Bool32 ProbeImageFileW(CImageFilterMgr* manager, const wchar_t* name, qvx::Bool32* still);
// The palette of a file of 8 bits or less, into a LOGPALETTE with room for
// 256 entries.
QVXS2_API qvx::Bool32 ReadImageFilePaletteA(CImageFilterMgr* manager, const char* name, LOGPALETTE* palette);
QVXS2_API qvx::Bool32 ReadImageFilePaletteW(CImageFilterMgr* manager, const wchar_t* name, LOGPALETTE* palette);
// Saves a still image with the filter of `filterId` (0: "BMP ").
QVXS2_API qvx::Bool32 SaveImageFileA(CImageFilterMgr* manager, const char* name, cSurfaceHandle* surface,
                                     std::uint32_t filterId);
QVXS2_API qvx::Bool32 SaveImageFileW(CImageFilterMgr* manager, const wchar_t* name, cSurfaceHandle* surface,
                                     std::uint32_t filterId);

// Frame sequences through the caller's session; the first arguments are
// not used.
QVXS2_API qvx::Bool32 OpenImageFramesA(qvx::Word unused, const char* name, cSurfaceHandle* surface,
                                       ImageFileSession* session, std::uint32_t flags);
QVXS2_API qvx::Bool32 OpenImageFramesW(qvx::Word unused, const wchar_t* name, cSurfaceHandle* surface,
                                       ImageFileSession* session, std::uint32_t flags);
QVXS2_API qvx::Bool32 ReadNextImageFrame(qvx::Word unused1, qvx::Word unused2, cSurfaceHandle* surface,
                                         ImageFileSession* session);
QVXS2_API void CloseImageFrames(qvx::Word unused, ImageFileSession* session);
QVXS2_API qvx::Bool32 CreateImageFramesA(qvx::Word unused, const char* name, cSurfaceHandle* surface,
                                         ImageFileSession* session, qvx::Word value1, qvx::Word value2,
                                         qvx::Word value3, qvx::Word value4);
QVXS2_API qvx::Bool32 CreateImageFramesW(qvx::Word unused, const wchar_t* name, cSurfaceHandle* surface,
                                         ImageFileSession* session, qvx::Word value1, qvx::Word value2,
                                         qvx::Word value3, qvx::Word value4);
QVXS2_API qvx::Bool32 WriteImageFrame(qvx::Word unused, cSurfaceHandle* surface, ImageFileSession* session,
                                      qvx::Word frameValue);

// Calls a few other exports with empty arguments; no other effect.
QVXS2_API void TouchLibraryExports();

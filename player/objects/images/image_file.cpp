// An image file loaded into a bank image slot: the file is opened through
// the host's routine for embedded files (so an application's own files are
// found before files on disk), read by the image filters into a surface of
// the display's depth, added to the bank and stored again in the bank's
// own form, where an equal image already there is shared.
#include <cwchar>

#include "objects/display/frame_surfaces.h"
#include "objects/images/image_replacement.h"
#include "objects/images/instance_images.h"
#include "qvx/files.h"
#include "qvx/image_files.h"
#include "qvx/image_surfaces.h"
#include "qvx/images.h"
#include "qvx/memory.h"
#include "qvx/runtime_globals.h"
#include "qvx/streams.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"
#include "runner/banks/bank_items.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kDepthWithoutWindow = 24;
// Room beyond the size the library reports for the copied pixels.
constexpr std::uint32_t kCopySlack = 1024;

// The opened file and the buffered stream over its data, closed together.
class ImageFileStream {
 public:
  explicit ImageFileStream(const wchar_t* name) {
    const RuntimeGlobals& globals = Globals();
    if (!globals.openEmbeddedFileW) return;
    std::uint32_t size = 0;
    file_ = globals.openEmbeddedFileW(name, &size, 0);
    if (file_ == nullptr) file_ = INVALID_HANDLE_VALUE;
    // A window of length 0 would read on to the end of the application's
    // data, past an empty embedded file.
    if (file_ == INVALID_HANDLE_VALUE || size == 0) return;
    stream_ = CInputBufFile_Construct(reinterpret_cast<CInputBufFile*>(storage_));
    attached_ = stream_->AttachRange(file_, GetFilePosition(file_), size) == 0;
  }
  ~ImageFileStream() { Close(); }
  ImageFileStream(const ImageFileStream&) = delete;
  ImageFileStream& operator=(const ImageFileStream&) = delete;

  // Null when the file could not be opened.
  CInputBufFile* stream() { return attached_ ? stream_ : nullptr; }

  void Close() {
    if (stream_) CInputBufFile_Destruct(stream_);
    stream_ = nullptr;
    attached_ = false;
    if (file_ != INVALID_HANDLE_VALUE && Globals().closeEmbeddedFile) Globals().closeEmbeddedFile(file_);
    file_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
  alignas(CInputBufFile) unsigned char storage_[sizeof(CInputBufFile)];
  CInputBufFile* stream_ = nullptr;
  bool attached_ = false;
};

// The width and height the filters read from the stream's start; false
// when no filter reads it.
bool ReadImageSize(CInputBufFile& stream, std::int32_t& width, std::int32_t& height) {
  ImageFileSession session;
  ImageFileSession_Construct(&session, Globals().imageFilters);
  const bool opened = session.OpenStream(&stream) == 0;
  if (opened) {
    width = session.GetWidth();
    height = session.GetHeight();
  }
  session.Close();
  ImageFileSession_Destruct(&session);
  return opened && width >= 1 && height >= 1;
}

// The file's pixels in a memory surface of the window surface's depth.
bool LoadIntoSurface(CInputBufFile& stream, std::int32_t width, std::int32_t height, cSurfaceHandle& surface) {
  const ApplicationRecord* application = Globals().application;
  cSurfaceHandle* window = application ? FrameSurfaceOf(*application) : nullptr;
  const std::int32_t depth = window ? window->GetDepth() : kDepthWithoutWindow;
  cSurfaceHandle* prototype = nullptr;
  if (!GetSurfacePrototype(&prototype, depth, kTypeMemory, kDriverBuiltIn) || !prototype) return false;
  if (!surface.Create(width, height, prototype) || !surface.IsValid()) return false;
  surface.Fill(0);
  if (window && depth == 8) surface.SetPaletteFromSurface(*window, 0);
  if (stream.Seek(0, kSeekFromStart) == kSeekFailed) return false;
  return LoadImageFromStream(Globals().imageFilters, &stream, &surface, nullptr, kLoadKeepDepth | kLoadKeepPalette) !=
         0;
}

// The surface as a new bank image with the record's points; 0 on failure.
std::int32_t AddSurfaceImage(MediaApp* app, cSurfaceHandle& surface, const ImageFileParameters& parameters) {
  const std::uint32_t flags =
      (Globals().displayMode & kAddSourceModeMask) | (surface.HasAlphaChannel() ? kAddAlpha : 0);
  const std::int32_t image =
      AddImage(app, surface.GetWidth(), surface.GetHeight(), parameters.hotSpotX, parameters.hotSpotY,
               parameters.actionPointX, parameters.actionPointY, surface.GetTransparentColor(), flags, nullptr, nullptr);
  if (!image) return 0;
  cSurfaceHandle target;
  if (!GetImageSurface(app, image, &target, kImageSurfaceAsStored) || !target.IsValid()) {
    DeleteImage(app, image);
    return 0;
  }
  surface.CopyTo(target);
  ReleaseImageSurface(&target);
  return image;
}

// The image added again from its own pixels in the bank's stored form,
// sharing an equal image when the bank holds one; the first is deleted
// either way. The new number or 0.
std::int32_t StoreInBankForm(MediaApp* app, std::int32_t image) {
  ImageInfo info{};
  const std::uint32_t size = CopyImagePixels(app, image, 0, nullptr);
  std::uint8_t* pixels = nullptr;
  std::int32_t stored = 0;
  if (size && size <= UINT32_MAX - kCopySlack && GetImageInfo(app, image, &info) &&
      AllocateBlock(std::size_t{size} + kCopySlack, pixels, false)) {
    if (CopyImagePixels(app, image, 0, pixels)) {
      const std::uint32_t flags = (info.depthMode & kAddSourceModeMask) | (std::uint32_t{info.flags} << 8) |
                                  kAddStoreRunForm | kAddShare;
      DeleteImage(app, image);
      image = 0;
      stored = AddImage(app, info.width, info.height, info.hotSpotX, info.hotSpotY, info.actionPointX,
                        info.actionPointY, info.transparentColor, flags, pixels, nullptr);
    }
    FreeBlock(pixels);
  }
  if (image) DeleteImage(app, image);
  return stored;
}

// The slot's old image loses the slot's reference; once it is gone, no
// table may name it any more.
void ReleaseSlotImage(ApplicationRecord& application, std::uint16_t image) {
  if (DeleteImage(application.mediaApp, image) != 0) return;
  if (ForgetReplacedImage(application, image)) return;
  const std::uint16_t index = BankItemIndex(application, kImageBank, image);
  if (index != kNoBankIndex) SetBankItemHandle(application, kImageBank, index, 0);
}

}  // namespace

std::int32_t ReplaceImageFromFile(std::uint16_t* slot, const wchar_t* name, ImageFileParameters* parameters) {
  ApplicationRecord* application = Globals().application;
  if (!slot || !name || !*name || !application || !application->mediaApp) return 0;
  // A shorter record would have its last fields read from what follows it.
  if (!parameters || parameters->size < kImageFileParametersSize) return 0;
  MediaApp* app = application->mediaApp;

  cSurfaceHandle surface;
  {
    ImageFileStream file(name);
    CInputBufFile* stream = file.stream();
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (!stream || !ReadImageSize(*stream, width, height)) return 0;
    if (!LoadIntoSurface(*stream, width, height, surface)) return 0;
  }

  if (surface.GetTransparentColor() == 0) {
    if (parameters->transparent == kCornerColour) {
      COLORREF32 corner = 0;
      surface.GetPixel(0, 0, &corner);
      parameters->transparent = corner;
    }
    surface.SetTransparentColor(parameters->transparent);
  }
  const std::int32_t width = surface.GetWidth();
  const std::int32_t height = surface.GetHeight();
  parameters->hotSpotX = ResolveImagePoint(parameters->hotSpotX, width);
  parameters->hotSpotY = ResolveImagePoint(parameters->hotSpotY, height);
  parameters->actionPointX = ResolveImagePoint(parameters->actionPointX, width);
  parameters->actionPointY = ResolveImagePoint(parameters->actionPointY, height);

  const std::int32_t added = AddSurfaceImage(app, surface, *parameters);
  surface.Delete();
  if (!added) return 0;
  const std::int32_t image = StoreInBankForm(app, added);
  if (!image) return 0;
  // The bank shared an equal image with the slot's own: nothing changes.
  if (image == *slot) {
    DeleteImage(app, image);
    return 0;
  }
  if (!IsBankImageNumber(image)) {
    DeleteImage(app, image);
    return 0;
  }
  RecordReplacedImage(*application, static_cast<std::uint16_t>(image));
  if (*slot) ReleaseSlotImage(*application, *slot);
  *slot = static_cast<std::uint16_t>(image);
  return 1;
}

}  // namespace qvx::player

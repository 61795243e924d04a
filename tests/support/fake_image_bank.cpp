// The fake image bank of fake_image_bank.h, built into the copy of QVXS2
// that the material tests run beside.
#include "support/fake_image_bank.h"

#include <map>
#include <vector>

#include "images/bank_imports.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_implementation.h"
#include "qvx/surface_library.h"

namespace {

using qvx::test::FakeImageBankLog;

// Plain data with no destructor: whoever drops an Image has to pass its surface to
// DeleteSurfaceHandle first, as DeleteImage and FakeImageBank_Reset do.
struct Image {
  cSurfaceHandle* surface = nullptr;
  ImageInfo info{};
};

FakeImageBankLog bankLog{};
std::vector<Image> images;  // number n at n - 1; a null surface is a free number
// Loans by the borrower's surface, holding the image's number and no pointer, because the vector
// may move its images when AddImage grows it.
std::map<cSurfaceHandle*, std::int32_t> lent;

// A mode outside the four listed counts as 32 bits, so AddImage has a depth to ask for whatever
// its flags hold.
std::int32_t DepthOfMode(std::uint32_t mode) {
  switch (mode) {
    case qvx::kMode8Bit: return 8;
    case qvx::kMode15Bit: return 15;
    case qvx::kMode16Bit: return 16;
    case qvx::kMode24Bit: return 24;
    default: return 32;
  }
}

// Null for a number out of range and for a freed one alike. The pointer holds until the vector
// next grows or is cleared.
Image* ImageOf(std::int32_t number) {
  if (number < 1 || number > static_cast<std::int32_t>(images.size())) return nullptr;
  Image& image = images[number - 1];
  return image.surface != nullptr ? &image : nullptr;
}

// A surface of the stored one's kind and size, with an alpha plane when it has one.
void MakeLike(cSurfaceHandle& surface, const cSurfaceHandle& like) {
  surface.Create(like.GetWidth(), like.GetHeight(), &like);
  if (like.HasAlphaChannel()) surface.GetSurfaceImplementation()->CreateAlphaChannel();
}

}  // namespace

std::uint16_t AddImage(MediaApp* app, std::uint16_t width, std::uint16_t height, std::int16_t hotSpotX,
                       std::int16_t hotSpotY, std::int16_t actionPointX, std::int16_t actionPointY,
                       COLORREF32 transparentColour, std::uint32_t flags, const void* pixels, const void* colours) {
  std::uint16_t number = 0;
  cSurfaceHandle* prototype = nullptr;
  // A null app, an empty size or a missing prototype leaves number at 0, which is both the answer
  // and what the log gets.
  if (app != nullptr && width != 0 && height != 0 &&
      GetSurfacePrototype(&prototype, DepthOfMode(flags & qvx::kDepthModeMask), qvx::kTypeMemory,
                          qvx::kDriverBuiltIn)) {
    Image image;
    image.surface = NewSurfaceHandle();
    // The surface gets its size and depth here but no pixels; of the pixels and colours passed in,
    // the log notes whether they were given.
    image.surface->Create(width, height, prototype);
    if (flags & qvx::kImageHasAlpha) image.surface->GetSurfaceImplementation()->CreateAlphaChannel();
    image.surface->SetTransparentColor(transparentColour);
    image.info = {0, 1, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height),
                  static_cast<std::uint8_t>(flags & qvx::kDepthModeMask),
                  static_cast<std::uint8_t>(flags & qvx::kImageHasAlpha ? 0x10 : 0), {}, hotSpotX, hotSpotY,
                  actionPointX, actionPointY, transparentColour};
    // The lowest free number wins: with images 1 to 3 and 2 deleted, the search stops at index 1
    // and answers 2.
    std::size_t free = 0;
    while (free < images.size() && images[free].surface != nullptr) ++free;
    if (free == images.size()) images.emplace_back();
    images[free] = image;
    number = static_cast<std::uint16_t>(free + 1);
  }
  bankLog.lastApp = app;
  if (bankLog.addCount < FakeImageBankLog::kKept) {
    bankLog.adds[bankLog.addCount] = {number, width, height, hotSpotX, hotSpotY, actionPointX, actionPointY,
                                      transparentColour, flags, pixels != nullptr, colours != nullptr};
  }
  ++bankLog.addCount;
  return number;
}

std::int32_t DeleteImage(MediaApp* app, std::int32_t number) {
  bankLog.lastApp = app;
  // Logged ahead of the range check, so refused numbers show up too.
  if (bankLog.deletionCount < FakeImageBankLog::kKept) bankLog.deletions[bankLog.deletionCount] = number;
  ++bankLog.deletionCount;
  if (number < 1 || number > static_cast<std::int32_t>(images.size())) return -1;
  Image& image = images[number - 1];
  if (image.surface != nullptr) DeleteSurfaceHandle(image.surface);
  // The slot is emptied and not erased, since erasing would shift the numbers of the images after
  // it.
  image = Image{};
  return 0;
}

qvx::Bool32 GetImageInfo(MediaApp* app, std::int32_t number, ImageInfo* info) {
  bankLog.lastApp = app;
  const Image* image = ImageOf(number);
  if (image == nullptr) return 0;
  *info = image->info;
  return 1;
}

qvx::Bool32 GetImageSurface(MediaApp* app, std::int32_t number, cSurfaceHandle* surface, std::int32_t) {
  bankLog.lastApp = app;
  const Image* image = ImageOf(number);
  if (image == nullptr || bankLog.refuseSurfaces) return 0;
  MakeLike(*surface, *image->surface);
  // The borrower draws on a copy; the image stays as it was until ReleaseImageSurface.
  image->surface->CopyTo(*surface);
  lent[surface] = number;
  return 1;
}

qvx::Bool32 ReleaseImageSurface(cSurfaceHandle* surface) {
  auto loan = lent.find(surface);
  if (loan != lent.end()) {
    // The number is looked up afresh: if the image was deleted and its number is still free,
    // nothing is written back.
    if (const Image* image = ImageOf(loan->second)) surface->CopyTo(*image->surface);
    lent.erase(loan);
  }
  return surface->Delete();
}

extern "C" __declspec(dllexport) FakeImageBankLog* FakeImageBank_Log() { return &bankLog; }

// Assigning the log in place keeps its address, which FakeImageBank holds on to after its first
// call.
extern "C" __declspec(dllexport) void FakeImageBank_Reset() {
  for (Image& image : images) {
    if (image.surface != nullptr) DeleteSurfaceHandle(image.surface);
  }
  images.clear();
  lent.clear();
  bankLog = FakeImageBankLog{};
}

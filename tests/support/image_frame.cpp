/*
 * Sets up an application object, its image bank and a filter manager in a fake runtime's globals,
 * so that plug-ins can store images there and tests can read them back by bank number. Fake
 * Surface objects answer plug-ins through two routine pointers in their records, and each record
 * leads back to the C++ object holding the images. Faults the engines gather during a test become
 * failures in the frame's destructor.
 */
#include "support/image_frame.h"

#include <gtest/gtest.h>

#include <cstring>

#include "qvx/banks.h"
#include "qvx/image_surfaces.h"
#include "qvx/media_app.h"
#include "qvx/surface_implementation.h"
#include "qvx/surface_library.h"
#include "support/test_image_format.h"

namespace qvx::test {

// The run data comes first, so one address serves as object, run data and Record. The owner behind
// it is how the static routines, handed only the object, find their images.
struct FakeSurfaceObject::Record {
  images::SurfaceObjectRunData surfaceObject;
  FakeSurfaceObject* owner;
};

FakeSurfaceObject::FakeSurfaceObject(FakeRuntime& runtime, std::uint32_t identifier)
    : object_(runtime.AddObject(sizeof(Record), identifier)) {
  auto* record = reinterpret_cast<Record*>(object_);
  record->surfaceObject.image = &Image;
  record->surfaceObject.count = &Count;
  record->owner = this;
}

cSurfaceHandle& FakeSurfaceObject::AddImage(std::int32_t width, std::int32_t height, COLORREF32 colour, bool alpha) {
  // A deque leaves its elements in place as it grows at the end, so references returned earlier
  // stay good when more images are added.
  cSurfaceHandle& image = images_.emplace_back();
  cSurfaceHandle* prototype = nullptr;
  GetSurfacePrototype(&prototype, 32, kTypeMemory, kDriverBuiltIn);
  image.Create(width, height, prototype);
  image.Fill(colour);
  if (alpha) {
    std::uint8_t* plane = image.GetSurfaceImplementation()->CreateAlphaChannel();
    std::memset(plane, 0x80, static_cast<std::size_t>(image.GetAlphaPitch()) * height);
  }
  return image;
}

void FakeSurfaceObject::AddEmptyImage() { images_.emplace_back(); }

void FakeSurfaceObject::CutRecordShort() {
  // Only the stated size shrinks; the storage and both pointers stay. With four-byte pointers the
  // record then ends 3 bytes after the start of count.
  object_->recordSize =
      static_cast<std::int32_t>(offsetof(images::SurfaceObjectRunData, count) + sizeof(images::SurfaceObjectCountRoutine) - 1);
}

cSurfaceHandle* QVX_CDECL FakeSurfaceObject::Image(ObjectHeader* object, std::int32_t image) {
  FakeSurfaceObject& owner = *reinterpret_cast<Record*>(object)->owner;
  ++owner.imageCalls;
  // Numbers start at 0: with two images, 0 and 1 are answered, while -1 and 2 give null but still
  // count as calls.
  return image >= 0 && static_cast<std::size_t>(image) < owner.images_.size() ? &owner.images_[image] : nullptr;
}

std::int32_t QVX_CDECL FakeSurfaceObject::Count(ObjectHeader* object) {
  FakeSurfaceObject& owner = *reinterpret_cast<Record*>(object)->owner;
  ++owner.countCalls;
  return static_cast<std::int32_t>(owner.images_.size());
}

ImageFrame::OwnedMediaApp::~OwnedMediaApp() { DestroyMediaApp(app); }

// The manager is built inside storage, so the destructor must end it explicitly; its memory goes
// with this struct.
ImageFrame::OwnedFilters::OwnedFilters()
    : manager(CImageFilterMgr_Construct(reinterpret_cast<CImageFilterMgr*>(storage))) {}

ImageFrame::OwnedFilters::~OwnedFilters() { CImageFilterMgr_Destruct(manager); }

ImageFrame::ImageFrame()
    : folder_({L"qvt"}, L".ift"),
      mediaApp_{CreateMediaApp(GetModuleHandleW(nullptr), nullptr)},
      embedded_(runtime_) {
  // The bank stores images in the application's mode, which a runtime keeps
  // equal to the display mode it gives the plug-ins.
  SetMediaAppDisplayMode(mediaApp_.app, kMode32Bit);
  // The folder must already hold the qvt filter here. It is declared before filters_, so the
  // manager is destructed before the files are deleted.
  filters_.manager->InitializeW(folder_.path().c_str(), 0);
  RuntimeGlobals& globals = runtime_.globals();
  globals.mediaApp = mediaApp_.app;
  globals.displayMode = kMode32Bit;
  globals.imageFilters = filters_.manager;
}

ImageFrame::~ImageFrame() {
  for (const auto& engine : engines_) {
    for (const std::string& fault : engine->faults) ADD_FAILURE() << fault;
  }
  EXPECT_EQ(runtime_.overreads, 0) << "reads past the last parameter";
}

std::optional<ImageInfo> ImageFrame::BankImage(std::int32_t number) const {
  ImageInfo info{};
  if (!GetImageInfo(mediaApp_.app, number, &info)) return std::nullopt;
  return info;
}

std::vector<std::int32_t> ImageFrame::BankImageNumbers() const {
  std::vector<std::int32_t> numbers;
  for (std::int32_t number = 1; number <= GetBankCount(mediaApp_.app, kBankImages); ++number) {
    // With a bank count of 3 and number 2 free, the result is {1, 3}.
    if (BankImage(number)) numbers.push_back(number);
  }
  return numbers;
}

COLORREF32 ImageFrame::BankPixel(std::int32_t number, std::int32_t x, std::int32_t y, int* alpha) const {
  cSurfaceHandle image;
  EXPECT_TRUE(GetImageSurface(mediaApp_.app, number, &image, kImageSurfaceAsStored)) << number;
  COLORREF32 colour = 0;
  image.GetPixel(x, y, &colour);
  if (alpha != nullptr) {
    *alpha = image.HasAlphaChannel() ? image.GetAlphaBuffer()[y * image.GetAlphaPitch() + x] : -1;
  }
  ReleaseImageSurface(&image);
  return colour;
}

FakeEngine& ImageFrame::AddEngine() { return *engines_.emplace_back(std::make_unique<FakeEngine>(runtime_)); }

FakeSurfaceObject& ImageFrame::AddSurfaceObject(std::uint32_t identifier) {
  return *surfaceObjects_.emplace_back(std::make_unique<FakeSurfaceObject>(runtime_, identifier));
}

std::vector<std::uint8_t> ImageFrame::ImageFile(std::int32_t width, std::int32_t height, std::uint8_t blue) {
  TestImageFile image("QVTI", width, height, 24);
  image.AddFrame([&](std::int32_t) {
    std::vector<std::uint8_t> row;
    // Three bytes a pixel, blue first: width 2 with the default blue gives 20 40 60 20 40 60 in
    // hex, the same for each row.
    for (std::int32_t x = 0; x < width; ++x) row.insert(row.end(), {blue, 0x40, 0x60});
    return row;
  });
  return image.Bytes();
}

std::string ImageFrame::WriteImageFile(const std::string& name, std::int32_t width, std::int32_t height,
                                       std::uint8_t blue) {
  const std::wstring path = folder_.Write(std::wstring(name.begin(), name.end()), ImageFile(width, height, blue));
  return std::string(path.begin(), path.end());
}

}  // namespace qvx::test

// A fake runtime's frame set up for the plug-ins that put images into the
// application's image bank: the test image filters as the application's
// image filters, an application object in the display's mode whose image
// bank is the library's own, embedded files, image files on disk, Lumbrix
// engines and Surface objects. Every request that reaches an engine is
// checked as it arrives; the frame fails the test at its end for each fault
// found, and when a routine read past its last parameter.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "images/surface_object.h"
#include "qvx/filters.h"
#include "qvx/images.h"
#include "qvx/surface_handle.h"
#include "support/embedded_files.h"
#include "support/fake_engine.h"
#include "support/fake_runtime.h"
#include "support/filter_folder.h"

namespace qvx::test {

// A Surface object: its images are surfaces the test makes. Its kind has an
// identifier of its own, which the plug-ins do not know.
inline constexpr std::uint32_t kSurfaceKind = 0x53555246;

class FakeSurfaceObject {
 public:
  FakeSurfaceObject(FakeRuntime& runtime, std::uint32_t identifier);
  // Its run data, where its two routines are kept.
  images::SurfaceObjectRunData& runData() const { return *reinterpret_cast<images::SurfaceObjectRunData*>(object_); }
  ObjectHeader* object() const { return object_; }
  std::int32_t fixedValue() const { return FixedValueOf(*object_); }
  // A 32-bit surface w x h filled with `colour`; with an alpha plane of 0x80.
  cSurfaceHandle& AddImage(std::int32_t width, std::int32_t height, COLORREF32 colour, bool alpha = false);
  // An image whose handle holds no surface.
  void AddEmptyImage();
  // Makes its record end one byte short of its second routine, as the record
  // of an object of another kind may.
  void CutRecordShort();
  int countCalls = 0;
  int imageCalls = 0;

 private:
  struct Record;
  static cSurfaceHandle* QVX_CDECL Image(ObjectHeader* object, std::int32_t image);
  static std::int32_t QVX_CDECL Count(ObjectHeader* object);
  ObjectHeader* object_;
  std::deque<cSurfaceHandle> images_;
};

class ImageFrame {
 public:
  ImageFrame();
  ~ImageFrame();
  ImageFrame(const ImageFrame&) = delete;
  ImageFrame& operator=(const ImageFrame&) = delete;

  FakeRuntime& runtime() { return runtime_; }
  EmbeddedFiles& embedded() { return embedded_; }
  MediaApp* mediaApp() const { return mediaApp_.app; }

  // The header of bank image `number`; none when the number is free.
  std::optional<ImageInfo> BankImage(std::int32_t number) const;
  // The numbers of every image in the bank, in order.
  std::vector<std::int32_t> BankImageNumbers() const;
  // The colour of a pixel of a bank image, and its alpha (-1 without a plane).
  COLORREF32 BankPixel(std::int32_t number, std::int32_t x, std::int32_t y, int* alpha = nullptr) const;

  FakeEngine& AddEngine();
  FakeSurfaceObject& AddSurfaceObject(std::uint32_t identifier = kSurfaceKind);

  // An image file of the tests' format: w x h pixels of one 24-bit colour
  // whose blue is `blue`.
  static std::vector<std::uint8_t> ImageFile(std::int32_t width, std::int32_t height, std::uint8_t blue = 0x20);
  // Such a file on disk, in the frame's folder; its full path.
  std::string WriteImageFile(const std::string& name, std::int32_t width, std::int32_t height,
                             std::uint8_t blue = 0x20);

 private:
  struct OwnedMediaApp {
    MediaApp* app;
    ~OwnedMediaApp();
  };
  // Made through the library's exports, as a program outside it makes one.
  struct OwnedFilters {
    alignas(CImageFilterMgr) unsigned char storage[sizeof(CImageFilterMgr)];
    CImageFilterMgr* manager;
    OwnedFilters();
    ~OwnedFilters();
  };

  // Engines and Surface objects outlive the frame's objects, which may still
  // reach them as they go.
  std::deque<std::unique_ptr<FakeEngine>> engines_;
  std::deque<std::unique_ptr<FakeSurfaceObject>> surfaceObjects_;
  FilterFolder folder_;  // image files, and the filters the manager loads from it
  OwnedFilters filters_;
  OwnedMediaApp mediaApp_;
  FakeRuntime runtime_;
  EmbeddedFiles embedded_;
};

}  // namespace qvx::test

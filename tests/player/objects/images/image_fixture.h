// Objects whose images are replaced: the object fixture with the
// application's image bank in 32-bit mode, the test image filters as the
// program's filters, and host routines that open files embedded in a
// container file of the test's own (positioned at the file's data, as the
// application's data file is) or files on disk, counting every open and
// close.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "appdata/bank_chunks.h"
#include "player/objects/object_fixture.h"
#include "qvx/filters.h"
#include "qvx/image_surfaces.h"
#include "qvx/images.h"
#include "qvx/media_app.h"
#include "qvx/surface_handle.h"
#include "runner/banks/bank_items.h"
#include "shell/program_state.h"
#include "support/filter_folder.h"
#include "support/test_image_format.h"

namespace qvx::test {

class HostFiles {
 public:
  explicit HostFiles(const FilterFolder& folder) : container_(folder.File(L"container.dat")) {
    // The container's own bytes come first: no embedded file starts at 0.
    bytes_.assign({'D', 'A', 'T', 'A', ' ', 'h', 'e', 'a', 'd'});
    installed_ = this;
    RuntimeGlobals& globals = player::Globals();
    globals.openEmbeddedFileW = &Open;
    globals.closeEmbeddedFile = &Close;
  }
  ~HostFiles() {
    RuntimeGlobals& globals = player::Globals();
    globals.openEmbeddedFileW = nullptr;
    globals.closeEmbeddedFile = nullptr;
    installed_ = nullptr;
    DeleteFileW(container_.c_str());
  }
  HostFiles(const HostFiles&) = delete;
  HostFiles& operator=(const HostFiles&) = delete;

  // Adds the bytes to the container under the name, with bytes of another
  // kind behind them that a reader must not take (`apart`), or the next
  // file right behind them.
  void Embed(const std::wstring& name, const std::vector<std::uint8_t>& data, bool apart = true) {
    embedded_[name] = {static_cast<std::uint32_t>(bytes_.size()), static_cast<std::uint32_t>(data.size())};
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    if (apart) bytes_.insert(bytes_.end(), 64, 0xEE);
    HANDLE file = CreateFileW(container_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes_.data(), static_cast<DWORD>(bytes_.size()), &written, nullptr);
    CloseHandle(file);
  }

  int opens = 0;   // handles given out
  int closes = 0;  // handles taken back
  std::vector<std::wstring> asked;

 private:
  struct Window {
    std::uint32_t offset;
    std::uint32_t size;
  };
  static HANDLE QVX_STDCALL Open(const wchar_t* name, std::uint32_t* size, Word) {
    HostFiles& files = *installed_;
    files.asked.emplace_back(name);
    const auto embedded = files.embedded_.find(name);
    const wchar_t* path = embedded != files.embedded_.end() ? files.container_.c_str() : name;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return file;
    ++files.opens;
    if (embedded != files.embedded_.end()) {
      SetFilePointer(file, static_cast<LONG>(embedded->second.offset), nullptr, FILE_BEGIN);
      *size = embedded->second.size;
    } else {
      *size = GetFileSize(file, nullptr);
    }
    return file;
  }
  static void QVX_STDCALL Close(HANDLE file) {
    ++installed_->closes;
    CloseHandle(file);
  }

  static inline HostFiles* installed_ = nullptr;
  std::wstring container_;
  std::vector<std::uint8_t> bytes_;
  std::map<std::wstring, Window> embedded_;
};

class ImageFixture : public ObjectFixture {
 protected:
  ImageFixture() : host(folder) {
    app = player::Globals().mediaApp;
    SetMediaAppDisplayMode(app, kMode32Bit);
    application.mediaApp = app;
    player::Globals().displayMode = kMode32Bit;
    filters = CImageFilterMgr_Construct(reinterpret_cast<CImageFilterMgr*>(filterStorage));
    filters->InitializeW(folder.path().c_str(), 0);
    player::Globals().imageFilters = filters;
  }
  ~ImageFixture() override {
    player::ReleaseReplacedImages(application);
    player::Globals().imageFilters = nullptr;
    CImageFilterMgr_Destruct(filters);
  }

  // A 24-bit file of the tests' format: every pixel `colour`, and the
  // pixel at (1, 0) `second` when it is given; with a transparent colour.
  static std::vector<std::uint8_t> ImageFile(std::int32_t width, std::int32_t height, COLORREF colour,
                                             COLORREF second = CLR_INVALID, COLORREF transparent = CLR_INVALID) {
    TestImageFile file("QVTI", width, height, 24);
    if (transparent != CLR_INVALID) {
      file.header.flags |= kTestImageTransparent;
      file.header.transparent = transparent;
    }
    file.AddFrame([&](std::int32_t y) {
      std::vector<std::uint8_t> row;
      for (std::int32_t x = 0; x < width; ++x) {
        const COLORREF pixel = (x == 1 && y == 0 && second != CLR_INVALID) ? second : colour;
        row.insert(row.end(), {GetBValue(pixel), GetGValue(pixel), GetRValue(pixel)});
      }
      return row;
    });
    return file.Bytes();
  }
  std::wstring WriteFile(const std::wstring& name, const std::vector<std::uint8_t>& bytes) {
    return folder.Write(name, bytes);
  }

  // A bank image of one colour, the pixel at (1, 0) `second` when given.
  std::uint16_t BankImage(std::int32_t width, std::int32_t height, COLORREF colour, COLORREF second = CLR_INVALID,
                          POINT hotSpot = {0, 0}) {
    std::vector<std::uint8_t> pixels = tools::SolidPixels(width, height, colour);
    if (second != CLR_INVALID) tools::PaintPixels(pixels, width, height, RECT{1, 0, 2, 1}, second);
    const std::int32_t image =
        AddImage(app, width, height, hotSpot.x, hotSpot.y, 0, 0, 0, kMode24Bit, pixels.data(), nullptr);
    EXPECT_GT(image, 0);
    return static_cast<std::uint16_t>(image);
  }

  COLORREF Pixel(std::int32_t image, std::int32_t x, std::int32_t y) {
    cSurfaceHandle surface;
    COLORREF32 colour = 0xDEADBEEF;
    if (GetImageSurface(app, image, &surface, kImageSurfaceUncompressed) && surface.IsValid()) {
      surface.GetPixel(x, y, &colour);
      ReleaseImageSurface(&surface);
    }
    return colour & 0xFFFFFF;
  }
  ImageInfo Info(std::int32_t image) {
    ImageInfo info{};
    EXPECT_TRUE(GetImageInfo(app, image, &info)) << "image " << image;
    return info;
  }
  bool Exists(std::int32_t image) {
    ImageInfo info{};
    return GetImageInfo(app, image, &info) != 0;
  }
  std::uint32_t References(std::int32_t image) {
    ImageInfo info{};
    return GetImageInfo(app, image, &info) ? info.referenceCount : 0;
  }
  bool Recorded(std::uint16_t image) const {
    return application.replacedImages && image < application.replacedImageCount && application.replacedImages[image];
  }

  MediaApp* app = nullptr;
  FilterFolder folder{{L"qvt"}};
  HostFiles host;
  alignas(CImageFilterMgr) unsigned char filterStorage[sizeof(CImageFilterMgr)];
  CImageFilterMgr* filters = nullptr;
};

}  // namespace qvx::test

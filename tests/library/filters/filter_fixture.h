// An image filter manager over a folder of the chosen test filter
// plug-ins, and image files of the tests' format written into it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "qvx/filters.h"
#include "qvx/surface_library.h"
#include "support/filter_folder.h"
#include "support/test_image_format.h"

namespace qvx::test {

inline constexpr std::uint32_t kQvtId = 0x20545651;  // "QVT "
inline constexpr std::uint32_t kBmpId = 0x20504D42;  // "BMP "
inline constexpr std::uint32_t kBrokenId = 0x4E4B5242;
inline constexpr std::uint32_t kNameOnlyId = 0x454D414E;

// The surface library attached (for the built-in prototypes), and an image
// filter manager over a folder of the given filters.
class FilterTest : public ::testing::Test {
 protected:
  explicit FilterTest(std::initializer_list<const wchar_t*> filters = {L"qvt", L"bmp", L"broken"})
      : folder_(filters) {
    AttachSurfaceLibrary();
    manager_.InitializeW(folder_.path().c_str(), 0);
  }
  ~FilterTest() override { DetachSurfaceLibraryThread(); }

  std::wstring WriteImage(const std::wstring& name, const TestImageFile& image) {
    return folder_.Write(name, image.Bytes());
  }

  FilterFolder folder_;
  CImageFilterMgr manager_;  // unloads its filters before the folder goes
};

// Rows of one repeated byte pattern.
inline auto RowsOf(std::vector<std::uint8_t> row) {
  return [row](std::int32_t) { return row; };
}

// The writable depths the test filters report, for the scope.
class WritableDepths {
 public:
  explicit WritableDepths(std::uint32_t mask) {
    SetEnvironmentVariableA("QVX_TEST_FILTER_DEPTHS", std::to_string(mask).c_str());
  }
  ~WritableDepths() { SetEnvironmentVariableA("QVX_TEST_FILTER_DEPTHS", nullptr); }
};

}  // namespace qvx::test

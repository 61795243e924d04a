// The play window as the fake window library (fake_window_library.cpp)
// knows it: only the size of the surface drawn into it.
#pragma once

#include <cstdint>

namespace qvx::test {

struct FakePlayWindow {
  std::int32_t displayWidth;
  std::int32_t displayHeight;
};

}  // namespace qvx::test

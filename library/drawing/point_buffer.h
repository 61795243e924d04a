// Points copied into memory of their own under a change of coordinates.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/memory.h"

namespace qvx::lib {

class PointBuffer {
 public:
  // Empty when there are no points or memory is short.
  template <typename Map>
  PointBuffer(const POINT* points, std::int32_t count, Map&& map) {
    if (!points || count <= 0 || !AllocateBlock(static_cast<std::size_t>(count), points_, false)) return;
    for (std::int32_t i = 0; i < count; ++i) points_[i] = map(points[i]);
    count_ = count;
  }
  PointBuffer(const PointBuffer&) = delete;
  PointBuffer& operator=(const PointBuffer&) = delete;
  ~PointBuffer() {
    if (points_) FreeBlock(points_);
  }

  explicit operator bool() const { return points_ != nullptr; }
  const POINT* Data() const { return points_; }
  std::int32_t Count() const { return count_; }

 private:
  POINT* points_ = nullptr;
  std::int32_t count_ = 0;
};

}  // namespace qvx::lib

// The filter of one resampling pass: for each destination position, the
// span of source positions it reads and their weights in 16.16 fixed point,
// summing to about 65536. Built once per pass and freed after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qvx::lib {

class ResampleTable {
 public:
  struct Entry {
    std::int32_t first;           // first source index read
    std::int32_t last;            // last source index read; below first when none
    const std::int32_t* weights;  // one per index from first to last
  };

  // For `destCount` positions over `sourceCount` at scale = destCount /
  // sourceCount. False (and an empty table) when a count is below 1, the
  // scale is not positive or memory is short.
  bool Build(std::int32_t destCount, std::int32_t sourceCount, double scale);

  std::int32_t size() const { return size_; }
  const Entry& operator[](std::int32_t position) const { return entries_[position]; }

 private:
  std::unique_ptr<Entry[]> entries_;
  std::unique_ptr<std::int32_t[]> weights_;
  std::int32_t size_ = 0;
};

}  // namespace qvx::lib

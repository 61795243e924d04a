// The filter is a cubic-like tent, (2(1-h)^2 + (1-h)) / 3 for h < 1, whose
// support widens to 1/scale source positions when reducing, so that every
// source pixel contributes. Positions are not offset by half a pixel:
// destination j is centred on source j / scale.
#include "surfaces/transform/resample_table.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace qvx::lib {

namespace {

double Kernel(double h) {
  if (h >= 1.0) return 0.0;
  const double rest = 1.0 - h;
  return (rest * rest * 2.0 + rest) / 3.0;
}

}  // namespace

bool ResampleTable::Build(std::int32_t destCount, std::int32_t sourceCount, double scale) {
  entries_.reset();
  weights_.reset();
  size_ = 0;
  if (destCount < 1 || sourceCount < 1 || !(scale > 0.0)) return false;
  const bool reducing = scale < 1.0;
  const double support = reducing ? 1.0 / scale : 1.0;
  const double kernelScale = reducing ? scale : 1.0;
  const double ceiling = std::ceil(support);
  // No span is wider than the taps, nor than the source.
  const double tapsWide = 2.0 * ceiling + 1.0;
  const auto taps = static_cast<std::int64_t>(std::min<double>(tapsWide, sourceCount));
  const std::uint64_t slots = static_cast<std::uint64_t>(destCount) * static_cast<std::uint64_t>(taps);
  if (slots > (0x7FFFFFFFu / sizeof(std::int32_t))) return false;
  entries_.reset(new (std::nothrow) Entry[destCount]);
  weights_.reset(new (std::nothrow) std::int32_t[slots]);
  std::unique_ptr<double[]> raw(new (std::nothrow) double[taps]);
  if (!entries_ || !weights_ || !raw) {
    entries_.reset();
    weights_.reset();
    return false;
  }
  std::int32_t* slot = weights_.get();
  for (std::int32_t j = 0; j < destCount; ++j) {
    const double centre = j / scale;
    std::int64_t first = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(centre - support)));
    std::int64_t last = std::min<std::int64_t>(sourceCount - 1, static_cast<std::int64_t>(std::ceil(centre + support)));
    if (static_cast<double>(last - first + 1) > tapsWide) {
      if (first < sourceCount) {
        ++first;
      } else {
        --last;
      }
    }
    last = std::min(last, first + taps - 1);
    for (std::int64_t k = first; k <= last; ++k) {
      raw[k - first] = Kernel(std::fabs((centre - static_cast<double>(k)) * kernelScale)) * kernelScale;
    }
    // Zero weights at the ends leave the span.
    std::int64_t from = first;
    std::int64_t to = last;
    while (from <= to && raw[from - first] == 0.0) ++from;
    while (to >= from && raw[to - first] == 0.0) --to;
    double sum = 0.0;
    for (std::int64_t k = from; k <= to; ++k) sum += raw[k - first];
    Entry& entry = entries_[j];
    entry.first = static_cast<std::int32_t>(from);
    entry.last = static_cast<std::int32_t>(to);
    entry.weights = slot;
    for (std::int64_t k = from; k <= to; ++k) {
      const double weight = sum > 0.0 ? raw[k - first] / sum : raw[k - first];
      *slot++ = static_cast<std::int32_t>(weight * 65536.0);
    }
  }
  size_ = destCount;
  return true;
}

}  // namespace qvx::lib

// Scanline conversion of the image filter base, the per-pixel path of every
// image read through a filter: copies, true colour between depths, indexes
// through the file palette, and true colour to indexes through the 5-6-5
// cache once it is warm.
#include <cstdint>
#include <string>
#include <vector>

#include "harness.h"
#include "qvx/filter_impl.h"

namespace {

constexpr std::int32_t kWidth = 4096;

// The base alone, built in place as a plug-in's object would start: the
// conversion needs nothing a plug-in adds.
class BaseFilter {
 public:
  BaseFilter() { filter_ = CFilterImpl_Construct(reinterpret_cast<CFilterImpl*>(memory_)); }
  ~BaseFilter() { CFilterImpl_Destruct(filter_); }
  BaseFilter(const BaseFilter&) = delete;
  BaseFilter& operator=(const BaseFilter&) = delete;
  CFilterImpl* operator->() const { return filter_; }

 private:
  alignas(CFilterImpl) unsigned char memory_[sizeof(CFilterImpl)];
  CFilterImpl* filter_;
};

// A 256-entry palette spread over the colour cube.
struct Palette {
  WORD version = 0x300;
  WORD count = 256;
  PALETTEENTRY entries[256];
  Palette() {
    for (int i = 0; i < 256; ++i) {
      entries[i] = {static_cast<BYTE>((i & 7) * 36), static_cast<BYTE>(((i >> 3) & 7) * 36),
                    static_cast<BYTE>((i >> 6) * 85), 0};
    }
  }
  const LOGPALETTE* get() const { return reinterpret_cast<const LOGPALETTE*>(this); }
};

void Measure(const char* name, std::int32_t fileDepth, std::int32_t outputDepth, const LOGPALETTE* target) {
  static const Palette palette;
  BaseFilter filter;
  filter->width = kWidth;
  filter->height = 1;
  filter->depth = fileDepth;
  filter->ComputeRowBytes();
  if (fileDepth == 8) {
    filter->SetPaletteSize(256);
    for (int i = 0; i < 256; ++i) filter->palette->palPalEntry[i] = palette.entries[255 - i];
  }
  if (filter->CFilterImpl::SetOutputFormat(outputDepth, target) != 0) return;
  std::vector<std::uint8_t> source(static_cast<std::size_t>(kWidth) * 4);
  std::uint32_t x = 1;
  for (auto& b : source) {
    x = x * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(x >> 16);
  }
  std::vector<std::uint8_t> destination(static_cast<std::size_t>(kWidth) * 4);
  const double seconds = bench::FastestSeconds([&] {
    filter->ConvertScanline(destination.data(), source.data(), kWidth);
    bench::Keep(destination);
  });
  const double bytes = static_cast<double>(kWidth) * ((outputDepth + 1) / 8);
  const double rate = bytes / seconds;
  bench::Report(std::string("filters: ") + name, rate / 1e6, "MB/s written",
                rate / bench::References().memcpyBytesPerSecond);
}

void Filters() {
  static const Palette target;
  Measure("ConvertScanline 24 to 24 (copy)", 24, 24, nullptr);
  Measure("ConvertScanline 24 to 32", 24, 32, nullptr);
  Measure("ConvertScanline 16 to 15", 16, 15, nullptr);
  Measure("ConvertScanline 8 to 32 through the file palette", 8, 32, nullptr);
  Measure("ConvertScanline 8 to 8 through the index map", 8, 8, target.get());
  Measure("ConvertScanline 24 to 8 through the colour cache", 24, 8, target.get());
}

const bench::Register registration("filters", Filters);

}  // namespace

// Entry of the benchmark program: measures the memory reference first, then
// runs the registered suites (all, or those whose names are given).
#include <cstring>
#include <memory>

#include "harness.h"

namespace bench {

namespace {

struct Entry {
  const char* name;
  Suite suite;
};

std::vector<Entry>& Suites() {
  static std::vector<Entry> suites;
  return suites;
}

}  // namespace

Reference& References() {
  static Reference reference;
  return reference;
}

Register::Register(const char* name, Suite suite) { Suites().push_back({name, suite}); }

void Report(const std::string& name, double value, const char* unit, double ratio) {
  if (ratio >= 0) {
    std::printf("%-52s %10.1f %-8s %6.2fx\n", name.c_str(), value, unit, ratio);
  } else {
    std::printf("%-52s %10.1f %-8s\n", name.c_str(), value, unit);
  }
  std::fflush(stdout);
}

namespace {

// Bandwidth of the C library's copy and fill on a 640x480 32-bit frame
// (1.2 MB, the size of the surfaces the pixel loops move).
void MeasureReference() {
  constexpr std::size_t kBytes = 640 * 480 * 4;
  auto source = std::make_unique<std::uint8_t[]>(kBytes);
  auto target = std::make_unique<std::uint8_t[]>(kBytes);
  std::memset(source.get(), 1, kBytes);
  const double copy = MedianSeconds([&] {
    std::memcpy(target.get(), source.get(), kBytes);
    Keep(target[kBytes / 2]);
  });
  const double fill = MedianSeconds([&] {
    std::memset(target.get(), 7, kBytes);
    Keep(target[kBytes / 2]);
  });
  References().memcpyBytesPerSecond = kBytes / copy;
  References().memsetBytesPerSecond = kBytes / fill;
  Report("reference: memcpy 640x480x4", kBytes / copy / 1e6, "MB/s");
  Report("reference: memset 640x480x4", kBytes / fill / 1e6, "MB/s");
}

}  // namespace

}  // namespace bench

int main(int argc, char** argv) {
  bench::MeasureReference();
  for (const auto& entry : bench::Suites()) {
    bool selected = argc < 2;
    for (int i = 1; i < argc; ++i) selected |= std::strstr(entry.name, argv[i]) != nullptr;
    if (selected) entry.suite();
  }
  return 0;
}

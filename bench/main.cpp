// Entry of the benchmark program: measures the memory reference first, then
// runs the registered suites (all, or those whose names are given). --tsv
// prints tab-separated lines; --sse2 runs the baseline variant of the vector
// kernels instead of the one attach would choose.
#include <cstring>
#include <memory>

#include "harness.h"
#include "pixel/vector_kernels.h"
#include "surfaces/factory/processor_features.h"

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

bool g_tabSeparated = false;

// Bandwidth of the C library's copy and fill on a 640x480 32-bit frame
// (1.2 MB, the size of the surfaces the pixel loops move).
Reference MeasureBandwidth() {
  constexpr std::size_t kBytes = 640 * 480 * 4;
  static const auto source = std::make_unique<std::uint8_t[]>(kBytes);
  static const auto target = std::make_unique<std::uint8_t[]>(kBytes);
  std::memset(source.get(), 1, kBytes);
  const double copy = FastestSeconds([&] {
    std::memcpy(target.get(), source.get(), kBytes);
    Keep(target[kBytes / 2]);
  });
  const double fill = FastestSeconds([&] {
    std::memset(target.get(), 7, kBytes);
    Keep(target[kBytes / 2]);
  });
  return {kBytes / copy, kBytes / fill};
}

}  // namespace

// Measured again when more than a second old: the machine's load changes,
// and a ratio should compare two figures taken close together.
Reference& References() {
  static Reference reference;
  static double measuredAt = -1e9;
  if (Seconds() - measuredAt > 1.0) {
    reference = MeasureBandwidth();
    measuredAt = Seconds();
  }
  return reference;
}

Register::Register(const char* name, Suite suite) { Suites().push_back({name, suite}); }

void SetTabSeparatedReports(bool on) { g_tabSeparated = on; }

void Report(const std::string& name, double value, const char* unit, double ratio) {
  if (g_tabSeparated) {
    std::printf("%s\t%.4g\t%s\t", name.c_str(), value, unit);
    if (ratio >= 0) {
      std::printf("%.4f\n", ratio);
    } else {
      std::printf("-\n");
    }
  } else if (ratio >= 0) {
    std::printf("%-52s %10.1f %-8s %6.2fx\n", name.c_str(), value, unit, ratio);
  } else {
    std::printf("%-52s %10.1f %-8s\n", name.c_str(), value, unit);
  }
  std::fflush(stdout);
}

}  // namespace bench

int main(int argc, char** argv) {
  std::vector<const char*> names;
  // The kernels attach would choose for this processor, or with --sse2 the
  // baseline's.
  qvx::pixel::SelectVectorLevel(qvx::lib::VectorLevelOf(qvx::lib::ReadProcessorReport()));
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--tsv") == 0) {
      bench::SetTabSeparatedReports(true);
    } else if (std::strcmp(argv[i], "--sse2") == 0) {
      qvx::pixel::SelectVectorLevel(qvx::pixel::VectorLevel::kSse2);
    } else {
      names.push_back(argv[i]);
    }
  }
  bench::Report("reference: memcpy 640x480x4", bench::References().memcpyBytesPerSecond / 1e6, "MB/s");
  bench::Report("reference: memset 640x480x4", bench::References().memsetBytesPerSecond / 1e6, "MB/s");
  for (const auto& entry : bench::Suites()) {
    bool selected = names.empty();
    for (const char* name : names) selected |= std::strstr(entry.name, name) != nullptr;
    if (selected) entry.suite();
  }
  return 0;
}

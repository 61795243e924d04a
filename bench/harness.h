// A small benchmark harness: warm-up, repetitions, the fastest sample. Every figure is
// printed next to the memory bandwidth measured in the same run, close in
// time to the figure, so that pixel loops read as a fraction of what the
// machine can move.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

inline double Seconds() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / frequency;
}

// How many calls of `body` in a row take at least `seconds`: a batch long
// enough for the clock to read.
inline int BatchOf(const std::function<void()>& body, double seconds) {
  int batch = 1;
  for (;;) {
    const double start = Seconds();
    for (int i = 0; i < batch; ++i) body();
    if (Seconds() - start > seconds || batch >= (1 << 24)) return batch;
    batch *= 2;
  }
}

// Other work on the machine only ever adds time to a sample (a batch cut by
// the scheduler, caches emptied by another process), so the fastest of many
// short samples is the steadiest figure of a loaded machine: batches of
// about a millisecond, shorter than a scheduler's slice.
inline constexpr double kSampleSeconds = 0.001;

// Fastest seconds per call of `body` over `repetitions` batches.
inline double FastestSeconds(const std::function<void()>& body, int repetitions = 31) {
  body();  // warm-up: caches, page faults, lazy initialisation
  const int batch = BatchOf(body, kSampleSeconds);
  double fastest = 1e300;
  for (int r = 0; r < repetitions; ++r) {
    const double start = Seconds();
    for (int i = 0; i < batch; ++i) body();
    fastest = std::min(fastest, (Seconds() - start) / batch);
  }
  return fastest;
}

// Two bodies timed in alternation, sample by sample: the fastest seconds per
// call of each, and their difference (first minus second).
struct PairedSeconds {
  double first;
  double second;
  double difference;
};

inline PairedSeconds FastestPairedSeconds(const std::function<void()>& first, const std::function<void()>& second,
                                          int repetitions = 31) {
  second();  // warm-up; the batch's calibration warms `first`
  const int batch = BatchOf(first, kSampleSeconds);
  double a = 1e300, b = 1e300;
  for (int r = 0; r < repetitions; ++r) {
    double start = Seconds();
    for (int i = 0; i < batch; ++i) first();
    a = std::min(a, (Seconds() - start) / batch);
    start = Seconds();
    for (int i = 0; i < batch; ++i) second();
    b = std::min(b, (Seconds() - start) / batch);
  }
  return {a, b, a - b};
}

// Keeps a value alive so the optimiser cannot drop the work that made it.
template <typename T>
inline void Keep(const T& value) {
  asm volatile("" : : "g"(&value) : "memory");
}

struct Reference {
  double memcpyBytesPerSecond = 0;
  double memsetBytesPerSecond = 0;
};

// The reference of the last second: measured again when older, so that a
// figure's ratio compares it with a reference taken close to it.
Reference& References();

using Suite = void (*)();
// Registers a suite of measurements run after the reference.
struct Register {
  Register(const char* name, Suite suite);
};

// One line per figure: name, throughput and the ratio to the reference. With
// `--tsv` on the command line the line is tab-separated instead: name, value,
// unit and ratio ("-" without one), for scripts that compare runs.
void Report(const std::string& name, double value, const char* unit, double ratio = -1);
void SetTabSeparatedReports(bool on);

}  // namespace bench

// A small benchmark harness: warm-up, repetitions, median. Every figure is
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

// Median seconds per call of `body`, timed in batches long enough to read.
inline double MedianSeconds(const std::function<void()>& body, int repetitions = 9) {
  body();  // warm-up: caches, page faults, lazy initialisation
  const int batch = BatchOf(body, 0.02);
  std::vector<double> samples;
  for (int r = 0; r < repetitions; ++r) {
    const double start = Seconds();
    for (int i = 0; i < batch; ++i) body();
    samples.push_back((Seconds() - start) / batch);
  }
  std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
  return samples[samples.size() / 2];
}

// Two bodies timed in alternation, sample by sample, so that a change of the
// machine's load falls on both: the median seconds per call of each, and
// the median of their paired differences (first minus second).
struct PairedSeconds {
  double first;
  double second;
  double difference;
};

inline PairedSeconds MedianPairedSeconds(const std::function<void()>& first, const std::function<void()>& second,
                                         int repetitions = 15) {
  second();  // warm-up; the batch's calibration warms `first`
  const int batch = BatchOf(first, 0.01);
  std::vector<double> a, b, d;
  for (int r = 0; r < repetitions; ++r) {
    double start = Seconds();
    for (int i = 0; i < batch; ++i) first();
    a.push_back((Seconds() - start) / batch);
    start = Seconds();
    for (int i = 0; i < batch; ++i) second();
    b.push_back((Seconds() - start) / batch);
    d.push_back(a.back() - b.back());
  }
  const auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  return {median(a), median(b), median(d)};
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

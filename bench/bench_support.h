// What the benchmarks share: milliseconds since a moment, the median of a
// few runs, and a fresh work directory of their own.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <string>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The middle one of an odd number of runs.
template <size_t Runs>
double Median(std::array<double, Runs> runs) {
  std::sort(runs.begin(), runs.end());
  return runs[Runs / 2];
}

// A new directory named after the benchmark inside the one given as the
// first argument (default: the system's temporary directory); empty, the
// reason printed, when it cannot be made.
std::string MakeWorkDirectory(int argc, char** argv, const std::string& benchmark);

}  // namespace bench

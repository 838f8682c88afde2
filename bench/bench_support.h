// What the benchmarks share: milliseconds since a moment, the median of a
// few runs, a fresh work directory of their own, and the start of a
// benchmark of the tools on the headless backend.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <string>

#include "calendar/calendar.h"
#include "host/headless.h"
#include "store/page_cache.h"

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

// The headless backend made new, its clock at noon of the day given, the
// file layer started and the calendar computed, as the tools start.
// Inline, so that a benchmark on another backend needs no headless one.
inline void StartHeadlessAt(int year, int month, int day) {
  host::headless::Reset();
  store::StartAccessLayer();
  host::LocalTime now;
  now.Year = year;
  now.Month = month;
  now.Day = day;
  now.Hour = 12;
  host::headless::SetClock(now);
  calendar::ComputeCalendar();
}

}  // namespace bench

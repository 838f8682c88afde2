// The demo's own small random generator (splitmix64).  The demo must come
// out the same on every machine and with every standard library, and the
// standard distributions do not promise that; this generator and the few
// ways it is drawn from here use integer arithmetic only.
#pragma once

#include <cstdint>

namespace tools {

struct DemoRandom {
  uint64_t State;

  uint64_t Next() {
    uint64_t z = (State += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }

  // 0 .. n - 1, for n from 1.
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

  // low .. high, both included.
  int Between(int low, int high) { return low + Below(high - low + 1); }

  // True in percent cases out of 100.
  bool Chance(int percent) { return Below(100) < percent; }
};

// The parts of the demo, each drawn from a generator of its own.
constexpr uint64_t kFamiliesPart = 1;
constexpr uint64_t kRecordOrderPart = 2;
constexpr uint64_t kHouseholdPart = 1000;  // + the household's place
constexpr uint64_t kGivingPart = 2000;     // + the household's place

// The generator of one part of the demo: the same seed for the same part
// whatever the date, so that the demo of a later day only adds Sundays.
inline DemoRandom DemoRandomFor(uint64_t part) {
  DemoRandom seeded{0x7171'4011'0000'0000u ^ (part * 0xD1B5'4A32'D192'ED03u)};
  seeded.Next();
  return seeded;
}

}  // namespace tools

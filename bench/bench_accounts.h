// What the benchmarks share to make accounts: envelope numbers as a
// congregation numbers them and a mixing of numbers, the same in every run.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

// Envelope numbers as a congregation numbers them: 1..9999, then a letter
// and three digits or letters ("A000" ...), so that their number keys
// (right-justified in 4 characters) come in the same order.
inline std::string EnvelopeNumber(int i) {
  if (i <= 9999) return std::to_string(i);
  static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  int j = i - 10000;
  std::string text(4, ' ');
  text[0] = static_cast<char>('A' + j / (36 * 36 * 36));
  for (int p = 3; p >= 1; --p, j /= 36) text[static_cast<size_t>(p)] = kDigits[j % 36];
  return text;
}

// A well-mixed number from i, the same in every run.
inline uint32_t Mix(uint32_t i) {
  i ^= i >> 16;
  i *= 0x7FEB352Du;
  i ^= i >> 15;
  i *= 0x846CA68Bu;
  i ^= i >> 16;
  return i;
}

}  // namespace bench

// Real6, the six-byte floating-point number of every money amount in the
// account files.
//
//   byte 0     binary exponent biased by 129; 0 means the value zero
//   bytes 1-5  39 fraction bits, least significant byte first, with the
//              sign in bit 7 of byte 5
//
// value = (1 + fraction / 2^39) * 2^(exponent - 129), negative when the sign
// bit is set.  Zero is written as six zero bytes; a pattern whose byte 0 is
// 0 reads as zero whatever the other bytes hold.
//
// Amounts are doubles in memory, which hold every Real6 exactly.  Storing
// one rounds it to the nearest Real6, ties to the even fraction; a value
// whose rounded magnitude lies below the smallest Real6 (2^-128) is stored
// as zero, and a value beyond the largest ((2 - 2^-39) * 2^126), an
// infinity or NaN is refused: nothing is written and the caller is told.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "store/little_endian.h"

namespace store {

constexpr size_t kReal6Size = 6;
using Real6 = std::array<uint8_t, kReal6Size>;

// The layout's numbers, and those of a double.
constexpr int kReal6Bias = 129;
constexpr int kFractionBits = 39;
constexpr int kDoubleBias = 1023;
constexpr int kDoubleFractionBits = 52;
constexpr int kDroppedBits = kDoubleFractionBits - kFractionBits;

constexpr double kLargestReal6 = 0x1.fffffffffep126;
constexpr double kSmallestReal6 = 0x1p-128;

// False, with the six bytes left as they were, when the value is too large
// for a Real6 or is not a number.
[[nodiscard]] bool EncodeReal6(double value, std::span<uint8_t, kReal6Size> out);

// Every Real6 is a double of the same sign, with the exponent moved to the
// double's bias and the 39 fraction bits at the top of the double's 52: the
// bits are put together directly (inline, since reading a data file
// decodes over a hundred amounts a record).
inline double DecodeReal6(std::span<const uint8_t, kReal6Size> bytes) {
  const auto low = static_cast<uint32_t>(GetInt32(bytes.data()));
  const uint64_t all = uint64_t{low} | uint64_t{GetUint16(bytes.data() + 4)} << 32;  // byte 0 lowest
  const uint64_t exponent = all & 0xFF;
  const uint64_t fraction = (all >> 8) & ((uint64_t{1} << kFractionBits) - 1);
  const uint64_t sign = all >> 47;
  const uint64_t bits =
      sign << 63 | (exponent - kReal6Bias + kDoubleBias) << kDoubleFractionBits | fraction << kDroppedBits;
  // Without a branch: gifts of zero and not lie mixed in every record.
  const uint64_t notZero = 0 - static_cast<uint64_t>(exponent != 0);
  return std::bit_cast<double>(bits & notZero);
}

// Decodes amounts.size() consecutive Real6 from the start of bytes, each as
// DecodeReal6 does; two at a time where the two bytes after a pair still
// lie in bytes (the pair is read as two 8-byte words).
void DecodeReal6Run(std::span<const uint8_t> bytes, std::span<double> amounts);

}  // namespace store

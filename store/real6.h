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
#include <cstddef>
#include <cstdint>
#include <span>

namespace store {

constexpr size_t kReal6Size = 6;
using Real6 = std::array<uint8_t, kReal6Size>;

constexpr double kLargestReal6 = 0x1.fffffffffep126;
constexpr double kSmallestReal6 = 0x1p-128;

// False, with the six bytes left as they were, when the value is too large
// for a Real6 or is not a number.
[[nodiscard]] bool EncodeReal6(double value, std::span<uint8_t, kReal6Size> out);

double DecodeReal6(std::span<const uint8_t, kReal6Size> bytes);

}  // namespace store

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

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Two Real6 side by side in the lanes of a processor vector, each built as
// DecodeReal6 builds it; read as two 8-byte words, so the kReal6PairReach
// bytes from the first amount on must be readable.  Little-endian
// processors only.
using Real6PairBits = uint64_t __attribute__((vector_size(16)));
using Real6Pair = double __attribute__((vector_size(16)));
constexpr size_t kReal6PairReach = kReal6Size + sizeof(uint64_t);

inline Real6PairBits DecodeReal6Pair(const uint8_t* bytes) {
  using Words32x4 = uint32_t __attribute__((vector_size(16)));
  uint64_t first, second;
  std::memcpy(&first, bytes, sizeof first);
  std::memcpy(&second, bytes + kReal6Size, sizeof second);
  const Real6PairBits all = {first, second};  // byte 0 lowest; bytes 6 and 7 not the amount's
  const Real6PairBits exponent = all & 0xFF;
  const Real6PairBits bits = ((all << 16) & (uint64_t{1} << 63)) |
                             ((all << (kDroppedBits - 8)) & (((uint64_t{1} << kFractionBits) - 1) << kDroppedBits)) |
                             ((exponent + (kDoubleBias - kReal6Bias)) << kDoubleFractionBits);
  // A lane is zero where its low 32-bit half is: the exponent lies there.
  // (Vector casts keep the bits.)
  const Words32x4 halfIsZero = (Words32x4)((Words32x4)exponent == 0);
  const Words32x4 isZero = __builtin_shufflevector(halfIsZero, halfIsZero, 0, 0, 2, 2);
  return bits & ~(Real6PairBits)isZero;
}

// Decodes amounts.size() consecutive Real6 from the start of bytes, each as
// DecodeReal6 does; a pair at a time where its reach lies in bytes.
void DecodeReal6Run(std::span<const uint8_t> bytes, std::span<double> amounts);

// The sum of count consecutive Real6 from the start of bytes, taken in two
// halves, amounts 0, 2, 4... and amounts 1, 3, 5..., each in that order and
// then added; and whether any of the amounts is above 0.  A pair at a time
// where its reach lies in bytes (inline: a reader of every record sums
// runs of amounts of each).
struct Real6Sum {
  double Sum = 0;
  bool AnyAboveZero = false;
};

[[gnu::always_inline]] inline Real6Sum SumReal6Run(std::span<const uint8_t> bytes, size_t count) {
  Real6Pair halves = {0, 0};
  Real6Pair largest = {0, 0};
  size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr size_t kPairSize = 2 * kReal6Size;
    const size_t pairsInReach = bytes.size() < kReal6PairReach ? 0 : (bytes.size() - kReal6PairReach) / kPairSize + 1;
    const size_t pairs = std::min(count / 2, pairsInReach);
    for (size_t k = 0; k < pairs; ++k) {
      const auto pair = (Real6Pair)DecodeReal6Pair(bytes.data() + kPairSize * k);
      halves += pair;
      largest = largest > pair ? largest : pair;
    }
    i = 2 * pairs;
    if (i + 1 == count && pairs < pairsInReach) {  // the last amount, with 0 beside it
      const auto last = (Real6Pair)(DecodeReal6Pair(bytes.data() + kPairSize * pairs) & Real6PairBits{~uint64_t{0}, 0});
      halves += last;
      largest = largest > last ? largest : last;
      i = count;
    }
  }
  // No half is ever -0 (no Real6 decodes to -0 and the halves start at
  // +0), so adding +0 beside an amount changes nothing.  (Indexing a lane
  // would put the vector in memory.)
  for (; i < count; ++i) {
    const double amount = DecodeReal6(bytes.subspan(kReal6Size * i).first<kReal6Size>());
    const Real6Pair inItsHalf = i % 2 == 0 ? Real6Pair{amount, 0} : Real6Pair{0, amount};
    halves += inItsHalf;
    largest = largest > inItsHalf ? largest : inItsHalf;
  }
  const Real6Pair swapped = __builtin_shufflevector(halves, halves, 1, 0);
  const Real6Pair largestSwapped = __builtin_shufflevector(largest, largest, 1, 0);
  return {(halves + swapped)[0], (largest > largestSwapped ? largest : largestSwapped)[0] > 0};
}

}  // namespace store

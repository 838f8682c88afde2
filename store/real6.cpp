// Real6 amounts to and from double.
#include "store/real6.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace store {
namespace {

constexpr uint64_t kDroppedMask = (uint64_t{1} << kDroppedBits) - 1;
constexpr uint64_t kHalfOfDropped = uint64_t{1} << (kDroppedBits - 1);
constexpr uint8_t kSignBit = 0x80;

}  // namespace

void DecodeReal6Run(std::span<const uint8_t> bytes, std::span<double> amounts) {
  size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // A pair takes 12 bytes but its read reaches 14, so a run that ends with the span finishes in
    // the loop below: with 4 amounts in 24 bytes, i = 2 would need 26.
    for (; i + 1 < amounts.size() && kReal6Size * i + kReal6PairReach <= bytes.size(); i += 2) {
      const Real6PairBits pair = DecodeReal6Pair(bytes.data() + kReal6Size * i);
      std::memcpy(&amounts[i], &pair, sizeof pair);
    }
  }
  for (; i < amounts.size(); ++i) amounts[i] = DecodeReal6(bytes.subspan(kReal6Size * i).first<kReal6Size>());
}

bool EncodeReal6(double value, std::span<uint8_t, kReal6Size> out) {
  if (!std::isfinite(value)) return false;
  uint64_t bits = std::bit_cast<uint64_t>(value);
  bool negative = (bits >> 63) != 0;
  int doubleExponent = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t doubleFraction = bits & ((uint64_t{1} << 52) - 1);
  // Zeros and subnormal doubles lie far below the smallest Real6.
  if (doubleExponent == 0) {
    std::fill(out.begin(), out.end(), uint8_t{0});
    return true;
  }

  uint64_t fraction = doubleFraction >> kDroppedBits;
  uint64_t dropped = doubleFraction & kDroppedMask;
  // With 13 bits dropped, half is 4096: a remainder of exactly 4096 takes fraction 5 up to 6 but
  // leaves 4 alone.
  if (dropped > kHalfOfDropped || (dropped == kHalfOfDropped && (fraction & 1) != 0)) ++fraction;
  int exponent = doubleExponent - kDoubleBias + kReal6Bias;
  if ((fraction >> kFractionBits) != 0) {  // rounded up into the implied leading 1
    fraction = 0;
    ++exponent;
  }
  // Tested only after rounding, whose carry can lift 255 to 256; out is still untouched here, so a
  // refusal leaves its bytes as they were.
  if (exponent > 255) return false;
  if (exponent < 1) {
    std::fill(out.begin(), out.end(), uint8_t{0});
    return true;
  }

  out[0] = static_cast<uint8_t>(exponent);
  for (size_t i = 1; i < kReal6Size; ++i) out[i] = static_cast<uint8_t>(fraction >> (8 * (i - 1)));
  // The 39 fraction bits fill just the low seven bits of byte 5, so the sign bit is free: -1.0
  // becomes 81 00 00 00 00 80.
  if (negative) out[5] |= kSignBit;
  return true;
}

}  // namespace store

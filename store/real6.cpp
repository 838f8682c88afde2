// Real6 amounts to and from double.
#include "store/real6.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace store {
namespace {

constexpr uint64_t kDroppedMask = (uint64_t{1} << kDroppedBits) - 1;
constexpr uint64_t kHalfOfDropped = uint64_t{1} << (kDroppedBits - 1);
constexpr uint8_t kSignBit = 0x80;

// Two Real6 side by side in the lanes of a processor vector, each as
// DecodeReal6 builds it.
using Words64x2 = uint64_t __attribute__((vector_size(16)));
using Words32x4 = uint32_t __attribute__((vector_size(16)));
constexpr size_t kPairWordsLength = kReal6Size + sizeof(uint64_t);

inline Words64x2 DecodeReal6Pair(const uint8_t* bytes) {
  uint64_t first, second;
  std::memcpy(&first, bytes, sizeof first);
  std::memcpy(&second, bytes + kReal6Size, sizeof second);
  const Words64x2 all = {first, second};  // byte 0 lowest; bytes 6 and 7 not the amount's
  const Words64x2 exponent = all & 0xFF;
  const Words64x2 bits = ((all << 16) & (uint64_t{1} << 63)) |
                         ((all << (kDroppedBits - 8)) & (((uint64_t{1} << kFractionBits) - 1) << kDroppedBits)) |
                         ((exponent + (kDoubleBias - kReal6Bias)) << kDoubleFractionBits);
  // A 64-bit lane is zero when its low 32-bit half is: the exponent lies there.
  // (Vector casts keep the bits.)
  const Words32x4 halfIsZero = (Words32x4)((Words32x4)exponent == 0);
  const Words32x4 isZero = __builtin_shufflevector(halfIsZero, halfIsZero, 0, 0, 2, 2);
  return bits & ~(Words64x2)isZero;
}

}  // namespace

void DecodeReal6Run(std::span<const uint8_t> bytes, std::span<double> amounts) {
  size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 1 < amounts.size() && kReal6Size * i + kPairWordsLength <= bytes.size(); i += 2) {
      const Words64x2 pair = DecodeReal6Pair(bytes.data() + kReal6Size * i);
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
  if (dropped > kHalfOfDropped || (dropped == kHalfOfDropped && (fraction & 1) != 0)) ++fraction;
  int exponent = doubleExponent - kDoubleBias + kReal6Bias;
  if ((fraction >> kFractionBits) != 0) {  // rounded up into the implied leading 1
    fraction = 0;
    ++exponent;
  }
  if (exponent > 255) return false;
  if (exponent < 1) {
    std::fill(out.begin(), out.end(), uint8_t{0});
    return true;
  }

  out[0] = static_cast<uint8_t>(exponent);
  for (size_t i = 1; i < kReal6Size; ++i) out[i] = static_cast<uint8_t>(fraction >> (8 * (i - 1)));
  if (negative) out[5] |= kSignBit;
  return true;
}

}  // namespace store

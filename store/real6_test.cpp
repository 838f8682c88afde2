// Tests of Real6 amounts.
#include "store/real6.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>
#include <span>
#include <bit>

namespace {

using store::Real6;

Real6 Encoded(double value) {
  Real6 bytes{};
  EXPECT_TRUE(store::EncodeReal6(value, bytes)) << value;
  return bytes;
}

TEST(Real6Test, BitPatterns) {
  struct Case { double value; Real6 bytes; };
  const Case cases[] = {
      {0.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {25.0, {0x85, 0x00, 0x00, 0x00, 0x00, 0x48}},
      {-25.0, {0x85, 0x00, 0x00, 0x00, 0x00, 0xC8}},
      {1.0, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {-1.0, {0x81, 0x00, 0x00, 0x00, 0x00, 0x80}},
      {0.5, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {3.0, {0x82, 0x00, 0x00, 0x00, 0x00, 0x40}},
      {10000.0, {0x8E, 0x00, 0x00, 0x00, 0x40, 0x1C}},
      {0.01, {0x7A, 0x71, 0x3D, 0x0A, 0xD7, 0x23}},
      {1234.56, {0x8B, 0x1F, 0x85, 0xEB, 0x51, 0x1A}},
      {-0.1, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0xCC}},
      {store::kLargestReal6, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {store::kSmallestReal6, {0x01, 0x00, 0x00, 0x00, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Encoded(c.value), c.bytes) << c.value;
    // Values of two decimals read back as the nearest Real6, not exactly.
    EXPECT_NEAR(store::DecodeReal6(c.bytes), c.value, std::abs(c.value) * 0x1p-39) << c.value;
  }
}

TEST(Real6Test, AZeroExponentReadsAsZeroWhateverFollows) {
  EXPECT_EQ(store::DecodeReal6(Real6{0x00, 0x12, 0x34, 0x56, 0x78, 0x9A}), 0.0);
  EXPECT_EQ(store::DecodeReal6(Real6{0x00, 0x00, 0x00, 0x00, 0x00, 0x80}), 0.0);
}

TEST(Real6Test, EveryPatternDecodesAndEncodesToItself) {
  std::mt19937_64 random(6);
  for (int exponent = 1; exponent <= 255; ++exponent) {
    std::vector<uint64_t> fractions = {0, 1, (uint64_t{1} << 38), (uint64_t{1} << 39) - 1};
    for (int i = 0; i < 60; ++i) fractions.push_back(random() & ((uint64_t{1} << 39) - 1));
    for (uint64_t fraction : fractions) {
      for (uint8_t sign : {uint8_t{0}, uint8_t{0x80}}) {
        Real6 bytes{static_cast<uint8_t>(exponent)};
        for (size_t i = 1; i < 6; ++i) bytes[i] = static_cast<uint8_t>(fraction >> (8 * (i - 1)));
        bytes[5] |= sign;
        ASSERT_EQ(Encoded(store::DecodeReal6(bytes)), bytes) << exponent << " " << fraction;
      }
    }
  }
}

// The two Real6 values around a double, found by scaling: the one toward
// zero and the next one away from zero.
TEST(Real6Test, DoublesRoundToTheNearestTiesToEven) {
  std::mt19937_64 random(39);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  std::uniform_int_distribution<int> exponent(-128, 125);
  std::uniform_int_distribution<long> cents(-100'000'000, 100'000'000);
  for (int i = 0; i < 200'000; ++i) {
    double value = i % 2 == 0 ? std::ldexp(mantissa(random), exponent(random)) : static_cast<double>(cents(random)) / 100.0;
    if (value == 0) continue;
    double magnitude = std::abs(value);
    double unit = std::ldexp(1.0, std::ilogb(magnitude) - 39);
    double below = std::trunc(magnitude / unit) * unit;
    double above = below + unit;
    double expected = magnitude - below < above - magnitude ? below
                      : magnitude - below > above - magnitude ? above
                      : std::fmod(below / unit, 2.0) == 0 ? below : above;
    ASSERT_EQ(store::DecodeReal6(Encoded(value)), std::copysign(expected, value)) << std::hexfloat << value;
  }
}

TEST(Real6Test, HalfwayCasesGoToTheEvenFraction) {
  struct Case { double value; Real6 bytes; };
  const Case cases[] = {
      {1.0 + 0x1p-40, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},              // down to the even 0
      {1.0 + 0x3p-40, {0x81, 0x02, 0x00, 0x00, 0x00, 0x00}},              // up to the even 2
      {1.0 + 0x1p-40 + 0x1p-52, {0x81, 0x01, 0x00, 0x00, 0x00, 0x00}},    // past halfway: up
      {-(1.0 + 0x3p-40), {0x81, 0x02, 0x00, 0x00, 0x00, 0x80}},
      {2.0 - 0x1p-41, {0x82, 0x00, 0x00, 0x00, 0x00, 0x00}},              // carries into the exponent
  };
  for (const Case& c : cases) EXPECT_EQ(Encoded(c.value), c.bytes) << std::hexfloat << c.value;
}

TEST(Real6Test, ValuesTooLargeOrNotNumbersAreRefusedAndWriteNothing) {
  const double refused[] = {
      0x1p127, -0x1p127, 0x1.ffffffffffp126,  // the last rounds up past the largest
      1e300, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN()};
  for (double value : refused) {
    Real6 bytes{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_FALSE(store::EncodeReal6(value, bytes)) << value;
    EXPECT_EQ(bytes, (Real6{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}));
  }
  // Just short of halfway to the next power of two still rounds to the largest.
  EXPECT_EQ(Encoded(-0x1.fffffffffefffp126), (Real6{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(Real6Test, ValuesTooSmallBecomeZero) {
  const Real6 zero{};
  for (double value : {0x1p-129, -0x1p-129, 1e-300, std::numeric_limits<double>::denorm_min(), -0.0})
    EXPECT_EQ(Encoded(value), zero) << value;
  // Rounds up to the smallest Real6 rather than down to zero.
  EXPECT_EQ(Encoded(0x1.fffffffffffffp-129), (Real6{0x01, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

// Runs of random patterns, a fifth of them with a zero exponent and other
// bytes set, against DecodeReal6 one amount at a time: every length, with
// the runs' bytes ending at the last amount (no pair reaches past it) or
// going on beyond.
TEST(Real6Test, RunsDecodeAndSumAsSingleAmountsDo) {
  std::mt19937_64 random(54);
  for (size_t count = 0; count <= 54; ++count) {
    for (size_t extra : {size_t{0}, size_t{1}, size_t{2}, size_t{8}}) {
      std::vector<uint8_t> bytes(count * store::kReal6Size + extra);
      for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
      for (size_t i = 0; i < count; ++i)
        if (random() % 5 == 0) bytes[i * store::kReal6Size] = 0;
      std::vector<double> single(count);
      double halves[2] = {0, 0};
      bool anyAboveZero = false;
      for (size_t i = 0; i < count; ++i) {
        single[i] = store::DecodeReal6(std::span(bytes).subspan(i * store::kReal6Size).first<store::kReal6Size>());
        halves[i % 2] += single[i];
        anyAboveZero |= single[i] > 0;
      }
      SCOPED_TRACE(testing::Message() << count << " amounts, " << extra << " bytes beyond");
      std::vector<double> run(count, -1);
      store::DecodeReal6Run(bytes, run);
      for (size_t i = 0; i < count; ++i)
        ASSERT_EQ(std::bit_cast<uint64_t>(run[i]), std::bit_cast<uint64_t>(single[i])) << i;
      const store::Real6Sum sum = store::SumReal6Run(bytes, count);
      EXPECT_EQ(std::bit_cast<uint64_t>(sum.Sum), std::bit_cast<uint64_t>(halves[0] + halves[1]));
      EXPECT_EQ(sum.AnyAboveZero, anyAboveZero);
    }
  }
}

// Whether a run holds an amount above 0, for runs of every parity.
TEST(Real6Test, ARunIsAboveZeroOnlyForAnAmountAboveZero) {
  const double kinds[] = {0, -2.5, 0.01};
  for (size_t count = 1; count <= 5; ++count) {
    for (size_t at = 0; at < count; ++at) {
      for (double value : kinds) {
        std::vector<uint8_t> bytes(count * store::kReal6Size, 0);
        for (size_t i = 0; i < count; ++i)
          ASSERT_TRUE(store::EncodeReal6(i == at ? value : -1.0,
                                         std::span(bytes).subspan(i * store::kReal6Size).first<store::kReal6Size>()));
        EXPECT_EQ(store::SumReal6Run(bytes, count).AnyAboveZero, value > 0) << count << " " << at << " " << value;
      }
    }
  }
}

}  // namespace

// The texts of the CSV files of the export: fields quoted as RFC 4180 asks,
// the program's character set (code page 437) turned into UTF-8, and money
// with two decimals.
//
// A text field that begins with "=", "+", "-", "@", a tab or a carriage
// return gets an apostrophe in front, so that a spreadsheet shows it as
// text instead of running it as a formula; amounts are numbers and are
// never changed.
#pragma once

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace csv {

// The UTF-8 form of a text in code page 437.
std::string Utf8FromCp437(std::string_view text);

// Appends the UTF-8 form of a character of the Basic Multilingual Plane.
void AppendUtf8(std::string& out, char32_t code);

// Appends the field of a text that is already UTF-8 and of the export's own
// (a column name, a date), between quotes when it holds a comma, a quote or
// a line break, quotes doubled.
void AppendPlainField(std::string& row, std::string_view text);

// Appends an amount as figures::TwoDecimalText writes it ("12.50", "-3.00",
// halves away from zero), by a short way for the whole cents that nearly
// every amount is.
void AppendMoney(std::string& row, double amount);

// For rows built in a buffer: the most a field can take (an amount, whose
// Real6 stays below 1.7e38, 39 digits before the point; a text of n
// characters), and the fields written at out, each returning the end of
// what it wrote.
constexpr size_t kMaxMoneyField = 48;
constexpr size_t MaxTextField(size_t characters) { return 3 * characters + 3; }

// A text field in code page 437: in UTF-8, quoted as AppendPlainField
// quotes, an apostrophe in front of what would read as a formula.
char* PutTextField(char* out, std::string_view cp437Text);

namespace detail {
// Any amount, through figures::TwoDecimalText.
char* PutLongMoney(char* out, double amount);

static_assert(std::endian::native == std::endian::little, "a word's first byte in memory is its lowest");

// "00" to "99": the text of a number below 100, two characters each.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The pair as the low 16 bits of a word, its first character lowest.
inline uint64_t DigitPair(uint32_t below100) {
  uint16_t pair;
  std::memcpy(&pair, kDigitPairs + 2 * below100, 2);
  return pair;
}

// The text of whole cents below 10,000.00, sign apart ("0.05", "1234.50"),
// without a branch on its length, which varies from amount to amount: the
// seven characters of "dddd.cc" put together in one word, shifted past the
// leading zeros of the dollars (the last digit stays) and stored at once.
// Writes 8 bytes at out; returns the end of the text.
inline char* PutSmallCents(char* out, uint32_t cents) {
  static_assert(kMaxMoneyField >= 1 + 8, "room for the sign and the word");
  const uint32_t dollars = cents / 100;
  const uint64_t text =
      DigitPair(dollars / 100) | DigitPair(dollars % 100) << 16 | uint64_t{'.'} << 32 | DigitPair(cents % 100) << 40;
  const uint32_t leadingZeros = (dollars < 10) + (dollars < 100) + (dollars < 1000);
  const uint64_t shifted = text >> (8 * leadingZeros);
  std::memcpy(out, &shifted, 8);
  return out + 7 - leadingZeros;
}
}  // namespace detail

// An amount as AppendMoney writes it; inline, since it is called for every
// amount of every account, and without a branch on the length of its text
// below 10,000.00.
[[gnu::always_inline]] inline char* PutMoney(char* out, double amount) {
  // An amount within a ten-thousandth of a cent of whole cents, below a
  // billion, has those cents as its twelve significant digits, so the
  // digits of the cents are the two-decimal text; anything else goes the
  // long way.  Zero is whole cents too ("0.00", also for -0).
  if (std::fabs(amount) < 1e9) {
    const double hundredths = amount * 100;
    // The nearest whole number, by the rounding of the addition (exact for
    // magnitudes below 2^51); a half is never that close.
    constexpr double kRoundingShift = 0x1.8p52;
    const double nearest = (hundredths + kRoundingShift) - kRoundingShift;
    if (std::fabs(hundredths - nearest) < 1e-4) {
      const auto cents = static_cast<int64_t>(nearest);
      *out = '-';
      out += cents < 0;
      const uint64_t magnitude = cents < 0 ? static_cast<uint64_t>(-cents) : static_cast<uint64_t>(cents);
      if (magnitude < 1'000'000) return detail::PutSmallCents(out, static_cast<uint32_t>(magnitude));
      // Below a billion the dollars fit 32 bits, whose divisions are cheap.
      out = std::to_chars(out, out + 10, static_cast<uint32_t>(magnitude / 100)).ptr;
      *out = '.';
      std::memcpy(out + 1, detail::kDigitPairs + 2 * (magnitude % 100), 2);
      return out + 3;
    }
  }
  return detail::PutLongMoney(out, amount);
}

}  // namespace csv

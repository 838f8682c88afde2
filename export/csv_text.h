// The texts of the CSV files of the export: fields quoted as RFC 4180 asks,
// the program's character set (code page 437) turned into UTF-8, and money
// with two decimals.
//
// A text field that begins with "=", "+", "-", "@", a tab or a carriage
// return gets an apostrophe in front, so that a spreadsheet shows it as
// text instead of running it as a formula; amounts are numbers and are
// never changed.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace exporter {

// The UTF-8 form of a text in code page 437.
std::string Utf8FromCp437(std::string_view text);

// Appends the field of a text that is already UTF-8 and of the export's own
// (a column name, a date), between quotes when it holds a comma, a quote or
// a line break, quotes doubled.
void AppendPlainField(std::string& row, std::string_view text);

// Appends an amount as kit::TwoDecimalText writes it ("12.50", "-3.00",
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
// Any amount, through kit::TwoDecimalText.
char* PutLongMoney(char* out, double amount);
}  // namespace detail

// An amount as AppendMoney writes it; inline, since it is called for every
// amount of every account.
inline char* PutMoney(char* out, double amount) {
  if (amount == 0) {
    std::memcpy(out, "0.00", 4);
    return out + 4;
  }
  // An amount within a millionth of a cent of whole cents, below a billion,
  // has those cents as its twelve significant digits, so the digits of the
  // cents are the two-decimal text; anything else goes the long way.
  if (std::fabs(amount) < 1e9) {
    double hundredths = amount * 100;
    auto cents = static_cast<int64_t>(hundredths + (hundredths < 0 ? -0.5 : 0.5));
    if (std::fabs(hundredths - static_cast<double>(cents)) < 1e-4) {
      static constexpr char kPairs[] =
          "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
          "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
          "8081828384858687888990919293949596979899";
      // Built backwards from text + 16, then moved in one copy of 16 bytes:
      // the text has 4 to 13 characters, so the copy stays within text, and
      // out has room for kMaxMoneyField.
      char text[32];
      char* end = text + 16;
      uint64_t magnitude = cents < 0 ? static_cast<uint64_t>(-cents) : static_cast<uint64_t>(cents);
      // Below a billion the dollars fit 32 bits, whose divisions are cheap.
      auto dollars = static_cast<uint32_t>(magnitude / 100);
      char* p = end - 2;
      std::memcpy(p, kPairs + 2 * (magnitude % 100), 2);
      *--p = '.';
      while (dollars >= 100) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * (dollars % 100), 2);
        dollars /= 100;
      }
      if (dollars >= 10) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * dollars, 2);
      } else {
        *--p = static_cast<char>('0' + dollars);
      }
      if (cents < 0) *--p = '-';
      static_assert(kMaxMoneyField >= 16);
      std::memcpy(out, p, 16);
      return out + (end - p);
    }
  }
  return detail::PutLongMoney(out, amount);
}

}  // namespace exporter

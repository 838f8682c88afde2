// The texts of the CSV files of the export: fields quoted as RFC 4180 asks,
// the program's character set (code page 437) turned into UTF-8, and money
// with two decimals.
//
// A text field that begins with "=", "+", "-", "@", a tab or a carriage
// return gets an apostrophe in front, so that a spreadsheet shows it as
// text instead of running it as a formula; amounts are numbers and are
// never changed.
#pragma once

#include <charconv>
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
  // An amount within a millionth of a cent of whole cents, below a billion,
  // has those cents as its twelve significant digits, so the digits of the
  // cents are the two-decimal text; anything else goes the long way.  Zero
  // is whole cents too ("0.00", also for -0).
  if (std::fabs(amount) < 1e9) {
    double hundredths = amount * 100;
    auto cents = static_cast<int64_t>(hundredths + (hundredths < 0 ? -0.5 : 0.5));
    if (std::fabs(hundredths - static_cast<double>(cents)) < 1e-4) {
      static constexpr char kPairs[] =
          "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
          "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
          "8081828384858687888990919293949596979899";
      *out = '-';
      out += cents < 0;
      uint64_t magnitude = cents < 0 ? static_cast<uint64_t>(-cents) : static_cast<uint64_t>(cents);
      // Below a billion the dollars fit 32 bits, whose divisions are cheap.
      out = std::to_chars(out, out + 10, static_cast<uint32_t>(magnitude / 100)).ptr;
      *out = '.';
      std::memcpy(out + 1, kPairs + 2 * (magnitude % 100), 2);
      return out + 3;
    }
  }
  return detail::PutLongMoney(out, amount);
}

}  // namespace exporter

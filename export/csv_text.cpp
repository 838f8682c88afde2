// CSV fields, code page 437 in UTF-8, and money texts.
#include "export/csv_text.h"

#include <cmath>
#include <cstdint>

#include "host/screen.h"
#include "kit/amount.h"

namespace exporter {
namespace {

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool NeedsQuotes(std::string_view text) { return text.find_first_of(",\"\r\n") != std::string_view::npos; }

bool ReadsAsFormula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

}  // namespace

std::string Utf8FromCp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto code = static_cast<uint8_t>(c);
    if (code < 0x80)
      out += c;
    else
      AppendUtf8(out, host::Cp437ToUnicode(code));
  }
  return out;
}

void AppendPlainField(std::string& row, std::string_view text) {
  if (!NeedsQuotes(text)) {
    row += text;
    return;
  }
  row += '"';
  for (char c : text) {
    if (c == '"') row += '"';
    row += c;
  }
  row += '"';
}

void AppendTextField(std::string& row, std::string_view cp437Text) {
  std::string text = Utf8FromCp437(cp437Text);
  if (ReadsAsFormula(text)) text.insert(0, "'");
  AppendPlainField(row, text);
}

void AppendMoney(std::string& row, double amount) {
  // An amount within a millionth of a cent of whole cents, below a billion,
  // has those cents as its twelve significant digits, so the digits of the
  // cents are the two-decimal text; anything else goes the long way.
  double hundredths = amount * 100;
  if (std::fabs(amount) < 1e9) {
    double cents = std::nearbyint(hundredths);
    if (std::fabs(hundredths - cents) < 1e-4) {
      auto whole = static_cast<int64_t>(cents);
      if (whole < 0) row += '-';
      uint64_t magnitude = whole < 0 ? static_cast<uint64_t>(-whole) : static_cast<uint64_t>(whole);
      char digits[24];
      int n = 0;
      do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
      } while (magnitude > 0 || n < 3);
      while (n > 2) row += digits[--n];
      row += '.';
      row += digits[1];
      row += digits[0];
      return;
    }
  }
  row += kit::TwoDecimalText(amount);
}

}  // namespace exporter

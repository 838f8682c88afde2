// Amount texts: typed amounts read and amounts written.
#include "figures/amount_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace figures {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of digits from i; false when there is none.
bool SkipDigits(std::string_view t, size_t& i) {
  size_t start = i;
  while (i < t.size() && IsDigit(t[i])) ++i;
  return i > start;
}

// True when t is, as a whole: [-] digits [. digits] [(E|e) [+|-] digits].
bool IsDecimalNumber(std::string_view t) {
  size_t i = 0;
  if (i < t.size() && t[i] == '-') ++i;
  if (!SkipDigits(t, i)) return false;
  if (i < t.size() && t[i] == '.') {
    ++i;
    if (!SkipDigits(t, i)) return false;
  }
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (!SkipDigits(t, i)) return false;
  }
  return i == t.size();
}

std::string ToChars(double value, std::chars_format format, int precision) {
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
  return std::string(buffer, result.ptr);
}

void DropTrailingZeros(std::string& text) {
  if (text.find('.') == std::string::npos) return;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
}

}  // namespace

bool ParseAmount(std::string_view text, double& value) {
  if (text.empty()) {
    value = 0;
    return true;
  }
  std::string t(text);
  if (t[0] == '.')
    t.insert(0, "0");
  else if (t.size() >= 2 && t[0] == '-' && t[1] == '.')
    t.insert(1, "0");
  if (t.back() == '.') t.pop_back();
  if (!IsDecimalNumber(t)) return false;
  double read = 0;
  auto result = std::from_chars(t.data(), t.data() + t.size(), read, std::chars_format::general);
  if (result.ec != std::errc{} || result.ptr != t.data() + t.size()) return false;
  if (!std::isfinite(read) || std::fabs(read) >= kReal6Limit) return false;
  value = read == 0 ? 0.0 : read;
  return true;
}

std::string FieldAmountText(double value, int width, bool blankWhenZero) {
  if (value == 0) return blankWhenZero ? "" : "0";
  double magnitude = std::fabs(value);
  int sign = value < 0 ? 1 : 0;
  int wholeDigits = magnitude < 1 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  if (wholeDigits + sign <= width) {
    int decimals = std::min(10, std::max(0, 11 - wholeDigits));
    decimals = std::min(decimals, std::max(0, width - wholeDigits - sign - 1));
    std::string text = ToChars(value, std::chars_format::fixed, decimals);
    DropTrailingZeros(text);
    if (text == "-0") text = "0";
    // Rounding may have added a digit (9.99... to 10): still within the width
    // unless the number filled it exactly, and then the exponent form below.
    if (static_cast<int>(text.size()) <= width) return text;
  }
  for (int precision = 10; precision > 0; --precision) {
    std::string text = ToChars(value, std::chars_format::scientific, precision);
    size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    DropTrailingZeros(mantissa);
    text = mantissa + "E" + text.substr(e + 1);
    if (static_cast<int>(text.size()) <= width || precision == 1) return text;
  }
  return {};
}

std::string TwoDecimalText(double value) {
  if (!std::isfinite(value)) return ToChars(value, std::chars_format::fixed, 2);
  // The figure as a Real6 holds it: 12 significant digits, in decimal
  // ("d.ddddddddddde+xx").  Made in room of its own: every figure printed
  // and exported comes through here.
  constexpr int kDigits = 12;
  char scientific[32];
  char* end =
      std::to_chars(scientific, scientific + sizeof scientific, std::fabs(value), std::chars_format::scientific,
                    kDigits - 1)
          .ptr;
  char* e = std::find(scientific, end, 'e');
  int exponent = 0;
  std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, exponent);
  char mantissa[kDigits];
  mantissa[0] = scientific[0];
  std::copy(scientific + 2, e, mantissa + 1);
  // Whole hundredths: the digits down to the second decimal, then the third
  // decimal's digit decides, a half going away from zero.  A finite double
  // has at most 309 digits before the point.
  const int keep = exponent + 3;  // digits of the mantissa at or above 0.01
  char cents[320];
  int length = 0;
  bool roundUp = false;
  if (keep <= 0) {
    cents[length++] = '0';
    roundUp = keep == 0 && mantissa[0] >= '5';
  } else {
    for (; length < keep; ++length) cents[length] = length < kDigits ? mantissa[length] : '0';
    roundUp = keep < kDigits && mantissa[keep] >= '5';
  }
  if (roundUp) {
    int i = length - 1;
    while (i >= 0 && cents[i] == '9') cents[i--] = '0';
    if (i >= 0) {
      ++cents[i];
    } else {
      std::copy_backward(cents, cents + length, cents + length + 1);
      cents[0] = '1';
      ++length;
    }
  }
  if (length < 3) {
    const int missing = 3 - length;
    std::copy_backward(cents, cents + length, cents + 3);
    std::fill(cents, cents + missing, '0');
    length = 3;
  }
  const bool zero = std::all_of(cents, cents + length, [](char c) { return c == '0'; });
  std::string text;
  text.reserve(static_cast<size_t>(length) + 2);
  if (value < 0 && !zero) text += '-';
  text.append(cents, static_cast<size_t>(length - 2));
  text += '.';
  text.append(cents + length - 2, 2);
  return text;
}

std::string RangeBoundText(double bound) {
  if (std::floor(bound) == bound && std::fabs(bound) < 1e15)
    return ToChars(bound == 0 ? 0.0 : bound, std::chars_format::fixed, 0);
  return FieldAmountText(bound, 24, false);
}

}  // namespace figures

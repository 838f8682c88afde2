// Amounts, names, dates and Sundays from the texts of CSV fields.
#include "import/field_texts.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdint>

#include "calendar/calendar.h"
#include "calendar/day_number.h"
#include "figures/amount_text.h"
#include "host/screen.h"

namespace importer {
namespace {

constexpr int kDaysOfWeek = 7;

// The result is a view into the caller's text and lives no longer than that text. Only blanks and
// tabs go; a line break stays and makes the later reading fail.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The whole part of an amount without its group separators: digits, or
// groups of three after the first of one to three.
bool WithoutGroups(std::string_view whole, char group, std::string& digits) {
  // Only the grouping is judged here, not whether the characters are digits: "ten" passes
  // unchanged and is left for figures::ParseAmount to refuse.
  if (whole.find(group) == std::string_view::npos) {
    digits = whole;
    return true;
  }
  digits.clear();
  size_t groupLength = 0;
  bool first = true;
  for (char c : whole) {
    if (c == group) {
      // A group is checked when the separator after it is met. ",123" fails on its empty first
      // group, "1234,567" on a first group of four, and "1,23,456" on a second group of two.
      if (groupLength == 0 || groupLength > 3 || (!first && groupLength != 3)) return false;
      first = false;
      groupLength = 0;
      continue;
    }
    digits += c;
    ++groupLength;
  }
  // The last group has no separator behind it, so it is checked here: "1,23" ends with a length of
  // 2 and "1," with 0, and both are refused.
  return groupLength == 3;
}

bool ReadNumber(std::string_view text, int& value) {
  if (text.empty()) return false;
  // The digits are checked first because std::from_chars would accept a minus. A number too large
  // for an int comes back as an error and is refused as well.
  for (char c : text)
    if (!IsDigit(c)) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

// The amount of a plain text of at most 15 digits, with a point and one or
// two decimals or none, and an optional minus ("1234.50", "-3"), without a
// string: the exact whole number of hundredths or tenths divided by its
// power of ten is the double nearest to the decimal, as the reading of the
// text gives it.  False for any other text.
bool ReadPlainAmount(std::string_view text, char point, double& value) {
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  i += negative;
  int64_t whole = 0;
  // decimals stays -1 until the point is met and then counts the digits behind it. "1234.50" ends
  // with whole 123450 and decimals 2, which gives 123450 / 100 = 1234.5.
  int digits = 0, decimals = -1;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == point && decimals < 0) {
      decimals = 0;
      continue;
    }
    // Leading zeros count too. Fifteen digits keep whole below 2^53, so its conversion to double
    // is exact and the division is the only step that rounds.
    if (!IsDigit(c) || ++digits > 15) return false;
    whole = whole * 10 + (c - '0');
    if (decimals >= 0) ++decimals;
  }
  // Refuses "-", which has no digit, "5." with nothing behind its point, and "1.234" with three
  // decimals. ReadAmount then tries such texts the long way.
  if (digits == 0 || decimals == 0 || decimals > 2) return false;
  constexpr double kPowers[] = {1, 10, 100};
  const double magnitude = static_cast<double>(whole) / kPowers[decimals < 0 ? 0 : decimals];
  // "-0.00" gives plain 0 and not the negative zero of a double.
  value = negative && whole != 0 ? -magnitude : magnitude;
  return true;
}

// Tries the quick readings first, then strips sign, parentheses and dollar, removes the group
// separators and hands a plain number to figures::ParseAmount. On false, why completes a sentence
// about the field.
bool ReadAmount(std::string_view text, bool decimalComma, double& value, std::string& why) {
  // With a decimal comma the point marks groups, so "0.00" must not be taken here; its last group
  // of two digits is refused further down.
  if (text.empty() || (!decimalComma && text == "0.00")) {
    value = 0;
    return true;
  }
  if (ReadPlainAmount(text, decimalComma ? ',' : '.', value)) return true;
  std::string_view rest = Trimmed(text);
  bool negative = false;
  if (rest.size() >= 2 && rest.front() == '(' && rest.back() == ')') {
    negative = true;
    rest = Trimmed(rest.substr(1, rest.size() - 2));
  }
  if (!rest.empty() && rest.front() == '-' && !negative) {
    negative = true;
    rest = Trimmed(rest.substr(1));
  }
  // The minus is looked for on both sides of the dollar sign, so "-$3.10" and "$-3.10" both give
  // -3.1. Once negative is set, no further sign is removed.
  if (!rest.empty() && rest.front() == '$') rest = Trimmed(rest.substr(1));
  if (!negative && !rest.empty() && rest.front() == '-') {  // "$-12.00"
    negative = true;
    rest = rest.substr(1);
  }
  const char point = decimalComma ? ',' : '.';
  // With a decimal comma, groups are marked by points or by blanks.
  const char group = !decimalComma ? ',' : rest.find(' ') != std::string_view::npos ? ' ' : '.';
  std::string number;
  std::string_view whole = rest, fraction;
  bool hasPoint = false;
  if (size_t at = rest.find(point); at != std::string_view::npos) {
    whole = rest.substr(0, at);
    fraction = rest.substr(at + 1);
    hasPoint = true;
  }
  std::string digits;
  const bool grouped = WithoutGroups(whole, group, digits);
  // The fraction may hold no separator. Without decimalComma "1.234,50" splits at the point into
  // "1" and "234,50", and the comma in the second part refuses it.
  if (!grouped || fraction.find(group) != std::string_view::npos) {
    why = decimalComma ? "is no amount (with --decimal-comma, 1.234,50)" : "is no amount (1234.50 or 1,234.50)";
    return false;
  }
  // The number is put together with a point whatever the input used: "1.234,50" with decimalComma
  // becomes "1234.50".
  number = (negative ? "-" : "") + digits + (hasPoint ? "." + std::string(fraction) : "");
  double parsed = 0;
  if (!figures::ParseAmount(number, parsed)) {
    // A number all the same, but beyond what a Real6 holds.
    char* end = nullptr;
    // ParseAmount does not say why it failed, so std::strtod reads the same text again. If it uses
    // up the whole text and the size reaches kReal6Limit, as an overflow to infinity does, the
    // reason is the size and not the form.
    const double magnitude = std::fabs(std::strtod(number.c_str(), &end));
    const bool isNumber = !number.empty() && end == number.c_str() + number.size() && !std::isnan(magnitude);
    why = isNumber && magnitude >= figures::kReal6Limit
              ? "is more than an amount of the records can hold"
              : (decimalComma ? "is no amount (with --decimal-comma, 1.234,50)" : "is no amount (1234.50 or 1,234.50)");
    return false;
  }
  value = parsed;
  return true;
}

// Decodes one UTF-8 letter at a time and appends one byte for each, so the size of cp437 is its
// number of characters. On false, cp437 may hold the part converted so far.
bool ReadName(std::string_view text, size_t room, std::string& cp437, std::string& why) {
  cp437.clear();
  if (text.size() >= 2 && text[0] == '\'') {
    const char next = text[1];
    // The apostrophe goes only before these characters, so a name such as "'Brien" keeps its own.
    if (next == '=' || next == '+' || next == '-' || next == '@' || next == '\t' || next == '\r') text.remove_prefix(1);
  }
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    char32_t code = lead;
    size_t length = 1;
    if (lead >= 0xF0) {
      length = 4;
      code = lead & 0x07;
    } else if (lead >= 0xE0) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xC0) {
      length = 2;
      code = lead & 0x1F;
    }
    // The lead byte gave the length and the top bits; each following byte adds six. C3 BC gives 3,
    // then 3 * 64 + 60 = 252, the letter ü. The bound on i + k keeps a sequence cut off at the end
    // from being read past the text.
    for (size_t k = 1; k < length && i + k < text.size(); ++k)
      code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    const std::string letter(text.substr(i, length));
    i += length;
    if (code < 0x20 || code == 0x7F) {
      why = "holds a control character (a tab or a line break)";
      return false;
    }
    if (code < 0x80) {
      cp437 += static_cast<char>(code);
      continue;
    }
    const uint8_t pc = host::UnicodeToCp437(code);
    // Zero can serve as the sign for a missing letter because control characters were refused
    // above.
    if (pc == 0) {
      why = "holds the letter " + letter + ", which the PC character set has not";
      return false;
    }
    cp437 += static_cast<char>(pc);
  }
  // Room is compared after the conversion: "Müller" takes seven bytes in UTF-8 but six here.
  if (cp437.size() > room) {
    why = "is longer than the " + std::to_string(room) + " characters the account holds";
    return false;
  }
  return true;
}

// The three numbers are written as they are read, so on false some of them may already have
// changed.
bool ReadDate(std::string_view text, DateForm form, int& year, int& month, int& day, std::string& why) {
  std::string_view date = Trimmed(text);
  if (size_t blank = date.find(' '); blank != std::string_view::npos) date = date.substr(0, blank);
  if (form == DateForm::Iso && date.size() > 10 && date[10] == 'T') date = date.substr(0, 10);  // 2026-01-04T10:00
  const char separator = form == DateForm::Iso ? '-' : '/';
  std::string_view parts[3];
  for (int p = 0; p < 3; ++p) {
    // The third part takes all that is left, so "2026-01-04-05" gives the day "04-05", which is
    // too long and is refused below. A missing separator leaves the later parts empty, which
    // ReadNumber refuses.
    size_t at = p < 2 ? date.find(separator) : date.size();
    if (at == std::string_view::npos) at = date.size();
    parts[p] = date.substr(0, at);
    date = at < date.size() ? date.substr(at + 1) : std::string_view();
  }
  const int yearPart = form == DateForm::Iso ? 0 : 2;
  const int monthPart = form == DateForm::Iso ? 1 : 0;
  const int dayPart = form == DateForm::Iso ? 2 : 1;
  bool read = date.empty() && parts[yearPart].size() == 4 && parts[monthPart].size() <= 2 && parts[dayPart].size() <= 2 &&
              ReadNumber(parts[yearPart], year) && ReadNumber(parts[monthPart], month) && ReadNumber(parts[dayPart], day);
  if (!read) {
    why = form == DateForm::Iso ? "is no date (2026-01-04; --date-format us for 01/04/2026)"
                                : "is no date (01/04/2026, as --date-format us reads it)";
    return false;
  }
  // The form was right, but a day such as 2026-02-30 has no day count.
  if (calendar::DayCountOf(year, month, day) < 0) {
    why = "is a day the calendar has not";
    return false;
  }
  return true;
}

// Expects a day that exists, as ReadDate leaves it. The year is compared first, since the day
// numbers below are meaningful only within the records' year.
bool SundayOfDate(int year, int month, int day, int& sunday, std::string& why) {
  if (year != calendar::RecordsYear) {
    why = "is a day of " + std::to_string(year) + ", and the records are of " + std::to_string(calendar::RecordsYear);
    return false;
  }
  // Day numbers are 16 bits; their difference within a year is exact.
  const auto dayNumber = static_cast<calendar::DayNumber>(calendar::DayCountOf(year, month, day));
  // The difference is cut to 16 bits and then read as signed, so a day before the first Sunday
  // comes out negative: 1 January 2026 is -3.
  const auto afterFirstSunday = static_cast<int16_t>(static_cast<uint16_t>(dayNumber - calendar::FirstSunday));
  // With 4 January 2026 as first Sunday, the 10th is 6 days after it and 6 / 7 + 1 = 1, while the
  // 11th gives 7 / 7 + 1 = 2.
  sunday = afterFirstSunday < 0 ? 1 : afterFirstSunday / kDaysOfWeek + 1;
  return true;
}

// The upper bound follows the records' year, so "53" is taken for 2023 and refused for 2026. On
// false, sunday keeps its value.
bool ReadSundayNumber(std::string_view text, int& sunday, std::string& why) {
  int number = 0;
  const int last = SundaysOfRecordsYear();
  if (!ReadNumber(Trimmed(text), number) || number < 1 || number > last) {
    why = "is no Sunday of " + std::to_string(calendar::RecordsYear) + " (1 to " + std::to_string(last) + ")";
    return false;
  }
  sunday = number;
  return true;
}

int SundaysOfRecordsYear() { return calendar::QuarterLastSunday(4); }

std::string SundayIsoDate(int n) {
  // The calendar's text has the month in its first two characters and the day in the fourth and
  // fifth. The year is put in front from RecordsYear.
  const std::string monthDay = calendar::DayNumberToDate(calendar::SundayDayNumber(n));
  return std::to_string(calendar::RecordsYear) + "-" + monthDay.substr(0, 2) + "-" + monthDay.substr(3, 2);
}

}  // namespace importer

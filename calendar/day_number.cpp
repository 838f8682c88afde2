// Day numbers and their date texts.
#include "calendar/day_number.h"

#include <array>

#include "host/clock.h"

namespace calendar {
namespace {

// Converts between dates, day counts from 1 January 1900 and their texts. DayCountOf is where a
// date is validated; DateToDayNumber turns its -1 into 0 and LongDateText into an empty string.
// DayCountToDate goes the other way by searching for the year and month. The weekday names begin
// with Monday because a count divisible by 7 is a Monday.
constexpr std::array<const char*, 7> kWeekDayNames = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                                      "Friday", "Saturday", "Sunday"};
constexpr std::array<const char*, 12> kMonthNames = {"January", "February", "March",     "April",
                                                     "May",     "June",     "July",      "August",
                                                     "September", "October", "November", "December"};

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table unchecked.
int DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<size_t>(month - 1)];
}

// Leap years from year 1 up to, not including, the given year.
int32_t LeapYearsBefore(int year) {
  int32_t y = year - 1;
  return y / 4 - y / 100 + y / 400;
}

std::string TwoDigits(int value) {
  return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

int32_t DayCountOf(int year, int month, int day) {
  // The month is tested before DaysInMonth uses it as an index, so the order of these conditions
  // matters.
  if (year < 1900 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return -1;
  // For 1 January 2000 this is 36500 days plus 24 leap days, 36524. The year's own leap day comes
  // in through the months below.
  int32_t count = 365 * (year - 1900) + LeapYearsBefore(year) - LeapYearsBefore(1900);
  for (int m = 1; m < month; ++m) count += DaysInMonth(year, m);
  return count + day - 1;
}

DayNumber DateToDayNumber(std::string_view text) {
  // Digits by their count: MMDDYYYY.
  std::array<int, 8> digits{};
  size_t taken = 0;
  for (char c : text) {
    if (c < '0' || c > '9') continue;
    if (taken == digits.size()) break;
    digits[taken++] = c - '0';
  }
  if (taken < digits.size()) return 0;
  int month = digits[0] * 10 + digits[1];
  int day = digits[2] * 10 + digits[3];
  int year = digits[4] * 1000 + digits[5] * 100 + digits[6] * 10 + digits[7];
  int32_t count = DayCountOf(year, month, day);
  // The cast wraps counts above 65535, so 7 June 2079 (65536) gives 0, as do 1 January 1900 and a
  // text that names no date.
  return count < 0 ? DayNumber{0} : static_cast<DayNumber>(count);
}

std::string DayCountToDate(int32_t dayCount) {
  if (dayCount < 0) return "  /  /  ";
  // Dividing by the longest year cannot overshoot, so the search needs to go forward only. Count
  // 365 starts at 1900 and moves on to 1901.
  int year = 1900 + dayCount / 366;
  while (DayCountOf(year + 1, 1, 1) <= dayCount) ++year;
  int32_t rest = dayCount - DayCountOf(year, 1, 1);
  int month = 1;
  while (rest >= DaysInMonth(year, month)) rest -= DaysInMonth(year, month++);
  return TwoDigits(month) + "/" + TwoDigits(static_cast<int>(rest) + 1) + "/" + TwoDigits(year % 100);
}

std::string DayNumberToDate(DayNumber day) {
  if (day == 0) return "  /  /  ";
  return DayCountToDate(day);
}

std::string LongDateText(int year, int month, int day) {
  int32_t count = DayCountOf(year, month, day);
  if (count < 0) return {};
  return std::string(kWeekDayNames[static_cast<size_t>(count % 7)]) + " " +
         kMonthNames[static_cast<size_t>(month - 1)] + " " + std::to_string(day) + ", " +
         std::to_string(year);
}

std::string TodayLongText() {
  // One reading supplies all three parts, so they belong to the same day even around midnight.
  host::LocalTime now = host::Now();
  return LongDateText(now.Year, now.Month, now.Day);
}

}  // namespace calendar

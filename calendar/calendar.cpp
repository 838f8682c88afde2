// The Sundays of the records' year and its quarters.
#include "calendar/calendar.h"

#include <algorithm>
#include <array>

#include "host/clock.h"

namespace calendar {

uint16_t TodayYear = 0;
uint16_t TodayMonth = 0;
uint16_t TodayDay = 0;
std::string TodayText;
uint16_t RecordsYear = 0;
DayNumber FirstSunday = 0;
uint8_t CurrentSunday = 1;
uint8_t SundaysToDate = 1;
std::string EffectiveText;

namespace {

// The day number of a month and day of RecordsYear.
DayNumber DayOfThisYear(int month, int day) {
  return static_cast<DayNumber>(DayCountOf(RecordsYear, month, day));
}

// Days from FirstSunday to a day, in unsigned 16-bit arithmetic, which
// stays right for the days after 6 June 2079 whose numbers wrap around.  A
// day before FirstSunday gives 65530 or more.
uint16_t DistanceFromFirstSunday(DayNumber day) { return static_cast<uint16_t>(day - FirstSunday); }
constexpr uint16_t kBeforeFirstSunday = 0x8000;

// The number of the Sunday on or before a day from FirstSunday on: the
// distance in weeks plus 1, kept in 8 bits.
uint8_t SundayNumberOf(uint16_t distance) { return static_cast<uint8_t>(distance / 7 + 1); }

// Days since the Sunday on or before a day (0 on a Sunday): day 0 is a Monday.
int DaysAfterSunday(int32_t dayCount) { return static_cast<int>((dayCount + 1) % 7); }

bool IsQuarter(int q) { return q >= 1 && q <= 4; }

}  // namespace

void ComputeCalendar() {
  host::LocalTime now = host::Now();
  TodayYear = static_cast<uint16_t>(now.Year);
  TodayMonth = static_cast<uint16_t>(now.Month);
  TodayDay = static_cast<uint16_t>(now.Day);
  TodayText = LongDateText(now.Year, now.Month, now.Day);
  SetRecordsYear(TodayYear);
}

void SetRecordsYear(uint16_t year, bool complete) {
  RecordsYear = year;
  DayNumber newYearsDay = DayOfThisYear(1, 1);
  FirstSunday = static_cast<DayNumber>(newYearsDay - newYearsDay % 7 + 6);
  EffectiveText = TodayText;
  if (RecordsYear < TodayYear || complete) {
    CurrentSunday = SundaysToDate = QuarterLastSunday(4);
    // The last Sunday is the one on or before 31 December.
    EffectiveText = LongDateText(RecordsYear, 12, 31 - DaysAfterSunday(DayCountOf(RecordsYear, 12, 31)));
    return;
  }
  if (RecordsYear > TodayYear) {
    CurrentSunday = 1;
    SundaysToDate = 0;
    return;
  }
  uint16_t distance = DistanceFromFirstSunday(DayOfThisYear(TodayMonth, TodayDay));
  // The first days of January, before the first Sunday, lead up to Sunday 1.
  CurrentSunday = distance >= kBeforeFirstSunday ? uint8_t{1} : SundayNumberOf(distance);
  SundaysToDate = CurrentSunday;
}

bool RecordsYearIsNotToday() { return RecordsYear != TodayYear; }

int YearOfSundayAfter(int year, int month, int day) {
  int32_t count = DayCountOf(year, month, day);
  int32_t nextSunday = count + 7 - DaysAfterSunday(count);
  return nextSunday - DayCountOf(year, 12, 31) > 0 ? year + 1 : year;
}

DayNumber SundayDayNumber(int n) { return static_cast<DayNumber>(FirstSunday + 7 * (n - 1)); }

std::string SundayLabel(int n) {
  // The date is formatted from the full day count, so that the Sundays
  // after 6 June 2079 are labelled with their own dates.
  std::string number = std::to_string(n);
  if (number.size() < 2) number.insert(0, 2 - number.size(), ' ');
  return DayCountToDate(int32_t{FirstSunday} + 7 * (n - 1)) + ", Sunday " + number;
}

uint8_t QuarterLastSunday(int q) {
  static constexpr std::array<std::array<int, 2>, 4> kQuarterEnds = {{{3, 31}, {6, 30}, {9, 30}, {12, 31}}};
  if (!IsQuarter(q)) return 0;
  const auto& end = kQuarterEnds[static_cast<size_t>(q - 1)];
  return SundayNumberOf(DistanceFromFirstSunday(DayOfThisYear(end[0], end[1])));
}

uint8_t QuarterFirstSunday(int q) {
  if (!IsQuarter(q)) return 0;
  return q == 1 ? uint8_t{1} : static_cast<uint8_t>(QuarterLastSunday(q - 1) + 1);
}

uint8_t QuarterWeeks(int q) {
  if (!IsQuarter(q)) return 0;
  return static_cast<uint8_t>(QuarterLastSunday(q) - QuarterFirstSunday(q) + 1);
}

QuarterSpans QuarterSpansToDate() {
  QuarterSpans spans;
  for (int q = 1; q <= 4; ++q)
    spans[static_cast<size_t>(q - 1)] = {QuarterFirstSunday(q), std::min<int>(QuarterLastSunday(q), SundaysToDate)};
  return spans;
}

}  // namespace calendar

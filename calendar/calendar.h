// The Sundays of the current year and its quarters.
//
// Gifts are recorded per Sunday: Sunday 1 is FirstSunday, the first Sunday
// on or after 1 January of the year of today's date, and each week from
// Sunday to Saturday carries the number of its Sunday, so 31 December falls
// on Sunday 52 or 53.  The days of January before FirstSunday belong to
// Sunday 1, the Sunday they lead up to.  The quarters end with the Sunday
// on or before 31 March, 30 June, 30 September and 31 December; together
// they cover the Sundays 1 to QuarterLastSunday(4) without overlap.
//
// The calendar values are set only by ComputeCalendar and stay fixed
// between two calls, also when the clock passes midnight.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "calendar/day_number.h"

namespace calendar {

// Today's date from the clock, at the last ComputeCalendar.
extern uint16_t TodayYear;
extern uint16_t TodayMonth;
extern uint16_t TodayDay;
// Today in the long form, e.g. "Thursday December 21, 1989".
extern std::string TodayText;
// The first Sunday on or after 1 January of TodayYear.
extern DayNumber FirstSunday;
// The number (1..53) of the Sunday of today's week.
extern uint8_t CurrentSunday;

// Reads the clock once and sets the calendar values above.
void ComputeCalendar();

// The date of Sunday n of the current year (16-bit arithmetic).
DayNumber SundayDayNumber(int n);

// "MM/DD/YY, Sunday nn": the date of Sunday n, then ", Sunday ", then n
// right-aligned in two columns; 19 characters for Sundays 1 to 99.
std::string SundayLabel(int n);

// Sunday numbers of quarter q (1..4) of the current year: the last Sunday
// on or before the quarter's last day, the first Sunday after the quarter
// before it, and their count.  Other quarter numbers give 0.
uint8_t QuarterLastSunday(int q);
uint8_t QuarterFirstSunday(int q);
uint8_t QuarterWeeks(int q);

// The Sundays of a quarter whose gifts count today: from its first Sunday
// to its last, but no later than CurrentSunday (Last below First: the
// quarter has not begun).  Found once for a run over many accounts.
struct SundaySpan {
  int First = 0;
  int Last = -1;
};
using QuarterSpans = std::array<SundaySpan, 4>;
QuarterSpans QuarterSpansToDate();

}  // namespace calendar

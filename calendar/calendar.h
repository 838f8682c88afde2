// The Sundays of the records' year and its quarters.
//
// Gifts are recorded per Sunday: Sunday 1 is FirstSunday, the first Sunday
// on or after 1 January of RecordsYear, and each week from
// Sunday to Saturday carries the number of its Sunday, so 31 December falls
// on Sunday 52 or 53.  The days of January before FirstSunday belong to
// Sunday 1, the Sunday they lead up to.  The quarters end with the Sunday
// on or before 31 March, 30 June, 30 September and 31 December; together
// they cover the Sundays 1 to QuarterLastSunday(4) without overlap.
//
// The records' year is today's year unless SetRecordsYear names another
// (the store keeps the year of a data directory; the calendar takes the
// year it is given).  A past year counts as complete: its current Sunday is
// its last one and every Sunday counts to date.  A year still to come has
// not begun: its current Sunday is 1, and no Sunday counts to date.
//
// The calendar values are set only by ComputeCalendar and SetRecordsYear
// and stay fixed between two calls, also when the clock passes midnight.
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
// The year whose Sundays the records hold.
extern uint16_t RecordsYear;
// The first Sunday on or after 1 January of RecordsYear.
extern DayNumber FirstSunday;
// The number (1..53) of the Sunday of today's week; in a past records'
// year its last Sunday, in one to come Sunday 1.
extern uint8_t CurrentSunday;
// The Sundays whose gifts and pledges count to date (0..53): CurrentSunday,
// or none in a records' year still to come.
extern uint8_t SundaysToDate;
// The date the reports are effective, in the long form: TodayText, or the
// date of the last Sunday of a past records' year.
extern std::string EffectiveText;

// Reads the clock once and sets the calendar values above for the records
// of today's year.
void ComputeCalendar();

// Sets the calendar values for the records of a year, with today's date
// as the last ComputeCalendar read it.  A complete year (a kept one) counts
// as past whatever the clock says.
void SetRecordsYear(uint16_t year, bool complete = false);

// True when the records' year is not today's year.
bool RecordsYearIsNotToday();

// The year of the first Sunday after a day: the year a new year begun on
// that day is for.
int YearOfSundayAfter(int year, int month, int day);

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
// to its last, but no later than SundaysToDate (Last below First: the
// quarter has not begun).  Found once for a run over many accounts.
struct SundaySpan {
  int First = 0;
  int Last = -1;
};
using QuarterSpans = std::array<SundaySpan, 4>;
QuarterSpans QuarterSpansToDate();

}  // namespace calendar

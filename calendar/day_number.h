// Day numbers and the date texts built on them.
//
// A DayNumber counts the days since Monday 1 January 1900, which is day 0,
// in the Gregorian calendar (1900 is not a leap year: 28 February 1900 is
// day 58, 1 March 1900 day 59).  It is an unsigned 16-bit value, so the
// largest day is 65535, 6 June 2079.  Later dates wrap around modulo 65536,
// as 16-bit arithmetic does; the difference of two day numbers less than
// 65536 days apart, taken as unsigned 16-bit, is still the right count of
// days, which keeps the Sunday numbering of 2079 right to its end.
//
// Because day 0 is a Monday, DayNumber mod 7 is 0 on Mondays and 6 on
// Sundays.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace calendar {

using DayNumber = uint16_t;

// The day count of a date, not cut to 16 bits; -1 when the date does not
// exist or lies before 1900.
int32_t DayCountOf(int year, int month, int day);

// The DayNumber of a date in the format MM/DD/YYYY.  The digits are taken
// by their count among the digits of the text (two for the month, two for
// the day, four for the year), so separators are skipped and "01071990" is
// the same date as "01/07/1990".  A text with fewer digits, or one that
// names no date from 1 January 1900 on, gives 0.
DayNumber DateToDayNumber(std::string_view text);

// A day count (see DayCountOf) as MM/DD/YY: month, day and the last two
// digits of the year, two digits each with a leading zero, joined by "/".
std::string DayCountToDate(int32_t dayCount);

// A DayNumber as MM/DD/YY; day 0 gives the blank template "  /  /  ".
std::string DayNumberToDate(DayNumber day);

// The long form of a date: weekday, month name, day without leading zero,
// a comma and the four-digit year, as "Thursday December 21, 1989".
std::string LongDateText(int year, int month, int day);

// Today's date from the clock in the long form.
std::string TodayLongText();

}  // namespace calendar

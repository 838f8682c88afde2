// The Sundays of the year, their count and their dates.
#include "export/year_columns.h"

#include <algorithm>

#include "calendar/calendar.h"
#include "calendar/day_number.h"

namespace exporter {

int SundaysOfYear() { return calendar::QuarterLastSunday(4); }

int SundaysToDate() { return std::min<int>(calendar::SundaysToDate, SundaysOfYear()); }

std::string SundayDate(int n) {
  // Every Sunday of the year lies in the records' year; the calendar gives it as
  // MM/DD/YY.
  std::string monthDay = calendar::DayNumberToDate(calendar::SundayDayNumber(n));
  return std::to_string(calendar::RecordsYear) + "-" + monthDay.substr(0, 2) + "-" + monthDay.substr(3, 2);
}

}  // namespace exporter

// The Sundays of the current year as the export names them, by the calendar
// values of the last calendar::ComputeCalendar.
#pragma once

#include <string>

namespace exporter {

// The number of Sundays of the year, 52 or 53.
int SundaysOfYear();

// The last Sunday whose gifts count to date: CurrentSunday, within the year.
int SundaysToDate();

// The date of Sunday n (1..SundaysOfYear()) as YYYY-MM-DD.
std::string SundayDate(int n);

}  // namespace exporter

// The Sundays as CSV: a header row, then one row per Sunday of the year
// (52 or 53): its number, its date (YYYY-MM-DD), the number of accounts
// that gave to the General Fund and to the Building Fund, the totals of the
// two funds and their sum.  Lines end with CR LF.
#pragma once

#include <string>

#include "export/sunday_totals.h"

namespace exporter {

// By the calendar values of the last calendar::ComputeCalendar.
std::string SundaysCsv(const SundayTotals& totals);

}  // namespace exporter

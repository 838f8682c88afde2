// The year so far as one picture: for every Sunday of the year a bar of the
// gifts to the General Fund and one of the Building Fund (up to
// CurrentSunday), the weekly pledge total of each fund as a dashed line,
// the quarters marked, the months named under their first Sunday, and the
// church name and today's date in the title.
#pragma once

#include <string>

#include "export/sunday_totals.h"

namespace exporter {

enum class ChartFormat { Png, Svg, Pdf };

// churchName in code page 437.  By the calendar values of the last
// calendar::ComputeCalendar.  False, with the reason in problem, when the
// drawing fails.
bool YearChart(const SundayTotals& totals, const std::string& churchName, ChartFormat format, std::string& bytes,
               std::string& problem);

}  // namespace exporter

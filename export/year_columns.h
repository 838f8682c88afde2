// The Sundays of the current year as the export names them, by the calendar
// values of the last calendar::ComputeCalendar.
#pragma once

#include <array>
#include <string>

#include "store/account_record.h"

namespace exporter {

// The number of Sundays of the year, 52 or 53.
int SundaysOfYear();

// The last Sunday whose gifts count to date: CurrentSunday, within the year.
int SundaysToDate();

// The date of Sunday n (1..SundaysOfYear()) as YYYY-MM-DD.
std::string SundayDate(int n);

// The Sundays of each quarter whose gifts count to date, as a statement
// counts them: First to Last of the quarter, no later than CurrentSunday
// (Last below First: none yet).  Found once for all accounts of an export.
struct QuartersToDate {
  std::array<int, 4> First{};
  std::array<int, 4> Last{};
};
QuartersToDate ComputeQuartersToDate();

// A fund's gifts to date summed as a statement sums them, quarter by
// quarter, so that the figure is the statement's total contributions to
// the last bit.
inline double GiftsToDate(const store::FundRun& fund, const QuartersToDate& quarters) {
  double total = 0;
  for (size_t q = 0; q < 4; ++q) {
    double quarter = 0;
    for (int s = quarters.First[q]; s <= quarters.Last[q]; ++s) quarter += store::Gift(fund, s);
    total += quarter;
  }
  return total;
}

}  // namespace exporter

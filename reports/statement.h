// One statement of contributions: an account's pledges and gifts per
// quarter of the year so far, for both funds, on 28 printed lines.
//
// Figures, per fund, with P the weekly pledge:
//   quarter pledge amount   QuarterWeeks(q) x P
//   quarter contributions   the gifts of the quarter's Sundays up to
//                           CurrentSunday
//   total pledge amount     QuarterLastSunday(4) x P (52 or 53 Sundays)
//   total contributions     the sum of the four quarters
// A quarter that has not begun (its first Sunday after CurrentSunday)
// prints its pledge amounts only; the first quarter always prints both.
//
// The statement starts at column 1 of a fresh line and ends with its last
// line ended.  Every output step is taken only while PrintingOn is set, so
// a cancel breaks the statement off where it stands.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "store/account_record.h"

namespace reports {

struct FundStatement {
  std::array<double, 4> QuarterPledge{};
  std::array<double, 4> QuarterContributions{};
  double TotalPledge = 0;
  double TotalContributions = 0;
};

FundStatement ComputeFundStatement(const store::FundRun& fund);

// A fund's gifts in each quarter to date and their total, summed quarter
// by quarter as the statement prints them; toDate from
// calendar::QuarterSpansToDate.
struct ContributionsToDate {
  std::array<double, 4> Quarters{};
  double Total = 0;
};
ContributionsToDate SumContributions(const store::FundRun& fund, const calendar::QuarterSpans& toDate);

// Prints the statement of an account, with the church data of the
// configuration as it is in memory now, and the closing paragraph's lines
// under it (see reports/closing_paragraph.h).
void PrintStatementOf(const store::AccountRecord& account, const std::vector<std::string>& closing);

// Reads the account into CurrentAccount, shows its envelope number in the
// range dialog and prints its statement.
void PrintStatement(int32_t recordNumber, const std::vector<std::string>& closing);

}  // namespace reports

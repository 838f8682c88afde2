// The gifts of every Sunday of the year summed over the accounts, for each
// fund: the figure the tellers' deposit of that Sunday must match.  Sums are
// taken in record order, as the contribution analysis takes them, and an
// account counts as a giver to a fund on a Sunday when it gave more than 0.
#pragma once

#include <array>

#include "store/account_record.h"

namespace exporter {

struct FundWeeks {
  // Indexed by Sunday, 1..53; element 0 unused.
  std::array<double, store::kFundRunLength> Total{};
  std::array<int, store::kFundRunLength> Givers{};
  // The weekly pledges of all accounts.
  double WeeklyPledge = 0;
};

struct SundayTotals {
  FundWeeks General;
  FundWeeks Building;
  int Accounts = 0;
};

// Over every account of the open data file (OpenAccountData).
SundayTotals ComputeSundayTotals();

// The accounts of the open data file and the gifts of each fund up to the
// current Sunday (SundaysToDate): the totals of the statements.
struct YearFigures {
  int Accounts = 0;
  double General = 0;
  double Building = 0;
};
YearFigures ComputeYearFigures();

}  // namespace exporter

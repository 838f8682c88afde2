// Summing the gifts of each Sunday over the accounts.
#include "export/sunday_totals.h"

#include "export/year_columns.h"
#include "store/current_account.h"
#include "store/data_file.h"

namespace exporter {
namespace {

void AddFund(FundWeeks& weeks, const store::FundRun& fund, int sundays) {
  weeks.WeeklyPledge += store::Pledge(fund);
  for (int s = 1; s <= sundays; ++s) {
    double gift = store::Gift(fund, s);
    weeks.Total[s] += gift;
    // Counted without a branch: givers and others lie mixed.
    weeks.Givers[s] += gift > 0;
  }
}

}  // namespace

SundayTotals ComputeSundayTotals() {
  SundayTotals totals;
  store::FundRun general{};
  store::FundRun building{};
  // The 53rd Sunday of a year of 52 stays 0.
  const int sundays = SundaysOfYear();
  const int32_t records = store::FileRecordCount(store::AccountDataFile);
  for (int32_t r = 1; r < records; ++r) {
    if (store::ReadAccountFunds(r, general, building, sundays) != 0) continue;
    AddFund(totals.General, general, sundays);
    AddFund(totals.Building, building, sundays);
    ++totals.Accounts;
  }
  return totals;
}

YearFigures ComputeYearFigures() {
  const SundayTotals totals = ComputeSundayTotals();
  YearFigures figures;
  figures.Accounts = totals.Accounts;
  for (int s = 1; s <= SundaysToDate(); ++s) {
    figures.General += totals.General.Total[s];
    figures.Building += totals.Building.Total[s];
  }
  return figures;
}

}  // namespace exporter

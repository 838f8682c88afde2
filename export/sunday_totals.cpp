// Summing the gifts of each Sunday over the accounts.
#include "export/sunday_totals.h"

#include "store/current_account.h"
#include "store/data_file.h"

namespace exporter {
namespace {

void AddFund(FundWeeks& weeks, const store::FundRun& fund) {
  weeks.WeeklyPledge += store::Pledge(fund);
  for (int s = 1; s <= store::kLastSunday; ++s) {
    double gift = store::Gift(fund, s);
    weeks.Total[s] += gift;
    if (gift > 0) ++weeks.Givers[s];
  }
}

}  // namespace

SundayTotals ComputeSundayTotals() {
  SundayTotals totals;
  store::FundRun general{};
  store::FundRun building{};
  const int32_t records = store::FileRecordCount(store::AccountDataFile);
  for (int32_t r = 1; r < records; ++r) {
    if (store::ReadAccountFunds(r, general, building, store::kLastSunday) != 0) continue;
    AddFund(totals.General, general);
    AddFund(totals.Building, building);
  }
  return totals;
}

}  // namespace exporter

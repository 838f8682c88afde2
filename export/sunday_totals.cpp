// Summing the gifts of each Sunday over the accounts.
#include "export/sunday_totals.h"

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

SundayTotals ComputeSundayTotals(AccountData& data) {
  SundayTotals totals;
  ForEachAccount(data, [&](int32_t, const store::AccountRecord& account) {
    AddFund(totals.General, account.GeneralFund);
    AddFund(totals.Building, account.BuildingFund);
  });
  return totals;
}

}  // namespace exporter

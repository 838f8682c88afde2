// ComputeAnalysis: one pass over the data file in record order.
#include "reports/analysis.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "calendar/calendar.h"
#include "host/screen.h"
#include "kit/text.h"
#include "store/account_record.h"
#include "store/current_account.h"
#include "store/data_file.h"

namespace reports {

std::array<FundFigures, 2> ContributionAnalysis;

namespace {

// The Sundays of each quarter whose gifts count: up to the current one.
struct SundayRange {
  int First, Last;
};
using CountedQuarters = std::array<SundayRange, 4>;

// Two doubles side by side in a processor vector: the gifts of Sundays s
// and s + 1, the account's sums over every other Sunday of a quarter.
using Doubles2 = double __attribute__((vector_size(16)));
using Masks2 = int64_t __attribute__((vector_size(16)));

void AddAccount(const store::FundRun& fund, int currentSunday, const CountedQuarters& quarters,
                FundFigures& figures) {
  const double pledge = store::Pledge(fund);
  if (pledge > 0) ++figures.PledgingCount;
  figures.AnnualPledge += pledge * 52;
  figures.PledgesDue += currentSunday * pledge;
  Masks2 positive = {0, 0};
  for (size_t q = 0; q < quarters.size(); ++q) {
    // The account's sum of the quarter first, then into the totals; in
    // two halves that the processor adds side by side.
    Doubles2 halves = {0, 0};
    int s = quarters[q].First;
    for (; s < quarters[q].Last; s += 2) {
      Doubles2 gifts;
      std::memcpy(&gifts, &fund[static_cast<size_t>(s)], sizeof gifts);
      halves += gifts;
      positive |= gifts > 0;
    }
    if (s == quarters[q].Last) {
      const double gift = store::Gift(fund, s);
      halves[0] += gift;
      positive[0] |= gift > 0;
    }
    const double sum = halves[0] + halves[1];
    figures.QuarterContributions[q] += sum;
    figures.ContributionsToDate += sum;
  }
  if ((positive[0] | positive[1]) != 0) ++figures.ContributingCount;
}

void ShowProgress(int column, int row, uint8_t attribute, int32_t recordNumber) {
  char digits[12];
  auto end = std::to_chars(digits, digits + sizeof digits, recordNumber).ptr;
  kit::WriteText(column, row, std::string_view(digits, static_cast<size_t>(end - digits)), attribute);
  // A look at the clock every 16 records is often enough for 30 redraws a second.
  if (recordNumber % 16 == 0) host::FlushIfDue();
}

}  // namespace

void ComputeAnalysis(int column, int row, int foreground, int background) {
  ContributionAnalysis = {};
  const bool showProgress = column >= 1 && column <= host::ScreenColumns && row >= 1 && row <= host::ScreenRows;
  const uint8_t progressAttr = kit::Attr(foreground, background);
  // Gifts after the current Sunday count in no figure; the quarters cover
  // the Sundays up to their last without overlap.
  const int currentSunday = calendar::CurrentSunday;
  CountedQuarters quarters;
  for (int q = 1; q <= 4; ++q)
    quarters[static_cast<size_t>(q - 1)] = {calendar::QuarterFirstSunday(q),
                                            std::min<int>(calendar::QuarterLastSunday(q), currentSunday)};
  const int lastGiftSunday = std::max(0, quarters[3].Last);

  // Only the status and the runs of the funds are decoded for each record;
  // CurrentAccount receives the last record whole.
  store::FundRun general{}, building{};
  const int32_t recordCount = store::FileRecordCount(store::AccountDataFile);
  for (int32_t r = 1; r < recordCount; ++r) {
    store::CurrentRecordNumber = r;
    const int32_t status = store::ReadAccountFunds(r, general, building, lastGiftSunday);
    if (showProgress) ShowProgress(column, row, progressAttr, r);
    if (status != 0) continue;
    AddAccount(general, currentSunday, quarters, ContributionAnalysis[kGeneralFundIndex]);
    AddAccount(building, currentSunday, quarters, ContributionAnalysis[kBuildingFundIndex]);
  }
  if (recordCount > 1) store::ReadCurrentAccount();

  const int sundaysOfTheYear = calendar::QuarterLastSunday(4);
  for (FundFigures& figures : ContributionAnalysis) {
    if (figures.PledgingCount > 0)
      figures.AverageWeeklyPledge = figures.AnnualPledge / sundaysOfTheYear / figures.PledgingCount;
    if (figures.ContributingCount > 0)
      figures.AverageWeeklyContribution = figures.ContributionsToDate / currentSunday / figures.ContributingCount;
  }
}

}  // namespace reports

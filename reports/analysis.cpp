// ComputeAnalysis: one pass over the data file in record order.
#include "reports/analysis.h"

#include <string>

#include "calendar/calendar.h"
#include "host/screen.h"
#include "kit/text.h"
#include "store/account_record.h"
#include "store/data_file.h"

namespace reports {

std::array<FundFigures, 2> ContributionAnalysis;

namespace {

struct Quarter {
  int First, Last;
};

void AddAccount(const store::FundRun& fund, int currentSunday, const std::array<Quarter, 4>& quarters,
                FundFigures& figures) {
  const double pledge = store::Pledge(fund);
  if (pledge > 0) ++figures.PledgingCount;
  figures.AnnualPledge += pledge * 52;
  figures.PledgesDue += currentSunday * pledge;
  bool contributed = false;
  for (size_t q = 0; q < quarters.size(); ++q) {
    for (int s = quarters[q].First; s <= quarters[q].Last && s <= currentSunday; ++s) {
      const double gift = store::Gift(fund, s);
      figures.QuarterContributions[q] += gift;
      figures.ContributionsToDate += gift;
      if (gift > 0) contributed = true;
    }
  }
  if (contributed) ++figures.ContributingCount;
}

void ShowProgress(int column, int row, uint8_t attribute, int32_t recordNumber) {
  kit::WriteText(column, row, std::to_string(recordNumber), attribute);
  host::FlushIfDue();
}

}  // namespace

void ComputeAnalysis(int column, int row, int foreground, int background) {
  ContributionAnalysis = {};
  const bool showProgress = column >= 1 && column <= host::ScreenColumns && row >= 1 && row <= host::ScreenRows;
  const uint8_t progressAttr = kit::Attr(foreground, background);
  const int currentSunday = calendar::CurrentSunday;
  std::array<Quarter, 4> quarters;
  for (int q = 1; q <= 4; ++q)
    quarters[static_cast<size_t>(q - 1)] = {calendar::QuarterFirstSunday(q), calendar::QuarterLastSunday(q)};

  std::array<uint8_t, store::kAccountRecordSize> bytes;
  const int32_t recordCount = store::FileRecordCount(store::AccountDataFile);
  for (int32_t r = 1; r < recordCount; ++r) {
    store::CurrentRecordNumber = r;
    store::GetRec(store::AccountDataFile, r, bytes);
    store::CurrentAccount = store::DecodeAccount(bytes);
    if (showProgress) ShowProgress(column, row, progressAttr, r);
    if (store::CurrentAccount.RecordStatus != 0) continue;
    AddAccount(store::CurrentAccount.GeneralFund, currentSunday, quarters, ContributionAnalysis[kGeneralFundIndex]);
    AddAccount(store::CurrentAccount.BuildingFund, currentSunday, quarters, ContributionAnalysis[kBuildingFundIndex]);
  }

  const int sundaysOfTheYear = quarters[3].Last;
  for (FundFigures& figures : ContributionAnalysis) {
    if (figures.PledgingCount > 0)
      figures.AverageWeeklyPledge = figures.AnnualPledge / sundaysOfTheYear / figures.PledgingCount;
    if (figures.ContributingCount > 0)
      figures.AverageWeeklyContribution = figures.ContributionsToDate / currentSunday / figures.ContributingCount;
  }
}

}  // namespace reports

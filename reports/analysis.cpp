// ComputeAnalysis: one pass over the data file in record order.
#include "reports/analysis.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "calendar/calendar.h"
#include "calendar/day_number.h"
#include "host/clock.h"
#include "host/screen.h"
#include "kit/text.h"
#include "store/account_record.h"
#include "store/current_account.h"
#include "store/data_file.h"

namespace reports {

std::array<FundFigures, 2> ContributionAnalysis;

namespace {

void AddAccount(std::span<const uint8_t, store::kAccountRecordSize> record, size_t fundOffset, int currentSunday,
                const calendar::QuarterSpans& quarters, FundFigures& figures) {
  const double pledge = store::DecodePledge(record, fundOffset);
  if (pledge > 0) ++figures.PledgingCount;
  figures.AnnualPledge += pledge * 52;
  figures.PledgesDue += currentSunday * pledge;
  bool contributed = false;
  for (size_t q = 0; q < quarters.size(); ++q) {
    // The account's sum of the quarter first, then into the totals.
    const store::Real6Sum gifts = store::SumGifts(record, fundOffset, quarters[q].First, quarters[q].Last);
    figures.QuarterContributions[q] += gifts.Sum;
    figures.ContributionsToDate += gifts.Sum;
    contributed |= gifts.AnyAboveZero;
  }
  if (contributed) ++figures.ContributingCount;
}

// The number of the record last read, at its place on the screen.  The
// records are numbered from 1 up, each one more than the last: the number
// is counted up in its digits and only those that changed are written,
// mostly the last one.
struct ProgressNumber {
  int Column, Row;
  uint8_t Attribute;
  std::array<char, 11> Digits{'0'};
  size_t Length = 1;
};

void ShowNextRecord(ProgressNumber& progress, int32_t recordNumber) {
  size_t changed = progress.Length;
  while (changed > 0 && progress.Digits[changed - 1] == '9') progress.Digits[--changed] = '0';
  if (changed > 0) {
    ++progress.Digits[--changed];
  } else {  // 9..9 became 10..0
    progress.Digits[progress.Length++] = '0';
    progress.Digits[0] = '1';
  }
  kit::WriteText(progress.Column + static_cast<int>(changed), progress.Row,
                 std::string_view(progress.Digits.data() + changed, progress.Length - changed), progress.Attribute);
  // A look at the clock every 256 records (a fraction of a millisecond
  // while the file layer holds them) is often enough for 30 redraws a second.
  if (recordNumber % 256 == 0) host::FlushIfDue();
}

}  // namespace

void ComputeAnalysis(int column, int row, int foreground, int background) {
  ContributionAnalysis = {};
  const bool showProgress = column >= 1 && column <= host::ScreenColumns && row >= 1 && row <= host::ScreenRows;
  ProgressNumber progress{column, row, kit::Attr(foreground, background)};
  // Gifts after the current Sunday count in no figure (in a records' year
  // still to come, none count); the quarters cover the Sundays up to their
  // last without overlap.
  const int currentSunday = calendar::SundaysToDate;
  const calendar::QuarterSpans quarters = calendar::QuarterSpansToDate();

  // Each record is looked at where the file layer holds it, and only its
  // status and the figures of its funds are decoded; CurrentAccount
  // receives the last record whole.
  const int32_t recordCount = store::FileRecordCount(store::AccountDataFile);
  for (int32_t r = 1; r < recordCount; ++r) {
    store::CurrentRecordNumber = r;
    const std::span<const uint8_t, store::kAccountRecordSize> record = store::ViewAccountRecord(r);
    if (showProgress) ShowNextRecord(progress, r);
    if (store::DecodeRecordStatus(record) != 0) continue;
    AddAccount(record, store::kGeneralFundOffset, currentSunday, quarters, ContributionAnalysis[kGeneralFundIndex]);
    AddAccount(record, store::kBuildingFundOffset, currentSunday, quarters, ContributionAnalysis[kBuildingFundIndex]);
  }
  if (recordCount > 1) store::ReadCurrentAccount();

  const int sundaysOfTheYear = calendar::QuarterLastSunday(4);
  for (FundFigures& figures : ContributionAnalysis) {
    if (figures.PledgingCount > 0)
      figures.AverageWeeklyPledge = figures.AnnualPledge / sundaysOfTheYear / figures.PledgingCount;
    if (figures.ContributingCount > 0 && currentSunday > 0)
      figures.AverageWeeklyContribution = figures.ContributionsToDate / currentSunday / figures.ContributingCount;
  }
}

std::string AnalysisDateLine() {
  const host::LocalTime now = host::Now();
  const std::string today = calendar::LongDateText(now.Year, now.Month, now.Day);
  if (!calendar::RecordsYearIsNotToday()) return today;
  return "Records of " + std::to_string(calendar::RecordsYear) + " - " + today;
}

}  // namespace reports

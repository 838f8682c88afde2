// The figures of the contribution analysis: the pledges and gifts of every
// account summed per fund up to the current Sunday, which ShowAnalysis and
// PrintAnalysis (reports.h) show on one screen or print on one page.
//
// Index 0 of ContributionAnalysis is the General Fund, index 1 the Building
// Fund; the screen and the page show index 0 on the left.  Gifts recorded
// for Sundays after CurrentSunday count in no figure; pledges fall due week
// by week.  A negative pledge or gift is summed like any other but never
// counts an account as pledging or contributing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace reports {

struct FundFigures {
  // Counts are 32-bit: a data file may hold more than 32,767 accounts.
  int32_t PledgingCount = 0;
  int32_t ContributingCount = 0;
  double AnnualPledge = 0;         // 52 x weekly pledge, summed
  double PledgesDue = 0;           // CurrentSunday x weekly pledge, summed
  double ContributionsToDate = 0;  // gifts of Sundays 1..CurrentSunday
  std::array<double, 4> QuarterContributions{};  // quarters 1..4, up to CurrentSunday
  double AverageWeeklyPledge = 0;
  double AverageWeeklyContribution = 0;
};

constexpr int kGeneralFundIndex = 0;
constexpr int kBuildingFundIndex = 1;

// The figures of the last ComputeAnalysis.
extern std::array<FundFigures, 2> ContributionAnalysis;

// Reads every record of the data file in record order into CurrentAccount
// (CurrentRecordNumber is left at the last) and fills ContributionAnalysis;
// deleted records count in no figure.  When column lies in 1..80 and row in
// 1..25, the number of each record read is written there in the colours.
void ComputeAnalysis(int column, int row, int foreground, int background);

// The date line under the analysis's title, on the screen and on paper:
// today's date in the long form, with the records' year before it when the
// records are of another year ("Records of 2026 - Monday January 4, 2027"),
// so that a past year's analysis is never taken for this year's.
std::string AnalysisDateLine();

}  // namespace reports

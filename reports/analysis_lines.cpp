// The table of the analysis lines.
#include "reports/analysis_lines.h"

#include "calendar/calendar.h"
#include "reports/figure_text.h"

namespace reports {

namespace {
// The quarter is a template argument so that each instance is a plain function that fits the
// Figure pointer. Q counts from 1, so QuarterFigure<4> reads element 3.
template <int Q>
std::string QuarterFigure(const FundFigures& f) {
  return DollarText(f.QuarterContributions[Q - 1]);
}
}  // namespace

// The lambdas capture nothing, which lets them convert to function pointers. On a quarter line the
// last member must equal the template argument, since FiguresShown goes by it alone.
const std::array<AnalysisLine, 11> kAnalysisLines = {{
    {9, "Number Of People Pledging", [](const FundFigures& f) { return CountText(f.PledgingCount); }, 0},
    {10, "Number Of People Contributing", [](const FundFigures& f) { return CountText(f.ContributingCount); }, 0},
    {12, "Total Annual Pledge", [](const FundFigures& f) { return DollarText(f.AnnualPledge); }, 0},
    {13, "Pledges Due To Date", [](const FundFigures& f) { return DollarText(f.PledgesDue); }, 0},
    {14, "Contributions To Date", [](const FundFigures& f) { return DollarText(f.ContributionsToDate); }, 0},
    {16, "1st Quarter Contributions", QuarterFigure<1>, 1},
    {17, "2nd Quarter Contributions", QuarterFigure<2>, 2},
    {18, "3rd Quarter Contributions", QuarterFigure<3>, 3},
    {19, "4th Quarter Contributions", QuarterFigure<4>, 4},
    {21, "Average Weekly Pledge", [](const FundFigures& f) { return DollarText(f.AverageWeeklyPledge); }, 0},
    {22, "Average Weekly Contribution",
     [](const FundFigures& f) { return DollarText(f.AverageWeeklyContribution); }, 0},
}};

// Quarter 0 and quarter 1 pass before the calendar is asked. With Sunday 19 and quarters ending at
// 13 and 26, quarter 2 shows (13 < 19) and quarter 3 does not (26 < 19 fails).
bool FiguresShown(const AnalysisLine& line) {
  return line.Quarter <= 1 || calendar::QuarterLastSunday(line.Quarter - 1) < calendar::SundaysToDate;
}

}  // namespace reports

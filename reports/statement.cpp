// The figures and the printed text of one statement of contributions.
#include "reports/statement.h"

#include <string>

#include "calendar/calendar.h"
#include "reports/closing_paragraph.h"
#include "reports/envelope_range.h"
#include "reports/figure_text.h"
#include "reports/print_steps.h"
#include "shell/config.h"

namespace reports {
namespace {

// Computes and prints one member's statement from top to bottom through the Step functions.
// PrintStatement loads the record into the shared store::CurrentAccount, shows its envelope number
// and hands it to PrintStatementOf, which prints heading, address, column heads, figures and
// closing paragraph. Both funds go through the same computation, which combines the weekly pledge
// and gifts with the calendar, so the calendar must be computed beforehand. The order of the Step
// calls is the layout: text placed further right continues the line, while a column already passed
// starts a new one.
constexpr const char* kQuarterNames[4] = {"1st Quarter", "2nd Quarter", "3rd Quarter", "4th Quarter"};
constexpr std::string_view kColumnRule = "-------------";

// A quarter whose first Sunday has come: its contributions are printed.
bool QuarterBegun(int q) { return q == 1 || calendar::QuarterLastSunday(q - 1) < calendar::SundaysToDate; }

void PrintChurchHeading() {
  const shell::ConfigRecord& church = shell::Config;
  StepNewLines(2);
  StepCentred(church.ChurchName);
  StepCentred(church.ChurchStreet);
  StepCentred(church.ChurchCity + ", " + church.ChurchState + "  " + church.ChurchZip);
  StepCentred("Phone: " + church.ChurchPhone);
  StepNewLines(2);
  StepCentred("Statement of Contributions Effective " + calendar::EffectiveText);
  StepNewLines(3);
}

void PrintAddress(const store::AccountRecord& account) {
  StepLineAt(8, account.EnvelopeNumber);
  StepLineAt(8, account.FirstName + " " + account.LastName);
  // Leaves the line open so that the envelope number lands on it at column 55; the street has
  // columns 8 to 54, 47 characters, before it reaches that text.
  StepAt(8, account.Street);
  StepLineAt(55, "Envelope Number " + account.EnvelopeNumber);
  StepLineAt(8, account.City + ", " + account.State + " " + account.Zip);
  StepLineAt(55, "THANK YOU FOR");
  StepLineAt(55, "YOUR  SUPPORT");
  StepNewLines(2);
}

void PrintColumnHeads() {
  StepAt(1, "--");
  StepLineAt(78, "--");
  StepAt(19, "------- GENERAL FUND -------");
  StepAt(49, "------- BUILDING FUND ------");
  // Column 19 lies left of the head: the placement ends the line above.
  StepAt(19, "Pledge Amount");
  StepAt(34, "Contributions");
  StepAt(49, "Pledge Amount");
  StepLineAt(64, "Contributions");
  StepAt(19, kColumnRule);
  StepAt(34, kColumnRule);
  StepAt(49, kColumnRule);
  StepLineAt(64, kColumnRule);
}

void PrintFigures(const FundStatement& general, const FundStatement& building) {
  for (int q = 1; q <= 4; ++q) {
    size_t i = static_cast<size_t>(q - 1);
    StepAt(6, kQuarterNames[i]);
    StepAt(20, DollarText(general.QuarterPledge[i]));
    // A quarter not yet begun leaves its column blank instead of showing a zero amount, while its
    // pledge is still printed. If the first quarter ends with Sunday 13, the second shows
    // contributions from Sunday 14 on, as 13 < 14.
    if (QuarterBegun(q)) StepAt(35, DollarText(general.QuarterContributions[i]));
    StepAt(50, DollarText(building.QuarterPledge[i]));
    if (QuarterBegun(q)) StepAt(65, DollarText(building.QuarterContributions[i]));
    // After the fourth quarter the second line end makes the empty line above the totals.
    StepNewLines(q == 4 ? 2 : 1);
  }
  StepAt(6, "Total");
  StepAt(20, DollarText(general.TotalPledge));
  StepAt(35, DollarText(general.TotalContributions));
  StepAt(50, DollarText(building.TotalPledge));
  StepLineAt(65, DollarText(building.TotalContributions));
}

}  // namespace

ContributionsToDate SumContributions(const store::FundRun& fund, const calendar::QuarterSpans& toDate) {
  ContributionsToDate sums;
  for (size_t i = 0; i < toDate.size(); ++i) {
    // Both ends of a span count, and a span whose Last is below its First adds nothing. Gifts of
    // 10, 0 and 5 on Sundays 1 to 3 make 15 for the quarter and go into the total once.
    for (int s = toDate[i].First; s <= toDate[i].Last; ++s) sums.Quarters[i] += store::Gift(fund, s);
    sums.Total += sums.Quarters[i];
  }
  return sums;
}

FundStatement ComputeFundStatement(const store::FundRun& fund) {
  FundStatement figures;
  const double pledge = store::Pledge(fund);
  for (int q = 1; q <= 4; ++q) figures.QuarterPledge[static_cast<size_t>(q - 1)] = calendar::QuarterWeeks(q) * pledge;
  const ContributionsToDate contributions = SumContributions(fund, calendar::QuarterSpansToDate());
  figures.QuarterContributions = contributions.Quarters;
  figures.TotalContributions = contributions.Total;
  // The number of the year's last Sunday serves as the count of weeks, so the total covers the
  // whole year, unlike the contributions, which stop at the current date. A weekly pledge of 10 in
  // a year of 52 Sundays gives 520.
  figures.TotalPledge = calendar::QuarterLastSunday(4) * pledge;
  return figures;
}

void PrintStatementOf(const store::AccountRecord& account, const std::vector<std::string>& closing) {
  PrintChurchHeading();
  PrintAddress(account);
  PrintColumnHeads();
  PrintFigures(ComputeFundStatement(account.GeneralFund), ComputeFundStatement(account.BuildingFund));
  PrintClosingParagraph(closing);
}

void PrintStatement(int32_t recordNumber, const std::vector<std::string>& closing) {
  // Must come first: the two calls below take their data from store::CurrentAccount, not from the
  // record number.
  ReadAccount(recordNumber);
  ShowEnvelopeBeingPrinted(store::CurrentAccount.EnvelopeNumber);
  PrintStatementOf(store::CurrentAccount, closing);
}

}  // namespace reports

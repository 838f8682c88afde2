// The 12-column texts in which the reports show their figures, on the
// screen and on paper.
#pragma once

#include <string>

namespace reports {

constexpr int kFigureWidth = 12;

// A count in decimal, right-justified with blanks in 12 columns.
std::string CountText(long count);

// "$" and the amount with exactly two decimals (figures::TwoDecimalText:
// halves away from zero, a leading minus), right-justified in 12 columns; a
// longer text shows as 12 '*'s (figures::FigureInColumns), never cut.
std::string DollarText(double amount);

}  // namespace reports

// The 12-column figure texts.
#include "reports/figure_text.h"

#include "figures/amount_text.h"
#include "figures/column_text.h"

namespace reports {

// Both texts pass through FigureInColumns with the same width, so counts and dollar amounts end in
// the same column.
std::string CountText(long count) { return figures::FigureInColumns(std::to_string(count), kFigureWidth); }

std::string DollarText(double amount) {
  return figures::FigureInColumns("$" + figures::TwoDecimalText(amount), kFigureWidth);
}

}  // namespace reports

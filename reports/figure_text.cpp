// The 12-column figure texts.
#include "reports/figure_text.h"

#include "kit/amount.h"

namespace reports {
namespace {

std::string InFigureColumns(std::string text) {
  if (text.size() < kFigureWidth) text.insert(0, kFigureWidth - text.size(), ' ');
  return text.substr(0, kFigureWidth);
}

}  // namespace

std::string CountText(long count) { return InFigureColumns(std::to_string(count)); }

std::string DollarText(double amount) { return InFigureColumns("$" + kit::TwoDecimalText(amount)); }

}  // namespace reports

// The 12-column money text of the printed reports.
#include "reports/dollar_text.h"

#include "kit/amount.h"

namespace reports {

std::string DollarText(double amount) {
  std::string text = "$" + kit::TwoDecimalText(amount);
  if (text.size() >= kDollarWidth) return text.substr(0, kDollarWidth);
  return std::string(kDollarWidth - text.size(), ' ') + text;
}

}  // namespace reports

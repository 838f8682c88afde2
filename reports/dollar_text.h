// Money as the printed reports show it: "$" and the amount with two
// decimals (kit::TwoDecimalText), right-justified in 12 columns; a longer
// text keeps its first 12 characters.  25 gives "      $25.00".
#pragma once

#include <string>

namespace reports {

constexpr int kDollarWidth = 12;

std::string DollarText(double amount);

}  // namespace reports

// Figures in their columns.
#include "figures/column_text.h"

namespace figures {

std::string FigureInColumns(const std::string& text, int width) {
  const auto columns = static_cast<size_t>(width);
  // Must come before the subtraction below, which is unsigned and would wrap around for a longer
  // text.
  if (text.size() > columns) return std::string(columns, '*');
  return std::string(columns - text.size(), ' ') + text;
}

}  // namespace figures

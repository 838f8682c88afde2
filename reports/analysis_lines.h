// The lines of the contribution analysis, one table for the screen and the
// printed page: the label of each line, its figure, and the row of the
// screen on which it stands (on paper, line row + 7).  The gaps between the
// rows are the empty lines of both.
#pragma once

#include <array>
#include <string>

#include "reports/analysis.h"

namespace reports {

struct AnalysisLine {
  int Row;
  const char* Label;
  std::string (*Figure)(const FundFigures& figures);
  int Quarter;  // 1..4 for the quarter lines, else 0
};

constexpr int kAnalysisLabelColumn = 5;
constexpr int kGeneralFigureColumn = 41;
constexpr int kBuildingFigureColumn = 61;

extern const std::array<AnalysisLine, 11> kAnalysisLines;

// False for the lines of the quarters that have not begun: they keep their
// label and show no figures.
bool FiguresShown(const AnalysisLine& line);

}  // namespace reports

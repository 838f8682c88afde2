// ShowAnalysis: the contribution analysis on one full screen, until a key.
#include <string>

#include "kit/text.h"
#include "kit/wait.h"
#include "kit/window.h"
#include "reports/analysis.h"
#include "reports/analysis_lines.h"
#include "reports/reports.h"
#include "shell/background.h"
#include "shell/config.h"

namespace reports {
namespace {

// Shows the contribution analysis in passes over the same screen: the frame, heads and labels,
// then the reading of the accounts under a small progress window, then the figures. Labels and
// figures both take their rows from kAnalysisLines, which keeps them level. The totals travel
// through the global ContributionAnalysis, so the computing has to come before WriteFigures.
const uint8_t kLabelAttr = kit::Attr(kit::LightGray, kit::Black);
const uint8_t kFigureAttr = kit::Attr(kit::Yellow, kit::Black);
const uint8_t kReadingAttr = kit::Attr(kit::Black, kit::LightGray);

constexpr kit::KeyHelp kAnalysisKeys[] = {{"Any other key", "Back to the menu"}};
constexpr kit::HelpPage kAnalysisPage = {"Contribution Analysis", kAnalysisKeys};

void DrawScreen() {
  kit::ClearArea(2, 2, 79, 24, kLabelAttr);
  kit::DrawFrame(1, 1, 80, 25, kit::Frame::Double, kit::Attr(kit::Green, kit::Black));
  kit::WriteCentred(2, shell::Config.ChurchName, kLabelAttr);
  kit::WriteCentred(3, "CONTRIBUTION ANALYSIS", kit::Attr(kit::White, kit::Black));
  kit::WriteCentred(4, AnalysisDateLine(), kLabelAttr);
  kit::WriteText(41, 6, "General Fund", kLabelAttr);
  kit::WriteText(60, 6, "Building Fund", kLabelAttr);
  // Each rule is as wide as its head: columns 41 to 52 for the 12 characters of "General Fund", 60
  // to 72 for the 13 of "Building Fund".
  kit::HorizontalLine(7, 41, 52, kLabelAttr);
  kit::HorizontalLine(7, 60, 72, kLabelAttr);
  for (const AnalysisLine& line : kAnalysisLines) kit::WriteText(kAnalysisLabelColumn, line.Row, line.Label, kLabelAttr);
}

void Compute() {
  // The frame leaves one inner row, 13. The text fills columns 43 to 57, so the position passed to
  // ComputeAnalysis, column 59, follows it after one space.
  kit::PushWindow({41, 12, 65, 14, kit::Frame::Double, kReadingAttr, kReadingAttr, false});
  kit::WriteText(43, 13, "Reading Account", kReadingAttr);
  ComputeAnalysis(59, 13, kit::Black, kit::LightGray);
  // Has to go before the figures are written, since the window lies over part of the area where
  // they appear.
  kit::PopWindow();
}

void WriteFigures() {
  for (const AnalysisLine& line : kAnalysisLines) {
    // Skips both funds together; the label drawn earlier stays on its row.
    if (!FiguresShown(line)) continue;
    kit::WriteText(kGeneralFigureColumn, line.Row, line.Figure(ContributionAnalysis[kGeneralFundIndex]), kFigureAttr);
    kit::WriteText(kBuildingFigureColumn, line.Row, line.Figure(ContributionAnalysis[kBuildingFundIndex]),
                   kFigureAttr);
  }
}

}  // namespace

void ShowAnalysis() {
  DrawScreen();
  Compute();
  WriteFigures();
  kit::WriteCentred(25, " Press Any Key ", kFigureAttr);
  kit::WaitForAnyKey(&kAnalysisPage);
  shell::CopyBackgroundScreen();
}

}  // namespace reports

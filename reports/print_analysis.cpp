// PrintAnalysis: the contribution analysis on one printed page.
#include <string>

#include "host/keys.h"
#include "kit/text.h"
#include "kit/window.h"
#include "reports/analysis.h"
#include "reports/analysis_lines.h"
#include "reports/print_steps.h"
#include "reports/print_task.h"
#include "reports/printer.h"
#include "reports/reports.h"
#include "shell/color_scheme.h"
#include "shell/config.h"
#include "store/data_file.h"

namespace reports {
namespace {

// With lastOnLine the building figure also ends the line; without it the caller has to do so.
void PrintFigures(const AnalysisLine& line, bool lastOnLine) {
  const std::string general = line.Figure(ContributionAnalysis[kGeneralFundIndex]);
  const std::string building = line.Figure(ContributionAnalysis[kBuildingFundIndex]);
  StepAt(kGeneralFigureColumn, general);
  if (lastOnLine)
    StepLineAt(kBuildingFigureColumn, building);
  else
    StepAt(kBuildingFigureColumn, building);
}

void PrintPage() {
  const std::string today = AnalysisDateLine();
  StepNewLines(5);
  StepCentred(shell::Config.ChurchName);
  // StepCentred leaves its line open: the first line end closes it, the second leaves an empty
  // line.
  StepNewLines(2);
  StepCentred("CONTRIBUTION ANALYSIS");
  StepNewLines(2);
  StepCentred(today);
  StepNewLines(3);
  StepAt(41, "General Fund");
  StepLineAt(60, "Building Fund");
  StepAt(41, "------------");
  StepLineAt(60, "-------------");
  StepNewLines(1);
  for (size_t i = 0; i < kAnalysisLines.size(); ++i) {
    const AnalysisLine& line = kAnalysisLines[i];
    // A jump of more than one in Row, say from 5 to 7, gives one empty line. The index is tested
    // first, so the last line never looks past the end of the table.
    const bool gapFollows = i + 1 < kAnalysisLines.size() && kAnalysisLines[i + 1].Row > line.Row + 1;
    StepAt(kAnalysisLabelColumn, line.Label);
    if (line.Quarter >= 2) {
      // The later quarters leave their line open and end it with NewLines.
      if (FiguresShown(line)) PrintFigures(line, false);
      StepNewLines(gapFollows ? 2 : 1);
    } else {
      PrintFigures(line, true);
      // PrintFigures has already ended the line, so one line end is enough here, where the open
      // line above needs two.
      if (gapFollows) StepNewLines(1);
    }
  }
  // Both branches leave the head in column 1, so no further line end comes before the form feed.
  StepAt(1, "\f");
}

}  // namespace

void PrintAnalysis() {
  if (store::FileRecordCount(store::AccountDataFile) < 2) return;
  PrintingOn = true;
  const shell::ColorSet& colors = shell::ColorScheme;
  const uint8_t frame = kit::Attr(colors.FrameColor, colors.WindowColor);
  const uint8_t text = kit::Attr(colors.TextColor, colors.WindowColor);
  kit::PushWindow({22, 7, 55, 13, kit::Frame::Blank, frame, text, true});
  kit::HorizontalLine(7, 22, 55, frame, kit::kUpperHalfBlockChar);
  kit::WriteCentredBetween(22, 55, 8, "Printing Contribution Analysis", text);
  kit::HorizontalLine(9, 22, 55, frame);
  if (MakePrinterReady(38, 13)) {
    kit::WriteText(24, 10, "Reading Account", text);
    ComputeAnalysis(40, 10, colors.TextColor, colors.WindowColor);
    kit::WriteText(24, 11, "Printing.....", text);
    kit::WriteText(24, 12, "Press Esc to halt", text);
    // Keys typed during the reading would otherwise reach the key hook once printing starts.
    host::DiscardKeys();
    PrintPage();
    // Has to run before PrintingOn is set again below, since it takes a cleared PrintingOn as the
    // sign of a cancel.
    FinishPrintTask("Contribution analysis");
  }
  kit::PopWindow();
  PrintingOn = true;
}

}  // namespace reports

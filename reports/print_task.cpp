// The shared start of the print tasks.
#include "reports/print_task.h"

#include "kit/line_input.h"
#include "kit/beeps.h"
#include "reports/printer.h"

namespace reports {
namespace {

constexpr kit::KeyHelp kNotReadyKeys[] = {
    {"Y", "Give up: nothing is printed"},
    {"N Enter Esc", "Look at the printer again (make it ready first)"},
};

}  // namespace

bool MakePrinterReady(int column, int row) {
  PrintingOn = true;
  while (!PrinterReady()) {
    kit::ErrorBeep();
    char answer = 'N';
    kit::ReadYesNo({column, row, "Printer not ready - abort (Y/N)? ", 1, kit::Frame::Single, kNotReadyKeys}, answer);
    if (answer == 'Y') return false;
  }
  // Puts the column and line back to 1, so that the task counts its page from the top.
  ResetPrinter();
  return true;
}

// A cleared PrintingOn is passed on as a cancel, so nothing may set it between the last output
// step and this call.
void FinishPrintTask(std::string_view jobTitle) { EndPrintTask(jobTitle, !PrintingOn); }

}  // namespace reports

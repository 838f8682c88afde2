// The start that every print task shares: PrintingOn set, the printer made
// ready (or the task given up at the user's word), the printer reset.
#pragma once

#include <string_view>

namespace reports {

// Sets PrintingOn.  While the printer is not ready: the error beep and the
// question "Printer not ready - abort (Y/N)? " in a single-line box whose
// prompt stands at column, row (the box spans rows row-1 to row+1 from
// column to column+35, the answer field at column+34 starts with "N").
// Only Y gives up: false, with nothing printed; any other answer tests the
// printer again.  Once it is ready: ResetPrinter and true.  The caller's
// window stays on the screen either way.
bool MakePrinterReady(int column, int row);

// The end of a task that MakePrinterReady let print: its output completed
// on LPT1, or its job handed to the printer queue under the title (none
// when the user cancelled, PrintingOn cleared).
void FinishPrintTask(std::string_view jobTitle);

}  // namespace reports

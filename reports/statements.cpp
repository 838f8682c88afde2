// The statements task: one statement of contributions for each account of
// an envelope range, in number-index order, two to a page.
//
// A page holds a statement, three empty lines, a second statement and the
// form feed; a last statement that is the first of its page is followed
// by its three empty lines and the form feed.  Under each statement stands
// the closing paragraph of STATEMNT.TXT, when there is one; one that is
// refused is told, and nothing is printed.
#include "reports/reports.h"

#include <cerrno>
#include <string>
#include <vector>

#include "host/dos_path.h"
#include "kit/beeps.h"
#include "kit/error_box.h"
#include "kit/window.h"
#include "reports/closing_paragraph.h"
#include "reports/envelope_range.h"
#include "reports/print_steps.h"
#include "reports/print_task.h"
#include "reports/printer.h"
#include "reports/statement.h"
#include "store/indexed_files.h"

namespace reports {

void PrintStatements() {
  if (store::FileRecordCount(store::AccountDataFile) < 2) return;
  std::vector<std::string> closing;
  if (int error = 0; !ReadClosingParagraph(closing, error)) {
    kit::ErrorBeep();
    kit::ErrorBox(error == host::kNotRegularFileErrno || error == EISDIR
                      ? "STATEMNT.TXT IS NOT A REGULAR FILE - NOTHING PRINTED"
                      : "CANNOT READ STATEMNT.TXT - NOTHING PRINTED");
    return;
  }
  EnvelopeRange range;
  if (!AskEnvelopeRange("PRINTING STATEMENTS", "Printing Account", range)) return;
  bool second = false;
  PrintStatement(range.StartRecord, closing);
  StepNewLines(3);
  bool more = true;
  do {
    more = NextInRange(range.StopKey, store::CurrentRecordNumber);
    if (more) {
      second = !second;
      PrintStatement(store::CurrentRecordNumber, closing);
      if (second) {
        StepFormFeed();
      } else {
        StepNewLines(3);
      }
    }
  } while (more && PrintingOn);
  if (!second) StepFormFeed();
  FinishPrintTask("Statements of contributions");
  kit::PopWindow();
}

}  // namespace reports

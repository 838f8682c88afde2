// The end of a print task on a printer queue: the task's spool, the text
// the printer layer sent, is drawn as a PDF by the page renderer (as
// tithora-export pdf draws LPT1) on the queue's paper into a file
// PRINTnnn.TMP of the installation directory (the first number free) and
// handed to CUPS as one job; once CUPS has it, the file goes.  When CUPS
// refuses it, the file, whole, becomes PRINTnnn.PDF, and the error beep and
// a message name it.  A spool or a drawing that cannot be written is the
// message "CANNOT WRITE THE PRINT JOB" naming the file and the reason.
//
// The keyboard is looked at between the pages drawn and the pieces sent,
// as while the task printed: Esc asks "Cancel Printing", and Y leaves no
// job (one already created is cancelled on the server) and no file.  A
// cancelled task leaves no job and no file.
#pragma once

#include <string_view>

namespace reports {

void EndQueueJob(std::string_view jobTitle, bool cancelled);

// For the program's exit path: the job being drawn or sent is cancelled
// on the server and its file removed.
void AbandonQueueJob();

}  // namespace reports

// The end of a print task on a printer queue: the task's spool, the text
// the printer layer sent, is drawn as a PDF by the page renderer (as
// tithora-export pdf draws LPT1) into a file PRINTnnn.PDF of the
// installation directory (the first number free) and handed to CUPS as
// one job; once CUPS has it, the file goes.  When CUPS refuses it, the
// error beep and a message name the file, which stays.  A cancelled task
// leaves no job and no file.
#pragma once

#include <string_view>

namespace reports {

void EndQueueJob(std::string_view jobTitle, bool cancelled);

}  // namespace reports

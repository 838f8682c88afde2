// A CUPS printer queue as the printer, reached through libcups.
//
// The queue is chosen by the environment variable TITHORA_PRINTER or, when
// that is not set or empty, by the first line of the file TITHORA.PRN in
// the working directory (the installation directory): a queue name, or
// "default" for the system's default destination.  With neither, there is
// no queue and the printer is LPT1.  The server is the one libcups finds
// as usual (CUPS_SERVER, client.conf, the local scheduler).
//
// A queue can take a job when the server answers, the queue exists, is not
// stopped and accepts jobs.  A job is a PDF file handed over whole.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// The queue's name as chosen, or empty.
std::string ChosenPrinterQueue();

// True when the queue can take a job now (asks the server).
bool PrinterQueueCanTakeJob(const std::string& queue);

// Sends the PDF file as one job of the queue, with the title as its name.
// False, with the server's reason in problem, when it was not taken; no
// part of it is then left in the queue.
bool SubmitPrinterQueueJob(const std::string& queue, const std::string& pdfPath, const std::string& title,
                           std::string& problem);

}  // namespace host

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
// stopped and accepts jobs.  A job is a PDF file handed over whole, on the
// queue's paper: its default media (A4 when that names A4, else US
// Letter), unless a later line of TITHORA.PRN says "A4" or "Letter".
//
// Every talk with the server has a time limit: connecting, and each wait
// for an answer or for the server to take a piece of the job, ends after
// kServerWaitSeconds of silence, so that a server that does not answer is
// a queue that cannot take a job, never a frozen program.
#pragma once

#include <cstdint>
#include <string>

namespace host {

constexpr int kServerWaitSeconds = 5;

enum class QueuePaper { Letter, A4 };

// The queue's name as chosen, or empty.
std::string ChosenPrinterQueue();

// True when the queue can take a job now (asks the server).
bool PrinterQueueCanTakeJob(const std::string& queue);

// The paper of the queue's jobs (asks the server unless TITHORA.PRN says).
QueuePaper PrinterQueuePaper(const std::string& queue);

// Asked between the pieces of a job and about every quarter second while
// the server is waited for; false stops the job.
using KeepSendingProc = bool (*)();

enum class JobOutcome { Taken, Refused, Stopped };

// Sends the PDF file as one job of the queue, with the title as its name.
// Refused, with the server's reason in problem, when it was not taken;
// Stopped when keepSending said so.  Either way no part of it is left in
// the queue.
JobOutcome SubmitPrinterQueueJob(const std::string& queue, const std::string& pdfPath, const std::string& title,
                                 KeepSendingProc keepSending, std::string& problem);

// Cancels on the server a job that SubmitPrinterQueueJob has created and
// not finished (for the program's exit path, which may come from inside
// keepSending); nothing when there is none.
void CancelJobUnderWay();

}  // namespace host

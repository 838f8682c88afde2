// A print task's pages as one job of the printer queue.
#include "reports/queue_job.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "host/io.h"
#include "host/printer_device.h"
#include "host/printer_queue.h"
#include "kit/beeps.h"
#include "kit/error_box.h"
#include "pages/pages_pdf.h"

namespace reports {
namespace {

// Ends a queued print task by drawing its spool into a new PDF file and submitting that file.
// EndQueueJob owns the spool once it has taken it and closes it on each way out. Only a refused
// job leaves its PDF behind.
constexpr int kLastJobFileNumber = 999;

// Creates the first PRINTnnn.PDF that is not there; -1 when all are.
int CreateJobFile(std::string& name) {
  for (int number = 1; number <= kLastJobFileNumber; ++number) {
    char candidate[16];
    std::snprintf(candidate, sizeof candidate, "PRINT%03d.PDF", number);
    // O_EXCL makes the test and the creation one step, so an existing file is not overwritten.
    int fd = ::open(candidate, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      name = candidate;
      return fd;
    }
    // Any other error would meet the next number too, so the search stops.
    if (errno != EEXIST) return -1;
  }
  return -1;
}

void Tell(const std::string& message) {
  kit::ErrorBeep();
  kit::ErrorBox(message);
}

}  // namespace

void EndQueueJob(std::string_view jobTitle, bool cancelled) {
  int spool = host::TakePrinterQueueSpool();
  if (spool < 0) return;
  if (cancelled) {
    ::close(spool);
    return;
  }
  std::string name;
  int pdf = CreateJobFile(name);
  if (pdf < 0) {
    ::close(spool);
    Tell("CANNOT WRITE THE PRINT JOB - NOTHING PRINTED");
    return;
  }
  std::string problem;
  int readErrno = 0;
  bool drawn = pages::PrintedFilePdf(
      spool, pages::Paper::Letter, jobTitle,
      [pdf](std::string_view bytes) {
        return host::WriteAll(pdf, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
      },
      problem, readErrno);
  ::close(spool);
  // close stands first so that it runs even after a failed drawing; an error it reports also
  // counts as a failure.
  drawn = ::close(pdf) == 0 && drawn;
  if (!drawn) {
    ::unlink(name.c_str());
    Tell("CANNOT WRITE THE PRINT JOB - NOTHING PRINTED");
    return;
  }
  if (host::SubmitPrinterQueueJob(host::PrinterQueueName(), name, std::string(jobTitle), problem)) {
    ::unlink(name.c_str());
    return;
  }
  Tell("PRINTER REFUSED THE JOB - KEPT AS " + name);
}

}  // namespace reports

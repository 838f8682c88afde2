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
#include "reports/printer.h"
#include "shell/leftover_files.h"

namespace reports {
namespace {

// Ends a queued print task by drawing its spool into a new PDF file and submitting that file.
// EndQueueJob owns the spool once it has taken it and closes it on each way out. Only a refused
// job leaves its PDF behind.
constexpr int kLastJobFileNumber = 999;

// The job file being drawn or sent, removed when the program ends first.
std::string jobUnderWay;

std::string JobFileName(int number, const char* suffix) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%03d%s", shell::kPrintJobPrefix, number, suffix);
  return name;
}

bool Exists(const std::string& name) { return ::access(name.c_str(), F_OK) == 0 || errno != ENOENT; }

// Creates the first PRINTnnn.TMP whose number no kept job has either; -1
// when all are taken (errno EEXIST) or the file cannot be made.
int CreateJobFile(std::string& name) {
  for (int number = 1; number <= kLastJobFileNumber; ++number) {
    if (Exists(JobFileName(number, shell::kKeptPrintJobSuffix))) continue;
    name = JobFileName(number, shell::kPartialPrintJobSuffix);
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  name = JobFileName(1, shell::kPartialPrintJobSuffix);
  errno = EEXIST;
  return -1;
}

// Gives the whole drawing its kept name, never over another kept job: the
// first free PRINTnnn.PDF.  False, with errno, when none can be given.
bool KeepJobFile(const std::string& drawing, std::string& kept) {
  for (int number = 1; number <= kLastJobFileNumber; ++number) {
    kept = JobFileName(number, shell::kKeptPrintJobSuffix);
    if (::link(drawing.c_str(), kept.c_str()) == 0) {
      ::unlink(drawing.c_str());
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

void Tell(const std::string& message) {
  DropTypedKeys();  // a key typed ahead must not take the message away
  kit::ErrorBeep();
  kit::ErrorBox(message);
}

std::string ReasonText(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return "DISK FULL";
    case EFBIG: return "TOO LARGE";
    case EIO: return "DISK ERROR";
    case EACCES:
    case EPERM:
    case EROFS: return "NO ACCESS";
    case EEXIST: return "999 KEPT";
    default: return "ERROR " + std::to_string(error);
  }
}

void TellUnwritten(const std::string& file, int error) {
  Tell("CANNOT WRITE THE PRINT JOB (" + file + ": " + ReasonText(error) + ") - NOTHING PRINTED");
}

void RemoveJobFile() {
  if (!jobUnderWay.empty()) ::unlink(jobUnderWay.c_str());
  jobUnderWay.clear();
}

}  // namespace

void EndQueueJob(std::string_view jobTitle, bool cancelled) {
  const host::QueueSpool spool = host::TakePrinterQueueSpool();
  if (spool.Fd < 0 && spool.Error == 0) return;
  if (cancelled) {
    if (spool.Fd >= 0) ::close(spool.Fd);
    return;
  }
  if (spool.Fd < 0) {
    TellUnwritten(spool.Name, spool.Error);
    return;
  }
  int pdf = CreateJobFile(jobUnderWay);
  if (pdf < 0) {
    const int error = errno;
    ::close(spool.Fd);
    TellUnwritten(jobUnderWay, error);
    jobUnderWay.clear();
    return;
  }
  const std::string queue = host::PrinterQueueName();
  const pages::Paper paper =
      host::PrinterQueuePaper(queue) == host::QueuePaper::A4 ? pages::Paper::A4 : pages::Paper::Letter;
  std::string problem;
  int readErrno = 0;
  int writeErrno = 0;
  bool drawn = pages::PrintedFilePdf(
      spool.Fd, paper, jobTitle,
      [pdf, &writeErrno](std::string_view bytes) {
        if (host::WriteAll(pdf, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()})) return true;
        writeErrno = errno != 0 ? errno : ENOSPC;
        return false;
      },
      problem, readErrno, KeepPrinting);
  ::close(spool.Fd);
  if (::close(pdf) != 0 && writeErrno == 0) writeErrno = errno;
  if (!PrintingOn) {
    RemoveJobFile();
    return;
  }
  if (!drawn || writeErrno != 0 || readErrno != 0) {
    const std::string file = readErrno != 0 ? spool.Name : jobUnderWay;
    RemoveJobFile();
    if (readErrno != 0 || writeErrno != 0)
      TellUnwritten(file, readErrno != 0 ? readErrno : writeErrno);
    else
      Tell("CANNOT WRITE THE PRINT JOB - NOTHING PRINTED");  // no page, or no font to draw it
    return;
  }
  const host::JobOutcome outcome =
      host::SubmitPrinterQueueJob(queue, jobUnderWay, std::string(jobTitle), KeepPrinting, problem);
  if (outcome != host::JobOutcome::Refused) {
    RemoveJobFile();
    return;
  }
  std::string kept;
  if (!KeepJobFile(jobUnderWay, kept)) {
    const int error = errno;
    const std::string file = jobUnderWay;
    RemoveJobFile();
    TellUnwritten(file, error);
    return;
  }
  jobUnderWay.clear();
  Tell("PRINTER REFUSED THE JOB - KEPT AS " + kept);
}

void AbandonQueueJob() {
  host::CancelJobUnderWay();
  RemoveJobFile();
}

}  // namespace reports

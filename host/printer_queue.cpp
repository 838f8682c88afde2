// Choosing the queue, asking its state and handing a job over, through
// libcups.
#include "host/printer_queue.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "host/dos_path.h"

namespace host {
namespace {

// Looks a queue up as a CUPS destination and streams a PDF to it as a job of one document. The
// state check and the submission each look the destination up again, so neither relies on an
// earlier answer. A submission creates the job, starts its document, sends the pieces and finishes
// the document; if a step after the creation fails, the job is cancelled.
constexpr char kQueueVariable[] = "TITHORA_PRINTER";
constexpr char kQueueFileName[] = "TITHORA.PRN";
constexpr char kDefaultQueue[] = "default";
// What the PDF is sent in.
constexpr size_t kSendPieceBytes = 64 * 1024;
// ipp-printer-state: stopped.
constexpr int kPrinterStopped = 5;

std::string Trimmed(std::string text) {
  const char* blanks = " \t\r\n";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  // Both ends are positions, hence the + 1: "  Office_Laser " has first 2 and last 13, which gives
  // 12 characters.
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The destination of the queue: NULL for "default", else its name.
const char* DestinationName(const std::string& queue) { return queue == kDefaultQueue ? nullptr : queue.c_str(); }

}  // namespace

std::string ChosenPrinterQueue() {
  if (const char* named = std::getenv(kQueueVariable); named != nullptr && *named != '\0') return Trimmed(named);
  int fd = OpenDosFile(kQueueFileName, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  char buffer[256];
  ssize_t count = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  if (count <= 0) return "";
  std::string text(buffer, static_cast<size_t>(count));
  // Without a newline find gives npos and the whole text is kept; with "\r\n" the "\r" left over
  // goes in Trimmed.
  return Trimmed(text.substr(0, text.find('\n')));
}

bool PrinterQueueCanTakeJob(const std::string& queue) {
  cups_dest_t* destination = cupsGetNamedDest(CUPS_HTTP_DEFAULT, DestinationName(queue), nullptr);
  if (destination == nullptr) return false;
  const char* state = cupsGetOption("printer-state", destination->num_options, destination->options);
  const char* accepting =
      cupsGetOption("printer-is-accepting-jobs", destination->num_options, destination->options);
  // An option that is missing counts as no obstacle. This is worked out before cupsFreeDests, as
  // both pointers lead into the destination's options.
  bool ready = (state == nullptr || std::atoi(state) != kPrinterStopped) &&
               (accepting == nullptr || std::string(accepting) != "false");
  cupsFreeDests(1, destination);
  return ready;
}

bool SubmitPrinterQueueJob(const std::string& queue, const std::string& pdfPath, const std::string& title,
                           std::string& problem) {
  cups_dest_t* destination = cupsGetNamedDest(CUPS_HTTP_DEFAULT, DestinationName(queue), nullptr);
  if (destination == nullptr) {
    problem = cupsLastErrorString();
    return false;
  }
  // Copied because cupsFreeDests releases the string. For "default" this is the real name of the
  // destination found, which the job calls need.
  const std::string name = destination->name;
  cupsFreeDests(1, destination);
  int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.c_str(), title.c_str(), 0, nullptr);
  if (job == 0) {
    problem = cupsLastErrorString();
    return false;
  }
  bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, name.c_str(), job, title.c_str(), CUPS_FORMAT_PDF, 1) ==
              HTTP_STATUS_CONTINUE;
  int fd = ::open(pdfPath.c_str(), O_RDONLY | O_CLOEXEC);
  std::vector<char> piece(kSendPieceBytes);
  while (sent && fd >= 0) {
    ssize_t count = ::read(fd, piece.data(), piece.size());
    if (count <= 0) {
      // 0 is the end of the file and leaves sent true; a negative count is a read error and leads
      // to the cancelling below.
      sent = count == 0;
      break;
    }
    sent = cupsWriteRequestData(CUPS_HTTP_DEFAULT, piece.data(), static_cast<size_t>(count)) == HTTP_STATUS_CONTINUE;
  }
  if (fd < 0) sent = false;
  else ::close(fd);
  // The document ends even after a failure, so that the request is whole.
  bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.c_str()) == IPP_STATUS_OK;
  if (sent && finished) return true;
  problem = cupsLastErrorString();
  cupsCancelJob2(CUPS_HTTP_DEFAULT, name.c_str(), job, 0);
  return false;
}

}  // namespace host

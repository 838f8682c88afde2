// Choosing the queue, asking its state and paper and handing a job over,
// through libcups, each on a connection of its own with time limits.
#include "host/printer_queue.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "host/dos_path.h"

namespace host {
namespace {

constexpr char kQueueVariable[] = "TITHORA_PRINTER";
constexpr char kQueueFileName[] = "TITHORA.PRN";
constexpr char kDefaultQueue[] = "default";
// What the PDF is sent in.
constexpr size_t kSendPieceBytes = 64 * 1024;
// ipp-printer-state: stopped.
constexpr int kPrinterStopped = 5;
// How often a wait on the server asks whether to go on.
constexpr double kWaitTickSeconds = 0.25;

std::string Trimmed(std::string text) {
  const char* blanks = " \t\r\n";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  // Both ends are positions, hence the + 1: "  Office_Laser " has first 2 and last 13, which gives
  // 12 characters.
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The lines of TITHORA.PRN, trimmed (a short file: its first 1 KB).
std::vector<std::string> QueueFileLines() {
  std::vector<std::string> lines;
  int fd = OpenDosFile(kQueueFileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return lines;
  char buffer[1024];
  ssize_t count = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  if (count <= 0) return lines;
  std::istringstream in(std::string(buffer, static_cast<size_t>(count)));
  for (std::string line; std::getline(in, line);) lines.push_back(Trimmed(line));
  return lines;
}

// A wait on the server: how long it has been silent, and whom to ask.
struct Wait {
  double Silent = 0;
  KeepSendingProc KeepSending = nullptr;
  bool Stopped = false;
};

int OnSilence(http_t* /*http*/, void* data) {
  auto* wait = static_cast<Wait*>(data);
  if (wait->KeepSending != nullptr && !wait->KeepSending()) {
    wait->Stopped = true;
    return 0;
  }
  wait->Silent += kWaitTickSeconds;
  return wait->Silent < kServerWaitSeconds ? 1 : 0;
}

// A connection of its own to the server, whose waits end by the wait's
// rule; nullptr when the server cannot be reached in time.
http_t* Connect(Wait& wait) {
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              kServerWaitSeconds * 1000, nullptr);
  if (http != nullptr) httpSetTimeout(http, kWaitTickSeconds, OnSilence, &wait);
  return http;
}

// What the server says of a queue.
struct QueueAnswer {
  std::string Name;  // the default destination's own name for "default"
  bool Ready = false;
  std::string Media;  // its default media, or empty
};

// The attribute's text in the response, or empty.
std::string TextOf(ipp_t* response, const char* name) {
  ipp_attribute_t* attribute = ippFindAttribute(response, name, IPP_TAG_ZERO);
  const char* text = attribute != nullptr ? ippGetString(attribute, 0, nullptr) : nullptr;
  return text != nullptr ? text : "";
}

// Asks the server over the connection, and it alone; false when the queue
// is not there or the server does not answer.
bool AskQueue(http_t* http, const std::string& queue, QueueAnswer& answer) {
  answer = QueueAnswer{};
  answer.Name = queue;
  if (queue == kDefaultQueue) {
    ipp_t* response = cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    if (response != nullptr) answer.Name = TextOf(response, "printer-name");
    ippDelete(response);
    if (answer.Name.empty()) return false;
  }
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                   answer.Name.c_str());
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  static const char* const kWanted[] = {"printer-state", "printer-is-accepting-jobs", "media-default"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, kWanted);
  ipp_t* response = cupsDoRequest(http, request, "/");
  const bool found = response != nullptr && ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING;
  if (found) {
    ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM);
    ipp_attribute_t* accepting = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    answer.Ready = (state == nullptr || ippGetInteger(state, 0) != kPrinterStopped) &&
                   (accepting == nullptr || ippGetBoolean(accepting, 0) != 0);
    answer.Media = TextOf(response, "media-default");
  }
  ippDelete(response);
  return found;
}

// The job that SubmitPrinterQueueJob has created and not yet finished.
std::string jobQueue;
int jobUnderWay = 0;

}  // namespace

std::string ChosenPrinterQueue() {
  if (const char* named = std::getenv(kQueueVariable); named != nullptr && *named != '\0') return Trimmed(named);
  const std::vector<std::string> lines = QueueFileLines();
  return lines.empty() ? "" : lines.front();
}

bool PrinterQueueCanTakeJob(const std::string& queue) {
  Wait wait;
  http_t* http = Connect(wait);
  if (http == nullptr) return false;
  QueueAnswer answer;
  const bool ready = AskQueue(http, queue, answer) && answer.Ready;
  httpClose(http);
  return ready;
}

QueuePaper PrinterQueuePaper(const std::string& queue) {
  const std::vector<std::string> lines = QueueFileLines();
  for (size_t i = 1; i < lines.size(); ++i) {
    if (strcasecmp(lines[i].c_str(), "A4") == 0) return QueuePaper::A4;
    if (strcasecmp(lines[i].c_str(), "Letter") == 0) return QueuePaper::Letter;
  }
  Wait wait;
  http_t* http = Connect(wait);
  if (http == nullptr) return QueuePaper::Letter;
  QueueAnswer answer;
  AskQueue(http, queue, answer);
  httpClose(http);
  // iso_a4_210x297mm, or A4 in a PPD's words
  return strcasestr(answer.Media.c_str(), "a4") != nullptr ? QueuePaper::A4 : QueuePaper::Letter;
}

JobOutcome SubmitPrinterQueueJob(const std::string& queue, const std::string& pdfPath, const std::string& title,
                                 KeepSendingProc keepSending, std::string& problem) {
  Wait wait;
  wait.KeepSending = keepSending;
  http_t* http = Connect(wait);
  if (http == nullptr) {
    problem = "the print server does not answer";
    return JobOutcome::Refused;
  }
  QueueAnswer answer;
  if (!AskQueue(http, queue, answer)) {
    problem = cupsLastErrorString();
    httpClose(http);
    return wait.Stopped ? JobOutcome::Stopped : JobOutcome::Refused;
  }
  const std::string& name = answer.Name;
  wait.Silent = 0;
  int job = cupsCreateJob(http, name.c_str(), title.c_str(), 0, nullptr);
  if (job == 0) {
    problem = cupsLastErrorString();
    httpClose(http);
    return wait.Stopped ? JobOutcome::Stopped : JobOutcome::Refused;
  }
  jobQueue = name;
  jobUnderWay = job;
  bool sent = cupsStartDocument(http, name.c_str(), job, title.c_str(), CUPS_FORMAT_PDF, 1) ==
              HTTP_STATUS_CONTINUE;
  int fd = ::open(pdfPath.c_str(), O_RDONLY | O_CLOEXEC);
  std::vector<char> piece(kSendPieceBytes);
  while (sent && fd >= 0) {
    if (keepSending != nullptr && !keepSending()) {
      wait.Stopped = true;
      break;
    }
    ssize_t count = ::read(fd, piece.data(), piece.size());
    if (count <= 0) {
      sent = count == 0;
      break;
    }
    wait.Silent = 0;
    sent = cupsWriteRequestData(http, piece.data(), static_cast<size_t>(count)) == HTTP_STATUS_CONTINUE;
  }
  if (fd < 0) sent = false;
  else ::close(fd);
  bool finished = false;
  if (!wait.Stopped) {
    // The document ends even after a failure, so that the request is whole.
    wait.Silent = 0;
    finished = cupsFinishDocument(http, name.c_str()) == IPP_STATUS_OK;
  }
  httpClose(http);
  if (sent && finished && !wait.Stopped) {
    jobUnderWay = 0;
    return JobOutcome::Taken;
  }
  problem = cupsLastErrorString();
  CancelJobUnderWay();
  return wait.Stopped ? JobOutcome::Stopped : JobOutcome::Refused;
}

void CancelJobUnderWay() {
  if (jobUnderWay == 0) return;
  const int job = jobUnderWay;
  jobUnderWay = 0;
  Wait wait;
  http_t* http = Connect(wait);
  if (http == nullptr) return;
  cupsCancelJob2(http, jobQueue.c_str(), job, 0);
  httpClose(http);
}

}  // namespace host

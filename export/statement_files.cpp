// The statements of a year printed, one at a time, through the printer
// layer into a file of their own, each drawn as it is printed into its PDF
// and into the PDF of them all.
#include "export/statement_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

#include "calendar/calendar.h"
#include "export/output.h"
#include "host/dos_path.h"
#include "host/io.h"
#include "host/printer_device.h"
#include "host/screen.h"
#include "installation/installation.h"
#include "pages/printed_pages.h"
#include "reports/closing_paragraph.h"
#include "reports/printer.h"
#include "reports/statement.h"
#include "shell/config.h"
#include "store/account_record.h"
#include "store/current_account.h"

namespace exporter {
namespace {

namespace fs = std::filesystem;

struct StatementOf {
  std::string Key;
  int32_t Record;
};

// No key is waited for here: nobody sits at the printer.
void NoKeyHook() {}

// The accounts' keys alone, so that what is held does not grow with the
// accounts' gifts; each is read again when its statement is printed.
std::vector<StatementOf> AccountsInNumberOrder() {
  std::vector<StatementOf> accounts;
  installation::ForEachAccount([&](int32_t record, const store::AccountRecord& account) {
    accounts.push_back({store::MakeKey(account.EnvelopeNumber, store::kNumberKeyKind), record});
  });
  std::stable_sort(accounts.begin(), accounts.end(), [](const StatementOf& a, const StatementOf& b) {
    return std::lexicographical_compare(a.Key.begin(), a.Key.end(), b.Key.begin(), b.Key.end(),
                                        [](char x, char y) { return static_cast<uint8_t>(x) < static_cast<uint8_t>(y); });
  });
  return accounts;
}

// The letters of the PC set above 127: the accented Latin letters and the
// Greek ones.
bool IsPcLetter(uint8_t c) {
  return (c >= 128 && c <= 154) || (c >= 160 && c <= 167) || (c >= 224 && c <= 235) || c == 237 || c == 238;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (code & 0x3F));
}

// Letters and digits as they are (in UTF-8), anything else an underscore,
// so that a name never leaves the directory.
std::string NamePart(const std::string& text) {
  std::string part;
  for (char c : text) {
    const auto u = static_cast<uint8_t>(c);
    if (u < 128 && std::isalnum(u)) part += c;
    else if (IsPcLetter(u)) AppendUtf8(part, host::Cp437ToUnicode(u));
    else if (c != ' ' || (!part.empty() && part.back() != '_')) part += '_';
  }
  while (!part.empty() && part.back() == '_') part.pop_back();
  return part.empty() ? "_" : part;
}

std::string FileNameOf(const store::AccountRecord& account, int32_t record, std::set<std::string>& taken) {
  std::string name = NamePart(account.EnvelopeNumber) + "-" + NamePart(account.LastName);
  if (!taken.insert(name).second) {
    name += "-" + std::to_string(record);
    taken.insert(name);
  }
  return name + ".pdf";
}

// Makes the directory and each missing folder on its way, each its
// owner's alone whatever the umask; a link in the directory's own place is
// refused.
bool MakeDirectory(const std::string& directory, std::string& problem) {
  fs::path made;
  for (const fs::path& part : fs::path(directory)) {
    made /= part;
    if (::mkdir(made.c_str(), host::kPrivateDirectoryMode) != 0) continue;
    int fd = ::open(made.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      ::fchmod(fd, host::kPrivateDirectoryMode);
      ::close(fd);
    }
  }
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    problem = "cannot make the directory " + directory + ": " +
              (error == ELOOP ? host::FileFailureText(ELOOP)
               : error == ENOTDIR ? std::string("something else than a directory is in its place")
                                  : std::string(std::strerror(error)));
    return false;
  }
  ::close(fd);
  return true;
}

// One PDF being written into its output as it is drawn.
struct PdfFile {
  Output Out;
  pages::PdfDocument Document;
};

bool StartPdfFile(PdfFile& file, const std::string& path, pages::Paper paper, const std::string& title,
                  std::string& problem) {
  if (!OpenOutput(path, true, file.Out, problem)) return false;
  Output* out = &file.Out;
  if (pages::StartPdf(
          file.Document, paper, title,
          [out](std::string_view bytes) {
            WriteOutput(*out, bytes);
            return out->Errno == 0;
          },
          problem))
    return true;
  AbandonOutput(file.Out);
  return false;
}

// A PDF left unfinished: its drawing dropped, no file of it put in place.
void AbandonPdfFile(PdfFile& file) {
  std::string ignored;
  pages::FinishPdf(file.Document, ignored);
  AbandonOutput(file.Out);
}

bool FinishPdfFile(PdfFile& file, std::string& problem) {
  std::string drawing;
  const bool drawn = pages::FinishPdf(file.Document, drawing);
  if (!CloseOutput(file.Out, problem)) return false;
  if (!drawn) problem = "cannot draw " + file.Out.Name + ": " + drawing;
  return drawn;
}

// Reads what the printer layer appended to the print file since the last
// time, and empties the file.
bool TakePrinted(int printed, std::string& bytes) {
  host::FlushPrinterDevice();
  struct stat status {};
  if (::fstat(printed, &status) != 0) return false;
  bytes.resize(static_cast<size_t>(status.st_size));
  if (!host::ReadAllAt(printed, {reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()}, 0)) return false;
  return ::ftruncate(printed, 0) == 0;
}

std::string StatementsTitle() { return "Statements of contributions " + std::to_string(calendar::RecordsYear); }

}  // namespace

bool WriteStatementFiles(const shell::ConfigRecord& config, const std::string& directory, pages::Paper paper,
                         int& written, std::string& problem) {
  written = 0;
  std::vector<std::string> closing;
  if (int error = 0; !reports::ReadClosingParagraph(closing, error)) {
    problem = "cannot read " + host::DosNameWithHostPath(shell::kClosingParagraphFileName) + ": " +
              host::FileFailureText(error);
    return false;
  }
  if (!MakeDirectory(directory, problem)) return false;
  shell::Config = config;
  const std::vector<StatementOf> accounts = AccountsInNumberOrder();
  if (accounts.empty()) {
    problem = "the data file holds no account";
    return false;
  }
  const std::string printFile = (fs::path(directory) / ".statements.prn").string();
  ::unlink(printFile.c_str());
  reports::OpenPrinterAt(printFile);
  reports::SetKeyHook(NoKeyHook);
  // A statement is one page, however long its closing paragraph.
  reports::SetPrintLayout("", 0, 80);
  reports::ResetPrinter();
  const int printed = ::open(printFile.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  auto endPrinting = [&] {
    reports::PrintingOn = false;
    host::ClosePrinterDevice();
    if (printed >= 0) ::close(printed);
    ::unlink(printFile.c_str());
  };
  if (printed < 0) {
    problem = "cannot print into " + printFile + ": " + std::strerror(errno);
    endPrinting();
    return false;
  }
  PdfFile all;
  if (!StartPdfFile(all, (fs::path(directory) / "statements.pdf").string(), paper, StatementsTitle(), problem)) {
    endPrinting();
    return false;
  }
  PdfFile one;
  int pagesOfOne = 0;
  const pages::PageSink sink{[&](std::string_view line) {
                               pages::AddPrintedLine(all.Document, line);
                               pages::AddPrintedLine(one.Document, line);
                             },
                             [&] {
                               pages::EndPrintedPage(all.Document);
                               pages::EndPrintedPage(one.Document);
                               ++pagesOfOne;
                             }};
  pages::PageSplitter splitter;
  std::set<std::string> taken = {"statements"};
  std::string bytes;
  bool fine = true;
  reports::PrintingOn = true;
  for (const StatementOf& statement : accounts) {
    store::CurrentRecordNumber = statement.Record;
    store::ReadCurrentAccount();
    const store::AccountRecord& account = store::CurrentAccount;
    const std::string path = (fs::path(directory) / FileNameOf(account, statement.Record, taken)).string();
    if (!StartPdfFile(one, path, paper, StatementsTitle() + ", envelope " + account.EnvelopeNumber, problem)) {
      fine = false;
      break;
    }
    reports::PrintStatementOf(account, closing);
    reports::FormFeed();
    pagesOfOne = 0;
    if (!TakePrinted(printed, bytes)) {
      problem = "the statements could not be printed into " + printFile + ": " + std::strerror(errno);
      AbandonPdfFile(one);
      fine = false;
      break;
    }
    pages::SplitPrintedBytes(splitter, bytes, sink);
    if (pagesOfOne != 1) {
      problem = "the statement of envelope " + account.EnvelopeNumber + " could not be printed into " + printFile;
      AbandonPdfFile(one);
      fine = false;
      break;
    }
    if (!FinishPdfFile(one, problem)) {
      fine = false;
      break;
    }
    ++written;
  }
  endPrinting();
  if (!fine) {
    AbandonPdfFile(all);
    return false;
  }
  return FinishPdfFile(all, problem);
}

}  // namespace exporter

// The statements of a year printed into a file of their own, then drawn
// page by page into PDFs.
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
#include <sstream>
#include <vector>

#include "installation/installation.h"
#include "export/output.h"
#include "pages/printed_pages.h"
#include "host/dos_path.h"
#include "host/io.h"
#include "host/printer_device.h"
#include "reports/printer.h"
#include "reports/statement.h"
#include "store/account_record.h"

namespace exporter {
namespace {

namespace fs = std::filesystem;

// The closing paragraph stands from the statement's left margin, its words
// wrapped within the line.
constexpr uint8_t kParagraphColumn = 8;
constexpr size_t kParagraphWidth = 70;

struct StatementOf {
  std::string Key;
  int32_t Record;
  store::AccountRecord Account;
};

// No key is waited for here: nobody sits at the printer.
void NoKeyHook() {}

std::string FileText(const std::string& path) {
  std::string text;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    text.resize(static_cast<size_t>(status.st_size));
    if (!host::ReadAll(fd, {reinterpret_cast<uint8_t*>(text.data()), text.size()})) text.clear();
  }
  ::close(fd);
  return text;
}

// The paragraph's lines, wrapped; a blank line of the file stays one.
std::vector<std::string> ClosingParagraph() {
  std::vector<std::string> lines;
  std::string path = host::HostPath(kClosingParagraphFileName);
  if (path.empty()) return lines;
  std::istringstream in(FileText(path));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string word, wrapped;
    bool any = false;
    while (words >> word) {
      any = true;
      if (!wrapped.empty() && wrapped.size() + 1 + word.size() > kParagraphWidth) {
        lines.push_back(wrapped);
        wrapped.clear();
      }
      wrapped += (wrapped.empty() ? "" : " ") + word.substr(0, kParagraphWidth);
    }
    if (any) lines.push_back(wrapped);
    else lines.emplace_back();
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::vector<StatementOf> AccountsInNumberOrder() {
  std::vector<StatementOf> accounts;
  installation::ForEachAccount([&](int32_t record, const store::AccountRecord& account) {
    accounts.push_back({store::MakeKey(account.EnvelopeNumber, store::kNumberKeyKind), record, account});
  });
  std::stable_sort(accounts.begin(), accounts.end(), [](const StatementOf& a, const StatementOf& b) {
    return std::lexicographical_compare(a.Key.begin(), a.Key.end(), b.Key.begin(), b.Key.end(),
                                        [](char x, char y) { return static_cast<uint8_t>(x) < static_cast<uint8_t>(y); });
  });
  return accounts;
}

// Letters and digits as they are, anything else an underscore, so that a
// name never leaves the directory.
std::string NamePart(const std::string& text) {
  std::string part;
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 128 && std::isalnum(u)) part += c;
    else if (c != ' ' || (!part.empty() && part.back() != '_')) part += '_';
  }
  while (!part.empty() && part.back() == '_') part.pop_back();
  return part.empty() ? "_" : part;
}

std::string FileNameOf(const StatementOf& statement, std::set<std::string>& taken) {
  std::string name = NamePart(statement.Account.EnvelopeNumber) + "-" + NamePart(statement.Account.LastName);
  if (!taken.insert(name).second) {
    name += "-" + std::to_string(statement.Record);
    taken.insert(name);
  }
  return name + ".pdf";
}

// The printed text of every statement, one to a page.
std::string PrintStatements(const std::vector<StatementOf>& accounts, const std::string& printFile) {
  const std::vector<std::string> paragraph = ClosingParagraph();
  reports::OpenPrinterAt(printFile);
  reports::SetKeyHook(NoKeyHook);
  reports::ResetPrinter();
  reports::PrintingOn = true;
  for (const StatementOf& statement : accounts) {
    reports::PrintStatementOf(statement.Account);
    if (!paragraph.empty()) reports::NewLines(1);
    for (const std::string& line : paragraph) reports::PrintLineAt(kParagraphColumn, line);
    reports::FormFeed();
  }
  reports::PrintingOn = false;
  host::ClosePrinterDevice();
  return FileText(printFile);
}

bool WritePdf(const std::string& path, const std::vector<pages::PrintedPage>& pages, pages::Paper paper, std::string& problem) {
  std::string pdf;
  if (!pages::PagesPdf(pages, paper, pdf, problem)) return false;
  Output output;
  if (!OpenOutput(path, true, output, problem)) return false;
  WriteOutput(output, pdf);
  return CloseOutput(output, problem);
}

}  // namespace

bool WriteStatementFiles(const shell::ConfigRecord& config, const std::string& directory, pages::Paper paper,
                         int& written, std::string& problem) {
  written = 0;
  std::error_code error;
  // The files' names are the donors' names: a folder made here is its
  // owner's alone, as the files in it are.
  if (fs::create_directories(directory, error)) fs::permissions(directory, fs::perms::owner_all, error);
  if (error || !fs::is_directory(directory)) {
    problem = "cannot make the directory " + directory + (error ? ": " + error.message() : "");
    return false;
  }
  shell::Config = config;
  const std::vector<StatementOf> accounts = AccountsInNumberOrder();
  if (accounts.empty()) {
    problem = "the data file holds no account";
    return false;
  }
  const std::string printFile = (fs::path(directory) / ".statements.prn").string();
  ::unlink(printFile.c_str());
  const std::vector<pages::PrintedPage> pages = pages::SplitPrintedOutput(PrintStatements(accounts, printFile));
  ::unlink(printFile.c_str());
  if (pages.size() != accounts.size()) {
    problem = "the statements could not be printed into " + printFile;
    return false;
  }
  std::set<std::string> taken = {"statements"};
  for (size_t i = 0; i < accounts.size(); ++i) {
    const std::string path = (fs::path(directory) / FileNameOf(accounts[i], taken)).string();
    if (!WritePdf(path, {pages[i]}, paper, problem)) return false;
    ++written;
  }
  return WritePdf((fs::path(directory) / "statements.pdf").string(), pages, paper, problem);
}

}  // namespace exporter

// Cutting LPT1 into pages and lines.
#include "export/printed_pages.h"

namespace exporter {
namespace {

constexpr char kFormFeed = '\f';

bool HoldsPrint(const PrintedPage& page) {
  for (const std::string& line : page)
    if (line.find_first_not_of(' ') != std::string::npos) return true;
  return false;
}

}  // namespace

std::vector<PrintedPage> SplitPrintedOutput(std::string_view bytes) {
  std::vector<PrintedPage> pages;
  PrintedPage page;
  std::string line;
  bool lineOpen = false;
  auto endLine = [&] {
    page.push_back(line);
    line.clear();
    lineOpen = false;
  };
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == kFormFeed) {
      // A form feed straight after a line end adds no empty line, but text still open becomes the
      // page's last line.
      if (lineOpen) endLine();
      pages.push_back(std::move(page));
      page.clear();
    } else if (c == '\r' || c == '\n') {
      // A line end closes a line even when nothing stands on it, and CR LF counts once: "a\r\n\nb"
      // gives "a", "" and "b".
      endLine();
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += c;
      lineOpen = true;
    }
  }
  if (lineOpen) endLine();
  if (HoldsPrint(page)) pages.push_back(std::move(page));
  return pages;
}

}  // namespace exporter

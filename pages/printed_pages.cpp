// Cutting the printed output into pages and lines as it comes.
#include "pages/printed_pages.h"

namespace pages {
namespace {

constexpr char kFormFeed = '\f';

// An empty line counts as blank too.
bool IsBlank(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

void HandOnBlankLines(PageSplitter& splitter, const PageSink& sink) {
  for (const std::string& held : splitter.BlankLines) sink.Line(held);
  splitter.BlankLines.clear();
}

// Blank lines are held only until the page has print on it; from then on they go straight to the
// sink. Those held are handed on before the printed line, which keeps the order.
void EndLine(PageSplitter& splitter, const PageSink& sink) {
  if (!splitter.PageHoldsPrint && IsBlank(splitter.Line)) {
    splitter.BlankLines.push_back(splitter.Line);
  } else {
    HandOnBlankLines(splitter, sink);
    splitter.PageHoldsPrint = true;
    sink.Line(splitter.Line);
  }
  splitter.Line.clear();
  splitter.LineOpen = false;
}

// A form feed makes a page even of blanks alone, so the lines still held are handed on here.
void EndPage(PageSplitter& splitter, const PageSink& sink) {
  HandOnBlankLines(splitter, sink);
  splitter.PageHoldsPrint = false;
  sink.EndPage();
}

}  // namespace

void SplitPrintedBytes(PageSplitter& splitter, std::string_view bytes, const PageSink& sink) {
  size_t i = 0;
  // The CR at the end of the previous piece has already ended the line, so this LF must not end a
  // second, empty one.
  if (splitter.AfterCarriageReturn && !bytes.empty() && bytes[0] == '\n') ++i;
  splitter.AfterCarriageReturn = false;
  while (i < bytes.size()) {
    // The characters of a line go over in one piece.
    size_t end = bytes.find_first_of("\f\r\n", i);
    if (end == std::string_view::npos) end = bytes.size();
    if (end > i) {
      splitter.Line.append(bytes.substr(i, end - i));
      splitter.LineOpen = true;
      i = end;
      continue;
    }
    char c = bytes[i++];
    if (c == kFormFeed) {
      // Only text without a line end is closed here: "two\r\n\f" adds no empty line before the
      // page ends.
      if (splitter.LineOpen) EndLine(splitter, sink);
      EndPage(splitter, sink);
      continue;
    }
    EndLine(splitter, sink);
    if (c == '\r') {
      if (i == bytes.size()) splitter.AfterCarriageReturn = true;
      else if (bytes[i] == '\n') ++i;
    }
  }
}

void EndPrintedBytes(PageSplitter& splitter, const PageSink& sink) {
  if (splitter.LineOpen) EndLine(splitter, sink);
  // Without print since the last form feed there is no page, and the blank lines held are dropped
  // by the reset below.
  if (splitter.PageHoldsPrint) EndPage(splitter, sink);
  splitter = PageSplitter{};
}

std::vector<PrintedPage> SplitPrintedOutput(std::string_view bytes) {
  std::vector<PrintedPage> pages;
  PrintedPage page;
  PageSink sink{[&](std::string_view line) { page.emplace_back(line); },
                [&] {
                  pages.push_back(std::move(page));
                  // A moved-from vector has no specified contents, so it is cleared before the
                  // next page is gathered.
                  page.clear();
                }};
  PageSplitter splitter;
  SplitPrintedBytes(splitter, bytes, sink);
  EndPrintedBytes(splitter, sink);
  return pages;
}

}  // namespace pages

// The PDF of printed pages read back with poppler's tools: the sheets a
// page takes, the title, the text with the characters of code page 437.
#include "pages/pages_pdf.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace pages {
namespace {

namespace fs = std::filesystem;

// Numbers the lines from 1, so that a test can tell which line a sheet ends with.
std::string Lines(int count, const std::string& text = "line") {
  std::string printed;
  for (int i = 1; i <= count; ++i) printed += text + " " + std::to_string(i) + "\r\n";
  return printed;
}

// Gives an empty string when the command cannot be started. The exit status is not looked at, so a
// failing tool shows up as missing text in the checks.
std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, count);
  ::pclose(pipe);
  return out;
}

class PagesPdfTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test processes running at the same time out of each other's files.
    directory_ = fs::temp_directory_path() / ("pages-pdf-" + std::to_string(::getpid()));
    fs::create_directories(directory_);
  }
  void TearDown() override { fs::remove_all(directory_); }

  // The printed bytes drawn from a file as the export draws them; the PDF's
  // path.
  std::string Draw(const std::string& printed, Paper paper, std::string& problem) {
    const fs::path text = directory_ / "LPT1";
    const fs::path pdf = directory_ / "out.pdf";
    { std::ofstream(text, std::ios::binary) << printed; }
    std::ofstream out(pdf, std::ios::binary);
    int fd = ::open(text.c_str(), O_RDONLY);
    int readErrno = 0;
    bool drawn = PrintedFilePdf(
        fd, paper, "Tithora test", [&](std::string_view bytes) { return static_cast<bool>(out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))); },
        problem, readErrno);
    ::close(fd);
    // Closing flushes the stream, so that the tools started afterwards read the whole PDF.
    out.close();
    // An empty path stands for a drawing that failed; the reason is then in problem.
    return drawn ? pdf.string() : std::string();
  }

  // Returns -1, which no case expects, when pdfinfo reports no page count. std::stoi skips the
  // blanks between the label and the number.
  static int SheetsOf(const std::string& pdf) {
    std::string info = CommandOutput("pdfinfo '" + pdf + "'");
    size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
  }

  fs::path directory_;
};

// The cases lie on both sides of the sheet limits. In the first, the lone CR before the form feed
// ends an empty 60th line, which still fits on Letter. In the A4 case, 64 lines take one sheet and
// 65 take two, three together.
TEST_F(PagesPdfTest, APageLongerThanASheetGoesOnOnTheNext) {
  struct Case {
    const char* name;
    std::string printed;
    Paper paper;
    int sheets;
  } const cases[] = {
      {"a statement page of 59 lines", Lines(59) + "\r\f", Paper::Letter, 1},
      {"60 lines fill a letter sheet", Lines(60) + "\f", Paper::Letter, 1},
      {"the 61st goes on", Lines(61) + "\f", Paper::Letter, 2},
      {"300 lines of labels without a form feed", Lines(300) + "\f", Paper::Letter, 5},
      {"A4 takes 64 lines", Lines(64) + "\f" + Lines(65) + "\f", Paper::A4, 3},
      {"an empty page is a blank sheet", "\f" + Lines(3) + "\f", Paper::Letter, 2},
      {"a run cut short is a page of its own", Lines(2) + "\f" + Lines(1), Paper::Letter, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string problem;
    std::string pdf = Draw(c.printed, c.paper, problem);
    ASSERT_FALSE(pdf.empty()) << problem;
    EXPECT_EQ(SheetsOf(pdf), c.sheets);
  }
}

TEST_F(PagesPdfTest, TheTextReadsBackWithItsCharactersAndTheTitle) {
  std::string problem;
  // ü is 129 in code page 437; the box characters are drawn, not written.
  std::string pdf = Draw("J\x81rgen \xDA\xC4\xBF\r\n" + Lines(61, "row") + "\r\f", Paper::Letter, problem);
  ASSERT_FALSE(pdf.empty()) << problem;
  std::string text = CommandOutput("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("Jürgen"), std::string::npos) << text;
  // The line with the name comes first, so rows 1 to 59 bring the first sheet to 60 lines. Row 60,
  // row 61 and the empty line of the lone CR go to the second.
  EXPECT_NE(text.find("row 59\n\f"), std::string::npos);  // the first sheet ends with its 60th line
  EXPECT_NE(text.find("row 61"), std::string::npos);
  std::string info = CommandOutput("pdfinfo '" + pdf + "'");
  size_t title = info.find("Title:");
  ASSERT_NE(title, std::string::npos);
  // The 13 characters are the title's 12 and the line end, so a longer title would fail as well.
  EXPECT_EQ(info.substr(info.find_first_not_of(' ', title + 6), 13), "Tithora test\n");
}

// The lines of blanks are held back and then dropped at the end of the output. No sheet is
// finished, and FinishPdf refuses the document.
TEST_F(PagesPdfTest, NothingPrintedIsNoDocument) {
  std::string problem;
  EXPECT_TRUE(Draw(" \r\n\r\n", Paper::Letter, problem).empty());
  EXPECT_NE(problem.find("nothing printed"), std::string::npos);
}

}  // namespace
}  // namespace pages

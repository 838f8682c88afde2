// The closing paragraph's bytes as printed lines: UTF-8 or the PC set,
// wrapped within 70 columns.
#include "reports/closing_paragraph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace reports {
namespace {

// Feeds raw bytes to ClosingParagraphLines and compares the resulting lines, with no file or
// printer involved. The first test goes through the choice of character set and the blank lines,
// the second through the wrapping limit and the cutting of long words.
TEST(ClosingParagraph, UnicodeIsTakenToThePcSetAndAnythingElseIsThePcSet) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } const cases[] = {
      {"UTF-8, dashes, quotes and the euro sign", "F\xC3\xBCr \xE2\x80\x9Cgifts\xE2\x80\x9D \xE2\x80\x94 5 \xE2\x82\xAC\n",
       {"F\x81r \"gifts\" - 5 EUR"}},
      {"a byte-order mark and a character the PC set lacks", "\xEF\xBB\xBFZa\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\r\n",
       {"Za?\xA2??"}},
      {"the PC set (not UTF-8)", "F\x81r Stra\xE1" "e\n", {"F\x81r Stra\xE1" "e"}},
      {"an overlong form is not UTF-8", "A\xC0\xAF\n", {"A\xC0\xAF"}},
      {"a blank line stays, blank lines at the end go", "One\n\nTwo\n\n\n", {"One", "", "Two"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ClosingParagraphLines(c.bytes), c.lines);
  }
}

TEST(ClosingParagraph, WordsAreWrappedWithinSeventyColumns) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "word" + std::to_string(i) + " ";
  // The 30 words fill three lines, the first ending with word10 at 66 characters, since word11
  // would make 73. The 90 x's add a fourth.
  const std::vector<std::string> lines = ClosingParagraphLines(text + "\n" + std::string(90, 'x') + "\n");
  ASSERT_GE(lines.size(), 3u);
  for (const std::string& line : lines) EXPECT_LE(line.size(), 70u) << line;
  EXPECT_EQ(lines.front().substr(0, 12), "word0 word1 ");
  // The 20 characters beyond the limit are dropped, not carried to another line.
  EXPECT_EQ(lines.back(), std::string(70, 'x')) << "a word longer than the line is cut";
}

}  // namespace
}  // namespace reports

/*
 * Checks ShownText against a table of inputs and expected texts: plain text and well-formed UTF-8
 * come back unchanged, while control characters and stray bytes come back as visible ASCII.
 */
#include "host/shown_text.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(ShownTextTest, ControlCharactersAreShownAndTheRestKept) {
  struct Case {
    // A std::string keeps the NUL that starts one case, whose length is given as 3.
    std::string Text;
    std::string Shown;
  };
  for (const Case& c : {
           Case{"/home/treasurer/GIFTS", "/home/treasurer/GIFTS"},
           Case{"a\x1b[2J\a.dat", "a^[[2J^G.dat"},
           Case{std::string("\0\x1f\x7f", 3), "^@^_^?"},
           Case{"tab\there\nnext", "tab^Ihere^Jnext"},
           Case{"M\xc3\xbcller \xe2\x82\xac", "M\xc3\xbcller \xe2\x82\xac"},  // UTF-8 letters stay
           Case{"csi \xc2\x9b" "2J", "csi \\u009b2J"},                     // C1 control in UTF-8
           Case{"raw \x9b and \xfc", "raw \\x9b and \\xfc"},               // no UTF-8 character
           Case{"cut \xe2\x82", "cut \\xe2\\x82"},
       }) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(ShownText(c.Text), c.Shown);
  }
}

}  // namespace
}  // namespace host

// The closing paragraph of the statements: the text of STATEMNT.TXT in the
// installation directory (the acknowledgment that tax offices ask for),
// printed under each statement by "print Statements", by its queue job and
// by tithora-export statements.
//
// The file is read as UTF-8 when it is valid UTF-8 (a byte-order mark at
// its start is passed over), else as the PC character set (code page
// 437).  A character of UTF-8 that the PC set lacks prints as its nearest
// plain form (dashes as "-", curly quotes straight, the euro sign as
// "EUR") or "?".  Its words are wrapped within 70 columns from column 8;
// a blank line stays one, blank lines at the end go.  Any length: a
// paragraph longer than the sheet goes on on the next.
//
// No file is no paragraph, and the statements stay as they are without
// one.  A file that is not a regular file (a pipe, a device, a directory)
// or cannot be read is refused: the statements are then not printed.
// Opening never waits on a pipe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace reports {

// The paragraph's printed lines (PC codes) of STATEMNT.TXT in the working
// directory.  False, with errno's value in error (kNotRegularFileErrno or
// EISDIR for what is not a regular file), when it is refused.
bool ReadClosingParagraph(std::vector<std::string>& lines, int& error);

// The same from the file's bytes.
std::vector<std::string> ClosingParagraphLines(std::string_view bytes);

// An empty line and the paragraph's lines, as print steps; nothing when
// there are no lines.
void PrintClosingParagraph(const std::vector<std::string>& lines);

}  // namespace reports

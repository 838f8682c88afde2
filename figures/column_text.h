// A figure in the columns that a screen or a page gives it.  A figure is
// never cut: a text too long for its columns would read as another figure
// ($123,456,789,012.00 cut to 12 columns reads as a tenth of itself), so it
// shows as a row of '*' as wide as the columns instead, as a spreadsheet
// shows a number too wide for its cell.
#pragma once

#include <string>

namespace figures {

// The text right-justified with blanks in width columns, or width '*'s
// when it is longer than width.
std::string FigureInColumns(const std::string& text, int width);

}  // namespace figures

// The printed pages as a PDF: one PDF page per printed page, the 80 columns
// in a monospaced font at the size that fits the paper between margins of
// half an inch, six lines to the inch (closer when a page has more lines
// than fit).  The text keeps its characters (pdftotext reads it back); the
// line and block characters of code page 437 are drawn as shapes, so that
// their lines meet from cell to cell.
#pragma once

#include <string>
#include <vector>

#include "export/printed_pages.h"

namespace exporter {

enum class Paper { Letter, A4 };

// False, with the reason in problem, when there is nothing to draw or the
// drawing fails.
bool PagesPdf(const std::vector<PrintedPage>& pages, Paper paper, std::string& pdf, std::string& problem);

}  // namespace exporter

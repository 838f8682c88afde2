// The statements of a year as PDFs, for donors who get them by e-mail: one
// file per account, named by its envelope number and last name
// ("7-Smith.pdf"), and one file of them all for printing
// ("statements.pdf"), each statement the program's own page (the text it
// prints, through the printer layer, drawn by the page renderer of
// `pdf`), one statement to a page.  Under each statement stands the closing
// paragraph of STATEMNT.TXT in the installation directory, when there is
// one.
//
// Accounts come in envelope-number order, as the number index orders them;
// two accounts of one number get the second's record number in its name.
#pragma once

#include <string>

#include "pages/pages_pdf.h"
#include "shell/config.h"

namespace exporter {

// The closing paragraph's file, in the installation directory.
constexpr char kClosingParagraphFileName[] = "STATEMNT.TXT";

// Writes the statements of the open data file into the directory (made
// when missing), by the calendar values of the records' year.  False, with
// the reason in problem, when a file cannot be written.  written counts
// the statements.
bool WriteStatementFiles(const shell::ConfigRecord& config, const std::string& directory, pages::Paper paper,
                         int& written, std::string& problem);

}  // namespace exporter

// The statements of a year as PDFs, for donors who get them by e-mail: one
// file per account, named by its envelope number and last name
// ("7-Smith.pdf", "1-Müller.pdf": letters and digits kept, in UTF-8,
// anything else an underscore), and one file of them all for printing
// ("statements.pdf", titled "Statements of contributions 2026" by the
// records' year), each statement the program's own page (the text it
// prints, through the printer layer, drawn by the page renderer of
// `pdf`), one statement to a page however long.  Under each statement
// stands the closing paragraph of STATEMNT.TXT in the installation
// directory, when there is one (see reports/closing_paragraph.h); one that
// is refused fails the export.
//
// The statements are printed and drawn one at a time, each into its own
// file and the file of them all as it comes: what is held does not grow
// with the number of accounts beyond their keys.  The folders made are
// their owner's alone, whatever the umask.
//
// Accounts come in envelope-number order, as the number index orders them;
// two accounts of one number get the second's record number in its name.
#pragma once

#include <string>

#include "pages/pages_pdf.h"
#include "shell/config.h"

namespace exporter {

// Writes the statements of the open data file into the directory (made
// when missing), by the calendar values of the records' year.  False, with
// the reason in problem, when a file cannot be written.  written counts
// the statements.
bool WriteStatementFiles(const shell::ConfigRecord& config, const std::string& directory, pages::Paper paper,
                         int& written, std::string& problem);

}  // namespace exporter

// The printed pages as a PDF, drawn as they come: the 80 columns in a
// monospaced font at the size that fits the paper between margins of half
// an inch, six lines to the inch.  A printed page longer than a sheet
// takes at that spacing (60 lines on US Letter, 64 on A4) continues on the
// next sheet; a page without lines is a blank sheet.  The text keeps its
// characters (pdftotext reads it back); the line and block characters of
// code page 437 are drawn as shapes, so that their lines meet from cell to
// cell.  The document carries the title it is given.
//
// What the drawing holds does not grow with the number of pages: each
// sheet is written out through the given writer when it is finished.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pages/printed_pages.h"

namespace pages {

enum class Paper { Letter, A4 };

// Takes the PDF's bytes piece by piece; false stops the drawing (a failed
// write).
using PdfWriter = std::function<bool(std::string_view bytes)>;

struct PdfDocument {
  PdfWriter Write;
  std::string Unwritten;  // cairo's small pieces, handed on in large ones
  bool WriteFailed = false;
  cairo_surface_t* Surface = nullptr;
  cairo_t* Cr = nullptr;
  double CellWidth = 0;
  double Baseline = 0;  // from the top of a line
  int LinesPerSheet = 0;
  int LinesOnSheet = 0;
  int Sheets = 0;
};

// False, with the reason in problem, when no monospaced font is there.
bool StartPdf(PdfDocument& document, Paper paper, std::string_view title, PdfWriter write, std::string& problem);
void AddPrintedLine(PdfDocument& document, std::string_view line);
void EndPrintedPage(PdfDocument& document);
// The lines and pages of the splitter, into the document.
PageSink SinkInto(PdfDocument& document);
// Ends the document; false, with the reason in problem, when there was
// nothing to draw or the drawing or a write failed.
bool FinishPdf(PdfDocument& document, std::string& problem);

// Asked after each printed page; false stops the drawing.
using KeepDrawingProc = std::function<bool()>;

// Printed output read from a file descriptor up to its end, drawn as it is
// read.  False, with the reason in problem (readErrno set when the reading
// failed), as FinishPdf, or when keepDrawing stopped it.
bool PrintedFilePdf(int fd, Paper paper, std::string_view title, PdfWriter write, std::string& problem,
                    int& readErrno, const KeepDrawingProc& keepDrawing = nullptr);

// All pages at once into memory.
bool PagesPdf(const std::vector<PrintedPage>& pages, Paper paper, std::string& pdf, std::string& problem);

}  // namespace pages

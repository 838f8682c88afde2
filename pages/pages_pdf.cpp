// Drawing printed pages into a PDF with cairo, sheet by sheet.
#include "pages/pages_pdf.h"

#include <cairo-pdf.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/screen.h"
#include "pages/cairo_surface.h"

namespace pages {
namespace {

// Turns lines of code page 437 text into PDF sheets through cairo. StartPdf opens a stream surface
// and works out the cell size, AddPrintedLine and EndPrintedPage draw and close sheets, and
// FinishPdf ends the document. DrawLine sends plain characters to cairo as runs of text and draws
// box and block characters as shapes. Cairo's output comes back through WriteThrough into
// Unwritten and goes to the writer in large pieces. Cairo keeps the address of the PdfDocument, so
// it must stay in place from StartPdf to FinishPdf.
constexpr double kPointsPerInch = 72;
constexpr double kMargin = kPointsPerInch / 2;
constexpr double kLineHeight = kPointsPerInch / 6;
constexpr int kColumns = 80;
// What a file of printed output is read in, and the PDF written in.
constexpr size_t kReadPieceBytes = 256 * 1024;
constexpr size_t kWritePieceBytes = 256 * 1024;

// Encodes in one, two or three bytes, which is enough because the characters of code page 437 all
// lie below 0x10000. For example 0xE9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string Utf8FromCp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // The cast matters where char is signed: a byte from 0x80 up would be negative there and pass
    // as ASCII.
    if (static_cast<uint8_t>(c) < 0x80)
      out += c;
    else
      AppendUtf8(out, host::Cp437ToUnicode(static_cast<uint8_t>(c)));
  }
  return out;
}

struct PaperSize {
  double Width;
  double Height;
};

PaperSize SizeOf(Paper paper) { return paper == Paper::A4 ? PaperSize{595.276, 841.89} : PaperSize{612, 792}; }

// The lines of the box-drawing characters 179..218 of code page 437: for
// up, down, left and right, 0 none, 1 a single line, 2 a double line.
constexpr uint8_t kFirstBoxChar = 179;
// The index is the character less 179, so the order must not change. Character 196 is entry 17,
// "0011", a single line left and right; 201 is entry 22, "0202", a double corner going down and
// right.
constexpr const char* kBoxLines[] = {
    "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200", "0220", "2020",  // 179-188
    "2010", "1020", "0110", "1001", "1011", "0111", "1101", "0011", "1111", "1102",  // 189-198
    "2201", "2002", "0202", "2022", "0222", "2202", "0022", "2222", "1022", "2011",  // 199-208
    "0122", "0211", "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101",  // 209-218
};

bool IsBoxChar(uint8_t c) { return c >= kFirstBoxChar && c <= 218; }
bool IsBlockChar(uint8_t c) { return (c >= 176 && c <= 178) || (c >= 219 && c <= 223) || c == 254; }

struct Cell {
  double X;
  double Y;  // top
  double Width;
  double Height;
};

// Where a stroke of an arm begins, as a distance from the centre towards
// the arm's edge (negative: back across the centre).  A double arm has two
// strokes, each meeting the arm on its own side (inside a corner) or the
// far stroke of the arm opposite that side (outside a corner); a single arm
// runs through the centre to an arm opposite it, else stops at a double
// line across its way or reaches over a double line that turns away.
double StrokeStart(const int weights[4], int arm, int side, double gap) {
  auto across = [](int a) { return a < 2 ? 2 : 0; };  // the first arm of the other direction
  auto opposite = [](int a) { return a ^ 1; };
  if (weights[arm] == 2) {
    // In character 201 the down arm's left stroke has nothing on its own side and a double arm
    // opposite, so it starts a gap above the centre, at the outer corner. Its right stroke has the
    // double arm on its own side and starts a gap below, at the inner corner.
    int near = weights[side];
    int far = weights[opposite(side)];
    if (near > 0) return near == 2 ? gap : 0;
    if (far > 0) return far == 2 ? -gap : 0;
    return 0;
  }
  if (weights[opposite(arm)] > 0) return 0;
  // The left arm of 182 meets a double line running both up and down and stops at its near stroke.
  // In 183 the double line only goes down, so the arm reaches across the centre to the far stroke
  // and closes the corner.
  int doubles = (weights[across(arm)] == 2) + (weights[across(arm) + 1] == 2);
  return doubles == 2 ? gap : doubles == 1 ? -gap : 0;
}

void DrawBox(cairo_t* cr, uint8_t c, const Cell& cell) {
  const char* lines = kBoxLines[c - kFirstBoxChar];
  const int weights[4] = {lines[0] - '0', lines[1] - '0', lines[2] - '0', lines[3] - '0'};
  const double cx = cell.X + cell.Width / 2;
  const double cy = cell.Y + cell.Height / 2;
  const double gap = cell.Width / 5;
  cairo_set_line_width(cr, cell.Width / 10);
  // Square caps carry each stroke half its thickness past both ends, which fills the corners and
  // lets lines overlap those of the next cell.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  // Arms up, down, left, right: the edge each runs to and its direction.
  const double edges[4] = {cell.Y, cell.Y + cell.Height, cell.X, cell.X + cell.Width};
  const double towards[4] = {-1, 1, -1, 1};
  for (int arm = 0; arm < 4; ++arm) {
    if (weights[arm] == 0) continue;
    bool vertical = arm < 2;
    int firstSide = vertical ? 2 : 0;  // left of a vertical arm, above a horizontal one
    // The weight is also the number of strokes. Stroke 0 lies to the left or above and stroke 1 to
    // the right or below, matching the order of the weights, so side names the arm that stroke
    // faces. StrokeStart ignores side for a single arm.
    for (int stroke = 0; stroke < weights[arm]; ++stroke) {
      int side = firstSide + stroke;
      double offset = weights[arm] == 1 ? 0 : (stroke == 0 ? -gap : gap);
      double from = (vertical ? cy : cx) + towards[arm] * StrokeStart(weights, arm, side, gap);
      if (vertical) {
        cairo_move_to(cr, cx + offset, from);
        cairo_line_to(cr, cx + offset, edges[arm]);
      } else {
        cairo_move_to(cr, from, cy + offset);
        cairo_line_to(cr, edges[arm], cy + offset);
      }
    }
  }
  cairo_stroke(cr);
}

void DrawBlock(cairo_t* cr, uint8_t c, const Cell& cell) {
  double x = cell.X, y = cell.Y, w = cell.Width, h = cell.Height;
  switch (c) {
    case 176: case 177: case 178:
      // The shades 176, 177 and 178 are black at 25, 50 and 75 percent. Save and restore keep that
      // transparency from reaching the text and shapes drawn afterwards.
      cairo_save(cr);
      cairo_set_source_rgba(cr, 0, 0, 0, (c - 175) * 0.25);
      cairo_rectangle(cr, x, y, w, h);
      cairo_fill(cr);
      cairo_restore(cr);
      return;
    case 219: cairo_rectangle(cr, x, y, w, h); break;
    case 220: cairo_rectangle(cr, x, y + h / 2, w, h / 2); break;
    case 221: cairo_rectangle(cr, x, y, w / 2, h); break;
    case 222: cairo_rectangle(cr, x + w / 2, y, w / 2, h); break;
    case 223: cairo_rectangle(cr, x, y, w, h / 2); break;
    // A square six tenths of the cell's width on each side, centred both ways; its height comes
    // from the width too, since cells are taller than wide.
    default: cairo_rectangle(cr, x + w * 0.2, y + h / 2 - w * 0.3, w * 0.6, w * 0.6); break;  // 254
  }
  cairo_fill(cr);
}

// One byte takes one column, and each run or shape is placed from its own column, so small errors
// in text widths do not add up past a shape. Nothing is cut at column 80: a longer line runs into
// the right margin.
void DrawLine(cairo_t* cr, std::string_view line, double top, double cellWidth, double baseline) {
  const double lineHeight = kLineHeight;
  size_t column = 0;
  while (column < line.size()) {
    auto c = static_cast<uint8_t>(line[column]);
    Cell cell{kMargin + static_cast<double>(column) * cellWidth, top, cellWidth, lineHeight};
    if (IsBoxChar(c) || IsBlockChar(c)) {
      IsBoxChar(c) ? DrawBox(cr, c, cell) : DrawBlock(cr, c, cell);
      ++column;
      continue;
    }
    // A run of characters shown as text, control characters as blanks.
    size_t end = column;
    std::string run;
    while (end < line.size() && !IsBoxChar(static_cast<uint8_t>(line[end])) &&
           !IsBlockChar(static_cast<uint8_t>(line[end]))) {
      // The blank keeps the columns after it in place. It also replaces a zero byte, which would
      // otherwise end the C string given to cairo_show_text.
      run += static_cast<uint8_t>(line[end]) < 32 ? ' ' : line[end];
      ++end;
    }
    cairo_move_to(cr, cell.X, top + baseline);
    cairo_show_text(cr, Utf8FromCp437(run).c_str());
    column = end;
  }
}

// After one failed write the writer is not called again; later bytes are dropped and the failure
// stays set until FinishPdf reports it.
bool WriteUnwritten(PdfDocument& document) {
  if (!document.WriteFailed && !document.Unwritten.empty()) document.WriteFailed = !document.Write(document.Unwritten);
  document.Unwritten.clear();
  return !document.WriteFailed;
}

cairo_status_t WriteThrough(void* closure, const unsigned char* data, unsigned int length) {
  auto* document = static_cast<PdfDocument*>(closure);
  document->Unwritten.append(reinterpret_cast<const char*>(data), length);
  if (document->Unwritten.size() >= kWritePieceBytes && !WriteUnwritten(*document)) return CAIRO_STATUS_WRITE_ERROR;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool StartPdf(PdfDocument& document, Paper paper, std::string_view title, PdfWriter write, std::string& problem) {
  PaperSize size = SizeOf(paper);
  document = PdfDocument{};
  document.Write = std::move(write);
  // The sink for cairo's bytes is the document itself, which is why it is reset and given its
  // writer before the surface exists.
  document.Surface = cairo_pdf_surface_create_for_stream(WriteThrough, &document, size.Width, size.Height);
  cairo_pdf_surface_set_metadata(document.Surface, CAIRO_PDF_METADATA_TITLE, std::string(title).c_str());
  document.Cr = cairo_create(document.Surface);
  cairo_t* cr = document.Cr;
  if (!SelectMonospacedFont(cr, problem)) {
    FinishSurface(document.Surface, cr, problem);
    document.Surface = nullptr;
    document.Cr = nullptr;
    return false;
  }
  // The font size at which 80 columns fill the width between the margins.
  cairo_set_font_size(cr, 10);
  cairo_text_extents_t blank;
  cairo_text_extents(cr, "M", &blank);
  // On US Letter this is (612 - 72) / 80 = 6.75 points.
  document.CellWidth = (size.Width - 2 * kMargin) / kColumns;
  // Advances grow in proportion to the font size, so one measurement at size 10 is enough: an M 6
  // points wide there would give 10 * 6.75 / 6 = 11.25. One letter can stand for all only because
  // the font is monospaced.
  cairo_set_font_size(cr, 10 * document.CellWidth / blank.x_advance);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  // Centres the font's height in the line. With an ascent of 9 and a descent of 2, the baseline
  // lies (12 - 11) / 2 + 9 = 9.5 points below the top.
  document.Baseline = (kLineHeight - (font.ascent + font.descent)) / 2 + font.ascent;
  // The small addition keeps a rounding error from turning an exact 60 into 59. A4 gives 64.16 and
  // is cut to 64.
  document.LinesPerSheet = static_cast<int>((size.Height - 2 * kMargin) / kLineHeight + 1e-6);
  cairo_set_source_rgb(cr, 0, 0, 0);
  return true;
}

void AddPrintedLine(PdfDocument& document, std::string_view line) {
  // Tested before drawing, not after, so a page of exactly LinesPerSheet lines takes one sheet and
  // EndPrintedPage adds no blank one.
  if (document.LinesOnSheet == document.LinesPerSheet) {
    cairo_show_page(document.Cr);  // the page goes on on the next sheet
    ++document.Sheets;
    document.LinesOnSheet = 0;
  }
  DrawLine(document.Cr, line, kMargin + document.LinesOnSheet * kLineHeight, document.CellWidth, document.Baseline);
  ++document.LinesOnSheet;
}

void EndPrintedPage(PdfDocument& document) {
  cairo_show_page(document.Cr);
  ++document.Sheets;
  document.LinesOnSheet = 0;
}

// Both functions hold a reference, so the document must outlive the sink.
PageSink SinkInto(PdfDocument& document) {
  return {[&document](std::string_view line) { AddPrintedLine(document, line); },
          [&document] { EndPrintedPage(document); }};
}

bool FinishPdf(PdfDocument& document, std::string& problem) {
  const bool empty = document.Sheets == 0;
  bool finished = FinishSurface(document.Surface, document.Cr, problem);
  document.Surface = nullptr;
  document.Cr = nullptr;
  // Must follow FinishSurface, because finishing the surface makes cairo write the end of the PDF,
  // and those bytes are still waiting in Unwritten.
  if (finished && !WriteUnwritten(document)) {
    problem = "cannot write the PDF";
    return false;
  }
  // The bytes of a document without sheets have already gone to the writer here, so a caller must
  // go by the result and not by whether bytes arrived.
  if (finished && empty) {
    problem = "nothing printed: the printed output holds no page";
    return false;
  }
  return finished;
}

bool PrintedFilePdf(int fd, Paper paper, std::string_view title, PdfWriter write, std::string& problem,
                    int& readErrno, const KeepDrawingProc& keepDrawing) {
  readErrno = 0;
  PdfDocument document;
  if (!StartPdf(document, paper, title, std::move(write), problem)) return false;
  // One piece can hold many pages, and the splitter works through all of it even after keepDrawing
  // has said no. The flag makes the sink ignore the rest.
  bool stopped = false;
  const PageSink sink{[&](std::string_view line) {
                        if (!stopped) AddPrintedLine(document, line);
                      },
                      [&] {
                        if (stopped) return;
                        EndPrintedPage(document);
                        stopped = keepDrawing && !keepDrawing();
                      }};
  PageSplitter splitter;
  std::vector<char> piece(kReadPieceBytes);
  while (!stopped) {
    ssize_t count = ::read(fd, piece.data(), piece.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      readErrno = errno;
      break;
    }
    if (count == 0) break;
    SplitPrintedBytes(splitter, {piece.data(), static_cast<size_t>(count)}, sink);
  }
  // Only a true end of input closes the last page; after a read error the lines still held back
  // are not drawn.
  if (readErrno == 0 && !stopped) EndPrintedBytes(splitter, sink);
  // Called however the loop ended, so that the surface is closed. Being stopped or failing to read
  // then replaces whatever problem FinishPdf gave.
  bool finished = FinishPdf(document, problem);
  if (stopped) {
    problem = "stopped";
    return false;
  }
  if (readErrno != 0) {
    problem = std::string("cannot read: ") + std::strerror(readErrno);
    return false;
  }
  return finished;
}

// Starts from an empty pdf and appends as cairo writes, so after a failure pdf may still hold part
// of a document.
bool PagesPdf(const std::vector<PrintedPage>& printed, Paper paper, std::string& pdf, std::string& problem) {
  pdf.clear();
  PdfDocument document;
  auto append = [&pdf](std::string_view bytes) {
    pdf.append(bytes);
    return true;
  };
  if (!StartPdf(document, paper, "Printed output", append, problem)) return false;
  for (const PrintedPage& page : printed) {
    for (const std::string& line : page) AddPrintedLine(document, line);
    EndPrintedPage(document);
  }
  return FinishPdf(document, problem);
}

}  // namespace pages

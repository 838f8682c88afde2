// Reading CSV as spreadsheets and online giving processors write it.
//
//   - fields as RFC 4180 has them: a field between double quotes may hold
//     separators, line breaks and quotes (doubled); a quote inside an
//     unquoted field is taken as it stands;
//   - the separator is the comma, the semicolon or the tab, whichever the
//     header line (the first line that is not blank) holds most of outside
//     quotes; the comma when it holds none;
//   - UTF-8, with or without a byte-order mark; a file that is not UTF-8
//     throughout is read as Windows-1252, the code page spreadsheets on
//     Windows save in (decided once, by a pass over the whole file);
//   - lines end with CR LF or LF (a lone CR too); blank lines are passed
//     over, and empty fields at the end of a row (trailing separators) are
//     dropped.
//
// Fields are handed over in UTF-8.  The reader holds one row at a time, so
// its memory does not grow with the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace csv {

enum class TextEncoding { Utf8, Windows1252 };

struct CsvReader {
  std::FILE* File = nullptr;
  char Separator = ',';
  TextEncoding Encoding = TextEncoding::Utf8;
  // The line the row last read begins on, counted from 1.
  int64_t RowLine = 0;
  // The line the reader stands on.
  int64_t NextLine = 1;
  // The bytes read from the file and not yet taken.
  std::vector<char> Block;
  size_t At = 0;
  size_t End = 0;
};

// Starts reading a file open for reading at its start, which must be
// seekable: its encoding is found by a pass over it, then its separator
// from the header line.  False, with the reason in problem, when it cannot
// be read.
// Each block of that pass is handed to seen, when given, so that a caller
// can take the file's digest without reading it once more.
bool StartCsv(std::FILE* file, CsvReader& reader, std::string& problem,
              const std::function<void(const char*, size_t)>& seen = {});

enum class RowRead { Row, End, Broken };

// The next row that is not blank, its fields in UTF-8 (the strings of
// fields are reused from row to row).  Broken, with the
// reason in problem, for a quoted field that is never closed or a file
// that cannot be read.
RowRead ReadRow(CsvReader& reader, std::vector<std::string>& fields, std::string& problem);

// The UTF-8 of a Windows-1252 text.
std::string Utf8FromWindows1252(std::string_view text);

}  // namespace csv

/*
 * Runs CSV texts held in memory through StartCsv and ReadRow and compares what comes out with what
 * is expected. ReadAll drives the reader to its end and gathers rows, separator, encoding, line
 * numbers and problem in a Read, from which the tests pick what they check. A table covers the
 * dialects; separate tests cover line counting and an unclosed quote.
 */
#include "csv/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace csv {
namespace {

using Table = std::vector<std::vector<std::string>>;

struct Read {
  Table Rows;
  char Separator = 0;
  TextEncoding Encoding = TextEncoding::Utf8;
  std::vector<int64_t> Lines;
  std::string Problem;
};

Read ReadAll(const std::string& bytes) {
  Read read;
  std::string copy = bytes;
  // The stream reads from copy's own buffer, so copy must outlive it; it can seek, which StartCsv
  // needs to return to the start after its encoding pass.
  std::FILE* file = fmemopen(copy.data(), copy.size(), "r");
  CsvReader reader;
  EXPECT_TRUE(StartCsv(file, reader, read.Problem));
  read.Separator = reader.Separator;
  read.Encoding = reader.Encoding;
  std::vector<std::string> fields;
  RowRead result;
  while ((result = ReadRow(reader, fields, read.Problem)) == RowRead::Row) {
    // A copy is kept, because ReadRow reuses the strings of fields for the next row.
    read.Rows.push_back(fields);
    read.Lines.push_back(reader.RowLine);
  }
  if (result == RowRead::End) read.Problem.clear();
  std::fclose(file);
  return read;
}

struct Dialect {
  const char* Name;
  std::string Bytes;
  char Separator;
  TextEncoding Encoding;
  Table Expected;
};

// In the blank-lines case ",," shrinks to no fields and is passed over, while "3,,4" keeps its
// inner empty field. The byte FC cannot begin a UTF-8 character, so that whole file is read as
// Windows-1252.
TEST(CsvReader, ReadsTheDialectsSpreadsheetsWrite) {
  const Dialect dialects[] = {
      {"comma, LF", "Name,Amount\nSmith,12.50\n", ',', TextEncoding::Utf8, {{"Name", "Amount"}, {"Smith", "12.50"}}},
      {"comma, CR LF, no last line end", "Name,Amount\r\nSmith,12.50", ',', TextEncoding::Utf8,
       {{"Name", "Amount"}, {"Smith", "12.50"}}},
      {"lone CR", "a,b\rc,d\r", ',', TextEncoding::Utf8, {{"a", "b"}, {"c", "d"}}},
      {"semicolon with decimal commas", "Name;Amount\r\nSmith;\"1.234,50\"\r\n", ';', TextEncoding::Utf8,
       {{"Name", "Amount"}, {"Smith", "1.234,50"}}},
      {"tab", "Name\tAmount\tFund\nSmith, John\t5\tTithes\n", '\t', TextEncoding::Utf8,
       {{"Name", "Amount", "Fund"}, {"Smith, John", "5", "Tithes"}}},
      {"quoted separators, quotes and line breaks", "a,b\n\"x, y\",\"say \"\"hi\"\"\"\n\"two\nlines\",z\n", ',',
       TextEncoding::Utf8, {{"a", "b"}, {"x, y", "say \"hi\""}, {"two\nlines", "z"}}},
      {"commas inside quotes do not choose the separator", "\"a,b,c\";d\n1;2\n", ';', TextEncoding::Utf8,
       {{"a,b,c", "d"}, {"1", "2"}}},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFName\nM\xC3\xBCller\n", ',', TextEncoding::Utf8,
       {{"Name"}, {"M\xC3\xBCller"}}},
      {"Windows-1252", "Name,Note\nM\xFCller,\x80 5\n", ',', TextEncoding::Windows1252,
       {{"Name", "Note"}, {"M\xC3\xBCller", "\xE2\x82\xAC 5"}}},
      {"blank lines and trailing separators", "\n\na,b,\n\n1,2,,\r\n,,\n3,,4\n", ',', TextEncoding::Utf8,
       {{"a", "b"}, {"1", "2"}, {"3", "", "4"}}},
      {"a quote inside an unquoted field", "a\n5\"x\n", ',', TextEncoding::Utf8, {{"a"}, {"5\"x"}}},
  };
  for (const Dialect& dialect : dialects) {
    Read read = ReadAll(dialect.Bytes);
    EXPECT_EQ(read.Problem, "") << dialect.Name;
    EXPECT_EQ(read.Separator, dialect.Separator) << dialect.Name;
    EXPECT_EQ(read.Encoding, dialect.Encoding) << dialect.Name;
    EXPECT_EQ(read.Rows, dialect.Expected) << dialect.Name;
  }
}

TEST(CsvReader, CountsLinesOfRowsAcrossBlankLinesAndQuotedBreaks) {
  Read read = ReadAll("h\n\n\"a\nb\"\nc\n");
  EXPECT_EQ(read.Lines, (std::vector<int64_t>{1, 3, 5}));
}

// The open quote swallows everything to the end of the file, yet the message names the line where
// its row began.
TEST(CsvReader, AQuoteNeverClosedIsNamed) {
  Read read = ReadAll("a,b\n1,\"2\n3,4\n");
  EXPECT_EQ(read.Problem, "a quoted field begun on line 2 is never closed");
}

}  // namespace
}  // namespace csv

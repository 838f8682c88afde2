// The CSV reader: the encoding, the separator, then row by row.
#include "csv/csv_reader.h"

#include <array>
#include <cerrno>
#include <cstring>

#include "csv/csv_text.h"

namespace csv {
namespace {

constexpr char kQuote = '"';

// The code points of Windows-1252 0x80..0x9F; the five bytes it leaves
// undefined keep the C1 control of their own number.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Whether the whole file is well-formed UTF-8 (shortest forms, no
// surrogates, nothing above U+10FFFF), read in blocks.
bool IsUtf8Throughout(std::FILE* file, bool& readFailed, const std::function<void(const char*, size_t)>& seen) {
  std::array<unsigned char, 1 << 16> block;
  int pending = 0;         // continuation bytes still owed
  unsigned char low = 0x80, high = 0xBF;  // the range of the next one
  size_t n;
  bool utf8 = true;
  while ((n = std::fread(block.data(), 1, block.size(), file)) > 0) {
    if (seen) seen(reinterpret_cast<const char*>(block.data()), n);
    for (size_t i = 0; utf8 && i < n; ++i) {
      const unsigned char b = block[i];
      if (pending > 0) {
        if (b < low || b > high) {
          utf8 = false;
          break;
        }
        low = 0x80, high = 0xBF;
        --pending;
        continue;
      }
      if (b < 0x80) {
        // Eight bytes at a time while they are ASCII.
        while (i + 8 < n) {
          uint64_t word;
          std::memcpy(&word, block.data() + i + 1, 8);
          if ((word & 0x8080808080808080ull) != 0) break;
          i += 8;
        }
        continue;
      }
      if (b >= 0xC2 && b <= 0xDF) {
        pending = 1;
      } else if (b >= 0xE0 && b <= 0xEF) {
        pending = 2;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
      } else if (b >= 0xF0 && b <= 0xF4) {
        pending = 3;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
      } else {
        utf8 = false;
      }
    }
  }
  readFailed = std::ferror(file) != 0;
  return utf8 && pending == 0;
}

// The separator of the header line: the one of comma, semicolon and tab
// found most often outside quotes.  The file is left where it was (the
// reader's block is not yet in use).
char FindSeparator(std::FILE* file) {
  const long start = std::ftell(file);
  int commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false, seenText = false;
  for (int c; (c = getc_unlocked(file)) != EOF;) {
    if (c == kQuote) quoted = !quoted;
    if (quoted) continue;
    if (c == '\r' || c == '\n') {
      if (seenText) break;  // blank lines before the header are passed over
      continue;
    }
    seenText = true;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  std::clearerr(file);
  std::fseek(file, start, SEEK_SET);
  if (semicolons > commas && semicolons >= tabs) return ';';
  if (tabs > commas && tabs > semicolons) return '\t';
  return ',';
}

}  // namespace

std::string Utf8FromWindows1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      AppendUtf8(out, b < 0xA0 ? kWindows1252High[b - 0x80] : char32_t{b});
    }
  }
  return out;
}

bool StartCsv(std::FILE* file, CsvReader& reader, std::string& problem,
              const std::function<void(const char*, size_t)>& seen) {
  reader = CsvReader{};
  reader.File = file;
  bool readFailed = false;
  const bool utf8 = IsUtf8Throughout(file, readFailed, seen);
  if (readFailed || std::fseek(file, 0, SEEK_SET) != 0) {
    problem = std::string("cannot be read: ") + std::strerror(errno != 0 ? errno : EIO);
    return false;
  }
  reader.Encoding = utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252;
  if (utf8) {
    unsigned char mark[3];
    if (std::fread(mark, 1, 3, file) != 3 || std::memcmp(mark, "\xEF\xBB\xBF", 3) != 0) std::fseek(file, 0, SEEK_SET);
  }
  reader.Separator = FindSeparator(file);
  return true;
}

namespace {

constexpr int kEnd = -1;
constexpr int kReadFailed = -2;

// The block refilled from the file; its first byte, or kEnd, kReadFailed.
[[gnu::noinline]] int Refill(CsvReader& reader) {
  if (reader.Block.empty()) reader.Block.resize(1 << 16);
  reader.At = 0;
  reader.End = std::fread(reader.Block.data(), 1, reader.Block.size(), reader.File);
  if (reader.End == 0) return std::ferror(reader.File) ? kReadFailed : kEnd;
  return static_cast<unsigned char>(reader.Block[reader.At++]);
}

// The next byte of the file, through the reader's block.
inline int NextByte(CsvReader& reader) {
  if (reader.At < reader.End) return static_cast<unsigned char>(reader.Block[reader.At++]);
  return Refill(reader);
}

// Puts the byte just taken back.
void TakeBack(CsvReader& reader) { --reader.At; }

}  // namespace

RowRead ReadRow(CsvReader& reader, std::vector<std::string>& fields, std::string& problem) {
  for (;;) {
    reader.RowLine = reader.NextLine;
    size_t count = 0;          // fields of the row so far
    bool quoted = false;       // inside a quoted field
    bool wasQuoted = false;    // the field began with a quote
    bool anything = false;     // the row holds a character
    auto field = [&]() -> std::string& {
      if (count == fields.size()) fields.emplace_back();
      return fields[count];
    };
    field().clear();
    auto endField = [&] {
      if (reader.Encoding == TextEncoding::Windows1252) fields[count] = Utf8FromWindows1252(fields[count]);
      ++count;
      field().clear();
      wasQuoted = false;
    };
    int c = NextByte(reader);
    if (c == kEnd) {
      fields.clear();
      return RowRead::End;
    }
    for (;; c = NextByte(reader)) {
      if (c == kReadFailed) {
        problem = std::string("cannot be read: ") + std::strerror(errno != 0 ? errno : EIO);
        return RowRead::Broken;
      }
      if (c == kEnd) {
        if (quoted) {
          problem = "a quoted field begun on line " + std::to_string(reader.RowLine) + " is never closed";
          return RowRead::Broken;
        }
        break;
      }
      if (quoted) {
        if (c == kQuote) {
          const int next = NextByte(reader);
          if (next == kQuote) {
            fields[count] += kQuote;
          } else {
            quoted = false;
            if (next >= 0) TakeBack(reader);
          }
          continue;
        }
        if (c == '\n') ++reader.NextLine;
        fields[count] += static_cast<char>(c);
        continue;
      }
      if (c == '\r' || c == '\n') {
        if (c == '\r') {
          const int next = NextByte(reader);
          if (next != '\n' && next >= 0) TakeBack(reader);
        }
        ++reader.NextLine;
        break;
      }
      anything = true;
      // The run of plain bytes that follows, taken at once: most of a file.
      if (c != reader.Separator && c != kQuote) {
        std::string& text = fields[count];
        const size_t begin = reader.At - 1;
        size_t end = reader.At;
        const char* block = reader.Block.data();
        while (end < reader.End) {
          const char b = block[end];
          if (b == reader.Separator || b == '\r' || b == '\n' || b == kQuote) break;
          ++end;
        }
        text.append(block + begin, end - begin);
        reader.At = end;
        continue;
      }
      if (c == reader.Separator) {
        endField();
      } else if (c == kQuote && fields[count].empty() && !wasQuoted) {
        quoted = wasQuoted = true;
      } else {
        fields[count] += static_cast<char>(c);
      }
    }
    if (!anything) continue;  // a blank line
    endField();
    while (count > 0 && fields[count - 1].empty()) --count;
    if (count == 0) continue;  // separators alone
    fields.resize(count);
    return RowRead::Row;
  }
}

}  // namespace csv

// Reading, decoding, wrapping and printing the closing paragraph.
#include "reports/closing_paragraph.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <sstream>

#include "host/dos_path.h"
#include "host/io.h"
#include "host/screen.h"
#include "reports/print_steps.h"
#include "shell/config.h"

namespace reports {
namespace {

// Turns the bytes of a text file into wrapped lines and sends them out as print steps.
// ReadClosingParagraph loads the whole file and hands it to ClosingParagraphLines, which converts
// to PC codes first and wraps afterwards, so that widths are counted in printed characters. UTF-8
// is accepted or rejected for the text as a whole: one bad sequence leaves all the bytes as they
// are. Nothing is kept between calls; the caller holds the lines until PrintClosingParagraph.
constexpr uint8_t kParagraphColumn = 8;
constexpr size_t kParagraphWidth = 70;

// Decodes one UTF-8 sequence at text[i]; false when it is not one (an
// overlong form, a surrogate, beyond U+10FFFF, cut short).
bool DecodeUtf8(std::string_view text, size_t& i, char32_t& code) {
  const auto lead = static_cast<uint8_t>(text[i]);
  int more = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
  // A sequence must end inside the text: E2 82 at the end has more = 2, and 0 + 2 >= 2 refuses it.
  if (more < 0 || i + static_cast<size_t>(more) >= text.size() + (more == 0 ? 1 : 0)) return false;
  // The mask keeps the lead byte's payload bits. E2 82 AC gives 2, then 0x82, then 0x20AC, the
  // euro sign.
  code = more == 0 ? lead : lead & (0x3F >> more);
  for (int k = 1; k <= more; ++k) {
    const auto next = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
    if ((next & 0xC0) != 0x80) return false;
    code = (code << 6) | (next & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  // C0 AF decodes to 0x2F, below the 0x80 that two bytes must reach, so it is refused as overlong.
  if (code < kLeast[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
  i += static_cast<size_t>(more) + 1;
  return true;
}

bool IsUtf8(std::string_view text) {
  char32_t code = 0;
  // DecodeUtf8 moves i itself, and only on success.
  for (size_t i = 0; i < text.size();)
    if (!DecodeUtf8(text, i, code)) return false;
  return true;
}

std::string Cp437Of(char32_t code) {
  if (code < 0x80) return std::string(1, static_cast<char>(code));
  if (uint8_t pc = host::UnicodeToCp437(code); pc != 0) return std::string(1, static_cast<char>(pc));
  switch (code) {
    case 0x00A0: return " ";
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212: return "-";
    case 0x2018: case 0x2019: case 0x201A: case 0x2032: return "'";
    case 0x201C: case 0x201D: case 0x201E: case 0x2033: return "\"";
    case 0x2026: return "...";
    case 0x20AC: return "EUR";
    default: return "?";
  }
}

// The file's text in PC codes.
std::string PcText(std::string_view bytes) {
  if (!IsUtf8(bytes)) return std::string(bytes);
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::string text;
  char32_t code = 0;
  for (size_t i = 0; i < bytes.size();) {
    // The result can be ignored because IsUtf8 has passed the same bytes; a failure here would
    // leave i in place and the loop without end.
    DecodeUtf8(bytes, i, code);
    text += Cp437Of(code);
  }
  return text;
}

}  // namespace

std::vector<std::string> ClosingParagraphLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::istringstream in(PcText(bytes));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string word, wrapped;
    bool any = false;
    while (words >> word) {
      any = true;
      // 64 characters, a blank and a 5-letter word make 70 and stay; a 6-letter word starts the
      // next line.
      if (!wrapped.empty() && wrapped.size() + 1 + word.size() > kParagraphWidth) {
        lines.push_back(wrapped);
        wrapped.clear();
      }
      wrapped += (wrapped.empty() ? "" : " ") + word.substr(0, kParagraphWidth);
    }
    if (any) lines.push_back(wrapped);
    else lines.emplace_back();
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

bool ReadClosingParagraph(std::vector<std::string>& lines, int& error) {
  lines.clear();
  int fd = host::OpenDosFile(shell::kClosingParagraphFileName, O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return true;
  struct stat status {};
  std::string bytes;
  bool read = fd >= 0 && ::fstat(fd, &status) == 0;
  if (read) {
    bytes.resize(static_cast<size_t>(status.st_size));
    read = host::ReadAll(fd, {reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()});
  }
  // Saved before close, which may change errno.
  error = errno;
  if (fd >= 0) ::close(fd);
  if (!read) return false;
  lines = ClosingParagraphLines(bytes);
  return true;
}

void PrintClosingParagraph(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  StepNewLines(1);
  for (const std::string& line : lines) StepLineAt(kParagraphColumn, line);
}

}  // namespace reports

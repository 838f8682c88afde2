// CSV fields, code page 437 in UTF-8, and money texts.
#include "csv/csv_text.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <cstdint>

#include "figures/amount_text.h"
#include "host/screen.h"

namespace csv {
namespace {

char* PutUtf8(char* out, char32_t code) {
  if (code < 0x80) {
    *out++ = static_cast<char>(code);
  } else if (code < 0x800) {
    *out++ = static_cast<char>(0xC0 | (code >> 6));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out++ = static_cast<char>(0xE0 | (code >> 12));
    *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

// Both tests look at characters below 128 alone, which code page 437 and
// UTF-8 share.
bool NeedsQuotes(std::string_view text) {
  for (char c : text)
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  return false;
}

// The same for a text whose control characters become blanks.
bool NeedsQuotesAsBlanked(std::string_view text) {
  for (char c : text)
    if (c == ',' || c == '"') return true;
  return false;
}

bool ReadsAsFormula(std::string_view text) {
  if (text.empty()) return false;
  char c = text.front();
  return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// A control character (below blank, and DEL) read from an account file
// could move a terminal's cursor or ring its bell when the CSV is looked
// at: it becomes a blank.
bool IsControl(char c) { return static_cast<uint8_t>(c) < 0x20 || c == 0x7F; }

// A text that goes into its field as it stands: printable ASCII, nothing
// to quote.  Looked at without a branch for each character, as most texts
// are.
bool IsPlainAscii(std::string_view text) {
  bool plain = true;
  for (char c : text) {
    auto code = static_cast<uint8_t>(c);
    plain &= (code >= 0x20) & (code < 0x7F) & (c != ',') & (c != '"');
  }
  return plain;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t code) {
  char bytes[3];
  out.append(bytes, static_cast<size_t>(PutUtf8(bytes, code) - bytes));
}

std::string Utf8FromCp437(std::string_view text) {
  std::string out(3 * text.size(), '\0');
  char* end = out.data();
  for (char c : text) {
    auto code = static_cast<uint8_t>(c);
    if (code < 0x80)
      *end++ = c;
    else
      end = PutUtf8(end, host::Cp437ToUnicode(code));
  }
  out.resize(static_cast<size_t>(end - out.data()));
  return out;
}

void AppendPlainField(std::string& row, std::string_view text) {
  if (!NeedsQuotes(text)) {
    row += text;
    return;
  }
  row += '"';
  for (char c : text) {
    if (c == '"') row += '"';
    row += c;
  }
  row += '"';
}

char* PutTextField(char* out, std::string_view cp437Text) {
  if (IsPlainAscii(cp437Text) && !ReadsAsFormula(cp437Text)) {
    std::memcpy(out, cp437Text.data(), cp437Text.size());
    return out + cp437Text.size();
  }
  bool quoted = NeedsQuotesAsBlanked(cp437Text);
  if (quoted) *out++ = '"';
  if (ReadsAsFormula(cp437Text)) *out++ = '\'';
  for (char c : cp437Text) {
    auto code = static_cast<uint8_t>(c);
    if (code >= 0x80) {
      out = PutUtf8(out, host::Cp437ToUnicode(code));
      continue;
    }
    if (c == '"') *out++ = '"';
    *out++ = IsControl(c) ? ' ' : c;
  }
  if (quoted) *out++ = '"';
  return out;
}

namespace detail {

char* PutLongMoney(char* out, double amount) {
  std::string text = figures::TwoDecimalText(amount);
  assert(text.size() <= kMaxMoneyField);
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

}  // namespace detail

void AppendMoney(std::string& row, double amount) {
  char field[kMaxMoneyField];
  row.append(field, static_cast<size_t>(PutMoney(field, amount) - field));
}

}  // namespace csv

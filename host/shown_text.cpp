// Text from outside shown safely on a terminal.
#include "host/shown_text.h"

#include <cstdint>
#include <cstdio>

namespace host {
namespace {

// The length of the UTF-8 character at the start of bytes, or 0 when they
// start no well-formed character.
size_t CharacterLength(std::string_view bytes) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  uint8_t lead = byte(0);
  size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0 || length > bytes.size() || (length == 2 && lead < 0xC2)) return 0;
  for (size_t i = 1; i < length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  return length;
}

std::string Hex(const char* format, unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::string ShownText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    uint8_t lead = static_cast<uint8_t>(text[0]);
    size_t length = CharacterLength(text);
    if (lead < 0x20) {
      shown += '^';
      shown += static_cast<char>(lead + 0x40);
    } else if (lead == 0x7F) {
      shown += "^?";
    } else if (length == 0) {
      shown += Hex("\\x%02x", lead);
      length = 1;
    } else if (length == 2 && lead == 0xC2 && static_cast<uint8_t>(text[1]) < 0xA0) {
      shown += Hex("\\u%04x", static_cast<uint8_t>(text[1]));
    } else {
      shown.append(text.substr(0, length));
    }
    text.remove_prefix(length == 0 ? 1 : length);
  }
  return shown;
}

}  // namespace host

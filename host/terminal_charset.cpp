// The terminal's character set, through iconv.
#include "host/terminal_charset.h"

#include <iconv.h>

#include <string>

namespace host::terminal {
namespace {

constexpr const char* kPcCodePage = "IBM437";

}  // namespace

TerminalCharacters CharactersOf(std::string_view codeset) {
  TerminalCharacters characters;
  // iconv_open takes the target first, so this converts from the PC code page to the codeset; the
  // copy supplies the terminating NUL that a string_view need not have.
  iconv_t converter = iconv_open(std::string(codeset).c_str(), kPcCodePage);
  if (converter == reinterpret_cast<iconv_t>(-1)) return characters;
  for (int code = 128; code < 256; ++code) {
    char in = static_cast<char>(code);
    char out[8];
    char* inAt = &in;
    char* outAt = out;
    size_t inLeft = 1, outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state
    // A character the conversion rejects keeps its initial false and 0.
    if (iconv(converter, &inAt, &inLeft, &outAt, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) continue;
    const size_t length = sizeof out - outLeft;
    characters.Shows[static_cast<size_t>(code)] = true;
    const auto byte = static_cast<unsigned char>(out[0]);
    // Only a one-byte result can be looked up by its byte: in Latin-1 code 129 becomes 0xFC, so
    // entry 0xFC holds 129.
    if (length == 1 && byte >= 128) characters.PcCodeOfByte[byte] = static_cast<uint8_t>(code);
  }
  iconv_close(converter);
  return characters;
}

}  // namespace host::terminal

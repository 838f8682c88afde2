// The terminal's own character set where the locale is not UTF-8 (Latin-1,
// say): which characters of the PC character set (code page 437) it can
// show, and which PC character each of its bytes is.  Found once, through
// iconv from the PC code page to the locale's codeset
// (nl_langinfo(CODESET)).
//
// A character the terminal has is shown as itself; one it lacks (the lines
// and blocks in Latin-1) by the fallback glyphs (terminal_glyphs.h).  A
// byte the terminal sends above 127 is the key of its PC character, or
// KeyForeignCharacter when the PC set lacks it (or it is part of a
// character of several bytes), which every field refuses with the beep.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace host::terminal {

struct TerminalCharacters {
  std::array<bool, 256> Shows{};            // by PC code above 127: the terminal has it
  std::array<uint8_t, 256> PcCodeOfByte{};  // by byte above 127: the PC code, 0 for none
};

// The characters of a codeset as iconv names it; none above 127 when
// iconv does not know the codeset.
TerminalCharacters CharactersOf(std::string_view codeset);

}  // namespace host::terminal

// Tests of the terminal's character set where it is not UTF-8, and of the
// keys its bytes give.
#include "host/terminal_charset.h"

#include <gtest/gtest.h>

#include "host/keys.h"
#include "host/terminal_keys.h"

namespace host::terminal {
namespace {

TEST(TerminalCharacters, LatinOneHasTheAccentedLettersAndNoLines) {
  struct Case {
    uint8_t PcCode;
    bool Shown;
    uint8_t Byte;  // in Latin-1, for a character shown
  };
  const TerminalCharacters latin1 = CharactersOf("ISO-8859-1");
  for (const Case& c : {Case{129, true, 0xFC},   // ü
                        Case{130, true, 0xE9},   // é
                        Case{156, true, 0xA3},   // £
                        Case{225, true, 0xDF},   // ß
                        Case{196, false, 0},     // a single line
                        Case{176, false, 0},     // light shade
                        Case{251, false, 0}}) {  // square root
    // Cast to int, as a uint8_t would be printed as a character.
    SCOPED_TRACE(static_cast<int>(c.PcCode));
    EXPECT_EQ(latin1.Shows[c.PcCode], c.Shown);
    if (c.Shown) EXPECT_EQ(latin1.PcCodeOfByte[c.Byte], c.PcCode);
  }
  // No PC code converts to 0xA4, so its entry is still the initial 0.
  EXPECT_EQ(latin1.PcCodeOfByte[0xA4], 0) << "the currency sign is not in the PC set";
}

// The two codesets reach the same empty result by different ways: ASCII has a converter that
// rejects the codes from 128 up, while for the unknown name iconv_open fails and the tables are
// returned untouched.
TEST(TerminalCharacters, AsciiAndAnUnknownCodesetHaveNothingAbove127) {
  for (const char* codeset : {"ANSI_X3.4-1968", "NO-SUCH-CODESET"}) {
    SCOPED_TRACE(codeset);
    const TerminalCharacters characters = CharactersOf(codeset);
    for (int i = 128; i < 256; ++i) {
      EXPECT_FALSE(characters.Shows[static_cast<size_t>(i)]);
      EXPECT_EQ(characters.PcCodeOfByte[static_cast<size_t>(i)], 0);
    }
  }
}

TEST(TerminalCharacters, ALatinOneTerminalsBytesAreTheKeysOfTheirPcCharacters) {
  const TerminalCharacters latin1 = CharactersOf("ISO-8859-1");
  // The setting stays in force for the DecodeKey calls below, and latin1 is local, so nullptr has
  // to bring UTF-8 decoding back before the test ends.
  UseTerminalCharacters(&latin1);
  MouseButtons mouse;
  struct Case {
    std::string_view Bytes;
    int Key;
  };
  for (const Case& c : {Case{"\xFC", PcCharacterKey(129)}, Case{"\xA4", KeyForeignCharacter},
                        Case{"\xC3\xBC", KeyForeignCharacter}, Case{"u", 'u'}}) {
    DecodedKey key = DecodeKey(c.Bytes, true, mouse);
    EXPECT_EQ(key.Key, c.Key);
    // In Latin-1 one byte is one key: of C3 BC only C3 is taken, a letter the PC set lacks,
    // whereas the UTF-8 decoding below reads the two bytes as code 129.
    EXPECT_EQ(key.Length, 1u);
  }
  UseTerminalCharacters(nullptr);
  EXPECT_EQ(DecodeKey("\xC3\xBC", true, mouse).Key, PcCharacterKey(129)) << "UTF-8 again";
}

}  // namespace
}  // namespace host::terminal

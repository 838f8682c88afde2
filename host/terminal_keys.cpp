// What a terminal sends, turned into key codes.
#include "host/terminal_keys.h"

#include <array>

#include "host/keys.h"
#include "host/screen.h"

namespace host::terminal {
namespace {

constexpr char kEsc = '\x1B';

// Longest parameter run of a sequence that is still taken for one; anything
// longer is noise and is dropped.
constexpr size_t kMaxSequence = 32;

// The terminal's characters where it is not UTF-8; null in UTF-8.
const TerminalCharacters* terminalCharacters = nullptr;

int CharacterKey(unsigned char byte) {
  if (byte == 127) return KeyBackspace;
  if (byte == '\n') return KeyEnter;
  if (byte >= 1 && byte <= 126) return byte;
  return KeyNone;
}

// A character beyond ASCII, in UTF-8: the key of its PC code, or
// KeyForeignCharacter.  A character cut short waits for its further bytes
// while more may follow.
DecodedKey DecodeUtf8(std::string_view bytes, bool noMoreBytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0) return {KeyForeignCharacter, 1};
  char32_t codePoint = lead & (0x3F >> (length - 1));
  for (size_t i = 1; i < length; ++i) {
    if (i == bytes.size()) return noMoreBytes ? DecodedKey{KeyForeignCharacter, i} : DecodedKey{KeyNone, 0};
    const auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0) != 0x80) return {KeyForeignCharacter, i};
    codePoint = codePoint << 6 | (next & 0x3F);
  }
  uint8_t code = UnicodeToCp437(codePoint);
  return {code != 0 ? PcCharacterKey(code) : KeyForeignCharacter, length};
}

// The parameters of a sequence: numbers separated by ';'.  A missing number
// is 0; parameters after the second are not needed by any key.
struct Parameters {
  std::array<int, 3> Values{};
  int Count = 0;
};

Parameters ParseParameters(std::string_view text) {
  Parameters p;
  if (text.empty()) return p;
  p.Count = 1;
  for (char c : text) {
    if (c == ';') {
      if (p.Count < static_cast<int>(p.Values.size())) ++p.Count;
    } else if (c >= '0' && c <= '9') {
      int& v = p.Values[static_cast<size_t>(p.Count - 1)];
      if (v < 10000) v = v * 10 + (c - '0');
    }
  }
  return p;
}

// The modifier of a cursor key: ESC [ 1 ; m X, or the old ESC [ m X.
// xterm numbers it 1 + (shift 1, alt 2, ctrl 4).
bool HasControl(const Parameters& p) {
  int modifier = p.Count >= 2 ? p.Values[1] : (p.Count == 1 ? p.Values[0] : 1);
  return modifier > 1 && ((modifier - 1) & 4) != 0;
}

// Cursor keys by their final letter (A up, B down, C right, D left, H home,
// F end), with Ctrl-Left and Ctrl-Right told apart.
int CursorKey(char final, bool control) {
  switch (final) {
    case 'A': return KeyUp;
    case 'B': return KeyDown;
    case 'C': return control ? KeyCtrlRight : KeyRight;
    case 'D': return control ? KeyCtrlLeft : KeyLeft;
    case 'H': return KeyHome;
    case 'F': return KeyEnd;
    default: return KeyNone;
  }
}

// ESC [ n ~ (and rxvt's ESC [ n ^ / $ / @ for the same keys with a modifier).
int TildeKey(int number) {
  switch (number) {
    case 1: case 7: return KeyHome;
    case 2: return KeyIns;
    case 3: return KeyDel;
    case 4: case 8: return KeyEnd;
    case 5: return KeyPgUp;
    case 6: return KeyPgDn;
    case 11: case 12: case 13: case 14: case 15: return KeyF1 + (number - 11);
    case 17: case 18: case 19: case 20: case 21: return KeyF6 + (number - 17);
    default: return KeyNone;
  }
}

// A mouse report: xterm's button number (bits 0-1 the button, 3 meaning a
// release in the old encoding; bit 5 motion; bit 6 the wheel) and whether
// the button went down.  The wheel gives its key at once; a click when its
// last button comes up.
int MouseKey(int button, bool press, MouseButtons& mouse) {
  if ((button & 32) != 0 || (button & 128) != 0) return KeyNone;
  if ((button & 64) != 0) {
    if (!press) return KeyNone;
    static constexpr int kWheel[4] = {KeyMouseUp, KeyMouseDown, KeyMouseLeft, KeyMouseRight};
    return kWheel[button & 3];
  }
  int which = button & 3;
  if (press) {
    if (which == 0) mouse.Left = true;
    if (which == 1) mouse.Middle = true;
    if (which == 2) mouse.Right = true;
    if (which == 3) return KeyNone;
    if ((mouse.Left && mouse.Right) || mouse.Middle) mouse.BothSeen = true;
    return KeyNone;
  }
  bool wasLeft = mouse.Left, wasRight = mouse.Right, wasMiddle = mouse.Middle;
  if (which == 0 || which == 3) mouse.Left = false;
  if (which == 1 || which == 3) mouse.Middle = false;
  if (which == 2 || which == 3) mouse.Right = false;
  if (!wasLeft && !wasRight && !wasMiddle) return KeyNone;
  if (mouse.Left || mouse.Right || mouse.Middle) return KeyNone;  // still held
  int key = mouse.BothSeen ? KeyBothButtons : wasLeft ? KeyLeftButton : wasRight ? KeyRightButton : KeyNone;
  mouse.BothSeen = false;
  return key;
}

bool IsFinalByte(char c) { return c >= 0x40 && c <= 0x7E; }

// A sequence that has no final byte yet, of which length bytes are there:
// wait for more; once the terminal is quiet it was a key of its own (Esc,
// or Alt with a letter) and the rest are keys after it; noise beyond any
// sequence's length is dropped.
DecodedKey Unfinished(size_t length, bool noMoreBytes, int keyAlone, size_t lengthAlone) {
  if (length > kMaxSequence) return {KeyNone, length};
  if (!noMoreBytes) return {KeyNone, 0};
  return {keyAlone, lengthAlone};
}

// ESC O x: SS3 keys (xterm's F1-F4 and application cursor keys, rxvt's
// Ctrl-cursor keys, the application keypad).  ESC O alone is Alt-O.
DecodedKey DecodeSs3(std::string_view bytes, bool noMoreBytes) {
  size_t i = 2;
  while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) ++i;
  if (i == bytes.size()) return Unfinished(i, noMoreBytes, KeyAltO, 2);
  char final = bytes[i];
  if (!IsFinalByte(final)) return i == 2 ? DecodedKey{KeyAltO, 2} : DecodedKey{KeyNone, i};
  if (i > kMaxSequence) return {KeyNone, i + 1};
  Parameters p = ParseParameters(bytes.substr(2, i - 2));
  DecodedKey result{KeyNone, i + 1};
  static constexpr std::string_view kKeypad = "*+,-./0123456789";  // ESC O j .. ESC O y
  if (final >= 'P' && final <= 'S') {
    result.Key = KeyF1 + (final - 'P');
  } else if (final == 'M') {
    result.Key = KeyEnter;
  } else if (final == 'X') {
    result.Key = '=';
  } else if (final == 'a') {
    result.Key = KeyUp;
  } else if (final == 'b') {
    result.Key = KeyDown;
  } else if (final == 'c') {
    result.Key = KeyCtrlRight;
  } else if (final == 'd') {
    result.Key = KeyCtrlLeft;
  } else if (final >= 'j' && final <= 'y') {
    result.Key = kKeypad[static_cast<size_t>(final - 'j')];
  } else {
    result.Key = CursorKey(final, HasControl(p));
  }
  return result;
}

// ESC [ M b x y: a mouse report in the original encoding, each value plus 32.
DecodedKey DecodeX10Mouse(std::string_view bytes, bool noMoreBytes, MouseButtons& mouse) {
  if (bytes.size() < 6) return noMoreBytes ? DecodedKey{KeyNone, bytes.size()} : DecodedKey{KeyNone, 0};
  int button = static_cast<unsigned char>(bytes[3]) - 32;
  bool press = (button & 3) != 3 || (button & 64) != 0;
  return {MouseKey(button, press, mouse), 6, static_cast<unsigned char>(bytes[4]) - 32,
          static_cast<unsigned char>(bytes[5]) - 32};
}

// ESC [ < b ; x ; y M (down) or m (up): a mouse report in the SGR encoding.
DecodedKey SgrMouseKey(std::string_view parameters, char final, size_t length, MouseButtons& mouse) {
  Parameters p = ParseParameters(parameters.substr(1));
  return {MouseKey(p.Values[0], final == 'M', mouse), length, p.Values[1], p.Values[2]};
}

// ESC [ ...: CSI sequences of the editing, cursor and function keys.
DecodedKey DecodeCsi(std::string_view bytes, bool noMoreBytes, MouseButtons& mouse) {
  if (bytes.size() == 2) return noMoreBytes ? DecodedKey{KeyEsc, 1} : DecodedKey{KeyNone, 0};
  if (bytes[2] == '[') {  // the Linux console's F1-F5: ESC [ [ A .. E
    if (bytes.size() < 4) return noMoreBytes ? DecodedKey{KeyEsc, 1} : DecodedKey{KeyNone, 0};
    char f = bytes[3];
    return {f >= 'A' && f <= 'E' ? KeyF1 + (f - 'A') : KeyNone, 4};
  }
  if (bytes[2] == 'M') return DecodeX10Mouse(bytes, noMoreBytes, mouse);

  size_t i = 2;
  while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3F) ++i;
  size_t parametersEnd = i;
  // rxvt ends modified editing keys with '$' (shift), which is no final byte.
  bool rxvtShift = i < bytes.size() && bytes[i] == '$' && i > 2;
  if (!rxvtShift)
    while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2F) ++i;
  if (i == bytes.size()) return Unfinished(i, noMoreBytes, KeyEsc, 1);
  char final = bytes[i];
  if (!rxvtShift && !IsFinalByte(final)) return i == 2 ? DecodedKey{KeyEsc, 1} : DecodedKey{KeyNone, i};
  if (i > kMaxSequence) return {KeyNone, i + 1};

  std::string_view parameters = bytes.substr(2, parametersEnd - 2);
  DecodedKey result{KeyNone, i + 1};
  if (!parameters.empty() && parameters[0] == '<') {
    if (final == 'M' || final == 'm') return SgrMouseKey(parameters, final, result.Length, mouse);
    return result;
  }
  if (!parameters.empty() && (parameters[0] < '0' || parameters[0] > ';')) return result;  // private
  Parameters p = ParseParameters(parameters);
  switch (final) {
    case '~': case '^': case '@': case '$':
      result.Key = TildeKey(p.Values[0]);
      break;
    case 'Z':
      result.Key = KeyShiftTab;
      break;
    case 'a': result.Key = KeyUp; break;      // rxvt's Shift-cursor keys
    case 'b': result.Key = KeyDown; break;
    case 'c': result.Key = KeyRight; break;
    case 'd': result.Key = KeyLeft; break;
    case 'P': case 'Q': case 'R': case 'S':   // xterm's F1-F4 with a modifier
      result.Key = KeyF1 + (final - 'P');
      break;
    default:
      result.Key = CursorKey(final, HasControl(p));
      break;
  }
  return result;
}

}  // namespace

DecodedKey DecodeKey(std::string_view bytes, bool noMoreBytes, MouseButtons& mouse) {
  if (bytes.empty()) return {KeyNone, 0};
  if (const auto lead = static_cast<unsigned char>(bytes[0]); lead >= 0x80) {
    if (terminalCharacters == nullptr) return DecodeUtf8(bytes, noMoreBytes);
    uint8_t code = terminalCharacters->PcCodeOfByte[lead];
    return {code != 0 ? PcCharacterKey(code) : KeyForeignCharacter, 1};
  }
  if (bytes[0] != kEsc) return {CharacterKey(static_cast<unsigned char>(bytes[0])), 1};
  if (bytes.size() == 1) return noMoreBytes ? DecodedKey{KeyEsc, 1} : DecodedKey{KeyNone, 0};

  char next = bytes[1];
  if (next == '[') return DecodeCsi(bytes, noMoreBytes, mouse);
  if (next == 'O') return DecodeSs3(bytes, noMoreBytes);
  int alt = AltLetterKey(next);
  if (alt != KeyNone) return {alt, 2};
  if (next >= '1' && next <= '9') return {KeyF1 + (next - '1'), 2};
  if (next == '0') return {KeyF10, 2};
  if (next == '\t') return {KeyShiftTab, 2};  // the Linux console's Shift-Tab
  // Esc and then a key of its own (another Esc, Enter, a sign ...).
  return {KeyEsc, 1};
}

void UseTerminalCharacters(const TerminalCharacters* characters) { terminalCharacters = characters; }

}  // namespace host::terminal

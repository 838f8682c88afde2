// Key codes: the Alt-letter codes, and where the last click was.
#include "host/keys.h"

#include "host/core_state.h"

namespace host {
namespace {
ClickPosition lastClick;
}  // namespace

ClickPosition LastClickPosition() { return lastClick; }

namespace core {
void SetLastClickPosition(ClickPosition position) { lastClick = position; }
}  // namespace core

int AltLetterKey(char letter) {
  // Scan codes of the letter keys, by rows of the PC keyboard.
  static constexpr char kTopRow[] = "QWERTYUIOP";
  static constexpr char kMiddleRow[] = "ASDFGHJKL";
  static constexpr char kBottomRow[] = "ZXCVBNM";
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  for (int i = 0; kTopRow[i] != 0; ++i)
    if (kTopRow[i] == letter) return KeyAltQ + i;
  for (int i = 0; kMiddleRow[i] != 0; ++i)
    if (kMiddleRow[i] == letter) return KeyAltA + i;
  for (int i = 0; kBottomRow[i] != 0; ++i)
    if (kBottomRow[i] == letter) return KeyAltZ + i;
  return KeyNone;
}

}  // namespace host

// The message row of line input and entry forms.
#include "kit/message.h"

#include "host/keys.h"
#include "kit/beeps.h"
#include "kit/text.h"
#include "kit/window.h"

namespace kit {

int QuestionUntilKey(int row, std::string_view text, uint8_t attribute, const HelpPage* help) {
  int length = static_cast<int>(text.size());
  int column = CentredColumn(length);
  PushArea(column, row, column + length - 1, row);
  WriteText(column, row, text, attribute);
  int key = 0;
  if (help != nullptr) {
    KeyHelpScope scope(*help);
    key = kit::ReadKey();
  } else {
    key = host::ReadKey();
  }
  PopWindow();
  return key;
}

int MessageUntilKey(int row, std::string_view text, uint8_t attribute, const HelpPage* help) {
  ShortBeep();
  return QuestionUntilKey(row, text, attribute, help != nullptr ? help : &kEntryNotTakenPage);
}

}  // namespace kit

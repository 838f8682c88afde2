// A message of line input or of an entry form: written over a row, it
// stands until a key is pressed and then gives back what it covered.
#pragma once

#include <cstdint>
#include <string_view>

#include "kit/key_help.h"

namespace kit {

// The page of a message that turns an entry away.
inline constexpr KeyHelp kEntryNotTakenKeys[] = {{"Any other key", "Back to the entry to mend it"}};
inline constexpr HelpPage kEntryNotTakenPage = {"Entry Not Taken", kEntryNotTakenKeys};

// Sounds the short beep, writes the text centred on the row (first column
// 40 - length div 2) in the attribute, waits for one key, restores the
// cells it covered and returns the key (a mouse button or movement counts
// as a key).  Keys typed before the message are not discarded: the first of
// them answers it.  Takes one place on the window stack while it stands.
// F1 shows the page (kEntryNotTakenPage without one) and the message stays.
int MessageUntilKey(int row, std::string_view text, uint8_t attribute, const HelpPage* help = nullptr);

// The same without the beep: for questions.  With a page, F1 shows it and
// the question goes on.
int QuestionUntilKey(int row, std::string_view text, uint8_t attribute, const HelpPage* help = nullptr);

}  // namespace kit

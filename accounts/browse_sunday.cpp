// The Sunday whose gifts the browse shows: typed with F9 (any number is
// brought into 1..53), or stepped with Left and Right within the Sundays of
// the year.  F9 may choose Sunday 53 in a year of 52 Sundays; Right then
// beeps and Left steps back.
#include <algorithm>

#include "accounts/browse.h"
#include "calendar/calendar.h"
#include "host/keys.h"
#include "kit/beeps.h"
#include "kit/line_input.h"
#include "store/account_record.h"

namespace accounts {

namespace {

constexpr kit::KeyHelp kSundayKeys[] = {
    {"Enter", "Show the gifts of that Sunday (brought into 1 to 53)"},
    {"Esc", "Back to the browse"},
};

}  // namespace

void ChooseSunday() {
  long typed = BrowseSunday;
  if (kit::ReadWholeNumber({32, 7, "Enter Sunday: ", 2, kit::Frame::Single, kSundayKeys}, 0, 32767, typed) ==
      host::KeyEsc)
    return;
  BrowseSunday = static_cast<int>(std::clamp(typed, 1L, static_cast<long>(store::kLastSunday)));
  ShowBrowsedAccount();
}

void NextSunday() {
  if (BrowseSunday >= calendar::QuarterLastSunday(4)) {
    kit::ShortBeep();
    return;
  }
  ++BrowseSunday;
  ShowBrowsedAccount();
}

void PreviousSunday() {
  if (BrowseSunday <= calendar::QuarterFirstSunday(1)) {
    kit::ShortBeep();
    return;
  }
  --BrowseSunday;
  ShowBrowsedAccount();
}

}  // namespace accounts

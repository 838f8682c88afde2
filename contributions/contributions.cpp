// The weekly entry of contributions: the loop over the envelopes.
#include "contributions/contributions.h"

#include <string>

#include "calendar/calendar.h"
#include "contributions/amount_form.h"
#include "contributions/entry_sunday.h"
#include "contributions/entry_window.h"
#include "contributions/found_account.h"
#include "host/keys.h"
#include "kit/line_input.h"
#include "kit/text.h"
#include "kit/window.h"
#include "store/account_files.h"
#include "store/indexed_files.h"

namespace contributions {
namespace {

constexpr int kEnvelopeNumberPlaces = 4;
constexpr int kLastNamePlaces = 15;

constexpr kit::KeyHelp kEnvelopeKeys[] = {
    {"Enter", "Find its account; left empty, ask for the last name", 16,
     "Press Enter Key If Number is Unknown"},
    {"Esc", "End the entry of contributions"},
};
constexpr kit::KeyHelp kLastNameKeys[] = {
    {"Enter", "Find the accounts of the name"},
    {"Esc", "End the entry of contributions"},
};

// A one-row prompt on row 10 taking any text as typed; false on Esc.
bool Prompt(int column, std::string_view prompt, int places, std::span<const kit::KeyHelp> keys,
            std::string& text) {
  return kit::ReadLine({column, 10, prompt, places, kit::Frame::None, keys}, kit::LineKind::AnyText, text) !=
         host::KeyEsc;
}

// One envelope, from the envelope-number prompt to the written gifts.
// False when the user ends the entry.
bool EnterEnvelope() {
  kit::HideCursor();
  ClearWorkArea();
  ClearHelpLine();
  WriteHelp(kEnvelopeKeys);
  std::string number;
  bool goOn = Prompt(26, "Enter Envelope Number: ", kEnvelopeNumberPlaces, kEnvelopeKeys, number);
  ClearHelpLine();
  if (!goOn) return false;
  bool found = false;
  if (!number.empty()) {
    found = FindByNumber(number);
  } else {
    std::string lastName;
    if (!Prompt(24, "Enter Last Name: ", kLastNamePlaces, kLastNameKeys, lastName)) return false;
    found = !lastName.empty() && FindByName(lastName);
  }
  if (found) EnterAmounts();
  return true;
}

}  // namespace

void EnterContributions() {
  if (store::FileRecordCount(store::AccountDataFile) < 2) return;
  EntrySunday = calendar::CurrentSunday;
  DrawEntryWindow();
  while (EnterEnvelope()) {
  }
  store::FlushAccountFiles();
  kit::PopWindow();
}

}  // namespace contributions

// Browsing the accounts: the steps in either order, the searches and the keys
// of the browse.
#include "accounts/account_screen.h"
#include "accounts/accounts.h"
#include "accounts/browse.h"
#include "accounts/edit_account.h"
#include "calendar/calendar.h"
#include "host/keys.h"
#include "kit/beeps.h"
#include "shell/background.h"
#include "shell/change_refusal.h"
#include "store/account_files.h"
#include "store/indexed_files.h"

namespace accounts {

int BrowseSunday = 1;
bool BrowseByName = false;
bool BrowsePositioned = false;

namespace {

// The browse's keys, its key-help bar among them (F9 with the arrows that
// change the Sunday too).
constexpr kit::KeyHelp kBrowseKeys[] = {
    {"Up Down (wheel)", "Next or previous account in the order last found"},
    {"F8", "Find an account by envelope number or last name", 3, "F8   - Account"},
    {"F9", "Show the gifts of the Sunday of a number", 21, "F9\x1B\x1A - Sunday"},
    {"Left Right", "Previous or next Sunday"},
    {"Alt-D", "Delete the account shown", 38, "AltD - Delete"},
    {"F10", "Edit the account shown", 55, "F10 - Edit"},
    {"Esc", "Back to the menu", 69, "Esc - Quit"},
};
constexpr kit::HelpPage kBrowsePage = {"Browse Accounts", kBrowseKeys};

// On the account with the lowest envelope number, or on the empty account
// when the number index holds none.
void StartOnFirstAccount() {
  std::string key;
  store::ResetIndexPosition(store::NumberIndex);
  store::NextKey(store::NumberIndex, store::CurrentRecordNumber, key);
  const bool found = store::AccessOK;
  BrowseByName = false;
  if (!found) store::ClearAccount();
  SetPositionMark(found);
  ShowBrowsedAccount();
}

void EditShownAccount() {
  if (!BrowsePositioned) {
    kit::ShortBeep();
    return;
  }
  EditAccount();
}

// False when the key ends the browse.
bool HandleKey(int key) {
  switch (key) {
    case host::KeyUp:
    case host::KeyMouseUp: StepAccount(StepDirection::Forward); break;
    case host::KeyDown:
    case host::KeyMouseDown: StepAccount(StepDirection::Back); break;
    case host::KeyF8: FindAccount(); break;
    case host::KeyF9: ChooseSunday(); break;
    case host::KeyLeft: PreviousSunday(); break;
    case host::KeyRight: NextSunday(); break;
    case host::KeyAltD:
    case host::KeyF10:
      // A kept year, or a data directory that cannot be written, is only
      // looked at.
      if (shell::ChangeRefused()) break;
      if (key == host::KeyAltD) {
        DeleteAccount();
      } else {
        EditShownAccount();
      }
      break;
    case host::KeyEsc:
    case host::KeyRightButton: return false;
    default: break;
  }
  return true;
}

}  // namespace

store::IndexControl& BrowsedIndex() { return BrowseByName ? store::NameIndex : store::NumberIndex; }

void ShowBrowsedAccount() {
  if (BrowsePositioned)
    ShowAccount(BrowseSunday);
  else
    ShowCurrentValues(BrowseSunday);
}

void StepAccount(StepDirection direction) {
  if (!BrowsePositioned) {
    kit::ShortBeep();
    return;
  }
  auto step = direction == StepDirection::Forward ? store::NextKey : store::PrevKey;
  auto stepBack = direction == StepDirection::Forward ? store::PrevKey : store::NextKey;
  std::string key;
  step(BrowsedIndex(), store::CurrentRecordNumber, key);
  if (store::AccessOK) {
    ShowBrowsedAccount();
    return;
  }
  // Past the end the index has no position; the opposite step from there
  // comes back to the entry of the account shown.
  stepBack(BrowsedIndex(), store::CurrentRecordNumber, key);
  kit::ShortBeep();
}

void BrowseAccounts() {
  if (store::FileRecordCount(store::AccountDataFile) < 2) return;
  BrowseSunday = calendar::CurrentSunday;
  DrawAccountScreen();
  ShowKeyHelpBar("--- BROWSE ACCOUNTS ---", kBrowseKeys);
  StartOnFirstAccount();
  kit::KeyHelpScope help(kBrowsePage);
  for (;;) {
    bool goOn = HandleKey(kit::ReadKey());
    host::DiscardKeys();
    if (!goOn) break;
  }
  store::FlushAccountFiles();
  shell::CopyBackgroundScreen();
}

}  // namespace accounts

// Finding the account of an envelope and showing it.
#include "contributions/found_account.h"

#include <cstdint>
#include <string>

#include "contributions/entry_window.h"
#include "host/keys.h"
#include "kit/beeps.h"
#include "kit/text.h"
#include "store/account_record.h"
#include "store/current_account.h"
#include "store/indexed_files.h"

namespace contributions {
namespace {

void WriteAccountLabels() {
  WriteWindowText(16, 10, "Last Name:");
  WriteWindowText(45, 10, "Envelope Number:");
  WriteWindowText(16, 11, "First Name:");
}

constexpr kit::KeyHelp kChoosingKeys[] = {
    {"Up Down", "The other accounts of the name", 16, "\x18\x19 - Search Names"},
    {"F10", "Take the account shown", 38, "F10 - Accept"},
    {"Esc", "Back to the envelope number"},
};
constexpr kit::HelpPage kChoosingPage = {"Accounts of the Name", kChoosingKeys};

using IndexStep = void (*)(store::IndexControl&, int32_t&, std::string&);

// One step among the accounts of the name on screen.  A step that leaves
// the name (or the index) beeps and goes back, so the same account shows
// again.
void StepAmongName(IndexStep step, IndexStep back) {
  const std::string wanted = store::NameKeyOf(store::CurrentAccount.LastName);
  std::string key = wanted;
  step(store::NameIndex, store::CurrentRecordNumber, key);
  if (!store::AccessOK || key != wanted) {
    kit::RefusalBeep();
    back(store::NameIndex, store::CurrentRecordNumber, key);
  }
  ShowFoundAccount();
}

// True on F10, false on Esc; every other key but the arrows is ignored.
bool ChooseAmongName() {
  kit::KeyHelpScope help(kChoosingPage);
  for (;;) {
    switch (kit::ReadKey()) {
      case host::KeyUp:
      case host::KeyMouseUp:
        StepAmongName(store::NextKey, store::PrevKey);
        break;
      case host::KeyDown:
      case host::KeyMouseDown:
        StepAmongName(store::PrevKey, store::NextKey);
        break;
      case host::KeyF10:
        return true;
      case host::KeyEsc:
        return false;
      default:
        break;
    }
  }
}

// FindKey with a record number of its own, so that a miss (which the name
// index answers with the next greater entry) leaves CurrentRecordNumber.
// The account found is shown with its labels; a miss shows the notice.
bool FindAccount(store::IndexControl& index, std::string key, int noticeColumn, std::string_view notice) {
  int32_t record = store::CurrentRecordNumber;
  store::FindKey(index, record, key);
  if (!store::AccessOK) {
    ShowNotice(noticeColumn, notice);
    return false;
  }
  store::CurrentRecordNumber = record;
  WriteAccountLabels();
  ShowFoundAccount();
  return true;
}

}  // namespace

void ShowFoundAccount() {
  store::ReadCurrentAccount();
  const store::AccountRecord& a = store::CurrentAccount;
  WriteWindowText(27, 10, kit::PadRight(a.LastName, store::kLastNameRoom));
  WriteWindowText(62, 10, kit::PadRight(a.EnvelopeNumber, store::kEnvelopeNumberRoom));
  WriteWindowText(28, 11, kit::PadRight(a.FirstName, store::kFirstNameRoom));
}

bool FindByNumber(std::string_view number) {
  return FindAccount(store::NumberIndex, store::NumberKeyOf(number), 29, "INVALID ENVELOPE NUMBER");
}

bool FindByName(std::string_view lastName) {
  if (!FindAccount(store::NameIndex, store::NameKeyOf(lastName), 33, "NAME NOT FOUND"))
    return false;
  WriteHelp(kChoosingKeys);
  bool accepted = ChooseAmongName();
  ClearHelpLine();
  return accepted;
}

}  // namespace contributions

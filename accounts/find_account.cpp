// F8: an account by envelope number or, when no number is typed, by last
// name.  The search chooses the order of the browse from then on, whether
// it finds the account or not; a search that fails leaves the index where
// the failed look-up put it, so the arrow keys step on from the place the
// account would have had.
#include <string>

#include "accounts/account_screen.h"
#include "accounts/browse.h"
#include "store/current_account.h"
#include "host/keys.h"
#include "kit/line_input.h"
#include "store/indexed_files.h"

namespace accounts {
namespace {

struct Search {
  bool ByName = false;
  std::string Key;
  const char* NotFoundMessage = "";
};

constexpr kit::KeyHelp kNumberKeys[] = {
    {"Enter", "Find its account; left empty, ask for the last name"},
    {"Esc", "Back to the browse"},
};
constexpr kit::KeyHelp kLastNameKeys[] = {
    {"Enter", "Find the account of the name"},
    {"Esc", "Back to the browse"},
};

// The search typed, or false when it was given up with Esc.
bool AskForSearch(Search& search) {
  std::string number;
  if (kit::ReadLine({27, 7, "Enter Envelope Number: ", 4, kit::Frame::Single, kNumberKeys}, kit::LineKind::Capitals,
                    number) == host::KeyEsc)
    return false;
  if (!number.empty()) {
    search = {false, store::NumberKeyOf(number), "ENVELOPE NUMBER NOT FOUND"};
    return true;
  }
  std::string name;
  if (kit::ReadLine({24, 7, "Enter Last Name: ", 15, kit::Frame::Single, kLastNameKeys}, kit::LineKind::AnyText,
                    name) == host::KeyEsc)
    return false;
  search = {true, store::NameKeyOf(name), "NAME NOT FOUND"};
  return true;
}

}  // namespace

void FindAccount() {
  Search search;
  if (!AskForSearch(search)) return;
  BrowseByName = search.ByName;
  int32_t found = 0;
  store::FindKey(BrowsedIndex(), found, search.Key);
  if (!store::AccessOK) {
    Refuse(search.NotFoundMessage);
    return;
  }
  store::CurrentRecordNumber = found;
  SetPositionMark(true);
  ShowBrowsedAccount();
}

}  // namespace accounts

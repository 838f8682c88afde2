// The amount form of one envelope.
#include "contributions/amount_form.h"

#include <string>

#include "contributions/entry_sunday.h"
#include "contributions/entry_window.h"
#include "contributions/gifts.h"
#include "figures/amount_text.h"
#include "host/keys.h"
#include "kit/form.h"
#include "kit/message.h"
#include "kit/text.h"
#include "kit/wait.h"
#include "shell/color_scheme.h"
#include "store/account_record.h"
#include "store/current_account.h"

namespace contributions {
namespace {

constexpr int kAmountRow = 13;
constexpr int kAmountPlaces = 8;
constexpr int kUpdatingPauseMilliseconds = 500;

// The bar texts fill columns 16 to 27 and 35 to 47, inside the 40 columns that ClearHelpLine
// blanks. Esc has no bar text because DrawEntryWindow already wrote "Esc - Quit" at column 56.
constexpr kit::KeyHelp kAmountKeys[] = {
    {"F10", "Add the amounts to the account's gifts", 16, "F10 - Finish"},
    {"Ctrl-Left Ctrl-Right", "Previous or next Sunday", 35, "Ctrl\x1B\x1A Sunday"},
    {"Esc", "Leave this envelope without adding"},
};

void DrawAmountLabels() {
  WriteWindowText(16, kAmountRow, "General Fund:");
  WriteWindowText(41, kAmountRow, "Building Fund:");
  WriteHelp(kAmountKeys);
}

// The amounts as the form left them, added to the gifts and encoded; false
// when the record must not be written.
bool AddTypedAmounts(const std::string& generalText, const std::string& buildingText, store::AccountBytes& bytes) {
  double general = 0, building = 0;
  // The && order matters: AddGifts runs only once both texts have parsed, so a bad building amount
  // cannot leave the general amount added alone.
  return figures::ParseAmount(generalText, general) && figures::ParseAmount(buildingText, building) &&
         AddGifts(store::CurrentAccount, EntrySunday, general, building, bytes);
}

void WriteAccount(const store::AccountBytes& bytes) {
  ShowUpdatingBox();
  // The box is drawn before the write and stays up through the pause. Keys are discarded last, so
  // those typed meanwhile do not reach the next envelope prompt.
  store::WriteAccountRecord(store::CurrentRecordNumber, bytes);
  kit::Delay(kUpdatingPauseMilliseconds);
  host::DiscardKeys();
}

}  // namespace

void EnterAmounts() {
  std::string general, building;
  DrawAmountLabels();
  kit::Form form;
  form.CurrentFieldAttr = kit::Attr(kit::Black, kit::LightGray);
  form.OtherFieldAttr = WindowTextAttr();
  form.MessageAttr = kit::Attr(shell::ColorScheme.HighlightText, shell::ColorScheme.HighlightBack);
  // The hook can move EntrySunday while the form runs, and AddTypedAmounts reads it only after
  // F10. A form opened on Sunday 51 and moved once with Ctrl-Right therefore adds to Sunday 52.
  form.KeyProc = SundayKeyHook;
  form.HelpTitle = "Contribution Amounts";
  form.Help = kAmountKeys;
  kit::AddNumberTextField(form, 30, kAmountRow, general, kAmountPlaces);
  kit::AddNumberTextField(form, 56, kAmountRow, building, kAmountPlaces);
  store::AccountBytes bytes{};
  // The form and its two strings live outside the loop, so a refused F10 brings the same form back
  // with the texts as typed. Only a successful AddTypedAmounts breaks out to the write; a form
  // ended by another key returns first.
  for (;;) {
    if (kit::RunForm(form) != host::KeyF10) return;
    if (AddTypedAmounts(general, building, bytes)) break;
    kit::MessageUntilKey(form.MessageRow, kit::kFormInvalidNumberMessage, form.MessageAttr);
  }
  WriteAccount(bytes);
}

}  // namespace contributions

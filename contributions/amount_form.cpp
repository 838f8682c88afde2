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

void DrawAmountLabels() {
  WriteWindowText(16, kAmountRow, "General Fund:");
  WriteWindowText(41, kAmountRow, "Building Fund:");
  WriteHelp(16, "F10 - Finish");
  WriteHelp(35, std::string("Ctrl") + kit::kArrowLeftChar + kit::kArrowRightChar + " Sunday");
}

// The amounts as the form left them, added to the gifts and encoded; false
// when the record must not be written.
bool AddTypedAmounts(const std::string& generalText, const std::string& buildingText, store::AccountBytes& bytes) {
  double general = 0, building = 0;
  return figures::ParseAmount(generalText, general) && figures::ParseAmount(buildingText, building) &&
         AddGifts(store::CurrentAccount, EntrySunday, general, building, bytes);
}

void WriteAccount(const store::AccountBytes& bytes) {
  ShowUpdatingBox();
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
  form.KeyProc = SundayKeyHook;
  kit::AddNumberTextField(form, 30, kAmountRow, general, kAmountPlaces);
  kit::AddNumberTextField(form, 56, kAmountRow, building, kAmountPlaces);
  store::AccountBytes bytes{};
  for (;;) {
    if (kit::RunForm(form) != host::KeyF10) return;
    if (AddTypedAmounts(general, building, bytes)) break;
    kit::MessageUntilKey(form.MessageRow, kit::kFormInvalidNumberMessage, form.MessageAttr);
  }
  WriteAccount(bytes);
}

}  // namespace contributions

// The entry form of an account: its fields, their checks and the keys of the
// form.
#include "accounts/account_form.h"

#include <string>

#include "accounts/account_screen.h"
#include "store/account_record.h"

namespace accounts {
namespace {

// Builds the entry form from the place tables that the screen display also reads, so a field
// stands exactly where its value is shown. Texts go in first, then the pledges, and a caller may
// append further amounts with AddAccountAmountField.
std::string Places(char code, int count) { return std::string(static_cast<size_t>(count), code); }

}  // namespace

void AddAccountAmountField(kit::Form& form, int column, int row, double& amount) {
  kit::AddAmountField(form, column, row, amount, kAmountFieldWidth, kLowestAmount, kHighestAmount);
}

kit::Form AccountForm() {
  kit::Form form;
  form.CurrentFieldAttr = kValueAttr;
  form.OtherFieldAttr = kLabelAttr;
  form.MessageRow = 24;
  form.MessageAttr = kValueAttr;
  form.EscAllowed = true;
  form.BlankWhenZero = true;
  store::AccountRecord& a = store::CurrentAccount;
  for (const TextPlace& place : kTextPlaces)
    kit::AddTextField(form, place.Column, place.Row, a.*place.Text, Places(place.PictureCode, place.Width));
  // Pledge has to yield a reference into the record, because the amount field takes a double& and
  // binds to it.
  for (const AmountPlace& place : kPledgePlaces)
    AddAccountAmountField(form, place.Column, place.Row, store::Pledge(a.*place.Fund));
  return form;
}

}  // namespace accounts

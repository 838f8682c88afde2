// The entry form of an account: its fields, their checks and the keys of the
// form.
#include "accounts/account_form.h"

#include <string>

#include "accounts/account_screen.h"
#include "store/account_record.h"

namespace accounts {
namespace {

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
  kit::AddTextField(form, 14, 5, a.LastName, Places('*', 15));
  kit::AddTextField(form, 65, 5, a.EnvelopeNumber, Places('!', 4));
  kit::AddTextField(form, 15, 7, a.FirstName, Places('*', 25));
  kit::AddTextField(form, 11, 9, a.Street, Places('*', 40));
  kit::AddTextField(form, 9, 11, a.City, Places('*', 20));
  kit::AddTextField(form, 47, 11, a.State, Places('@', 2));
  kit::AddTextField(form, 63, 11, a.Zip, Places('#', 10));
  AddAccountAmountField(form, 25, 17, store::Pledge(a.GeneralFund));
  AddAccountAmountField(form, 63, 17, store::Pledge(a.BuildingFund));
  return form;
}

}  // namespace accounts

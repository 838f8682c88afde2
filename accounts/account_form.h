// The entry form of an account over the account screen: the nine fields of
// a new account, bound to CurrentAccount and placed where the screen shows
// each value.  The edit adds the two gifts of a Sunday after them.
//
// Fields in their order: last name, envelope number (letters in capitals
// as typed), first name, street, city, state, zip, General Fund pledge,
// Building Fund pledge.  Amounts are 12 places, 0 to 10000; an empty
// amount is 0.  The field under the cursor is yellow on black, the others
// light grey on black; the form's messages stand on row 24, yellow on
// black; Esc ends the form, F10 completes it.
#pragma once

#include "kit/form.h"

namespace accounts {

constexpr int kAmountFieldWidth = 12;
constexpr double kLowestAmount = 0;
constexpr double kHighestAmount = 10000;

// A form with the account form's settings and the nine fields.
kit::Form AccountForm();

// Adds an amount field of the account form (12 places, 0 to 10000).
void AddAccountAmountField(kit::Form& form, int column, int row, double& amount);

}  // namespace accounts

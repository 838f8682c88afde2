// The contributor account screen: its frame, the values of an account and the
// key help.
#include "accounts/account_screen.h"

#include "accounts/browse.h"
#include "store/current_account.h"
#include "calendar/calendar.h"
#include "figures/amount_text.h"
#include "kit/beeps.h"
#include "kit/error_box.h"
#include "kit/window.h"
#include "store/account_record.h"

namespace accounts {
namespace {

struct Label {
  int Column, Row;
  const char* Text;
};

// Each label ends just before its value: those with a dollar sign touch it, the others leave one
// blank. "General Fund Pledge: $" takes 22 places from column 3, so it ends at 24 and
// kPledgePlaces puts the value at 25. A longer text needs its value place moved too.
constexpr Label kLabels[] = {
    {3, 5, "Last Name:"},
    {48, 5, "Envelope Number:"},
    {3, 7, "First Name:"},
    {3, 9, "Street:"},
    {3, 11, "City:"},
    {40, 11, "State:"},
    {58, 11, "Zip:"},
    {3, 17, "General Fund Pledge: $"},
    {40, 17, "Building Fund Pledge: $"},
    {3, 21, "General Fund Gift: $"},
    {40, 21, "Building Fund Gift: $"},
};

// The label of a Sunday with the blank after it: 20 places.
std::string SundayHeading(int sunday) { return calendar::SundayLabel(sunday) + " "; }

void WriteValue(int column, int row, std::string_view text, int width) {
  kit::WriteText(column, row, kit::PadRight(text, static_cast<size_t>(width)), kValueAttr);
}

void WriteAmount(int column, int row, double amount) {
  WriteValue(column, row, AccountAmountText(amount), kAmountWidth);
}

}  // namespace

void DrawAccountScreen() {
  kit::ClearScreen(kLabelAttr);
  kit::DrawFrame(1, 1, 80, 23, kit::Frame::Double, kFrameAttr);
  kit::ClearArea(1, 24, 80, 25, kKeyHelpAttr);
  // The titles overwrite part of the border or rule on their row, so each is written after its
  // line is drawn.
  kit::WriteCentred(1, " CONTRIBUTOR ACCOUNT ", kValueAttr);
  for (const Label& label : kLabels) kit::WriteText(label.Column, label.Row, label.Text, kLabelAttr);
  kit::HorizontalLine(15, 2, 79, kFrameAttr);
  kit::WriteCentred(15, " Weekly Pledge ", kValueAttr);
  kit::HorizontalLine(19, 2, 79, kFrameAttr);
  // The fixed text takes 19 places from column 21, so the Sunday label starts at column 40, where
  // ShowCurrentValues later replaces the label alone.
  kit::WriteText(21, 19, " Contributions for " + SundayHeading(calendar::CurrentSunday), kValueAttr);
}

void WriteKeyHelp(int column, int row, std::string_view text) { kit::WriteText(column, row, text, kKeyHelpAttr); }

void ShowKeyHelpBar(std::string_view heading, std::span<const kit::KeyHelp> keys) {
  kit::WriteCentred(24, heading, kKeyHelpAttr);
  kit::DrawKeyHelpBar(keys, 25, kKeyHelpAttr);
}

void ShowCurrentValues(int sunday) {
  const store::AccountRecord& a = store::CurrentAccount;
  for (const TextPlace& place : kTextPlaces) WriteValue(place.Column, place.Row, a.*place.Text, place.Width);
  for (const AmountPlace& place : kPledgePlaces) WriteAmount(place.Column, place.Row, store::Pledge(a.*place.Fund));
  WriteValue(40, 19, SundayHeading(sunday), 20);
  for (const AmountPlace& place : kGiftPlaces)
    WriteAmount(place.Column, place.Row, store::Gift(a.*place.Fund, sunday));
}

void ShowAccount(int sunday) {
  store::ReadCurrentAccount();
  ShowCurrentValues(sunday);
}

void SetPositionMark(bool positioned) {
  BrowsePositioned = positioned;
  // The closing zero ends the text for string_view. The mark is as wide as the two blanks that
  // erase it and goes on after ShowKeyHelpBar, into the gap the browse's F8 text leaves at columns
  // 5 to 7.
  const char mark[] = {kit::kArrowUpChar, kit::kArrowDownChar, '\0'};
  WriteKeyHelp(5, 25, positioned ? mark : "  ");
}

std::string AccountAmountText(double amount) {
  if (amount == 0) return {};
  std::string text = figures::TwoDecimalText(amount);
  // The sign, the point and the two decimals count among the 15 places, which leaves 12 digits for
  // the whole part, or 11 when negative.
  if (static_cast<int>(text.size()) > kAmountWidth) return figures::FieldAmountText(amount, kAmountWidth, true);
  return text;
}

bool Refuse(std::string_view message) {
  kit::ErrorBeep();
  kit::ErrorBox(message);
  return false;
}

}  // namespace accounts

// The contributor account screen, on which accounts are added, browsed,
// deleted and edited: names and address in the upper half, the two weekly
// pledges in the middle, the two gifts of one Sunday at the bottom, and a
// key-help bar on rows 24 and 25 that each task fills.
//
// The screen has colours of its own, not the colour scheme: a green frame
// and rules, light grey labels, yellow headings and values, all on black;
// the key-help bar black on cyan.
//
// Every value is written left-justified and padded to its width, so that a
// shorter value fully covers a longer one shown before.  The value places
// are those of the entry fields of the add and edit forms, so a form opened
// over the screen edits each value where it stands.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kit/key_help.h"
#include "kit/text.h"
#include "store/account_record.h"

namespace accounts {

inline const uint8_t kFrameAttr = kit::Attr(kit::Green, kit::Black);
inline const uint8_t kLabelAttr = kit::Attr(kit::LightGray, kit::Black);
inline const uint8_t kValueAttr = kit::Attr(kit::Yellow, kit::Black);
inline const uint8_t kKeyHelpAttr = kit::Attr(kit::Black, kit::Cyan);

// Width of the amount values on the screen.
constexpr int kAmountWidth = 15;

// The places of the account's values, which the form's fields and the
// display of the values share.  A text: its column and row, its width (the
// places of its field), the picture code of its field and the text of the
// record; in the order of the form's fields.
struct TextPlace {
  int Column;
  int Row;
  int Width;
  char PictureCode;
  std::string store::AccountRecord::*Text;
};

inline constexpr TextPlace kTextPlaces[] = {
    {14, 5, 15, '*', &store::AccountRecord::LastName},
    {65, 5, 4, '!', &store::AccountRecord::EnvelopeNumber},
    {15, 7, 25, '*', &store::AccountRecord::FirstName},
    {11, 9, 40, '*', &store::AccountRecord::Street},
    {9, 11, 20, '*', &store::AccountRecord::City},
    {47, 11, 2, '@', &store::AccountRecord::State},
    {63, 11, 10, '#', &store::AccountRecord::Zip},
};

// An amount of a fund: its column and row, and the fund.
struct AmountPlace {
  int Column;
  int Row;
  store::FundRun store::AccountRecord::*Fund;
};

// The two pledges, after the texts in the form, and the two gifts of the
// Sunday shown, which the edit form adds after them.
inline constexpr AmountPlace kPledgePlaces[] = {
    {25, 17, &store::AccountRecord::GeneralFund},
    {63, 17, &store::AccountRecord::BuildingFund},
};
inline constexpr AmountPlace kGiftPlaces[] = {
    {23, 21, &store::AccountRecord::GeneralFund},
    {61, 21, &store::AccountRecord::BuildingFund},
};

// Clears the screen and draws the empty layout, the heading of the gift
// rows naming CurrentSunday; rows 24 and 25 become an empty key-help bar.
void DrawAccountScreen();

// A text of the key-help bar.
void WriteKeyHelp(int column, int row, std::string_view text);

// The key-help bar of a task: its heading centred on row 24, and on row 25
// the bar texts of the task's table of keys, the one F1 shows.
void ShowKeyHelpBar(std::string_view heading, std::span<const kit::KeyHelp> keys);

// Writes every value of CurrentAccount into its place, with the gifts of
// the given Sunday (1..53) and that Sunday's label.  Reads no file.
void ShowCurrentValues(int sunday);

// Reads record CurrentRecordNumber into CurrentAccount, then shows it: any
// change made to CurrentAccount since it was last written is dropped.
void ShowAccount(int sunday);

// Stores the browse's positioned flag and shows it in the key-help bar:
// arrow up and arrow down at column 5, row 25, or two blanks.
void SetPositionMark(bool positioned);

// An amount as the screen shows it: two decimals (figures::TwoDecimalText:
// halves away from zero), a leading minus when negative, no leading
// blanks; the empty text for 0.  An amount too large for its place is
// shown with an exponent rather than cut.
std::string AccountAmountText(double amount);

// The error beep, then the message in the error box; false, for the
// callers that refuse what was typed.
bool Refuse(std::string_view message);

}  // namespace accounts

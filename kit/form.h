// Entry forms: numbered fields on the screen, each bound to a variable of
// the program, filled in with the keyboard and completed with F10.
//
// Setting up: fill a Form's settings, then add the fields in their order
// (field 1 first) with AddTextField, AddNumberTextField and AddAmountField;
// the Form keeps pointers to the variables, which must outlive it.  Then
// RunForm as often as needed: every run starts at field 1 with the values
// the variables hold at that moment (so a form can be run again after the
// program has refused or changed what was typed), draws every field, and
// leaves them on the screen, drawn from their variables in OtherFieldAttr,
// when it ends.  A form without fields ends at once with Esc.
//
// Kinds of field:
//   Text        a std::string of at most the picture's length; the picture
//               has one code per place (field_editor.h): '*' any character
//               from blank to '~' or of the PC set above 127, '!' the same
//               in capitals, '@' letters, blank, comma, period, colon,
//               semicolon, '#' digits, minus, point, "E", "e".  Stored as
//               typed.
//   NumberText  a std::string of '#' places that must read as a number
//               (figures::ParseAmount, figures/amount_text.h); the empty text is fine.  Stored
//               as typed: the program converts it with ParseAmount.
//   Amount      a double shown in a width of '#' places as FieldAmountText
//               shows it (no trailing zeros, no trailing point, blank for 0
//               with BlankWhenZero), with a range.  The empty field is 0.
//               A changed field stores the number read and then shows it in
//               that form again ("12.50" typed shows "12.5").
//
// Checks: leaving a NumberText or Amount field (by any key, or the per-key
// procedure), and F10, first check the field: text that is not a number
// gives kFormInvalidNumberMessage, an amount outside its range
// FormRangeMessage.  The message stands centred on MessageRow in
// MessageAttr, after the short beep, until a key; the cursor stays in the
// field; Esc at the message puts back the text the field had when the
// cursor came into it.  An unchanged amount outside its range is refused
// too, but only once the cursor is in its field.
//
// Storing: a field's value goes into its variable when the cursor leaves
// it, and at F10 for the field under the cursor and for every field that
// Alt-E emptied and the cursor has not left since (each checked first; a
// refused one takes the cursor).  A field that still shows what its
// variable holds leaves the variable untouched: an amount keeps its exact
// value (12.345 is never rounded on the way through) and a text longer than
// its field is not cut.  Esc, when EscAllowed, ends the form without
// storing the field under the cursor; what was stored before stays stored.
//
// Keys: Enter, Tab and Down go to the next field, Shift-Tab and Up to the
// previous one; at field 1 and at the last field the key leaves the cursor
// where it is.  A click of the left mouse button on a field (one of its
// places) moves the cursor there as a move key would, a click elsewhere
// does nothing; a left button whose position is not known is Enter.  F10 completes the form; Esc and the
// right mouse button end it (ignored when Esc is not allowed).  Left,
// Right, Home, End, Backspace, Del edit inside the field; Alt-D empties it;
// the first character typed in a field replaces its text (field_editor.h).
// Alt-E asks kEraseAllQuestion on MessageRow: Y (either case) empties every
// field on the screen and puts the cursor on field 1; any other key leaves
// everything as it was.  A refused character beeps; other keys are ignored.
//
// The per-key procedure (KeyProc, when set) is called with every key the
// form reads between its messages and questions, before the form acts on
// it, with the key, the number of the field under the cursor and an action
// code of FormActionNone.  It may change all three: a key replaced by 0 is
// ignored; a different field number (1..n) moves the cursor there as a
// move key would; FormActionComplete completes the form as F10 does,
// FormActionCancel ends it as Esc does (also when Esc is not allowed).
// The mouse buttons reach it already turned into Enter and Esc; a click
// on a field does not reach it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/key_help.h"
#include "kit/text.h"

namespace kit {

enum class FieldKind { Text, NumberText, Amount };

struct FormField {
  FieldKind Kind = FieldKind::Text;
  int Column = 1;
  int Row = 1;
  std::string Picture;          // one code per place; its length is the room
  std::string* Text = nullptr;  // Text and NumberText
  double* Amount = nullptr;     // Amount
  double Min = 0;               // Amount: the range
  double Max = 0;
};

enum FormAction : int { FormActionNone = 0, FormActionComplete = 1, FormActionCancel = 2 };

using FormKeyProc = void (*)(int& key, int& field, int& action);

struct Form {
  std::vector<FormField> Fields;
  uint8_t CurrentFieldAttr = Attr(Yellow, Black);  // the field under the cursor
  uint8_t OtherFieldAttr = Attr(LightGray, Black);
  int MessageRow = 24;
  uint8_t MessageAttr = Attr(Yellow, Black);
  bool EscAllowed = true;
  bool DotsInEmptyPlaces = true;  // empty places show character 250, else blanks
  bool BlankWhenZero = true;      // an amount of 0 shows as an empty field
  FormKeyProc KeyProc = nullptr;
  // F1: the screen's keys (its F10 and Esc among them), the form's own
  // moving between fields after them; without them F10 and Esc as the
  // form takes them.
  std::string_view HelpTitle = "Entry Form";
  std::span<const KeyHelp> Help = {};
};

constexpr std::string_view kFormInvalidNumberMessage = "Invalid number - press any key ... and make correction!";
constexpr std::string_view kEraseAllQuestion = "Erase all entries!  Are you sure? (Y/N)";
// "Error value must be in the range " min " to " max " - press any key &
// correct", the bounds as RangeBoundText gives them ("0 to 10000").
std::string FormRangeMessage(double min, double max);

// Each returns the number of the field added (1 for the first).
int AddTextField(Form& form, int column, int row, std::string& variable, std::string_view picture);
int AddNumberTextField(Form& form, int column, int row, std::string& variable, int width);
int AddAmountField(Form& form, int column, int row, double& variable, int width, double min, double max);

// Runs the form from field 1 until F10 or Esc; returns host::KeyF10 or
// host::KeyEsc.  The cursor shows on the field while the form runs and is
// put back where and as it was when it ends.
int RunForm(Form& form);

// Draws every field from its variable in OtherFieldAttr.
void DrawFormFields(const Form& form);

}  // namespace kit

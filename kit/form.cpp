// Entry forms.
#include "kit/form.h"

#include "host/keys.h"
#include "figures/amount_text.h"
#include "kit/field_editor.h"
#include "kit/message.h"

namespace kit {
namespace {

int Width(const FormField& field) { return static_cast<int>(field.Picture.size()); }

// The text a field shows for the value its variable holds now.
std::string VariableText(const Form& form, const FormField& field) {
  if (field.Kind == FieldKind::Amount) return figures::FieldAmountText(*field.Amount, Width(field), form.BlankWhenZero);
  return field.Text->substr(0, field.Picture.size());
}

void DrawField(const Form& form, const FormField& field, std::string_view text, uint8_t attribute) {
  DrawFieldText(field.Column, field.Row, Width(field), text,
                {attribute, form.DotsInEmptyPlaces ? kMiddleDotChar : ' ', 0});
}

// One run of a form.  Texts holds what every field shows; for the field
// under the cursor the editor holds it, and Texts is brought up to date
// (Sync) before anything reads it.
struct FormRun {
  Form& F;
  std::vector<std::string> Texts;
  int Current = 0;
  FieldEditor Editor;
  std::string Entered;  // the current field's text when the cursor came in
};

const FormField& FieldOf(const FormRun& run, int i) { return run.F.Fields[static_cast<size_t>(i)]; }
std::string& TextOf(FormRun& run, int i) { return run.Texts[static_cast<size_t>(i)]; }
int FieldCount(const FormRun& run) { return static_cast<int>(run.F.Fields.size()); }

void Sync(FormRun& run) { TextOf(run, run.Current) = run.Editor.Text; }

void DrawCurrent(const FormRun& run) {
  const FormField& field = FieldOf(run, run.Current);
  DrawField(run.F, field, run.Editor.Text, run.F.CurrentFieldAttr);
  PlaceFieldCursor(run.Editor, field.Column, field.Row);
}

// Puts the cursor on field i without checking or storing the one it leaves,
// whose text must be in Texts already.
void Focus(FormRun& run, int i) {
  DrawField(run.F, FieldOf(run, run.Current), TextOf(run, run.Current), run.F.OtherFieldAttr);
  run.Current = i;
  StartEditing(run.Editor, FieldOf(run, i).Picture, TextOf(run, i));
  run.Entered = run.Editor.Text;
  DrawCurrent(run);
}

bool Changed(const FormRun& run, int i) {
  return run.Texts[static_cast<size_t>(i)] != VariableText(run.F, FieldOf(run, i));
}

// The number field i stands for; false with the message when it is refused.
bool ReadValue(const FormRun& run, int i, std::string& message) {
  const FormField& field = FieldOf(run, i);
  if (field.Kind == FieldKind::Text) return true;
  double value = 0;
  if (field.Kind == FieldKind::Amount && !Changed(run, i)) {
    value = *field.Amount;
  } else if (!figures::ParseAmount(run.Texts[static_cast<size_t>(i)], value)) {
    message = kFormInvalidNumberMessage;
    return false;
  }
  if (field.Kind == FieldKind::Amount && (value < field.Min || value > field.Max)) {
    message = FormRangeMessage(field.Min, field.Max);
    return false;
  }
  return true;
}

constexpr KeyHelp kRefusedFieldKeys[] = {
    {"Esc", "Back to the field with the text it had before"},
    {"Any other key", "Back to the field to mend it"},
};
constexpr HelpPage kRefusedFieldPage = {"Entry Not Taken", kRefusedFieldKeys};

// Checks field i; a refused field takes the cursor, shows its message and,
// on Esc, gets back the text it had when the cursor came in.
bool Check(FormRun& run, int i) {
  Sync(run);
  std::string message;
  if (ReadValue(run, i, message)) return true;
  if (i != run.Current) Focus(run, i);
  if (MessageUntilKey(run.F.MessageRow, message, run.F.MessageAttr, &kRefusedFieldPage) == host::KeyEsc) {
    StartEditing(run.Editor, FieldOf(run, i).Picture, run.Entered);
    Sync(run);
    DrawCurrent(run);
  }
  return false;
}

// Stores field i (checked before) into its variable.  A field still showing
// what its variable holds leaves the variable as it is, so that an amount
// keeps every digit and a text longer than its field is not cut.
void Store(FormRun& run, int i) {
  const FormField& field = FieldOf(run, i);
  std::string& text = TextOf(run, i);
  if (!Changed(run, i)) return;
  if (field.Kind == FieldKind::Amount) {
    double value = 0;
    figures::ParseAmount(text, value);
    *field.Amount = value;
  } else {
    *field.Text = text;
  }
  text = VariableText(run.F, field);
}

void MoveTo(FormRun& run, int i) {
  if (i < 0 || i >= FieldCount(run) || i == run.Current) return;
  if (!Check(run, run.Current)) return;
  Store(run, run.Current);
  Focus(run, i);
}

// F10: true when every field to be stored passed its check and was stored.
bool Complete(FormRun& run) {
  if (!Check(run, run.Current)) return false;
  for (int i = 0; i < FieldCount(run); ++i)
    if (i != run.Current && Changed(run, i) && !Check(run, i)) return false;
  for (int i = 0; i < FieldCount(run); ++i) Store(run, i);
  return true;
}

constexpr KeyHelp kEraseAllKeys[] = {{"Y", "Erase every entry of the form"}, {"Any other key", "Keep them"}};
constexpr HelpPage kEraseAllPage = {"Erase All Entries", kEraseAllKeys};

void EraseAll(FormRun& run) {
  int key = QuestionUntilKey(run.F.MessageRow, kEraseAllQuestion, run.F.MessageAttr, &kEraseAllPage);
  if (key != 'Y' && key != 'y') return;
  for (int i = 0; i < FieldCount(run); ++i) {
    TextOf(run, i).clear();
    DrawField(run.F, FieldOf(run, i), "", run.F.OtherFieldAttr);
  }
  Focus(run, 0);
}

// The field a click at a position lands on (its row, from its first place
// to its last), or -1.
int FieldAt(const Form& form, host::ClickPosition at) {
  for (size_t i = 0; i < form.Fields.size(); ++i) {
    const FormField& field = form.Fields[i];
    if (at.Row == field.Row && at.Column >= field.Column &&
        at.Column < field.Column + static_cast<int>(field.Picture.size()))
      return static_cast<int>(i);
  }
  return -1;
}

constexpr KeyHelp kFormEndingKeys[] = {{"F10", "Finish the form"}, {"Esc", "Leave the form"}};
constexpr KeyHelp kFormMovingKeys[] = {
    {"Enter Tab Down", "Next field"},
    {"Up Shift-Tab", "Previous field"},
    {"Alt-E", "Erase all entries"},
    {"Mouse click", "Go to the field clicked"},
};

int Run(FormRun& run) {
  const HelpPage page = {run.F.HelpTitle, run.F.Help.empty() ? std::span<const KeyHelp>(kFormEndingKeys) : run.F.Help,
                         kFormMovingKeys, kFieldEditingKeys};
  KeyHelpScope help(page);
  for (;;) {
    DrawCurrent(run);
    int key = kit::ReadKey();
    const host::ClickPosition click = host::LastClickPosition();
    if (key == host::KeyLeftButton && click.Known()) {
      MoveTo(run, FieldAt(run.F, click));
      continue;
    }
    if (key == host::KeyLeftButton) key = host::KeyEnter;
    if (key == host::KeyRightButton) key = host::KeyEsc;
    int action = FormActionNone;
    if (run.F.KeyProc != nullptr) {
      int field = run.Current + 1;
      run.F.KeyProc(key, field, action);
      if (field != run.Current + 1) MoveTo(run, field - 1);
    }
    if (action == FormActionComplete && Complete(run)) return host::KeyF10;
    if (action == FormActionCancel) return host::KeyEsc;
    switch (key) {
      case host::KeyNone:
        break;
      case host::KeyEnter:
      case host::KeyTab:
      case host::KeyDown:
        MoveTo(run, run.Current + 1);
        break;
      case host::KeyShiftTab:
      case host::KeyUp:
        MoveTo(run, run.Current - 1);
        break;
      case host::KeyF10:
        if (Complete(run)) return host::KeyF10;
        break;
      case host::KeyEsc:
        if (run.F.EscAllowed) return host::KeyEsc;
        break;
      case host::KeyAltE:
        EraseAll(run);
        break;
      default:
        EditField(run.Editor, key);
        break;
    }
  }
}

FormField& AddField(Form& form, FieldKind kind, int column, int row, std::string picture) {
  FormField field;
  field.Kind = kind;
  field.Column = column;
  field.Row = row;
  field.Picture = std::move(picture);
  form.Fields.push_back(field);
  return form.Fields.back();
}

std::string NumberPicture(int width) { return std::string(static_cast<size_t>(width > 0 ? width : 0), '#'); }

}  // namespace

std::string FormRangeMessage(double min, double max) {
  return "Error value must be in the range " + figures::RangeBoundText(min) + " to " + figures::RangeBoundText(max) +
         " - press any key & correct";
}

int AddTextField(Form& form, int column, int row, std::string& variable, std::string_view picture) {
  AddField(form, FieldKind::Text, column, row, std::string(picture)).Text = &variable;
  return static_cast<int>(form.Fields.size());
}

int AddNumberTextField(Form& form, int column, int row, std::string& variable, int width) {
  AddField(form, FieldKind::NumberText, column, row, NumberPicture(width)).Text = &variable;
  return static_cast<int>(form.Fields.size());
}

int AddAmountField(Form& form, int column, int row, double& variable, int width, double min, double max) {
  FormField& field = AddField(form, FieldKind::Amount, column, row, NumberPicture(width));
  field.Amount = &variable;
  field.Min = min;
  field.Max = max;
  return static_cast<int>(form.Fields.size());
}

void DrawFormFields(const Form& form) {
  for (const FormField& field : form.Fields) DrawField(form, field, VariableText(form, field), form.OtherFieldAttr);
}

int RunForm(Form& form) {
  if (form.Fields.empty()) return host::KeyEsc;
  const CursorState cursor = SaveCursor();
  FormRun run{form, {}, 0, {}, {}};
  for (const FormField& field : form.Fields) run.Texts.push_back(VariableText(form, field));
  DrawFormFields(form);
  StartEditing(run.Editor, form.Fields[0].Picture, run.Texts[0]);
  run.Entered = run.Editor.Text;
  ShowCursor();
  int key = Run(run);
  DrawFormFields(form);
  RestoreCursor(cursor);
  return key;
}

}  // namespace kit

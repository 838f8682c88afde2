// The church-data screen: a form over the six church fields of the
// in-memory configuration.
//
// The form stores each field into Config as the cursor leaves it, so a
// field left before Esc keeps its new text in memory (reports printed later
// show it, and the next save writes it); only F10 saves the file.
#include <string>
#include <string_view>

#include "host/keys.h"
#include "kit/form.h"
#include "kit/text.h"
#include "kit/window.h"
#include "program/settings.h"
#include "shell/config.h"

namespace program {
namespace {

constexpr int kLeft = 10, kTop = 7, kRight = 69, kBottom = 13;
const uint8_t kWindowAttr = kit::Attr(kit::Black, kit::Cyan);
const uint8_t kCurrentFieldAttr = kit::Attr(kit::Yellow, kit::Red);

// Each field on the row of its label; in the order of the form's chain.
struct Field {
  int LabelColumn;
  std::string_view Label;
  int Column, Row;
  std::string shell::ConfigRecord::*Variable;
  char PictureCode;
  size_t Length;
};

constexpr Field kFields[] = {
    {12, "Name:", 18, 9, &shell::ConfigRecord::ChurchName, '*', shell::kChurchNameRoom},
    {12, "Street:", 20, 10, &shell::ConfigRecord::ChurchStreet, '*', shell::kChurchStreetRoom},
    {12, "City:", 18, 11, &shell::ConfigRecord::ChurchCity, '*', shell::kChurchCityRoom},
    {41, "State:", 48, 11, &shell::ConfigRecord::ChurchState, '@', shell::kChurchStateRoom},
    {52, "Zip:", 57, 11, &shell::ConfigRecord::ChurchZip, '#', shell::kChurchZipRoom},
    {12, "Phone:", 19, 12, &shell::ConfigRecord::ChurchPhone, '#', shell::kChurchPhoneRoom},
};

constexpr kit::KeyHelp kChurchDataKeys[] = {
    {"F10", "Save the church data"},
    {"Esc", "Leave without saving the file"},
};

void DrawChurchDataWindow() {
  kit::PushWindow({kLeft, kTop, kRight, kBottom, kit::Frame::Double, kWindowAttr, kWindowAttr, false});
  kit::WriteCentredBetween(kLeft, kRight, kTop, " CHURCH DATA ", kWindowAttr);
  for (const Field& field : kFields) kit::WriteText(field.LabelColumn, field.Row, field.Label, kWindowAttr);
  kit::WriteCentredBetween(kLeft, kRight, kBottom, " Press F10 when done ", kWindowAttr);
}

}  // namespace

void EditChurchData() {
  DrawChurchDataWindow();
  kit::Form form;
  form.CurrentFieldAttr = kCurrentFieldAttr;
  form.OtherFieldAttr = kWindowAttr;
  form.MessageRow = 24;
  form.MessageAttr = kWindowAttr;
  form.HelpTitle = "Church Data";
  form.Help = kChurchDataKeys;
  for (const Field& field : kFields)
    kit::AddTextField(form, field.Column, field.Row, shell::Config.*field.Variable,
                      std::string(field.Length, field.PictureCode));
  if (kit::RunForm(form) == host::KeyF10) shell::SaveConfig();
  kit::PopWindow();
}

}  // namespace program

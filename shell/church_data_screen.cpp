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
#include "shell/config.h"
#include "shell/settings.h"

namespace shell {
namespace {

constexpr int kLeft = 10, kTop = 7, kRight = 69, kBottom = 13;
const uint8_t kWindowAttr = kit::Attr(kit::Black, kit::Cyan);
const uint8_t kCurrentFieldAttr = kit::Attr(kit::Yellow, kit::Red);

struct Label {
  int Column, Row;
  std::string_view Text;
};

constexpr Label kLabels[] = {
    {12, 9, "Name:"}, {12, 10, "Street:"}, {12, 11, "City:"}, {41, 11, "State:"}, {52, 11, "Zip:"}, {12, 12, "Phone:"},
};

struct Field {
  int Column, Row;
  std::string ConfigRecord::*Variable;
  char PictureCode;
  size_t Length;
};

// In the order of the form's chain.
constexpr Field kFields[] = {
    {18, 9, &ConfigRecord::ChurchName, '*', kChurchNameRoom},
    {20, 10, &ConfigRecord::ChurchStreet, '*', kChurchStreetRoom},
    {18, 11, &ConfigRecord::ChurchCity, '*', kChurchCityRoom},
    {48, 11, &ConfigRecord::ChurchState, '@', kChurchStateRoom},
    {57, 11, &ConfigRecord::ChurchZip, '#', kChurchZipRoom},
    {19, 12, &ConfigRecord::ChurchPhone, '#', kChurchPhoneRoom},
};

void DrawChurchDataWindow() {
  kit::PushWindow({kLeft, kTop, kRight, kBottom, kit::Frame::Double, kWindowAttr, kWindowAttr, false});
  kit::WriteCentredBetween(kLeft, kRight, kTop, " CHURCH DATA ", kWindowAttr);
  for (const Label& label : kLabels) kit::WriteText(label.Column, label.Row, label.Text, kWindowAttr);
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
  for (const Field& field : kFields)
    kit::AddTextField(form, field.Column, field.Row, Config.*field.Variable, std::string(field.Length, field.PictureCode));
  if (kit::RunForm(form) == host::KeyF10) SaveConfig();
  kit::PopWindow();
}

}  // namespace shell

/*
 * Puts keys and snapshot requests into the headless queue, where they wait until the browse runs,
 * and afterwards reads the snapshots by number. Each Step adds one snapshot, so a test can count
 * its steps to know which one to look at.
 */
#include "accounts/tests/browse_script.h"

#include "accounts/tests/accounts_test_support.h"
#include "host/headless.h"
#include "host/keys.h"

namespace accounts::testing {

using host::headless::Type;
using host::headless::TypeSnapshot;
using host::headless::TypeText;

void Step(std::initializer_list<int> keys) {
  Type(keys);
  TypeSnapshot();
}

void FindByNumber(std::string_view number) {
  Type(host::KeyF8);
  TypeText(number);
  Step({host::KeyEnter});
}

void FindByName(std::string_view name) {
  // Enter on the empty number prompt leads on to the name prompt.
  Type({host::KeyF8, host::KeyEnter});
  TypeText(name);
  Step({host::KeyEnter});
}

void CloseBox() { Step({' '}); }

void TypeSunday(std::string_view sunday) {
  Type(host::KeyF9);
  TypeText(sunday);
  Step({host::KeyEnter});
}

std::vector<std::string> ShownEnvelopes() {
  std::vector<std::string> shown;
  for (int i = 0; i < host::headless::SnapshotCount(); ++i) shown.push_back(ShownEnvelope(i));
  return shown;
}

std::string BoxMessage(int snapshot, std::string_view message) {
  const int length = static_cast<int>(message.size());
  // The box is centred on column 40: a message of 25 characters gives left = 40 - 12 = 28, with
  // the text from column 30. The corner looked for at row 9 tells whether a box of that width is
  // there.
  const int left = 40 - length / 2;
  if (host::headless::SnapshotTextAt(snapshot, left, 9, 1) != "\xC9") return "";
  std::string text = host::headless::SnapshotTextAt(snapshot, left + 2, 10, length);
  return text;
}

}  // namespace accounts::testing

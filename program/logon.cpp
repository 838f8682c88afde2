// The title screen and the log-on.
#include "program/logon.h"

#include <string>

#include "calendar/calendar.h"
#include "host/keys.h"
#include "host/password.h"
#include "kit/beeps.h"
#include "kit/key_help.h"
#include "kit/line_input.h"
#include "kit/text.h"
#include "kit/wait.h"
#include "kit/window.h"
#include "shell/background.h"
#include "shell/color_scheme.h"
#include "shell/config.h"
#include "shell/end_program.h"
#include "shell/program_window.h"
#include "shell/session.h"

namespace program {
namespace {

// Shows the title window, waits for F10 or Alt X and then checks the password. TitleScreen runs
// the whole log-on and calls AskPassword up to three times; AskPassword compares the typed text
// with the two hashes held in shell and leaves the level in shell::IsSupervisor. A good log-on
// goes on to the check of the other level's hash, which reads that flag to know which hash to
// test. The configuration must therefore be loaded before the title screen is shown.
constexpr int kTries = 3;
constexpr int kLeft = 20, kTop = 5, kRight = 60, kBottom = 16;

constexpr kit::KeyHelp kTitleKeys[] = {{"F10 (Alt-0)", "Log on"}, {"Alt X", "Quit Tithora"}};
constexpr kit::HelpPage kTitlePage = {"Title Screen", kTitleKeys};
constexpr kit::KeyHelp kPasswordKeys[] = {
    {"Enter", "Log on with the password typed"},
    {"Esc", "A wrong try; the third ends the program"},
};

void DrawTitleWindow() {
  const shell::ColorSet& c = shell::ColorScheme;
  uint8_t frame = kit::Attr(c.FrameColor, c.WindowColor);
  uint8_t text = kit::Attr(c.TextColor, c.WindowColor);
  kit::PushWindow({kLeft, kTop, kRight, kBottom, kit::Frame::Blank, frame, text, true});
  kit::HorizontalLine(kTop, kLeft, kRight, frame, kit::kUpperHalfBlockChar);
  auto centred = [&](int row, const std::string& s) { kit::WriteCentredBetween(kLeft, kRight, row, s, text); };
  centred(7, "T I T H O R A");
  centred(8, std::string("General ") + kit::kMaskChar + " Building");
  centred(9, "Version 1.1");
  centred(11, "Today is " + calendar::TodayText);
  kit::HorizontalLine(12, kLeft, kRight, text);
  centred(14, "Press F10 to Log On");
  centred(15, "Press Alt X to Quit");
}

// After a good log-on: the password of the other level that no password
// can open any more (its hash in TITHORA.CFG damaged) is said, so that it
// does not pass for three wrong tries.
void NameDamagedPasswordOfTheOtherLevel() {
  // The level just logged on has proved its own hash, so the other one is tested: after a
  // supervisor log-on the user's hash, and the other way round.
  const bool supervisor = shell::IsSupervisor;
  if (host::PasswordHashSound(supervisor ? shell::UserPasswordHash : shell::SupervisorPasswordHash)) return;
  const std::string lines[] = {
      supervisor ? "The user password kept in TITHORA.CFG is damaged:"
                 : "The supervisory password kept in TITHORA.CFG is",
      supervisor ? "no password opens the user level.  Set a new one"
                 : "damaged: no password opens the supervisory level.",
      supervisor ? "with \"change User password\" (Maintenance Menu)."
                 : "Call the supervisor: a backup of TITHORA.CFG, or",
      supervisor ? "" : "a new installation, brings it back.",
  };
  kit::ErrorBeep();
  shell::PushProgramWindow(11, 7, 68, 15, " PASSWORD DAMAGED ");
  const uint8_t text = shell::WindowTextAttribute();
  int row = 10;
  // The four lines fill rows 10 to 13 of a window that spans rows 7 to 15; the supervisor's text
  // needs three, so its fourth is empty.
  for (const std::string& line : lines) kit::WriteText(13, row++, line, text);
  kit::WriteCentredBetween(11, 68, 15, " Press any key ", text);
  kit::WaitForAnyKey();
  kit::PopWindow();
}

}  // namespace

void TitleScreen() {
  DrawTitleWindow();
  // Keys typed before the title window was up are dropped, so that an old F10 or Alt X does not
  // act on it.
  host::DiscardKeys();
  for (;;) {
    kit::KeyHelpScope help(kTitlePage);
    int key = kit::ReadKey();
    if (key == host::KeyF10) break;
    if (key == host::KeyAltX) shell::EndProgram(host::kExitNormal);
  }
  kit::PopWindow();
  // The third wrong try beeps like the first two; the loop then ends and the program with it.
  for (int attempt = 1; attempt <= kTries; ++attempt) {
    if (AskPassword()) {
      NameDamagedPasswordOfTheOtherLevel();
      return;
    }
    kit::ErrorBeep();
  }
  shell::EndProgram(host::kExitInvalidPassword);
}

bool AskPassword() {
  std::string typed;
  int key = kit::ReadLine({26, 9, "Enter Password: ", 10, kit::Frame::Double, kPasswordKeys}, kit::LineKind::Hidden,
                          typed);
  // After Esc the comparisons below still run, on the wiped text, so leaving the prompt takes the
  // same path as a typed password.
  if (key != host::KeyEnter) host::WipePassword(typed);
  kit::HideCursor();
  // The supervisor's hash is tried first and decides the level; the user's is tried when that one
  // fails.
  bool supervisor = host::PasswordMatches(shell::SupervisorPasswordHash, typed);
  bool matched = supervisor || host::PasswordMatches(shell::UserPasswordHash, typed);
  host::WipePassword(typed);
  // Set on a failed try too: a wrong password leaves the level at user, not at that of an earlier
  // log-on.
  shell::IsSupervisor = supervisor;
  shell::CopyBackgroundScreen();
  return matched;
}

}  // namespace program

// The two password screens: a new user or supervisor password, typed twice.
//
// A mistyped new supervisor password would lock the supervisor out for
// good, so the new password is asked for a second time in the same window
// and changed only when both entries are the same.  The typed texts are
// wiped as soon as they are hashed or turned away.  A new password equal
// to the other level's is turned away too: a user told the user password
// would otherwise have the supervisor's level.
#include <span>
#include <string>
#include <string_view>

#include "host/keys.h"
#include "host/password.h"
#include "kit/beeps.h"
#include "kit/line_input.h"
#include "kit/text.h"
#include "kit/wait.h"
#include "kit/window.h"
#include "program/settings.h"
#include "shell/color_scheme.h"
#include "shell/config.h"

namespace program {
namespace {

constexpr int kPromptRow = 7;
constexpr int kNoticeRow = 10;
constexpr std::string_view kPasswordsDiffer = "PASSWORDS DIFFER - NOT CHANGED";
constexpr std::string_view kLevelsShareAPassword = "the user and supervisor passwords must differ";

// Each repeat prompt is as long as its first prompt, so the field stays in
// the same columns.
struct PasswordScreen {
  int Column;
  std::string_view Prompt;
  std::string_view RepeatPrompt;
};

constexpr PasswordScreen kUserScreen{25, "Enter User Password: ", "Repeat User Password:"};
constexpr PasswordScreen kSupervisorScreen{22, "Enter Supervisor Password: ", "Repeat Supervisor Password:"};
static_assert(kUserScreen.Prompt.size() == kUserScreen.RepeatPrompt.size());
static_assert(kSupervisorScreen.Prompt.size() == kSupervisorScreen.RepeatPrompt.size());

constexpr kit::KeyHelp kNewPasswordKeys[] = {
    {"Enter", "Take it and type it again (empty: nothing changes)"},
    {"Esc", "Leave; the password stays as it was"},
};
constexpr kit::KeyHelp kRepeatKeys[] = {
    {"Enter", "Change the password if both entries are the same"},
    {"Esc", "Leave; the password stays as it was"},
};

// True when the entry ended with Enter; Esc (or the right button) leaves
// the text empty.
bool ReadPassword(const PasswordScreen& screen, std::string_view prompt, std::string& typed) {
  const std::span<const kit::KeyHelp> keys = prompt == screen.Prompt ? kNewPasswordKeys : kRepeatKeys;
  int key = kit::ReadLine({screen.Column, kPromptRow, prompt, static_cast<int>(host::kMaxPasswordLength),
                           kit::Frame::Double, keys},
                          kit::LineKind::Hidden, typed);
  return key == host::KeyEnter;
}

void ShowRefusal(std::string_view notice) {
  int column = kit::CentredColumn(static_cast<int>(notice.size()));
  kit::PushArea(column, kNoticeRow, column + static_cast<int>(notice.size()) - 1, kNoticeRow);
  kit::WriteText(column, kNoticeRow, notice, shell::ColorScheme.HighlightText, shell::ColorScheme.WindowColor);
  kit::TimedWait(5000);
  kit::PopWindow();
}

// Puts the new password's hash into fresh; false when nothing is to
// change.  A repeat that differs, a password that is the other level's,
// and a hash that cannot be made (too little memory), sound the error
// beep.
bool AskNewPassword(const PasswordScreen& screen, const host::PasswordRoom& current,
                    const host::PasswordRoom& otherLevel, host::PasswordRoom& fresh) {
  std::string first, repeated;
  bool repeatAsked = ReadPassword(screen, screen.Prompt, first) && !first.empty() &&
                     !host::PasswordMatches(current, first) && ReadPassword(screen, screen.RepeatPrompt, repeated);
  bool same = repeatAsked && repeated == first;
  bool otherLevels = same && host::PasswordMatches(otherLevel, first);
  bool hashed = same && !otherLevels && host::HashPassword(first, fresh);
  host::WipePassword(first);
  host::WipePassword(repeated);
  if (repeatAsked && !hashed) kit::ErrorBeep();
  if (repeatAsked && !same) ShowRefusal(kPasswordsDiffer);
  if (otherLevels) ShowRefusal(kLevelsShareAPassword);
  return hashed;
}

void ChangePassword(const PasswordScreen& screen, host::PasswordRoom& hash, const host::PasswordRoom& otherLevel) {
  host::PasswordRoom fresh{};
  if (!AskNewPassword(screen, hash, otherLevel, fresh)) return;
  hash = fresh;
  shell::SaveConfig();
}

}  // namespace

void ChangeUserPassword() { ChangePassword(kUserScreen, shell::UserPasswordHash, shell::SupervisorPasswordHash); }

void ChangeSupervisorPassword() { ChangePassword(kSupervisorScreen, shell::SupervisorPasswordHash, shell::UserPasswordHash); }

}  // namespace program

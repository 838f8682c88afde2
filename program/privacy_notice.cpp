// The notice of a data directory open to others.
#include "program/privacy_notice.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "host/dos_path.h"
#include "kit/beeps.h"
#include "kit/text.h"
#include "kit/wait.h"
#include "kit/window.h"
#include "shell/config.h"
#include "shell/program_window.h"

namespace program {
namespace {

constexpr mode_t kOthersAccess = S_IRWXG | S_IRWXO;
constexpr int kLeft = 3, kRight = 78, kTop = 7;
constexpr size_t kLineRoom = kRight - kLeft - 3;

constexpr kit::KeyHelp kPrivacyKeys[] = {
    {"Any other key", "Go on; others can read the files until then"},
};
constexpr kit::HelpPage kPrivacyPage = {"Privacy", kPrivacyKeys};

bool noticeShown = false;

bool GrantsOthers(const std::string& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0 && !S_ISLNK(status.st_mode) && (status.st_mode & kOthersAccess) != 0;
}

// A program beside the data files (TITHORA.EXE of an installation that
// keeps its data in its own directory) holds no donor's data: a regular
// file its owner may run is left out of the check.
bool IsProgramFile(const std::string& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & S_IXUSR) != 0;
}

// "'it'\''s'": a path as a shell takes it whatever it holds.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

bool OpenToOthers(const std::string& hostDirectory) {
  if (GrantsOthers(hostDirectory)) return true;
  DIR* dir = ::opendir(hostDirectory.c_str());
  if (dir == nullptr) return false;
  bool open = false;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = hostDirectory + "/" + std::string(name);
    if (GrantsOthers(path) && !IsProgramFile(path)) {
      open = true;
      break;
    }
  }
  ::closedir(dir);
  return open;
}

std::string CloseToOthersCommand(const std::string& hostDirectory) {
  return "chmod -R go= " + ShellQuoted(hostDirectory);
}

void NoticeDataOpenToOthers() {
  if (noticeShown) return;
  std::string directory = host::AbsoluteHostPath(shell::DataPath.empty() ? "." : shell::DataPath);
  if (directory.empty() || !OpenToOthers(directory)) return;
  noticeShown = true;
  // The command in lines of the window's width: a long path goes on.
  std::string command = CloseToOthersCommand(directory);
  std::vector<std::string> lines;
  for (size_t at = 0; at < command.size(); at += kLineRoom) lines.push_back(command.substr(at, kLineRoom));
  lines.resize(std::min<size_t>(lines.size(), 4));
  const int bottom = kTop + 6 + static_cast<int>(lines.size());
  kit::ErrorBeep();
  shell::PushProgramWindow(kLeft, kTop, kRight, bottom, " PRIVACY ");
  const uint8_t text = shell::WindowTextAttribute();
  kit::WriteText(kLeft + 2, kTop + 3, "Other accounts of this machine can read the donors' data files.", text);
  kit::WriteText(kLeft + 2, kTop + 4, "To keep them to yourself, type in a shell:", text);
  for (size_t i = 0; i < lines.size(); ++i)
    kit::WriteText(kLeft + 2, kTop + 5 + static_cast<int>(i), lines[i], text);
  kit::WriteCentredBetween(kLeft, kRight, bottom, " Press any key ", text);
  kit::WaitForAnyKey(&kPrivacyPage);
  kit::PopWindow();
}

}  // namespace program

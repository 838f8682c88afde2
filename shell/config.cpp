// TITHORA.CFG: its coding, loading and saving.
#include "shell/config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "host/dos_path.h"
#include "host/exit.h"
#include "host/exit_codes.h"
#include "host/io.h"
#include "host/run_time_errors.h"
#include "kit/beeps.h"
#include "kit/text.h"
#include "kit/wait.h"
#include "kit/window.h"
#include "store/counted_text.h"

namespace shell {

// Turns the configuration into its 512-byte form and back, reads it at start and replaces the file
// on each save. EncodeConfig and DecodeConfig walk the same two tables, so both agree on where a
// field lies. LoadConfig copies the passwords and the data path out of Config into working
// globals; SaveConfig copies them back first, so a change made to those fields in Config alone is
// lost. WriteConfigFile only reports how it ended, and SaveConfig makes of that a message or the
// end of the program. The assertions hold the fields edge to edge, a length byte before each text:
// 0 + 50 + 1 = 51 for the street.
static_assert(kChurchStreetOffset == kChurchNameOffset + kChurchNameRoom + 1);
static_assert(kChurchCityOffset == kChurchStreetOffset + kChurchStreetRoom + 1);
static_assert(kChurchStateOffset == kChurchCityOffset + kChurchCityRoom + 1);
static_assert(kChurchZipOffset == kChurchStateOffset + kChurchStateRoom + 1);
static_assert(kChurchPhoneOffset == kChurchZipOffset + kChurchZipRoom + 1);
static_assert(kUserPasswordOffset == kChurchPhoneOffset + kChurchPhoneRoom + 1);
static_assert(kSupervisorPasswordOffset == kUserPasswordOffset + host::kPasswordRoomSize);
static_assert(kDataPathOffset == kSupervisorPasswordOffset + host::kPasswordRoomSize);
static_assert(kConfigRecordSize == kDataPathOffset + kDataPathRoom + 1);

ConfigRecord Config;
host::PasswordRoom UserPasswordHash{};
host::PasswordRoom SupervisorPasswordHash{};
std::string DataPath;

namespace {

using ConfigBytes = std::array<uint8_t, kConfigRecordSize>;

// Reading and writing both go through this table, so a text field of the record left out here
// would be neither saved nor loaded.
constexpr store::TextField<ConfigRecord> kTextFields[] = {
    {&ConfigRecord::ChurchName, kChurchNameOffset, kChurchNameRoom},
    {&ConfigRecord::ChurchStreet, kChurchStreetOffset, kChurchStreetRoom},
    {&ConfigRecord::ChurchCity, kChurchCityOffset, kChurchCityRoom},
    {&ConfigRecord::ChurchState, kChurchStateOffset, kChurchStateRoom},
    {&ConfigRecord::ChurchZip, kChurchZipOffset, kChurchZipRoom},
    {&ConfigRecord::ChurchPhone, kChurchPhoneOffset, kChurchPhoneRoom},
    {&ConfigRecord::DataPath, kDataPathOffset, kDataPathRoom},
};

// The password rooms are raw bytes of a fixed size with no length byte, so they cannot go through
// the text table.
struct PasswordField {
  host::PasswordRoom ConfigRecord::*Room;
  size_t Offset;
};

constexpr PasswordField kPasswordFields[] = {
    {&ConfigRecord::UserPassword, kUserPasswordOffset},
    {&ConfigRecord::SupervisorPassword, kSupervisorPasswordOffset},
};

// The line on the standard error of a failure with TITHORA.CFG.
std::string ConfigFailure(const std::string& what, int errnoValue) {
  return "TITHORA.EXE: " + what + " " + host::DosNameWithHostPath(kConfigFileName) + ": " +
         host::FileFailureText(errnoValue);
}

// A symbolic link in the place of the file is named under the message.
void ShowUnableToSave(int error) {
  const uint8_t yellowOnBlack = kit::Attr(kit::Yellow, kit::Black);
  // For a link the window grows by one row: its bottom edge moves from 7 to 8, which frees row 7
  // for the second line.
  const bool link = error == ELOOP;
  kit::ErrorBeep();
  kit::PushWindow({5, 5, 34, link ? 8 : 7, kit::Frame::Double, yellowOnBlack, yellowOnBlack});
  kit::WriteText(6, 6, "UNABLE TO SAVE CONFIGURATION", yellowOnBlack);
  if (link) kit::WriteText(6, 7, kConfigIsALink, yellowOnBlack);
  kit::TimedWait(5000);
  kit::PopWindow();
}

}  // namespace

void EncodeConfig(const ConfigRecord& record, std::span<uint8_t, kConfigRecordSize> out) {
  store::WriteTextFields<ConfigRecord>(record, kTextFields, out);
  for (const PasswordField& field : kPasswordFields)
    std::ranges::copy(record.*field.Room, out.subspan(field.Offset, host::kPasswordRoomSize).begin());
}

ConfigRecord DecodeConfig(std::span<const uint8_t, kConfigRecordSize> bytes) {
  ConfigRecord record;
  store::ReadTextFields<ConfigRecord>(record, kTextFields, bytes);
  for (const PasswordField& field : kPasswordFields)
    std::ranges::copy(bytes.subspan(field.Offset, host::kPasswordRoomSize), (record.*field.Room).begin());
  return record;
}

bool WriteConfigRecord(int fd, const ConfigRecord& record) {
  ConfigBytes bytes{};
  EncodeConfig(record, bytes);
  // When the write fails, the && below skips fsync, so errno still tells the caller about the
  // write.
  bool written = host::WriteAll(fd, bytes);
  // On the disk before it takes the place of the old file.
  return written && (::fsync(fd) == 0 || errno == EINVAL);
}

ConfigFileResult WriteConfigFile(std::string_view fileName, const ConfigRecord& record) {
  std::string path = host::HostPath(fileName);
  if (path.empty()) return {ConfigFileWrite::NotCreated, ENOENT};
  // Only a file that may be written is replaced: never a directory, a
  // device or a symbolic link of that name (the rename would put the file
  // in the link's place, or write it where the link points).
  struct stat old;
  // lstat looks at the link itself, where stat would follow it and hide it from the next check.
  // When lstat fails, the name is taken as free and the later calls decide.
  bool replacing = ::lstat(path.c_str(), &old) == 0;
  // This comes before the test for a regular file, which a link would fail too, but with EACCES
  // and so without its own line on the screen.
  if (replacing && S_ISLNK(old.st_mode)) return {ConfigFileWrite::NotCreated, ELOOP};
  if (replacing && !S_ISREG(old.st_mode)) return {ConfigFileWrite::NotCreated, EACCES};
  // A rename needs write permission on the directory, not on the file it replaces, so a
  // write-protected file has to be caught here.
  if (replacing && ::access(path.c_str(), W_OK) != 0) return {ConfigFileWrite::NotCreated, errno};

  // Lying in the same directory, the new file can be renamed over the old one in a single step.
  std::string temporary = path + kConfigTemporarySuffix;
  ::unlink(temporary.c_str());  // left by a save that was stopped
  // O_EXCL makes the open fail if the name has come back since the unlink, instead of writing into
  // a file made by someone else.
  int fd = host::OpenRegularFile(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC);
  if (fd < 0) return {ConfigFileWrite::NotCreated, errno};
  // The error comes in as a value because unlink may change errno.
  auto failed = [&](ConfigFileWrite outcome, int error) {
    ::unlink(temporary.c_str());
    return ConfigFileResult{outcome, error};
  };
  // The mask drops the file-type bits of st_mode and keeps the permission bits.
  if (replacing) ::fchmod(fd, old.st_mode & 07777);
  if (!WriteConfigRecord(fd, record)) {
    int error = errno;
    ::close(fd);
    return failed(ConfigFileWrite::WriteFailed, error);
  }
  // Closing before the rename means that a failure here still finds the old file in place.
  if (::close(fd) != 0) return failed(ConfigFileWrite::CloseFailed, errno);
  if (::rename(temporary.c_str(), path.c_str()) != 0) return failed(ConfigFileWrite::NotCreated, errno);
  // The rename has used up the temporary name, so there is nothing left to remove and failed is
  // not called.
  if (!host::SyncDirectoryOf(path)) return {ConfigFileWrite::WriteFailed, errno};
  return {};
}

void LoadConfig() {
  int fd = host::OpenDosFile(kConfigFileName, O_RDONLY);
  // A directory, a named pipe or a device of that name is no file that DOS
  // could open.
  if (fd < 0) {
    host::SetEndMessage(ConfigFailure("cannot open", errno) + "; start TITHORA.EXE in the directory of its installation");
    host::Halt(host::kExitConfigMissing);
  }
  ConfigBytes bytes{};
  if (!host::ReadAll(fd, bytes)) {
    int error = errno;
    ::close(fd);
    // An errno of 0 means that the file ended before 512 bytes, which gets its own wording; both
    // cases end with the same code.
    host::SetEndMessage(error != 0 ? ConfigFailure("cannot read", error)
                                   : "TITHORA.EXE: " + host::DosNameWithHostPath(kConfigFileName) +
                                         " is damaged: shorter than " + std::to_string(kConfigRecordSize) + " bytes");
    host::Halt(host::kDiskReadError);
  }
  if (::close(fd) != 0) {
    host::SetEndMessage(ConfigFailure("cannot close", errno));
    host::Halt(host::DosErrorCode(errno));
  }

  // The globals are set only after the read and the close have both succeeded.
  Config = DecodeConfig(bytes);
  UserPasswordHash = Config.UserPassword;
  SupervisorPasswordHash = Config.SupervisorPassword;
  DataPath = Config.DataPath;
}

void SaveConfig() {
  Config.UserPassword = UserPasswordHash;
  Config.SupervisorPassword = SupervisorPasswordHash;
  // Config gets the path as the file will hold it, at most 51 characters; DataPath itself stays
  // uncut.
  Config.DataPath = DataPath.substr(0, kDataPathRoom);

  ConfigFileResult result = WriteConfigFile(kConfigFileName, Config);
  switch (result.Outcome) {
    case ConfigFileWrite::Written: break;
    case ConfigFileWrite::NotCreated: ShowUnableToSave(result.Error); break;
    case ConfigFileWrite::WriteFailed:
      // An error of 0 stands for a write that took nothing, and is worded as a full disk.
      host::SetEndMessage(ConfigFailure("cannot save", result.Error != 0 ? result.Error : ENOSPC));
      // No break follows because Halt does not come back.
      host::Halt(host::kDiskWriteError);
    case ConfigFileWrite::CloseFailed:
      host::SetEndMessage(ConfigFailure("cannot save", result.Error));
      host::Halt(host::DosErrorCode(result.Error));
  }
}

}  // namespace shell

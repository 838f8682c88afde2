// TITHORA.CFG: its coding, loading and saving.
#include "shell/core/config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/dos_path.h"
#include "host/exit.h"
#include "kit/beeps.h"
#include "kit/text.h"
#include "kit/wait.h"
#include "kit/window.h"
#include "store/counted_text.h"

namespace shell {

// Codes the configuration field by field into a 512-byte record, and loads and saves that record
// in the named file itself. LoadConfig fills Config and then the working passwords and data path
// from it; SaveConfig goes the other way before it writes. WholeRecord carries both reading and
// writing, so a short transfer is continued in either direction. Of the failures, only a file that
// cannot be opened for saving lets the program go on; the others end it with an exit code. The
// assertions make a changed room or offset stop the build unless its neighbours move too.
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

constexpr int kConfigMissingExitCode = 254;
// Used for each failure of ReadRecord, whether the file is too short or the read itself fails.
constexpr int kReadPastEndError = 100;
constexpr int kDiskWriteError = 101;

using ConfigBytes = std::array<uint8_t, kConfigRecordSize>;

// Repeats a read or a write until the whole record is through; false when
// the file ends or fails first.
template <typename Transfer>
bool WholeRecord(Transfer transfer) {
  // Counts the bytes already through and tells the transfer where to resume: if the first call
  // moves 300, the next one starts at 300 and asks for 212.
  size_t done = 0;
  while (done < kConfigRecordSize) {
    ssize_t n = transfer(done);
    // A signal came before any byte was moved, so the same call is simply made again.
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 is the end of the file in a read and no progress in a write; going on would
    // loop for ever.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool ReadRecord(int fd, ConfigBytes& bytes) {
  return WholeRecord([&](size_t done) { return ::read(fd, bytes.data() + done, bytes.size() - done); });
}

// A directory can be opened for reading on POSIX systems, so a successful open does not rule one
// out. If fstat fails the answer is false, and the read that follows decides.
bool IsDirectory(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

void ShowUnableToSave() {
  const uint8_t yellowOnBlack = kit::Attr(kit::Yellow, kit::Black);
  kit::ErrorBeep();
  // Columns 5 to 34 leave 28 between the sides of the frame, exactly the length of the message.
  kit::PushWindow({5, 5, 34, 7, kit::Frame::Double, yellowOnBlack, yellowOnBlack});
  kit::WriteText(6, 6, "UNABLE TO SAVE CONFIGURATION", yellowOnBlack);
  kit::TimedWait(5000);
  kit::PopWindow();
}

}  // namespace

// Each text gets its room plus one byte for the length: the state takes 3 bytes from 113, the
// length and then two letters.
void EncodeConfig(const ConfigRecord& record, std::span<uint8_t, kConfigRecordSize> out) {
  store::WriteCountedText(out.subspan(kChurchNameOffset, kChurchNameRoom + 1), record.ChurchName);
  store::WriteCountedText(out.subspan(kChurchStreetOffset, kChurchStreetRoom + 1), record.ChurchStreet);
  store::WriteCountedText(out.subspan(kChurchCityOffset, kChurchCityRoom + 1), record.ChurchCity);
  store::WriteCountedText(out.subspan(kChurchStateOffset, kChurchStateRoom + 1), record.ChurchState);
  store::WriteCountedText(out.subspan(kChurchZipOffset, kChurchZipRoom + 1), record.ChurchZip);
  store::WriteCountedText(out.subspan(kChurchPhoneOffset, kChurchPhoneRoom + 1), record.ChurchPhone);
  // Passwords are copied as raw bytes over their whole room, with no length byte.
  std::ranges::copy(record.UserPassword, out.subspan<kUserPasswordOffset, host::kPasswordRoomSize>().begin());
  std::ranges::copy(record.SupervisorPassword,
                    out.subspan<kSupervisorPasswordOffset, host::kPasswordRoomSize>().begin());
  store::WriteCountedText(out.subspan(kDataPathOffset, kDataPathRoom + 1), record.DataPath);
}

// Reads the same ranges that EncodeConfig writes, so a change to a field has to be made in both.
ConfigRecord DecodeConfig(std::span<const uint8_t, kConfigRecordSize> bytes) {
  ConfigRecord record;
  record.ChurchName = store::ReadCountedText(bytes.subspan(kChurchNameOffset, kChurchNameRoom + 1));
  record.ChurchStreet = store::ReadCountedText(bytes.subspan(kChurchStreetOffset, kChurchStreetRoom + 1));
  record.ChurchCity = store::ReadCountedText(bytes.subspan(kChurchCityOffset, kChurchCityRoom + 1));
  record.ChurchState = store::ReadCountedText(bytes.subspan(kChurchStateOffset, kChurchStateRoom + 1));
  record.ChurchZip = store::ReadCountedText(bytes.subspan(kChurchZipOffset, kChurchZipRoom + 1));
  record.ChurchPhone = store::ReadCountedText(bytes.subspan(kChurchPhoneOffset, kChurchPhoneRoom + 1));
  std::ranges::copy(bytes.subspan<kUserPasswordOffset, host::kPasswordRoomSize>(), record.UserPassword.begin());
  std::ranges::copy(bytes.subspan<kSupervisorPasswordOffset, host::kPasswordRoomSize>(),
                    record.SupervisorPassword.begin());
  record.DataPath = store::ReadCountedText(bytes.subspan(kDataPathOffset, kDataPathRoom + 1));
  return record;
}

bool WriteConfigRecord(int fd, const ConfigRecord& record) {
  ConfigBytes bytes{};
  EncodeConfig(record, bytes);
  bool written = WholeRecord([&](size_t done) {
    // A write that returns 0 leaves errno alone; clearing it first keeps an older error from being
    // taken for the cause.
    errno = 0;
    return ::write(fd, bytes.data() + done, bytes.size() - done);
  });
  // On the disk before the program goes on: the file was emptied before
  // it was written.
  return written && (::fsync(fd) == 0 || errno == EINVAL);
}

void LoadConfig() {
  int fd = host::OpenDosFile(kConfigFileName, O_RDONLY);
  if (fd < 0) host::Halt(kConfigMissingExitCode);
  // A directory of that name is no file that DOS could open.
  if (IsDirectory(fd)) {
    ::close(fd);
    host::Halt(kConfigMissingExitCode);
  }
  ConfigBytes bytes{};
  if (!ReadRecord(fd, bytes)) {
    ::close(fd);
    host::Halt(kReadPastEndError);
  }
  if (::close(fd) != 0) host::Halt(host::DosErrorCode(errno));

  // Reached only with a whole record read and the file closed, so a failed load leaves the globals
  // untouched.
  Config = DecodeConfig(bytes);
  UserPasswordHash = Config.UserPassword;
  SupervisorPasswordHash = Config.SupervisorPassword;
  DataPath = Config.DataPath;
}

void SaveConfig() {
  // The working values win over whatever Config holds in these three fields.
  Config.UserPassword = UserPasswordHash;
  Config.SupervisorPassword = SupervisorPasswordHash;
  // Cuts the path to the 51 characters the file has room for, so Config matches what is written.
  Config.DataPath = DataPath.substr(0, kDataPathRoom);

  int fd = host::OpenDosFile(kConfigFileName, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    ShowUnableToSave();
    // The caller is not told; the changed settings stay in memory, and a later save tries again.
    return;
  }
  if (!WriteConfigRecord(fd, Config)) {
    ::close(fd);
    host::Halt(kDiskWriteError);
  }
  // A close can report a write error that came late, so its result is checked as well.
  if (::close(fd) != 0) host::Halt(host::DosErrorCode(errno));
}

}  // namespace shell

// Reading and writing the records' year file of a data directory.
#include "store/records_year.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <span>
#include <string_view>

#include "host/dos_path.h"
#include "host/io.h"
#include "store/account_file_names.h"
#include "store/file_replace.h"

namespace store {
namespace {

// Keeps a directory's year as four ASCII digits in a small file and works out a substitute year
// when that file gives none. Writing goes to a temporary file, which RenameIntoPlace moves over
// the real name: at once in WriteRecordsYear, or in two calls, PrepareNewRecordsYear and
// PutNewRecordsYearInPlace, with the data file's own rename between them. Reading goes through
// ReadYearFile, whose answer ReadRecordsYearState turns into a state and a usable year. Nothing is
// remembered between calls; SettleNewRecordsYear decides from the files it finds.
constexpr size_t kYearDigits = 4;

// The name is appended as it stands, so dataPath must be empty or already end in its separator.
std::string InDataPath(const std::string& dataPath, const char* baseName) {
  return host::CutFileName(dataPath + baseName);
}

// The four digits written and committed to a new file of that name.
bool WriteYearFile(const std::string& dosName, int year) {
  std::array<uint8_t, kYearDigits> digits{};
  // Filled from the last place backwards: 2026 yields 6, 2, 0, 2. Only four places exist, so the
  // year must lie between 0 and 9999.
  for (size_t i = kYearDigits; i-- > 0; year /= 10) digits[i] = static_cast<uint8_t>('0' + year % 10);
  return WriteWholeFile(dosName, digits);
}

bool RenameIntoPlace(const std::string& dataPath) {
  return RenameOverAndCommit(InDataPath(dataPath, kNewRecordsYearFileName),
                             InDataPath(dataPath, kRecordsYearFileName));
}

}  // namespace

std::optional<int> ReadRecordsYear(const std::string& dataPath) {
  return ReadYearFile(InDataPath(dataPath, kRecordsYearFileName));
}

std::optional<int> ReadYearFile(const std::string& dosName) {
  int fd = host::OpenDosFile(dosName, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // Three bytes more than the digits, to see that nothing follows them but
  // the line end an editor may have added (LF or CR LF).
  std::array<uint8_t, kYearDigits + 3> bytes{};
  std::span<uint8_t> room(bytes);
  ssize_t got = 0;
  // One read may deliver less than asked for, so it is repeated until the buffer is full or read
  // returns 0 or an error.
  for (ssize_t n; static_cast<size_t>(got) < room.size() &&
                  (n = ::read(fd, room.data() + got, room.size() - static_cast<size_t>(got))) > 0;)
    got += n;
  ::close(fd);
  // "2026" with CR LF gives got = 6 and a rest of 2 bytes. Below four bytes the length is set to
  // 0, because the unsigned subtraction would wrap.
  const std::string_view rest(reinterpret_cast<const char*>(bytes.data()) + kYearDigits,
                              got > static_cast<ssize_t>(kYearDigits) ? static_cast<size_t>(got) - kYearDigits : 0);
  if (got < static_cast<ssize_t>(kYearDigits) || !(rest.empty() || rest == "\n" || rest == "\r\n"))
    return std::nullopt;
  int year = 0;
  for (size_t i = 0; i < kYearDigits; ++i) {
    if (bytes[i] < '0' || bytes[i] > '9') return std::nullopt;
    year = year * 10 + (bytes[i] - '0');
  }
  if (year < kFirstRecordsYear || year > kLastRecordsYear) return std::nullopt;
  return year;
}

bool WriteRecordsYear(const std::string& dataPath, int year) {
  return WriteYearFile(InDataPath(dataPath, kNewRecordsYearFileName), year) && RenameIntoPlace(dataPath);
}

std::optional<int> DataFileYear(const std::string& dataPath) {
  std::string path = host::HostPath(InDataPath(dataPath, kDataFileName));
  struct stat status {};
  if (path.empty() || ::stat(path.c_str(), &status) != 0) return std::nullopt;
  std::tm local{};
  if (::localtime_r(&status.st_mtime, &local) == nullptr) return std::nullopt;
  // tm_year counts from 1900, so 126 means 2026.
  return local.tm_year + 1900;
}

RecordsYearReading ReadRecordsYearState(const std::string& dataPath, int todayYear) {
  RecordsYearReading reading;
  const std::string yearFile = InDataPath(dataPath, kRecordsYearFileName);
  if (std::optional<int> year = ReadYearFile(yearFile)) {
    reading.State = YearFileState::Certain;
    reading.Year = *year;
    return reading;
  }
  // ReadYearFile gives the same empty answer for an absent file and an unusable one; only the
  // file's existence tells them apart.
  reading.State = host::DosFileExists(yearFile) ? YearFileState::Damaged : YearFileState::Missing;
  std::optional<int> changed = DataFileYear(dataPath);
  reading.GuessedFromDataFile = changed.has_value();
  // The clock or the file time may lie outside the calendar: 2085 becomes 2079.
  reading.Year = std::clamp(changed.value_or(todayYear), kFirstRecordsYear, kLastRecordsYear);
  return reading;
}

std::string YearFileProblem(YearFileState state) {
  switch (state) {
    case YearFileState::Missing: return std::string(kRecordsYearFileName) + " MISSING - RECORDS' YEAR UNKNOWN";
    case YearFileState::Damaged: return std::string(kRecordsYearFileName) + " DAMAGED - RECORDS' YEAR UNKNOWN";
    case YearFileState::Certain: break;
  }
  // Reached for Certain, so an empty text means there is no problem to report.
  return {};
}

std::string YearGuessReason(const RecordsYearReading& reading) {
  if (reading.GuessedFromDataFile) return "the data file was last changed in " + std::to_string(reading.Year);
  return "there is no data file: today's year";
}

bool SetAsideDamagedYearFile(const std::string& dataPath) {
  const std::string aside = InDataPath(dataPath, kSetAsideRecordsYearFileName);
  return host::RenameDosFile(InDataPath(dataPath, kRecordsYearFileName), aside) &&
         host::SyncDosDirectoryOf(aside);
}

int RecordsYearOf(const std::string& dataPath, int todayYear, bool* guessed) {
  RecordsYearReading reading = ReadRecordsYearState(dataPath, todayYear);
  if (guessed != nullptr) *guessed = reading.State != YearFileState::Certain;
  return reading.Year;
}

bool PrepareNewRecordsYear(const std::string& dataPath, int year) {
  const std::string dosName = InDataPath(dataPath, kNewRecordsYearFileName);
  // The directory is committed too, so that the temporary name itself outlasts a crash and
  // SettleNewRecordsYear can find it.
  return WriteYearFile(dosName, year) && host::SyncDosDirectoryOf(dosName);
}

bool PutNewRecordsYearInPlace(const std::string& dataPath) { return RenameIntoPlace(dataPath); }

void AbandonNewRecordsYear(const std::string& dataPath) {
  host::RemoveDosFile(InDataPath(dataPath, kNewRecordsYearFileName));
}

void SettleNewRecordsYear(const std::string& dataPath) {
  const std::string newYear = InDataPath(dataPath, kNewRecordsYearFileName);
  if (!host::DosFileExists(newYear)) return;
  // A TEMPYEAR.YR cut short was never meant to be put in place.
  if (host::DosFileExists(InDataPath(dataPath, kNewDataFileName)) || !ReadYearFile(newYear)) {
    host::RemoveDosFile(newYear);
    return;
  }
  // Here the year is readable and no temporary data file is left, so only the year's own rename
  // was still outstanding.
  RenameIntoPlace(dataPath);
}

}  // namespace store

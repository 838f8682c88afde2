// Copying a year's account files whole into a read-only folder of its own.
#include "store/kept_year.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "host/dos_path.h"
#include "host/io.h"
#include "store/account_file_names.h"
#include "store/records_year.h"

namespace store {
namespace {

namespace fs = std::filesystem;

// Copies a year's files into a temporary folder, commits them, takes the write permission away and
// only then renames the folder. KeepYear drives the copy; a failed step writes its reason into the
// shared problem text and clears a flag that skips the later steps and leads to the removal of the
// partial folder. Temporary and finished folders are told apart by name alone, and the same name
// rule serves the listing. RemovePartialKeptYears must not run while KeepYear works on the same
// directory, since it would delete the folder being filled.
constexpr const char* kKeptFiles[] = {kDataFileName, kNameIndexFileName, kNumberIndexFileName, kRecordsYearFileName};
// Must stay in capitals: EndsWithPartialSuffix raises the letters of a folder name before
// comparing them with it.
constexpr char kPartialSuffix[] = ".TMP";
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr size_t kCopyChunk = 1 << 16;

// The data path must end in its separator, as file names are appended to it directly; the dot then
// names the directory itself. Callers take an empty result as not found.
std::string HostDataDirectory(const std::string& dataPath) { return host::HostPath(dataPath + "."); }

// A failure of the copy, in the operating system's words.
bool Failed(std::string& problem, const std::string& what, int error) {
  // The result is false in each case, so a caller can return it or assign it to its flag in one
  // expression.
  problem = what + ": " + std::strerror(error);
  return false;
}

// Copies one file whole into the folder, commits it and makes it
// read-only.  A missing year file is no failure: a data directory made
// before the year file was kept has none until its first log-on.
bool CopyFile(const std::string& from, const std::string& to, bool mayBeMissing, std::string& problem) {
  const std::string name = fs::path(from).filename().string();
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return (mayBeMissing && errno == ENOENT) || Failed(problem, "cannot read " + name, errno);
  struct stat status {};
  if (::fstat(in, &status) != 0) {
    int error = errno;
    ::close(in);
    return Failed(problem, "cannot read " + name, error);
  }
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (out < 0) {
    int error = errno;
    ::close(in);
    return Failed(problem, "cannot copy " + name, error);
  }
  std::vector<uint8_t> chunk(kCopyChunk);
  bool whole = true;
  int error = 0;
  for (off_t done = 0; whole && done < status.st_size;) {
    size_t size = static_cast<size_t>(std::min<off_t>(status.st_size - done, static_cast<off_t>(kCopyChunk)));
    std::span<uint8_t> piece(chunk.data(), size);
    if (!host::ReadAllAt(in, piece, done)) {
      error = errno != 0 ? errno : EIO;
      whole = Failed(problem, "cannot read " + name, error);
    } else if (!host::WriteAll(out, piece)) {
      error = errno != 0 ? errno : ENOSPC;  // a write that takes nothing: the disk is full
      whole = Failed(problem, "cannot copy " + name, error);
    }
    done += static_cast<off_t>(size);
  }
  if (whole && ::fsync(out) != 0 && errno != EINVAL) whole = Failed(problem, "cannot copy " + name, errno);
  if (whole && ::fchmod(out, (status.st_mode & 0777) & ~kWriteBits) != 0)
    whole = Failed(problem, "cannot make " + name + " read-only", errno);
  if (::close(out) != 0 && whole) whole = Failed(problem, "cannot copy " + name, errno);
  ::close(in);
  return whole;
}

// Sets the mode of a folder through a descriptor of the folder itself: a
// symbolic link of that name is refused (ELOOP), never followed.
bool SetFolderMode(const fs::path& folder, mode_t mode) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  bool set = ::fchmod(fd, mode) == 0;
  int savedErrno = errno;
  ::close(fd);
  errno = savedErrno;
  return set;
}

void RemoveFolder(const fs::path& folder) {
  std::error_code ignored;
  // A symbolic link of that name goes itself; what it points to is left
  // as it is.
  if (fs::is_symlink(fs::symlink_status(folder, ignored))) {
    fs::remove(folder, ignored);
    return;
  }
  // A read-only folder lets no file go until it may be written again.
  SetFolderMode(folder, S_IRWXU);
  fs::remove_all(folder, ignored);
}

// Accepts exactly nine characters, such as Y2026.TMP. OTHER.TMP has the length and the suffix but
// fails on its first five. No letter is allowed for, because KeepYear names the partial folder by
// the year alone.
bool EndsWithPartialSuffix(const std::string& name) {
  const size_t n = std::strlen(kPartialSuffix);
  if (name.size() != 5 + n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(name[5 + i])) != kPartialSuffix[i]) return false;
  return IsKeptYearName(std::string_view(name).substr(0, 5));
}

// Compares without regard to case, as DOS names do, so y2026 blocks Y2026 even where the host
// would allow both. Plain files count too.
bool NameTaken(const fs::path& directory, const std::string& name) {
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, ignored)) {
    std::string other = entry.path().filename().string();
    if (other.size() == name.size() &&
        std::equal(other.begin(), other.end(), name.begin(), [](char a, char b) {
          return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
        }))
      return true;
  }
  return false;
}

// True when both files can be read and hold the same bytes.
bool SameBytes(const std::string& a, const std::string& b) {
  std::ifstream left(a, std::ios::binary), right(b, std::ios::binary);
  if (!left || !right) return false;
  std::vector<char> x(kCopyChunk), y(kCopyChunk);
  for (;;) {
    left.read(x.data(), static_cast<std::streamsize>(x.size()));
    right.read(y.data(), static_cast<std::streamsize>(y.size()));
    if (left.gcount() != right.gcount() || !std::equal(x.begin(), x.begin() + left.gcount(), y.begin()))
      return false;
    if (left.gcount() == 0 || left.eof()) return left.eof() && right.eof();
  }
}

// A kept folder of the year that holds the data path's files byte for
// byte already (its year file the same, or, without one in the data
// path, the year's); empty when there is none.
std::string FolderHoldingTheSameYear(const std::string& dataPath, const fs::path& directory, int year) {
  const std::string yearName = "Y" + std::to_string(year);
  for (const std::string& folder : KeptYearFolders(dataPath)) {
    if (folder.compare(0, yearName.size(), yearName) != 0) continue;
    bool same = true;
    for (const char* name : kKeptFiles) {
      const std::string here = host::HostPath(dataPath + name), kept = (directory / folder / name).string();
      if (name == std::string_view(kRecordsYearFileName) && !fs::exists(here))
        same = same && ReadYearFile(kept) == year;
      else
        same = same && !here.empty() && SameBytes(here, kept);
    }
    if (same) return folder;
  }
  return {};
}

}  // namespace

bool KeepYear(const std::string& dataPath, int year, std::string& folderName, std::string& problem) {
  const fs::path directory = HostDataDirectory(dataPath);
  if (directory.empty()) return Failed(problem, "cannot find " + dataPath, ENOENT);
  // Kept already, by a clearing that failed after the copy: not twice.
  folderName = FolderHoldingTheSameYear(dataPath, directory, year);
  if (!folderName.empty()) return true;
  const std::string yearName = "Y" + std::to_string(year);
  folderName = yearName;
  for (char letter = 'B'; NameTaken(directory, folderName); ++letter) {
    if (letter > 'Z') return Failed(problem, "no free folder name for " + yearName, EEXIST);
    folderName = yearName + letter;
  }
  const fs::path partial = directory / (yearName + kPartialSuffix);
  RemoveFolder(partial);
  // The folder is its owner's alone whatever the umask.
  if (::mkdir(partial.c_str(), S_IRWXU) != 0 || !SetFolderMode(partial, S_IRWXU)) {
    int error = errno;
    RemoveFolder(partial);
    return Failed(problem, "cannot make " + partial.filename().string(), error);
  }
  bool done = true;
  for (const char* name : kKeptFiles) {
    std::string from = host::HostPath(dataPath + name);
    if (from.empty()) done = Failed(problem, "cannot find " + dataPath + name, ENOENT);
    done = done && CopyFile(from, (partial / name).string(), name == kRecordsYearFileName, problem);
    if (!done) break;
  }
  // A data directory not yet given its year file: the copy says its year.
  const std::string partialPath = partial.string() + "/";
  if (done && !ReadRecordsYear(partialPath) && !WriteRecordsYear(partialPath, year))
    done = Failed(problem, "cannot write " + std::string(kRecordsYearFileName), errno);
  const fs::path kept = directory / folderName;
  const std::string partialName = partial.filename().string();
  done = done && (host::SyncDirectoryOf((partial / kDataFileName).string()) ||
                  Failed(problem, "cannot commit " + partialName, errno));
  done = done && (SetFolderMode(partial, S_IRUSR | S_IXUSR) ||
                  Failed(problem, "cannot make " + partialName + " read-only", errno));
  done = done && (::rename(partial.c_str(), kept.c_str()) == 0 ||
                  Failed(problem, "cannot rename " + partialName, errno));
  if (!done) {
    RemoveFolder(partial);
    return false;
  }
  // The kept year is whole under its name; the clearing may begin once the
  // rename is on the disk.
  if (!host::SyncDirectoryOf(kept.string())) return Failed(problem, "cannot commit " + folderName, errno);
  return true;
}

void RemovePartialKeptYears(const std::string& dataPath) {
  const fs::path directory = HostDataDirectory(dataPath);
  if (directory.empty()) return;
  std::error_code ignored;
  // The names are gathered first, since removing entries during the iteration could disturb it.
  std::vector<fs::path> partial;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, ignored))
    if (EndsWithPartialSuffix(entry.path().filename().string())) partial.push_back(entry.path());
  for (const fs::path& folder : partial) RemoveFolder(folder);
}

// The letter starts at B because the first folder of a year has none; Y2026A is refused. The casts
// matter because toupper and isdigit are undefined for negative char values.
bool IsKeptYearName(std::string_view name) {
  if (name.size() != 5 && name.size() != 6) return false;
  if (std::toupper(static_cast<unsigned char>(name[0])) != 'Y') return false;
  for (size_t i = 1; i < 5; ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  if (name.size() == 5) return true;
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[5])));
  return letter >= 'B' && letter <= 'Z';
}

bool IsKeptYearPath(std::string_view dataPath) {
  while (!dataPath.empty() && (dataPath.back() == '\\' || dataPath.back() == '/')) dataPath.remove_suffix(1);
  // The colon counts as a separator too, so C:Y2026 gives Y2026. With no separator the whole text
  // is tested, and an empty path fails on its length.
  size_t cut = dataPath.find_last_of("\\/:");
  return IsKeptYearName(cut == std::string_view::npos ? dataPath : dataPath.substr(cut + 1));
}

std::vector<std::string> KeptYearFolders(const std::string& dataPath) {
  std::vector<std::string> folders;
  const fs::path directory = HostDataDirectory(dataPath);
  if (directory.empty()) return folders;
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, ignored)) {
    std::string name = entry.path().filename().string();
    // A plain file with such a name is left out here, although NameTaken counts it.
    if (IsKeptYearName(name) && entry.is_directory(ignored)) folders.push_back(name);
  }
  // The first character is skipped so that y2025 sorts before Y2026 whatever its case.
  std::sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) {
    // By year, then Y2026 before Y2026B.
    return a.substr(1) < b.substr(1);
  });
  return folders;
}

}  // namespace store

// The temporary folder of a new installation.
#include "install/staging.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "host/dos_path.h"
#include "host/io.h"
#include "install/dialogue.h"
#include "store/account_file_names.h"

namespace install {
namespace {

// These five are shared by every function here: StartStaging sets them, and CommitStaging or
// DiscardStaging clears the staging pair again.
std::string targetName;      // DOS
std::string targetPath;      // host, absolute
std::string stagingName;     // DOS; empty while there is no folder
std::string stagingPath;     // host, absolute
// Found once by StartStaging; it decides where the temporary folder lies and whether CommitStaging
// moves it by one rename or entry by entry.
bool targetWasThere = false;

// With lstat a link to a directory is no directory, so a link is moved as a link and never
// descended into.
bool IsDirectory(const std::string& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The entries of a folder in the order they are moved: files first,
// folders after them, the data file last of all.
std::vector<std::string> EntriesInMovingOrder(const std::string& path) {
  std::vector<std::string> entries;
  if (DIR* directory = ::opendir(path.c_str())) {
    while (dirent* entry = ::readdir(directory)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") entries.push_back(name);
    }
    ::closedir(directory);
  }
  // Files rank 0, folders 1, the data file 2; equal ranks go by name. A move that fails part way
  // therefore leaves the data file of that folder unmoved.
  auto rank = [&](const std::string& name) {
    if (name == store::kDataFileName) return 2;
    return IsDirectory(path + "/" + name) ? 1 : 0;
  };
  std::sort(entries.begin(), entries.end(),
            [&](const std::string& a, const std::string& b) { return rank(a) != rank(b) ? rank(a) < rank(b) : a < b; });
  return entries;
}

// Cuts by length, so path must be stagingPath or lie below it. With stagingName
// C:\.GIFTS-installing-ab12cd, the path stagingPath/DATA/X gives
// C:\.GIFTS-installing-ab12cd\DATA\X.
std::string StagedNameOfPath(const std::string& path) {
  std::string relative = path.substr(stagingPath.size());
  std::replace(relative.begin(), relative.end(), '/', '\\');
  return stagingName + relative;
}

[[noreturn]] void FailAt(std::string_view what, const std::string& path, int error) {
  FailInstallation(FileFailure(what, StagedNameOfPath(path), error));
}

// Every file and folder below path committed to the disk.
void CommitTree(const std::string& path) {
  for (const std::string& name : EntriesInMovingOrder(path)) {
    std::string entry = path + "/" + name;
    struct stat status;
    if (::lstat(entry.c_str(), &status) != 0) FailAt("cannot write", entry, errno);
    // O_NOFOLLOW below would refuse a link and fail the installation; a link has no contents of
    // its own to commit.
    if (S_ISLNK(status.st_mode)) continue;
    // No continue here: after its contents the folder itself is opened and synced too, which
    // commits its entries.
    if (S_ISDIR(status.st_mode)) CommitTree(entry);
    int fd = ::open(entry.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // EINVAL means that this kind of file cannot be synced, and is not taken as a failure.
    bool committed = fd >= 0 && (::fsync(fd) == 0 || errno == EINVAL);
    // Kept before close, which may change errno.
    int error = errno;
    if (fd >= 0) ::close(fd);
    if (!committed) FailAt("cannot write", entry, error);
  }
}

// Moves what the folder from holds into the target's folder of that
// relative DOS name, which is there; names match as DOS names do, without
// regard to letter case.
void MoveEntries(const std::string& from, const std::string& relative) {
  for (const std::string& name : EntriesInMovingOrder(from)) {
    std::string source = from + "/" + name;
    std::string inTarget = relative.empty() ? name : relative + "\\" + name;
    std::string destination = host::HostPath(TargetName(inTarget));
    // A rename cannot replace a folder that holds something, so two folders of one name are
    // merged. In the other cases rename replaces a file already there.
    if (IsDirectory(source) && IsDirectory(destination)) {
      MoveEntries(source, inTarget);
      ::rmdir(source.c_str());
      continue;
    }
    if (::rename(source.c_str(), destination.c_str()) != 0) FailAt("cannot move into place", source, errno);
  }
  // The folder itself committed: SyncDirectoryOf commits the folder of the
  // path it is given.
  std::string folder = relative.empty() ? targetPath : host::HostPath(TargetName(relative));
  if (!host::SyncDirectoryOf(folder + "/.")) FailAt("cannot write", from, errno);
}

// FTW_DEPTH reports a folder as FTW_DP after its contents, when rmdir can succeed. A result other
// than 0 stops the walk.
int RemoveEntry(const char* path, const struct stat*, int type, FTW*) {
  return type == FTW_DP ? ::rmdir(path) : ::unlink(path);
}

}  // namespace

void StartStaging(std::string_view target) {
  targetName = std::string(target);
  targetPath = host::AbsoluteHostPath(target);
  if (targetPath.empty()) FailInstallation(FileFailure("cannot make a temporary folder in", target, ENOENT));
  while (targetPath.size() > 1 && targetPath.back() == '/') targetPath.pop_back();
  struct stat status;
  // A target that is a link to a directory is that directory: the user
  // named it.
  targetWasThere = ::stat(targetPath.c_str(), &status) == 0;
  if (targetWasThere && !S_ISDIR(status.st_mode))
    FailInstallation(host::DosNameWithHostPath(target) + " is there and is not a directory");

  std::string folder;      // the host path template
  std::string folderName;  // its DOS directory
  if (targetWasThere) {
    // Inside the target or, below, beside it: the later renames then need not cross file systems,
    // where rename fails.
    folder = targetPath + "/.installing-XXXXXX";
    folderName = targetName;
  } else {
    size_t slash = targetPath.rfind('/');
    // /home/u/GIFTS gives /home/u/.GIFTS-installing-XXXXXX.
    folder = targetPath.substr(0, slash) + "/." + targetPath.substr(slash + 1) + "-installing-XXXXXX";
    size_t backslash = targetName.rfind('\\');
    folderName = backslash == std::string::npos ? targetName.substr(0, 2) : targetName.substr(0, backslash + 1);
  }
  // mkdtemp writes the real name over the X's in folder. stagingPath is set only after it
  // succeeds, so until then DiscardStaging has nothing to remove.
  if (::mkdtemp(folder.data()) == nullptr)
    FailInstallation(FileFailure("cannot make a temporary folder in", folderName, errno));
  stagingPath = folder;
  stagingName = InDosDirectory(folderName, folder.substr(folder.rfind('/') + 1));
}

std::string InDosDirectory(std::string_view directory, std::string_view name) {
  std::string dosName(directory);
  // No backslash after a colon: C: and GIFTS make C:GIFTS, relative to the drive's current
  // directory, where C:\GIFTS would start at its root.
  if (!dosName.empty() && dosName.back() != ':' && dosName.back() != '\\') dosName += '\\';
  return dosName + std::string(name);
}

std::string StagedName(std::string_view relative) { return InDosDirectory(stagingName, relative); }
std::string TargetName(std::string_view relative) { return InDosDirectory(targetName, relative); }

std::string ShownName(std::string_view dosName) {
  if (stagingName.empty() || !dosName.starts_with(stagingName)) return std::string(dosName);
  std::string_view rest = dosName.substr(stagingName.size());
  if (rest.empty()) return targetName;
  // The same beginning is not enough: a longer name beside the folder is returned unchanged.
  if (rest.front() != '\\') return std::string(dosName);
  return TargetName(rest.substr(1));
}

void MakeStagedDirectory(std::string_view relative) {
  std::string name = StagedName(relative);
  if (!host::MakeDosDirectory(name)) FailInstallation(FileFailure("cannot make the directory", name, errno));
}

void CommitStaging() {
  // Contents reach the disk before any rename, so a crash cannot leave a moved name whose data was
  // never written.
  CommitTree(stagingPath);
  if (!targetWasThere) {
    if (::rename(stagingPath.c_str(), targetPath.c_str()) != 0) FailAt("cannot move into place", stagingPath, errno);
    // The folder is now the target itself; forgotten before the sync, it is not discarded if that
    // fails.
    stagingName.clear();
    stagingPath.clear();
    if (!host::SyncDirectoryOf(targetPath)) FailInstallation(FileFailure("cannot write", targetName, errno));
  } else {
    MoveEntries(stagingPath, "");
    ::rmdir(stagingPath.c_str());
    stagingName.clear();
  }
  stagingPath.clear();
}

void DiscardStaging() {
  // Nothing to do before StartStaging has made the folder or after a completed commit.
  if (stagingPath.empty()) return;
  ::nftw(stagingPath.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
  stagingPath.clear();
  stagingName.clear();
}

}  // namespace install

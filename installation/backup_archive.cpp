// Writing a backup archive, and checking and restoring one.
#include "installation/backup_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "host/dos_path.h"
#include "host/exit_codes.h"
#include "host/io.h"
#include "installation/installation.h"
#include "shell/config.h"
#include "shell/leftover_files.h"
#include "store/account_file_names.h"
#include "store/kept_year.h"

namespace installation {
namespace {

namespace fs = std::filesystem;

// Member names, manifest lines and restore targets all leave this folder out. WriteEntry puts it
// in front and WalkArchive cuts it off again, so the entry "tithora-backup/data/TITHORA.DAT" is
// "data/TITHORA.DAT" everywhere else.
constexpr char kTop[] = "tithora-backup/";
constexpr char kManifestName[] = "MANIFEST.SHA256";
// The closing slash counts: TargetOf and IsMemberName cut names by the length of these two
// prefixes, and the prefix decides whether a file goes back to the working directory or to the
// data path.
constexpr char kInstallFolder[] = "install/";
constexpr char kDataFolder[] = "data/";
// Added to the name of whatever a restore replaces, a single file or a kept year's whole folder.
constexpr char kAsideSuffix[] = ".before-restore";
using shell::kRestoringSuffix;
// Also bounds what RestoreBackup gathers of the configuration: it takes no further block once
// 65,536 bytes are held.
constexpr size_t kBlock = 1 << 16;
// The manifest is read into memory whole before any sum has been checked, so the size its entry
// states is held to 1,048,576 bytes.
constexpr la_int64_t kLargestManifest = 1 << 20;
// Two digits for each of the 32 bytes, so 64. In a manifest line the two blanks stand at offsets
// 64 and 65 and the name begins at 66.
constexpr size_t kDigestHexLength = 2 * crypto_hash_sha256_BYTES;

// The data directory's own files, and a kept year's.
constexpr const char* kDataFiles[] = {store::kDataFileName, store::kNameIndexFileName, store::kNumberIndexFileName,
                                      store::kRecordsYearFileName, store::kImportJournalFileName};
// The data directory's list without the import journal: a journal below a kept year's folder is no
// member name and makes an archive foreign.
constexpr const char* kKeptYearFiles[] = {store::kDataFileName, store::kNameIndexFileName,
                                          store::kNumberIndexFileName, store::kRecordsYearFileName};

// A SHA-256 sum built up piece by piece, so that a file of any length is summed without being held
// in memory. Hex finishes the state: call it once, after the last Add.
struct Digest {
  crypto_hash_sha256_state State;
  Digest() { crypto_hash_sha256_init(&State); }
  void Add(const void* bytes, size_t size) {
    crypto_hash_sha256_update(&State, static_cast<const unsigned char*>(bytes), size);
  }
  std::string Hex() {
    std::array<unsigned char, crypto_hash_sha256_BYTES> hash;
    crypto_hash_sha256_final(&State, hash.data());
    // One character more than the digits, for the closing zero. The digits come out in lower case
    // and are compared as text, so a manifest with capital digits would not match.
    std::array<char, kDigestHexLength + 1> hex;
    sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
    return hex.data();
  }
};

// A file of the backup: its name below tithora-backup/ and the DOS name it
// is read from or restored to.
struct Member {
  std::string Name;
  std::string DosName;
};

// Lists what a backup may hold, in the order the entries are written, without asking whether the
// files exist; WriteBackup passes over the absent ones. Names are joined straight to dataPath, so
// it must end in its separator.
std::vector<Member> MembersOf(const std::string& dataPath) {
  std::vector<Member> members;
  members.push_back({std::string(kInstallFolder) + shell::kConfigFileName, shell::kConfigFileName});
  members.push_back({std::string(kInstallFolder) + shell::kClosingParagraphFileName, shell::kClosingParagraphFileName});
  for (const char* name : kDataFiles)
    members.push_back({std::string(kDataFolder) + name, host::CutFileName(dataPath + name)});
  // The archive name takes a slash and the DOS name a backslash: "data/Y2026/TITHORA.DAT" is read
  // from Y2026\TITHORA.DAT below the data path. IsMemberName must accept every name built here, or
  // a restore would refuse the backup.
  for (const std::string& folder : store::KeptYearFolders(dataPath))
    for (const char* name : kKeptYearFiles)
      members.push_back({std::string(kDataFolder) + folder + "/" + name, host::CutFileName(dataPath + folder + "\\" + name)});
  return members;
}

// Reads a file whole through visit, block by block; false, errno set, when
// it cannot be read.
bool ReadFile(const std::string& dosName, const std::function<void(const char*, size_t)>& visit) {
  // O_NOFOLLOW: a symbolic link standing in the file's place is refused, not read through.
  const int fd = host::OpenDosFile(dosName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  std::vector<char> block(kBlock);
  ssize_t n;
  while ((n = ::read(fd, block.data(), block.size())) > 0) visit(block.data(), static_cast<size_t>(n));
  // close may set errno itself; the value read left is put back for the caller's message.
  const int error = errno;
  ::close(fd);
  errno = error;
  // The loop ends with 0 at the end of the file and with -1 on a failure. An empty file is a
  // success for which visit is never called.
  return n == 0;
}

// libarchive gives a null pointer when it has no message, and a std::string must not be made from
// one.
std::string ArchiveWords(struct archive* archive) {
  const char* text = archive_error_string(archive);
  return text != nullptr ? text : "an error of the archive";
}

// Freeing the writer also closes the archive if that has not been done, which may still write to
// the descriptor. WriteBackup therefore lets it go out of scope before it commits and closes the
// file.
struct ArchiveWriter {
  struct archive* Archive = archive_write_new();
  ~ArchiveWriter() { archive_write_free(Archive); }
};

struct ArchiveReader {
  struct archive* Archive = archive_read_new();
  ~ArchiveReader() { archive_read_free(Archive); }
};

// Writes the header alone; the caller must follow it with the data. A tar header stands before its
// data, so the size has to be known by then. The entry carries the time of the backup, not the
// file's own.
bool WriteEntry(struct archive* archive, const std::string& name, int64_t size, std::string& problem) {
  std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), archive_entry_free);
  archive_entry_set_pathname(entry.get(), (kTop + name).c_str());
  archive_entry_set_size(entry.get(), size);
  archive_entry_set_filetype(entry.get(), AE_IFREG);
  archive_entry_set_perm(entry.get(), 0600);
  archive_entry_set_mtime(entry.get(), std::time(nullptr), 0);
  if (archive_write_header(archive, entry.get()) == ARCHIVE_OK) return true;
  problem = ArchiveWords(archive);
  return false;
}

// Whether a name below tithora-backup/ is one a backup holds.
bool IsMemberName(const std::string& name) {
  // Names are compared whole, so a further folder below install/ matches nothing.
  if (name == std::string(kInstallFolder) + shell::kConfigFileName ||
      name == std::string(kInstallFolder) + shell::kClosingParagraphFileName)
    return true;
  if (name.rfind(kDataFolder, 0) != 0) return false;
  const std::string rest = name.substr(std::string_view(kDataFolder).size());
  for (const char* file : kDataFiles)
    if (rest == file) return true;
  // In "Y2026/TITHORA.DAT" the slash is at 5: "Y2026" must be a kept year's name and the remainder
  // one of its files. A second slash stays in the remainder, which then matches no file.
  const size_t slash = rest.find('/');
  if (slash == std::string::npos || !store::IsKeptYearName(rest.substr(0, slash))) return false;
  for (const char* file : kKeptYearFiles)
    if (rest.substr(slash + 1) == file) return true;
  return false;
}

// The manifest's lines: name to sum.  False for a manifest of any other
// form.
bool ParseManifest(const std::string& text, std::map<std::string, std::string>& sums) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    // The last line needs its newline too; a manifest cut off within a line is refused here.
    if (end == std::string::npos) return false;
    const std::string line = text.substr(begin, end - begin);
    begin = end + 1;
    // The shortest line has 64 digits, two blanks and one character of a name: 67. The digits are
    // not looked at; a wrong one shows when WalkArchive compares the sums.
    if (line.size() < kDigestHexLength + 3 || line.substr(kDigestHexLength, 2) != "  ") return false;
    const std::string name = line.substr(kDigestHexLength + 2);
    // emplace reports a name that is already there, so a manifest that names a file twice is
    // refused instead of one sum hiding the other.
    if (!IsMemberName(name) || !sums.emplace(name, line.substr(0, kDigestHexLength)).second) return false;
  }
  return !sums.empty();
}

// Goes through the archive: the manifest first, then every file, each
// checked against its sum while visit sees its bytes (begin, then blocks,
// then end).  False, with the words, for an archive that is damaged or no
// backup.
struct FileVisit {
  // Any of the three may be left empty. One that returns false stops the walk, and must have set
  // the problem itself, for WalkArchive adds no words then.
  std::function<bool(const std::string& name)> Begin;
  std::function<bool(const char*, size_t)> Block;
  // Called only when the file's sum has matched. After a damaged file Begin and Block have run but
  // End has not, so the visitor's owner must clear up what Begin opened.
  std::function<bool()> End;
};

// One pass from front to back. Give it an empty sums: ParseManifest adds to the map and refuses a
// name it already holds. The words put in problem begin with a verb, so that the caller can set
// the archive's name before them.
bool WalkArchive(const std::string& archivePath, const FileVisit& visit, std::map<std::string, std::string>& sums,
                 std::string& problem) {
  ArchiveReader reader;
  // Compression and format are recognised from the content. What makes an archive a backup is its
  // names, its manifest and its sums, not the gzip and pax that WriteBackup uses.
  archive_read_support_filter_all(reader.Archive);
  archive_read_support_format_all(reader.Archive);
  // Asked beforehand so that an absent or forbidden file is reported with the system's reason and
  // not as a damaged archive.
  if (::access(archivePath.c_str(), R_OK) != 0) {
    problem = std::string("cannot be read: ") + std::strerror(errno);
    return false;
  }
  if (archive_read_open_filename(reader.Archive, archivePath.c_str(), kBlock) != ARCHIVE_OK) {
    problem = "is damaged: " + ArchiveWords(reader.Archive);
    return false;
  }
  const std::string foreign = "is no backup of tithora-export backup";
  archive_entry* entry = nullptr;
  bool first = true;
  std::set<std::string> seen;
  std::vector<char> block(kBlock);
  int status;
  while ((status = archive_read_next_header(reader.Archive, &entry)) == ARCHIVE_OK) {
    const char* path = archive_entry_pathname(entry);
    std::string name = path != nullptr ? path : "";
    // rfind from position 0 tests only whether the name begins with the folder. Folder entries are
    // refused as well, so an archive packed by hand with its folders is foreign.
    if (name.rfind(kTop, 0) != 0 || archive_entry_filetype(entry) != AE_IFREG) {
      problem = foreign + " (it holds " + name + ")";
      return false;
    }
    name = name.substr(std::string_view(kTop).size());
    // The manifest has to come first because the later files are checked as they stream past, with
    // no going back.
    if (first) {
      first = false;
      if (name != kManifestName || archive_entry_size(entry) > kLargestManifest) {
        problem = foreign + " (no manifest comes first)";
        return false;
      }
      std::string text(static_cast<size_t>(archive_entry_size(entry)), '\0');
      if (archive_read_data(reader.Archive, text.data(), text.size()) != static_cast<la_ssize_t>(text.size())) {
        problem = "is damaged: " + ArchiveWords(reader.Archive);
        return false;
      }
      if (!ParseManifest(text, sums)) {
        problem = foreign + " (its manifest is of another form)";
        return false;
      }
      continue;
    }
    // Tested before Begin, so the visitor never hears of a file that is unnamed or comes a second
    // time. A second manifest ends here too, since IsMemberName lets no manifest name itself.
    if (sums.find(name) == sums.end() || !seen.insert(name).second) {
      problem = foreign + " (it holds " + name + ", which its manifest does not name once)";
      return false;
    }
    if (visit.Begin && !visit.Begin(name)) return false;
    Digest digest;
    la_ssize_t n;
    // The visitor gets the bytes before the sum is known. Whoever writes them must write to a
    // place that can be thrown away.
    while ((n = archive_read_data(reader.Archive, block.data(), block.size())) > 0) {
      digest.Add(block.data(), static_cast<size_t>(n));
      if (visit.Block && !visit.Block(block.data(), static_cast<size_t>(n))) return false;
    }
    if (n < 0) {
      problem = "is damaged: " + ArchiveWords(reader.Archive);
      return false;
    }
    if (digest.Hex() != sums[name]) {
      problem = "is damaged: the sum of " + name + " is not the one its manifest holds";
      return false;
    }
    if (visit.End && !visit.End()) return false;
  }
  // Anything but ARCHIVE_OK ends the loop, a mere warning included; only the regular end of the
  // archive is accepted.
  if (status != ARCHIVE_EOF) {
    problem = "is damaged: " + ArchiveWords(reader.Archive);
    return false;
  }
  if (first) {
    problem = foreign + " (it is empty)";
    return false;
  }
  // seen holds only names that are in sums, so equal counts mean equal sets. With six names in the
  // manifest and five files in the archive, one is missing.
  if (seen.size() != sums.size()) {
    problem = "is damaged: files its manifest names are missing";
    return false;
  }
  return true;
}

// write may take fewer bytes than offered: of 100 with 60 taken, the next round offers the last
// 40. A call broken off by a signal is repeated; a result of 0 counts as a failure, so the loop
// cannot run forever.
bool WriteAllBytes(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// A kept year's file: data/Y2026/TITHORA.DAT.
bool IsKeptYearMember(const std::string& name) {
  // The search starts behind "data/", so "data/TITHORA.DAT" finds no slash and is not a kept
  // year's file.
  return name.rfind(kDataFolder, 0) == 0 && name.find('/', std::string_view(kDataFolder).size()) != std::string::npos;
}

// The host path a member is restored to, given the data path.
std::string TargetOf(const std::string& name, const std::string& dataPath) {
  // Expects a name that IsMemberName accepts: whatever does not begin with install/ is cut as if
  // it began with data/. An empty result means the path has no place on this host, and
  // RestoreBackup refuses it.
  if (name.rfind(kInstallFolder, 0) == 0) return host::AbsoluteHostPath(name.substr(std::string_view(kInstallFolder).size()));
  std::string rest = name.substr(std::string_view(kDataFolder).size());
  for (char& c : rest)
    if (c == '/') c = '\\';
  return host::AbsoluteHostPath(host::CutFileName(dataPath + rest));
}

}  // namespace

// Reads every file twice. The first pass gathers sums and sizes, needed for the manifest and the
// headers; the second writes the entries and sums them again, to notice a file that changed in
// between.
bool WriteBackup(const std::string& dataPath, const std::string& archivePath, std::string& problem) {
  // The sums first, for the manifest that comes first.
  std::vector<Member> members;
  std::string manifest;
  std::vector<int64_t> sizes;
  for (const Member& member : MembersOf(dataPath)) {
    // A file that is not there is left out of both the manifest and the archive, so the two still
    // agree.
    if (!host::DosFileExists(member.DosName)) continue;
    Digest digest;
    int64_t size = 0;
    if (!ReadFile(member.DosName, [&](const char* bytes, size_t n) {
          digest.Add(bytes, n);
          size += static_cast<int64_t>(n);
        })) {
      problem = "cannot read " + host::DosNameWithHostPath(member.DosName) + ": " + host::FileFailureText(errno);
      return false;
    }
    manifest += digest.Hex() + "  " + member.Name + "\n";
    members.push_back(member);
    sizes.push_back(size);
  }
  // An aside file left by a killed run would make O_EXCL fail, so it goes first. It lies in the
  // archive's own directory, which lets the rename replace an older backup in one step.
  const std::string aside = archivePath + ".tmp";
  ::unlink(aside.c_str());
  const int fd = host::OpenRegularFile(aside, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, host::kPrivateFileMode);
  if (fd < 0) {
    problem = "cannot write " + aside + ": " + host::FileFailureText(errno);
    return false;
  }
  bool written = false;
  {
    ArchiveWriter writer;
    archive_write_add_filter_gzip(writer.Archive);
    archive_write_set_format_pax_restricted(writer.Archive);
    written = archive_write_open_fd(writer.Archive, fd) == ARCHIVE_OK &&
              WriteEntry(writer.Archive, kManifestName, static_cast<int64_t>(manifest.size()), problem) &&
              archive_write_data(writer.Archive, manifest.data(), manifest.size()) ==
                  static_cast<la_ssize_t>(manifest.size());
    for (size_t i = 0; written && i < members.size(); ++i) {
      // Sums the bytes of this second reading. A change that keeps the size still gives another
      // sum, and then the line made from it is not found in the manifest.
      Digest digest;
      int64_t size = 0;
      written = WriteEntry(writer.Archive, members[i].Name, sizes[i], problem) &&
                ReadFile(members[i].DosName, [&](const char* bytes, size_t n) {
                  digest.Add(bytes, n);
                  size += static_cast<int64_t>(n);
                  // Bytes beyond the size in the header are counted but not written, so a file
                  // that has grown shows as a difference in size below.
                  if (size <= sizes[i]) archive_write_data(writer.Archive, bytes, n);
                });
      // The files are read under the lock; one that changed all the same
      // (an installation file edited meanwhile) spoils the backup.
      if (written && (size != sizes[i] || manifest.find(digest.Hex() + "  " + members[i].Name + "\n") == std::string::npos)) {
        problem = host::DosNameWithHostPath(members[i].DosName) + " changed while it was read: back up again";
        written = false;
      }
    }
    // Closing writes the rest of the compressed data and the end of the archive, so a full disk
    // may show only here.
    if (written && archive_write_close(writer.Archive) != ARCHIVE_OK) written = false;
    if (!written && problem.empty()) problem = "cannot write " + aside + ": " + ArchiveWords(writer.Archive);
  }
  // The order counts: archive finished, bytes committed, descriptor closed, and only then the
  // rename. Until then an older backup under archivePath stays as it was.
  written = written && ::fsync(fd) == 0;
  if (::close(fd) != 0) written = false;
  if (!written || ::rename(aside.c_str(), archivePath.c_str()) != 0) {
    if (problem.empty()) problem = "cannot write " + archivePath + ": " + std::strerror(errno);
    ::unlink(aside.c_str());
    return false;
  }
  return true;
}

// Walks the archive twice: once only to check it and learn the data path, once to write each file
// beside its place. The files in use are first moved after the second walk has succeeded.
int RestoreBackup(const std::string& archivePath, std::string& problem) {
  const std::string shown = archivePath;
  std::map<std::string, std::string> sums;
  // Every sum first; the configuration is kept, for the data path.
  std::string config;
  std::string current;
  FileVisit check;
  check.Begin = [&](const std::string& name) {
    // Block is not told which file its bytes belong to, so the name is kept here.
    current = name;
    return true;
  };
  check.Block = [&](const char* bytes, size_t n) {
    if (current == std::string(kInstallFolder) + shell::kConfigFileName && config.size() < kBlock) config.append(bytes, n);
    return true;
  };
  if (!WalkArchive(archivePath, check, sums, problem)) {
    problem = shown + " " + problem + ": nothing was restored";
    return host::kExitImportRefused;
  }
  // The span below needs this many bytes. An archive without a TITHORA.CFG leaves config empty and
  // is refused here too.
  if (config.size() < shell::kConfigRecordSize) {
    problem = shown + " is no backup of tithora-export backup (it holds no whole TITHORA.CFG): nothing was restored";
    return host::kExitImportRefused;
  }
  const shell::ConfigRecord restored =
      shell::DecodeConfig(std::span<const uint8_t, shell::kConfigRecordSize>(
          reinterpret_cast<const uint8_t*>(config.data()), shell::kConfigRecordSize));
  const std::string dataPath = restored.DataPath;

  // Over a data directory in use nothing is restored; the lock is held to
  // the end.
  int lockFd = -1;
  const std::string dataFile = host::CutFileName(dataPath + store::kDataFileName);
  if (host::DosFileExists(dataFile)) {
    lockFd = host::OpenDosFile(dataFile, O_RDONLY | O_CLOEXEC);
    // An exclusive lock is refused while another program holds even a shared one. LOCK_NB gives
    // the answer at once instead of waiting for that program to end.
    if (lockFd >= 0 && ::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
      ::close(lockFd);
      problem = kInUseForChangeMessage;
      return host::kExitDataFilesInUse;
    }
  }
  // Closes on every way out, and closing gives up the lock. It refers to the variable and does not
  // copy it, so a descriptor stored there after the closer was made is closed as well.
  struct LockCloser {
    int& Fd;
    ~LockCloser() {
      if (Fd >= 0) ::close(Fd);
    }
  } lockCloser{lockFd};
  // What a killed program, or a killed restore, left goes first.
  if (lockFd >= 0) shell::RemoveLeftoverFiles(dataPath);

  // Where each file goes; a file kept aside by an earlier restore is never
  // overwritten.
  std::map<std::string, std::string> targets;
  std::set<std::string> keptFolders;
  for (const auto& [name, sum] : sums) {
    const std::string target = TargetOf(name, dataPath);
    if (target.empty()) {
      problem = "the data path of " + shown + "'s TITHORA.CFG names no directory here: nothing was restored";
      return host::kExitImportRefused;
    }
    targets[name] = target;
    if (fs::exists(target + kAsideSuffix)) {
      problem = target + kAsideSuffix + " is there from an earlier restore: move it away first; nothing was restored";
      return host::kExitImportRefused;
    }
    // A kept year is staged and moved as one folder, so its folder is noted once however many
    // files it has.
    if (IsKeptYearMember(name)) keptFolders.insert(fs::path(target).parent_path().string());
  }
  std::vector<std::string> asideChecked(keptFolders.begin(), keptFolders.end());
  // Asked for all of the data directory's files, even those the backup lacks, since the last step
  // moves such files aside too.
  for (const char* file : kDataFiles) asideChecked.push_back(TargetOf(std::string(kDataFolder) + file, dataPath));
  for (const std::string& folder : asideChecked) {
    if (fs::exists(folder + kAsideSuffix)) {
      problem = folder + kAsideSuffix + " is there from an earlier restore: move it away first; nothing was restored";
      return host::kExitImportRefused;
    }
  }

  // Every file written whole beside its place (a kept year's into a folder
  // of its own), checked once more as it is written.
  std::error_code error;
  // Where a file waits until it is moved. The suffix goes on the file's own name, as in
  // TITHORA.DAT, but for a kept year on its folder: Y2026 plus the suffix, with TITHORA.DAT inside
  // under its plain name.
  auto staged = [&](const std::string& target) {
    const fs::path path(target);
    const std::string folder = path.parent_path().string();
    if (keptFolders.count(folder) != 0) return folder + kRestoringSuffix + "/" + path.filename().string();
    return target + kRestoringSuffix;
  };
  // A kept year's folder is made read-only once written whole (a kill may
  // leave it so): writable again first, for its files to go.
  auto removeStagedFolder = [&](const std::string& folder) {
    const std::string path = folder + kRestoringSuffix;
    // Removing a file needs write permission on its folder. symlink_status looks at the name
    // itself, so the mode is not changed through a link.
    if (fs::is_directory(fs::symlink_status(path, error))) ::chmod(path.c_str(), 0700);
    fs::remove_all(path, error);
  };
  auto removeStaged = [&] {
    for (const auto& [name, target] : targets) fs::remove(staged(target), error);
    for (const std::string& folder : keptFolders) removeStagedFolder(folder);
  };
  // A restore on a new machine may find no data directory yet. An empty data path stands for the
  // working directory, where there is nothing to make.
  if (!dataPath.empty()) fs::create_directories(fs::path(TargetOf(std::string(kDataFolder) + store::kDataFileName, dataPath)).parent_path(), error);
  for (const std::string& folder : keptFolders) {
    // Emptied before use, or files left from a killed restore would move into place with the new
    // ones.
    removeStagedFolder(folder);
    fs::create_directories(folder + kRestoringSuffix, error);
  }
  int fd = -1;
  std::string writing;
  FileVisit write;
  write.Begin = [&](const std::string& name) {
    writing = staged(targets[name]);
    ::unlink(writing.c_str());
    fd = host::OpenRegularFile(writing, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, host::kPrivateFileMode);
    if (fd < 0) problem = "cannot write " + writing + ": " + host::FileFailureText(errno);
    return fd >= 0;
  };
  write.Block = [&](const char* bytes, size_t n) {
    if (WriteAllBytes(fd, bytes, n)) return true;
    problem = "cannot write " + writing + ": " + std::strerror(errno);
    return false;
  };
  // Runs once the sum has matched, and commits the bytes before any rename gives them their final
  // name.
  write.End = [&] {
    const bool done = ::fsync(fd) == 0 && ::close(fd) == 0;
    fd = -1;
    if (!done) problem = "cannot write " + writing + ": " + std::strerror(errno);
    return done;
  };
  std::map<std::string, std::string> again;
  // The targets were worked out from the first walk, so the second must find the same manifest; an
  // archive replaced in between is refused. Only staged files have been written so far, and they
  // are removed.
  if (!WalkArchive(archivePath, write, again, problem) || again != sums) {
    if (fd >= 0) ::close(fd);
    removeStaged();
    if (again != sums && problem.empty()) problem = "changed while it was read";
    problem = shown + ": " + problem + ": nothing was restored";
    return host::kExitImportRefused;
  }

  // The restored data file is locked before it goes into place and to the
  // end, so that no program opens the directory, and takes the files still
  // to be renamed for leftovers, before the last one is in place.
  int newLockFd = -1;
  LockCloser newLockCloser{newLockFd};
  const std::string dataName = std::string(kDataFolder) + store::kDataFileName;
  if (targets.count(dataName) != 0) {
    // flock belongs to the open file and not to its name, so a lock taken under the staged name
    // still holds after the rename.
    newLockFd = host::OpenRegularFile(staged(targets[dataName]), O_RDONLY | O_CLOEXEC);
    if (newLockFd >= 0) ::flock(newLockFd, LOCK_EX | LOCK_NB);
  }

  // Then into place, what they replace kept aside.
  for (const std::string& folder : keptFolders) {
    // The modes are set before the rename, so that the kept year is read-only from the moment it
    // appears under its name. The old folder goes aside whole, with any file the backup does not
    // know.
    for (const auto& entry : fs::directory_iterator(folder + kRestoringSuffix, error))
      ::chmod(entry.path().c_str(), 0400);
    ::chmod((folder + kRestoringSuffix).c_str(), 0500);
    if (fs::exists(folder)) fs::rename(folder, folder + kAsideSuffix, error);
    fs::rename(folder + kRestoringSuffix, folder, error);
  }
  // The map runs in order of name: data/ before install/, and TITHORA.CFG last of all. The
  // configuration that points to the data thus follows the data into place.
  for (const auto& [name, target] : targets) {
    // Already moved, together with its folder.
    if (keptFolders.count(fs::path(target).parent_path().string()) != 0) continue;
    if (fs::exists(target)) fs::rename(target, target + kAsideSuffix, error);
    fs::rename(staged(target), target, error);
    if (error) {
      problem = "cannot put " + target + " in place: " + error.message();
      return host::kExitImportRefused;
    }
  }
  // The data directory's files that the backup has not (a journal made
  // since) would not belong to the records restored: they go aside too.
  for (const char* file : kDataFiles) {
    // With no IMPORTS.LOG in the backup, one found in the data directory becomes
    // IMPORTS.LOG.before-restore.
    const std::string name = std::string(kDataFolder) + file;
    const std::string target = TargetOf(name, dataPath);
    if (targets.count(name) == 0 && fs::exists(target)) fs::rename(target, target + kAsideSuffix, error);
  }
  // A rename is an entry in a directory, and the fsync of a file does not cover it.
  for (const auto& [name, target] : targets) host::SyncDirectoryOf(target);
  return host::kExitNormal;
}

}  // namespace installation

// Keeping the old index files aside (see kept_indexes.h).
#include "store/kept_indexes.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "host/dos_path.h"
#include "host/io.h"
#include "store/account_file_names.h"

namespace store {

namespace {

constexpr int kMostKeptCopies = 99;

struct KeptIndex {
  const char* FileName;
  const char* KeptStem;  // the kept name without its number and ".NDX"
};

constexpr KeptIndex kKeptIndexes[] = {{kNameIndexFileName, "OLDNAM"}, {kNumberIndexFileName, "OLDNBR"}};

std::string KeptName(const KeptIndex& index, int copy) {
  return std::string(index.KeptStem) + (copy == 1 ? "" : std::to_string(copy)) + ".NDX";
}

// A copy of the file's bytes under the new name, made without replacing
// anything and committed; false when it cannot be made whole.
bool CopyFile(const std::string& from, const std::string& to) {
  int in = host::OpenDosFile(from, O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  int out = host::OpenDosFile(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    ::close(in);
    return false;
  }
  std::array<uint8_t, 64 * 1024> block;
  bool whole = true;
  for (;;) {
    ssize_t got = ::read(in, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      whole = got == 0;
      break;
    }
    if (!host::WriteAll(out, {block.data(), static_cast<size_t>(got)})) {
      whole = false;
      break;
    }
  }
  whole = whole && ::fdatasync(out) == 0;
  ::close(in);
  ::close(out);
  if (!whole) host::RemoveDosFile(to);
  return whole;
}

// The index under the first kept name that is free; its base name, or
// empty when it could not be kept.
std::string Keep(std::string_view dataPath, const KeptIndex& index) {
  const std::string from = std::string(dataPath) + index.FileName;
  for (int copy = 1; copy <= kMostKeptCopies; ++copy) {
    const std::string name = KeptName(index, copy);
    const std::string to = std::string(dataPath) + name;
    if (host::DosFileExists(to)) continue;
    if (host::LinkDosFile(from, to)) return name;
    if (errno == EEXIST) continue;
    return CopyFile(from, to) ? name : std::string();
  }
  return {};
}

}  // namespace

bool KeepIndexesAside(std::string_view dataPath, std::vector<std::string>& keptNames) {
  bool all = true;
  for (const KeptIndex& index : kKeptIndexes) {
    if (!host::DosFileExists(std::string(dataPath) + index.FileName)) continue;
    std::string name = Keep(dataPath, index);
    if (name.empty()) all = false;
    else keptNames.push_back(name);
  }
  if (!keptNames.empty() && !host::SyncDosDirectoryOf(std::string(dataPath) + kNameIndexFileName)) all = false;
  return all;
}

}  // namespace store

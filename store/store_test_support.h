// Test support for the indexed-file layer: a fresh working directory per
// test, the bytes of a file, the account files made, opened and closed,
// the entries of an open index walked through the layer, and a reader of
// index files that parses the bytes on its own (it shares no code with the
// layer) and checks the tree rules.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "store/index_file.h"

namespace store::testing {

// Runs each test in a new empty directory of its own, on a freshly started
// headless machine and access layer, and goes back afterwards.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path directory_;
  std::filesystem::path previous_;
};

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// Sets a file's access and modification times so that stat reads them as
// the seconds given, also where the test runs under a moved clock that
// shifts the times read but not those set (libfaketime's stat faking).
void SetFileTimeAsRead(const std::string& path, time_t seconds);
int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset);
// The CountedText at an offset, read from its length byte.
std::string CountedTextAt(const std::vector<uint8_t>& bytes, size_t offset);
std::vector<uint8_t> BytesAt(const std::vector<uint8_t>& bytes, size_t offset, size_t count);
void PutInt32At(std::vector<uint8_t>& bytes, size_t offset, int32_t value);

// Makes the three account files, empty, under a path prefix ("" for the
// working directory) and closes them again.
::testing::AssertionResult MakeEmptyAccountFiles(const std::string& prefix = "");

// Opens the account files of a directory as AccountDataFile, NameIndex and
// NumberIndex on a freshly started access layer, through the file layer
// alone (no open flags set, no mark of index changes);
// CloseAccountFilesIn closes them.
::testing::AssertionResult OpenAccountFilesIn(const std::string& directory);
void CloseAccountFilesIn();

// Runs body, which must end in the fatal error of the layer; the error
// window is answered with a key.  Returns the exit code and leaves the
// text of TACCESS.ERR in report.
int RunToFatalError(const std::function<void()>& body, std::string& report);

// Runs body in a child process of its own, on a fresh access layer, and
// kills it (SIGKILL) after the given microseconds, or lets it finish when
// that is negative.  True when the body ended normally before the kill;
// took, when given, is how long the child ran.  The parent must hold none
// of the files open that the body uses.
bool RunInChildKilledAfter(const std::function<void()>& body, long microseconds, long* took = nullptr);

// The calls of this process that change what a disk holds: pwrite and a
// write to a regular file, fsync and fdatasync, rename, ftruncate.  A test
// that links these sees each of them pass through DiskCallSeen, in order,
// and may stop the process at the nth (SIGKILL before the call is made, as
// a kill or a power cut would) or make the nth fail with an errno (ENOSPC,
// EIO) without its being made.  Counting starts afresh at each arming.
enum class DiskCall { Write, Sync, Rename, Truncate };
enum class DiskCallFault { None, Kill, Fail };
void ArmDiskCallFault(long nth, DiskCallFault fault, int errnoValue = 0);
// The calls seen since the last arming.
long DiskCallsSeen();
// Called before each call (and before the fault acts); nullptr for none.
void WatchDiskCalls(std::function<void(DiskCall)> watcher);

// The 775 bytes of an account: RecordStatus 0, the envelope number and
// last name, and 2.00 as both weekly pledges and as every gift of both
// funds.
std::vector<uint8_t> AccountBytes(const std::string& envelopeNumber, const std::string& lastName);

// One entry of an index as the file holds it.
struct IndexEntry {
  std::string Key;
  int32_t Record;
  bool operator==(const IndexEntry&) const = default;
};
void PrintTo(const IndexEntry& entry, std::ostream* out);

// Every entry of an open index in key order, walked with NextKey from no
// position; the index is left without a position.
std::vector<IndexEntry> IndexEntries(IndexControl& index);

// Reads an index file and checks every rule of the tree: 1..72 items in
// the root and 36..72 in every other page, keys in ascending order within
// and across pages (by record number among equal keys), all leaves at one
// depth, every record either a page of the tree or on the free list (each
// once), FreeCount the length of the chain.  Failures are reported
// through gtest; the entries in key order are returned.
std::vector<IndexEntry> CheckIndexFile(const std::string& path, int keyLength, bool allowDuplicates,
                                       int* depth = nullptr);

}  // namespace store::testing

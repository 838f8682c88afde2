// Test support for the indexed-file layer.
#include "store/store_test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <fstream>
#include <iterator>
#include <set>

#include "host/exit.h"
#include "host/headless.h"
#include "store/account_file_names.h"
#include "store/account_record.h"
#include "store/indexed_files.h"
#include "store/screens/screens_test_support.h"

namespace store::testing {

// Each test gets a new directory and works inside it, so relative names such as "DATA/TITHORA.DAT"
// resolve there. The old working directory is kept in previous_ for TearDown.
void FilesTest::SetUp() {
  previous_ = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "store-test-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so pattern holds the real directory name
  // afterwards.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  directory_ = pattern;
  std::filesystem::current_path(directory_);
  host::headless::Reset();
  host::SetExitProcedure(nullptr);
  ShowFatalErrorsInTheirWindow();
  StartAccessLayer();
}

// The working directory is put back first, so that the process is not left standing in a directory
// that is being removed.
void FilesTest::TearDown() {
  std::filesystem::current_path(previous_);
  std::filesystem::remove_all(directory_);
}

::testing::AssertionResult MakeEmptyAccountFiles(const std::string& prefix) {
  // prefix is joined to the file names as it stands, so a directory must be given with its slash,
  // as in "DATA/". Every file is closed again once made, and the first failure ends the work with
  // the files made before it left on disk.
  MakeFile(AccountDataFile, prefix + kDataFileName, kAccountRecordLength);
  if (!AccessOK) return ::testing::AssertionFailure() << "cannot make " << prefix << kDataFileName;
  CloseFile(AccountDataFile);
  MakeIndex(NameIndex, prefix + kNameIndexFileName, kNameKeyLength, true);
  if (!AccessOK) return ::testing::AssertionFailure() << "cannot make " << prefix << kNameIndexFileName;
  CloseIndex(NameIndex);
  MakeIndex(NumberIndex, prefix + kNumberIndexFileName, kNumberKeyLength, false);
  if (!AccessOK) return ::testing::AssertionFailure() << "cannot make " << prefix << kNumberIndexFileName;
  CloseIndex(NumberIndex);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult OpenAccountFilesIn(const std::string& directory) {
  StartAccessLayer();
  // A slash is added here, unlike in MakeEmptyAccountFiles; "DATA/" still works, because POSIX
  // takes the doubled slash as one. The duplicate flags match those the indexes were made with:
  // names may repeat, numbers may not.
  OpenFile(AccountDataFile, directory + "/" + kDataFileName, kAccountRecordLength);
  OpenIndex(NameIndex, directory + "/" + kNameIndexFileName, kNameKeyLength, true);
  OpenIndex(NumberIndex, directory + "/" + kNumberIndexFileName, kNumberKeyLength, false);
  if (!AccessOK) return ::testing::AssertionFailure() << "cannot open the account files in " << directory;
  return ::testing::AssertionSuccess();
}

void CloseAccountFilesIn() {
  CloseFile(AccountDataFile);
  CloseIndex(NameIndex);
  CloseIndex(NumberIndex);
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The old content is dropped first, so an empty vector leaves a file of length zero.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void SetFileTimeAsRead(const std::string& path, time_t seconds) {
  timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0) << path;
  // The time is read back through stat, and any difference is taken off in a second call. If 1000
  // is asked for and stat shows 1003, shift is 3 and the second call sets 997, so that a constant
  // offset cancels out.
  const time_t shift = status.st_mtim.tv_sec - seconds;
  if (shift == 0) return;
  times[0].tv_sec = times[1].tv_sec = seconds - shift;
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset) {
  uint32_t v = 0;
  // Lowest byte first on disk, so the loop starts at the highest: 39 30 00 00 (hex) gives 12345,
  // and four FF bytes give -1, the end mark of the free lists. at() throws when the offset runs
  // past the end.
  for (int i = 3; i >= 0; --i) v = v << 8 | bytes.at(offset + static_cast<size_t>(i));
  return static_cast<int32_t>(v);
}

// The byte at offset is the length and the text follows it. The whole text must lie inside bytes.
std::string CountedTextAt(const std::vector<uint8_t>& bytes, size_t offset) {
  size_t length = bytes.at(offset);
  return std::string(bytes.begin() + static_cast<long>(offset) + 1,
                     bytes.begin() + static_cast<long>(offset + 1 + length));
}

std::vector<uint8_t> BytesAt(const std::vector<uint8_t>& bytes, size_t offset, size_t count) {
  return {bytes.begin() + static_cast<long>(offset), bytes.begin() + static_cast<long>(offset + count)};
}

void PutInt32At(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
  // The shift is done on the unsigned value, so negative numbers are stored in two's complement,
  // as Int32At reads them.
  for (size_t i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// Runs body in a forked child, so its changes to memory, user id or open files stay there and only
// what it does to the disk is seen by the parent. A failed EXPECT in the child is not counted in
// the parent: body has to throw to report a failure.
bool RunInChildKilledAfter(const std::function<void()>& body, long microseconds, long* took) {
  auto start = std::chrono::steady_clock::now();
  pid_t child = ::fork();
  if (child == 0) {
    int code = 0;
    try {
      StartAccessLayer();
      body();
    } catch (...) {
      // _exit skips the exit handlers and stream buffers inherited from the parent, which would
      // otherwise run or be flushed twice.
      code = 2;
    }
    ::_exit(code);
  }
  EXPECT_GT(child, 0);
  // A negative time means no kill from here, only a wait. A child that has already ended stays
  // unreaped until waitpid, so a late kill does not reach another process and the child's own exit
  // code still counts.
  if (microseconds >= 0) {
    ::usleep(static_cast<useconds_t>(microseconds));
    ::kill(child, SIGKILL);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (took != nullptr)
    *took = static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
  // False both for a child ended by a signal and for one whose body threw (code 2).
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<uint8_t> AccountBytes(const std::string& envelopeNumber, const std::string& lastName) {
  // The first four bytes stay 0, the status of an account in use. The number has its length at 4
  // and room for four characters at 5 to 8; the name's length follows at 9. The 108 amounts of six
  // bytes start at 127 and end exactly at 127 + 648 = 775.
  std::vector<uint8_t> record(775, 0);
  record[4] = static_cast<uint8_t>(envelopeNumber.size());
  std::copy(envelopeNumber.begin(), envelopeNumber.end(), record.begin() + 5);
  record[9] = static_cast<uint8_t>(lastName.size());
  std::copy(lastName.begin(), lastName.end(), record.begin() + 10);
  // The Real6 of 2: exponent 130, fraction 0.
  for (size_t amount = 0; amount < 2 * 54; ++amount) record[127 + 6 * amount] = 130;
  return record;
}

int RunToFatalError(const std::function<void()>& body, std::string& report) {
  // The first key arrives during the tone and is discarded as typed ahead;
  // the second answers the window.
  host::headless::Type({' ', ' '});
  // Stays -1 when body returns without ending the program. In the headless host the end of the
  // program arrives as an exception, so the test itself goes on.
  int exitCode = -1;
  try {
    body();
    ADD_FAILURE() << "no fatal error";
  } catch (const host::headless::ProgramEnded& ended) {
    exitCode = ended.ExitCode;
  }
  report.clear();
  // The report is looked for in the current directory, which is the test's own; without one,
  // report stays empty.
  if (std::filesystem::is_regular_file("TACCESS.ERR")) {
    std::ifstream in("TACCESS.ERR", std::ios::binary);
    report.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return exitCode;
}

namespace {

// Reads an index straight from its bytes, without the access layer under test. Bytes is only a
// reference and must outlive the reader. Records includes the header, record 0. Seen is filled by
// Walk and then by the free list check in CheckIndexFile, so a page used twice shows up in either.
struct IndexReader {
  const std::vector<uint8_t>& Bytes;
  size_t PageLength;
  size_t ItemSize;
  int KeyLength;
  int32_t Records;
  std::set<int32_t> Seen;
  std::vector<IndexEntry> Entries;
  int LeafDepth = -1;

  const uint8_t* Page(int32_t n) const { return Bytes.data() + static_cast<size_t>(n) * PageLength; }
  int32_t Ref(const uint8_t* at) const {
    return static_cast<int32_t>(static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                                static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24);
  }

  // Walks the subtree in key order.
  void Walk(int32_t n, int depth, bool isRoot) {
    // A bad or repeated reference ends this branch, so a damaged file cannot send the walk outside
    // the bytes or round a loop.
    if (n < 1 || n >= Records) {
      ADD_FAILURE() << "page reference " << n << " outside the file";
      return;
    }
    if (!Seen.insert(n).second) {
      ADD_FAILURE() << "page " << n << " reached twice";
      return;
    }
    const uint8_t* page = Page(n);
    int count = page[0];
    // A page holds at most 72 items and at least half of that, except the root, which may go down
    // to one.
    if (count > 72 || count < (isRoot ? 1 : 36)) ADD_FAILURE() << "page " << n << " holds " << count << " items";
    int32_t left = Ref(page + 1);
    bool leaf = left == 0;
    if (leaf) {
      // The first leaf reached sets the depth that the other leaves must share, as the tree has to
      // be balanced.
      if (LeafDepth < 0) LeafDepth = depth;
      if (LeafDepth != depth) ADD_FAILURE() << "leaf " << n << " at depth " << depth << ", another at " << LeafDepth;
    } else {
      Walk(left, depth + 1, false);
    }
    // The left subtree was walked above; each item is then followed by the subtree of its child
    // reference, which gives ascending keys. The bound of 72 keeps a damaged count from leading
    // past the page.
    for (int i = 1; i <= count && i <= 72; ++i) {
      // An item is the record number (4 bytes), the child page (4), the key length (1) and the
      // key; the first item follows the page's count byte and left reference.
      const uint8_t* item = page + 5 + static_cast<size_t>(i - 1) * ItemSize;
      int length = item[8];
      if (length > KeyLength) ADD_FAILURE() << "key longer than the key length in page " << n;
      Entries.push_back({std::string(reinterpret_cast<const char*>(item + 9), static_cast<size_t>(length)), Ref(item)});
      int32_t child = Ref(item + 4);
      if (leaf && child != 0) ADD_FAILURE() << "leaf " << n << " has a child reference";
      if (!leaf) Walk(child, depth + 1, false);
    }
  }
};

}  // namespace

// GoogleTest finds this by argument lookup and uses it to show entries in failure messages.
void PrintTo(const IndexEntry& entry, std::ostream* out) { *out << "{\"" << entry.Key << "\", " << entry.Record << "}"; }

// Reads the entries through the access layer, for comparison with what CheckIndexFile finds in the
// bytes. The loop ends when NextKey fails, so AccessOK is false on return.
std::vector<IndexEntry> IndexEntries(IndexControl& index) {
  std::vector<IndexEntry> entries;
  ResetIndexPosition(index);
  for (;;) {
    IndexEntry entry{"", 0};
    NextKey(index, entry.Record, entry.Key);
    if (!AccessOK) break;
    entries.push_back(entry);
  }
  return entries;
}

std::vector<IndexEntry> CheckIndexFile(const std::string& path, int keyLength, bool allowDuplicates, int* depth) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  // Five bytes of count and left reference, then 72 items of key length plus 9: a key length of 10
  // gives 5 + 72 * 19 = 1373. The header takes up a whole page too.
  size_t pageLength = 5 + 72 * static_cast<size_t>(keyLength + 9);
  IndexReader reader{bytes, pageLength, static_cast<size_t>(keyLength + 9), keyLength,
                     static_cast<int32_t>(bytes.size() / pageLength), {}, {}, -1};
  if (bytes.size() < pageLength) {
    ADD_FAILURE() << path << " shorter than its header";
    return {};
  }
  EXPECT_EQ(bytes.size() % pageLength, 0u) << path << " is not a whole number of records";
  EXPECT_EQ(bytes[12] | bytes[13] << 8, static_cast<int>(pageLength));
  int32_t root = Int32At(bytes, 8);
  // Root 0 is an empty tree, of depth 0; a root that is itself a leaf has depth 1.
  if (root != 0) reader.Walk(root, 1, true);
  if (depth != nullptr) *depth = root == 0 ? 0 : reader.LeafDepth;

  for (size_t i = 1; i < reader.Entries.size(); ++i) {
    const IndexEntry& a = reader.Entries[i - 1];
    const IndexEntry& b = reader.Entries[i];
    // Byte order, unsigned.
    std::basic_string_view<unsigned char> ka(reinterpret_cast<const unsigned char*>(a.Key.data()), a.Key.size());
    std::basic_string_view<unsigned char> kb(reinterpret_cast<const unsigned char*>(b.Key.data()), b.Key.size());
    // Where keys may repeat, equal keys must rise by record number, so the same key and record
    // twice is an error in both kinds of index.
    bool ordered = allowDuplicates ? (ka < kb || (ka == kb && a.Record < b.Record)) : ka < kb;
    if (!ordered) {
      ADD_FAILURE() << "entries out of order at " << i << ": '" << a.Key << "' " << a.Record << " then '" << b.Key
                    << "' " << b.Record;
      break;
    }
  }

  int32_t freeCount = 0;
  // The list starts in the header and runs through the first four bytes of each free page to -1.
  // Inserting into the walk's Seen catches both a loop and a page still in the tree.
  for (int32_t n = Int32At(bytes, 0); n != -1; n = Int32At(bytes, static_cast<size_t>(n) * pageLength)) {
    if (n < 1 || n >= reader.Records) {
      ADD_FAILURE() << "free list leads to " << n;
      break;
    }
    if (!reader.Seen.insert(n).second) {
      ADD_FAILURE() << "record " << n << " both in the tree and on the free list, or twice on the list";
      break;
    }
    ++freeCount;
  }
  EXPECT_EQ(Int32At(bytes, 4), freeCount) << "FreeCount of " << path;
  // Every page but the header must have been met once: three tree pages and one free page make a
  // file of five records.
  EXPECT_EQ(static_cast<int32_t>(reader.Seen.size()), reader.Records - 1)
      << "records of " << path << " neither in the tree nor free";
  return reader.Entries;
}

}  // namespace store::testing

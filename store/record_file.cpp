// Files of fixed-length records: the header, whole-record reads and
// writes, the read-ahead window and the free-list checks.
#include "store/record_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/dos_path.h"
#include "host/io.h"
#include "host/run_time_errors.h"
#include "host/screen.h"
#include "store/access_error.h"
#include "store/little_endian.h"
#include "store/working_set.h"

namespace store {
}  // namespace store

namespace store::detail {

namespace {

off_t OffsetOf(const DataFileControl& file, int32_t n) {
  return static_cast<off_t>(n) * static_cast<off_t>(file.RecordLength);
}

[[noreturn]] void IoFailure(const DataFileControl& file, int32_t n, int shortTransferError) {
  FatalError(host::DiskErrorCode(errno, shortTransferError), file.FileName, n);
}

// A write or commit of the file failed: the disk write failure of the
// layer (fatal, or thrown to a task that catches it).
[[noreturn]] void WriteFailed(const DataFileControl& file, int32_t n) {
  DiskWriteFailed(host::DiskErrorCode(errno, host::kDiskWriteError), file.FileName, n);
}

// errno is 0 after a transfer cut short by the end of the file or a full
// disk; set after a failure.  What the screen announces is seen before the
// disk is waited for.
bool ReadAt(const DataFileControl& file, off_t offset, uint8_t* bytes, size_t length) {
  host::FlushIfDue();
  return host::ReadAllAt(file.Fd, {bytes, length}, offset);
}

bool WriteAt(const DataFileControl& file, off_t offset, const uint8_t* bytes, size_t length) {
  host::FlushIfDue();
  return host::WriteAllAt(file.Fd, {bytes, length}, offset);
}

void PutHeaderFields(const DataFileControl& file, uint8_t* bytes) {
  PutInt32(bytes + 0, file.FreeListHead);
  PutInt32(bytes + 4, file.FreeCount);
  PutInt32(bytes + 8, file.RootPageRef);
  PutUint16(bytes + 12, file.RecordLength);
}

// A link read from a free record must be the end of the chain or a record
// of the file past the header.  Outside the file, the read it leads to is
// the error; a link to record 0 is damage of the record that holds it.
void RequireSoundLink(const DataFileControl& file, int32_t holder, int32_t link) {
  if (link == -1 || (link >= 1 && link < file.NumberOfRecords)) return;
  FatalError(host::kDiskReadError, file.FileName, link == 0 ? holder : link);
}

void ForgetReadAhead(const DataFileControl& file) {
  ReadAheadWindow& window = ReadAhead();
  if (window.Owner == &file) window.Owner = nullptr;
}

uint8_t* HeldInReadAhead(const DataFileControl& file, int32_t n) {
  ReadAheadWindow& window = ReadAhead();
  if (window.Owner != &file || n < window.First || n >= window.First + window.Count) return nullptr;
  return window.Bytes + static_cast<size_t>(n - window.First) * file.RecordLength;
}

void GiveUpStaleFreeList(DataFileControl& file) {
  file.FreeListHead = -1;
  file.FreeCount = 0;
  WriteHeaderFields(file);
}

// Walks the chain once before its first use: every link must lead to a
// record of the file and the chain must end.  A data file whose chain
// reaches a record holding an account (first 4 bytes 0) has a stale list
// on disk, left by a crash between two flushes: it is given up.
void CheckFreeList(DataFileControl& file) {
  RequireSoundLink(file, 0, file.FreeListHead);
  int32_t length = 0;
  for (int32_t n = file.FreeListHead; n != -1;) {
    int32_t link = ReadLink(file, n);
    if (link == 0 && file.HeaderWriteThrough) {
      GiveUpStaleFreeList(file);
      break;
    }
    RequireSoundLink(file, n, link);
    // Longer than the file has records: the chain runs in a loop.
    if (++length >= file.NumberOfRecords) FatalError(host::kDiskReadError, file.FileName, n);
    n = link;
  }
  if (file.FreeListHead != -1) file.FreeCount = length;
  file.FreeListChecked = true;
}

}  // namespace

void RequireOpen(const DataFileControl& file) {
  if (file.Fd < 0) FatalError(host::kFileNotOpenError, file.FileName, 0);
}

bool CreateRecordFile(DataFileControl& file, std::string_view fileName, uint16_t recordLength) {
  EnsureStarted();
  CloseHandle(file);
  file.FileName = host::CutFileName(fileName);
  int fd = host::OpenDosFile(file.FileName, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC);
  if (fd < 0) {
    AccessStatus = host::DosErrorCode(errno);
    return false;
  }
  file.Fd = fd;
  file.FreeListHead = -1;
  file.FreeCount = 0;
  file.RootPageRef = 0;
  file.RecordLength = recordLength;
  file.NumberOfRecords = 1;
  file.RecordsOnDisk = 0;
  file.FreeListChecked = true;
  WriteHeader(file);
  AccessStatus = 0;
  return true;
}

bool OpenRecordFile(DataFileControl& file, std::string_view fileName, uint16_t recordLength, int mismatchError,
                    bool readOnly) {
  EnsureStarted();
  CloseHandle(file);
  file.FileName = host::CutFileName(fileName);
  int fd = host::OpenDosFile(file.FileName, (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) {
    AccessStatus = host::DosErrorCode(errno);
    return false;
  }
  file.Fd = fd;
  // A file refused here is left closed.
  auto refuse = [&file](int errorNumber) {
    int savedErrno = errno;
    CloseHandle(file);
    errno = savedErrno;
    FatalError(errorNumber, file.FileName, 0);
  };
  uint8_t header[kHeaderFieldsLength];
  struct stat status;
  if (::fstat(fd, &status) != 0) refuse(host::DosErrorCode(errno));
  if (status.st_size >= kHeaderFieldsLength) {
    if (!ReadAt(file, 0, header, sizeof header)) refuse(host::DiskErrorCode(errno, host::kDiskReadError));
    if (GetUint16(header + 12) != recordLength) refuse(mismatchError);
    std::memcpy(file.HeaderOnDisk.data(), header, kHeaderFieldsLength);
  }
  // Shorter than its header record (empty, or cut short): no file of the
  // layer, said by the caller as damage.
  if (status.st_size < recordLength) {
    CloseHandle(file);
    AccessStatus = host::kDiskReadError;
    return false;
  }
  file.RecordLength = recordLength;
  file.FreeListHead = GetInt32(header + 0);
  file.FreeCount = GetInt32(header + 4);
  file.RootPageRef = GetInt32(header + 8);
  file.NumberOfRecords = static_cast<int32_t>(std::min<off_t>(status.st_size / recordLength, INT32_MAX));
  file.RecordsOnDisk = file.NumberOfRecords;
  file.FreeListChecked = false;
  AccessStatus = 0;
  return true;
}

void ReadRecord(const DataFileControl& file, int32_t n, std::span<uint8_t> bytes) {
  if (n < 0) FatalError(host::kDiskReadError, file.FileName, n);
  if (!ReadAt(file, OffsetOf(file, n), bytes.data(), file.RecordLength)) IoFailure(file, n, host::kDiskReadError);
}

void WriteRecord(DataFileControl& file, int32_t n, std::span<const uint8_t> bytes) {
  if (!WriteAt(file, OffsetOf(file, n), bytes.data(), file.RecordLength)) WriteFailed(file, n);
  if (n >= file.RecordsOnDisk) file.RecordsOnDisk = n + 1;
  if (uint8_t* held = HeldInReadAhead(file, n)) std::memcpy(held, bytes.data(), file.RecordLength);
}

void WriteRecords(DataFileControl& file, int32_t n, int32_t count, const uint8_t* bytes) {
  ForgetReadAhead(file);
  if (!WriteAt(file, OffsetOf(file, n), bytes, static_cast<size_t>(count) * file.RecordLength)) WriteFailed(file, n);
  if (n + count > file.RecordsOnDisk) file.RecordsOnDisk = n + count;
}

namespace {

// Record n in the read-ahead window.  When the window does not hold it, a
// read in record order fills the window from n on and a view out of order
// takes record n alone.  nullptr for a copy out of order, and for record 0
// (the header, never held: the layer writes it in pieces).  Inline, so
// that GetRec pays no call for it.
[[gnu::always_inline]] inline const uint8_t* WindowRecord(const DataFileControl& file, int32_t n, bool forView) {
  ReadAheadWindow& window = ReadAhead();
  bool following = window.Owner == &file && n == window.LastRead + 1;
  // Another file, or one closed or rewritten since the window was filled
  // (Owner then nullptr, perhaps under the same control), holds none of it.
  if (window.Owner != &file) window.Count = 0;
  window.Owner = &file;
  window.LastRead = n;
  if (const uint8_t* held = HeldInReadAhead(file, n)) return held;
  window.Count = 0;
  if (n < 1 || !(following || forView)) return nullptr;
  if (!following) {
    ReadRecord(file, n, {window.Bytes, file.RecordLength});
    window.First = n;
    window.Count = 1;
    return window.Bytes;
  }
  size_t wanted = kReadAheadLength / file.RecordLength * file.RecordLength;
  errno = 0;
  ssize_t got;
  do {
    got = ::pread(file.Fd, window.Bytes, wanted, OffsetOf(file, n));
  } while (got < 0 && errno == EINTR);
  if (got < static_cast<ssize_t>(file.RecordLength)) IoFailure(file, n, host::kDiskReadError);
  window.First = n;
  window.Count = static_cast<int32_t>(static_cast<size_t>(got) / file.RecordLength);
  return window.Bytes;
}

}  // namespace

void ReadDataRecord(const DataFileControl& file, int32_t n, std::span<uint8_t> bytes) {
  if (const uint8_t* held = WindowRecord(file, n, false)) {
    std::memcpy(bytes.data(), held, file.RecordLength);
    return;
  }
  ReadRecord(file, n, bytes);
}

const uint8_t* ViewDataRecord(const DataFileControl& file, int32_t n) {
  if (const uint8_t* held = WindowRecord(file, n, true)) return held;
  std::span<uint8_t> buffer = WorkBuffer();
  ReadRecord(file, n, buffer);
  return buffer.data();
}

int32_t ReadLink(const DataFileControl& file, int32_t n) {
  uint8_t link[4];
  if (!ReadAt(file, OffsetOf(file, n), link, sizeof link)) IoFailure(file, n, host::kDiskReadError);
  return GetInt32(link);
}

void WriteHeader(DataFileControl& file) {
  std::span<uint8_t> buffer = WorkBuffer();
  std::memset(buffer.data(), 0, file.RecordLength);
  PutHeaderFields(file, buffer.data());
  WriteRecord(file, 0, buffer);
  std::memcpy(file.HeaderOnDisk.data(), buffer.data(), kHeaderFieldsLength);
}

void WriteHeaderFields(DataFileControl& file) {
  uint8_t header[kHeaderFieldsLength];
  PutHeaderFields(file, header);
  if (!WriteAt(file, 0, header, sizeof header)) WriteFailed(file, 0);
  std::memcpy(file.HeaderOnDisk.data(), header, kHeaderFieldsLength);
}

void WriteHeaderIfChanged(DataFileControl& file) {
  std::array<uint8_t, kHeaderFieldsLength> header{};
  PutHeaderFields(file, header.data());
  if (header != file.HeaderOnDisk) WriteHeader(file);
}

void CommitFile(const DataFileControl& file) {
  if (::fdatasync(file.Fd) != 0) WriteFailed(file, 0);
}

void CloseHandle(DataFileControl& file) {
  ForgetReadAhead(file);
  if (file.Fd < 0) return;
  int fd = file.Fd;
  file.Fd = -1;
  if (::close(fd) != 0 && errno != EINTR) FatalError(host::DosErrorCode(errno), file.FileName, 0);
}

int32_t TakeFreeRecord(DataFileControl& file) {
  if (file.FreeListHead != -1 && !file.FreeListChecked) CheckFreeList(file);
  if (file.FreeListHead == -1) return file.NumberOfRecords++;
  int32_t n = file.FreeListHead;
  int32_t link = ReadLink(file, n);
  if (link == 0 && file.HeaderWriteThrough) {
    GiveUpStaleFreeList(file);
    return file.NumberOfRecords++;
  }
  RequireSoundLink(file, n, link);
  file.FreeListHead = link;
  --file.FreeCount;
  // The header first: a crash before the record is written leaves the
  // record off the list, never a live record on it.
  if (file.HeaderWriteThrough) WriteHeaderFields(file);
  return n;
}

void GiveFreeRecord(DataFileControl& file, int32_t n) {
  std::span<uint8_t> buffer = WorkBuffer();
  std::memset(buffer.data(), 0, file.RecordLength);
  PutInt32(buffer.data(), file.FreeListHead);
  WriteRecord(file, n, buffer);
  file.FreeListHead = n;
  ++file.FreeCount;
  // The record first: a crash before the header is written leaves the
  // record off the list.
  if (file.HeaderWriteThrough) WriteHeaderFields(file);
}

}  // namespace store::detail

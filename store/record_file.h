// Files of fixed-length records, the common ground of data files and index
// files.
//
// On disk a file is a sequence of records of RecordLength bytes with no
// other framing; record n occupies bytes n*RecordLength .. (n+1)*RecordLength-1,
// and the number of records is the file size divided by RecordLength.
// Integers are little-endian.  Record 0 is the header:
//
//   offset  width  field
//        0      4  FreeListHead  signed: most recently freed record, -1 when none
//        4      4  FreeCount     signed: records on the free list
//        8      4  RootPageRef   signed: root page of an index, 0 when empty;
//                                always 0 in a data file
//       12      2  RecordLength  unsigned: length of every record, header included
//       14    ...  zero bytes up to RecordLength
//
// A freed record holds in its first 4 bytes the number of the next free
// record (the FreeListHead of the moment it was freed), -1 in the last one;
// its other bytes carry no meaning.  The chain is used last-freed-first.
//
// A data file keeps its header on disk current whenever its free list
// changes (see TakeFreeRecord and GiveFreeRecord): a crash between two
// flushes must never leave a live account on the list on disk.  An index
// file's header, like its pages, reaches the disk at flush and close.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "store/account_record.h"  // kAccountRecordLength

namespace store {

constexpr int kHeaderFieldsLength = 14;

// The largest data record of the program: the account record.
constexpr int kMaxDataRecSize = kAccountRecordLength;
constexpr int kMinDataRecSize = 14;

// One open file of fixed-length records: the operating-system file, a copy
// of the header fields and the number of records of the file.
struct DataFileControl {
  int Fd = -1;  // -1 while not open
  std::string FileName;
  int32_t FreeListHead = -1;
  int32_t FreeCount = 0;
  int32_t RootPageRef = 0;
  uint16_t RecordLength = 0;
  // 1 after creation; the file size in records after opening; raised by
  // one whenever a record is appended.
  int32_t NumberOfRecords = 0;
  // Records the file holds on disk (PutRec may write beyond NumberOfRecords).
  int32_t RecordsOnDisk = 0;
  // Data files write their header whenever the free list changes.
  bool HeaderWriteThrough = false;
  // The chain from FreeListHead has been walked and found sound.
  bool FreeListChecked = false;
  // The header fields as the file holds them since it was opened or the
  // header last written, so that a close or a flush that changed nothing
  // writes nothing (the file keeps its time too).
  std::array<uint8_t, kHeaderFieldsLength> HeaderOnDisk{};
};

namespace detail {

// Fatal 103 unless the file is open.
void RequireOpen(const DataFileControl& file);

// Creates (or empties) the file with a fresh header; false, with
// AccessStatus set, when it cannot be created.
bool CreateRecordFile(DataFileControl& file, std::string_view fileName, uint16_t recordLength);

// Opens an existing file and reads its header; false, with AccessStatus
// set, when it cannot be opened, and with AccessStatus 100 (disk read
// error) when it is shorter than its header record.  A header RecordLength other than the one
// expected is the fatal error mismatchError.  A file opened read-only
// (readOnly) can only be read: a write to it fails as on a write-protected
// disk.
bool OpenRecordFile(DataFileControl& file, std::string_view fileName, uint16_t recordLength, int mismatchError,
                    bool readOnly = false);

// Reads or writes record n whole; outside the file, or cut short, is fatal.
void ReadRecord(const DataFileControl& file, int32_t n, std::span<uint8_t> bytes);
// The same for a data record, through the read-ahead window.
void ReadDataRecord(const DataFileControl& file, int32_t n, std::span<uint8_t> bytes);
// The same without the copy: the record's bytes where the layer holds them.
const uint8_t* ViewDataRecord(const DataFileControl& file, int32_t n);
void WriteRecord(DataFileControl& file, int32_t n, std::span<const uint8_t> bytes);
// Writes count records from record n on in one transfer.
void WriteRecords(DataFileControl& file, int32_t n, int32_t count, const uint8_t* bytes);

// The header record from the control: all of it, or only its fields.
void WriteHeader(DataFileControl& file);
void WriteHeaderFields(DataFileControl& file);
// The header record, unless the file holds those fields already.
void WriteHeaderIfChanged(DataFileControl& file);

// Makes the operating system commit the file's data and length.
void CommitFile(const DataFileControl& file);
void CloseHandle(DataFileControl& file);

// Chooses the number of a new record: the head of the free list, or the
// next record at the end.  A data file whose list on disk turns out stale
// (its head holds an account) gives the list up and appends.
int32_t TakeFreeRecord(DataFileControl& file);

// Puts record n on the free list, overwriting it with the chain link.
void GiveFreeRecord(DataFileControl& file, int32_t n);

// The first 4 bytes of record n, as a signed number.
int32_t ReadLink(const DataFileControl& file, int32_t n);

}  // namespace detail
}  // namespace store

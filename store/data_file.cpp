// Data files: records added, read, written and deleted through the free list.
#include "store/data_file.h"

#include <cstring>

#include "host/dos_path.h"
#include "host/run_time_errors.h"
#include "store/access_error.h"
#include "store/little_endian.h"
#include "store/working_set.h"

namespace store {

// Puts checks in front of the record layer's primitives: record length, open file, buffer size and
// record number are tested before a record is touched. Making and opening report through AccessOK,
// while a broken precondition is a fatal error. AddRec takes its record number from the free list
// and DeleteRec gives one back, so both change the header state that CloseFile and FlushFile write
// out.
DataFileControl AccountDataFile;

namespace {

// Called before the file is created or opened, so a wrong length leaves the disk as it was. The
// range also makes the later cast to uint16_t lossless.
void RequireRecordLength(int recordLength, std::string_view fileName) {
  if (recordLength > kMaxDataRecSize) FatalError(kErrorRecordTooLarge, host::CutFileName(fileName), 0);
  if (recordLength < kMinDataRecSize) FatalError(kErrorRecordTooSmall, host::CutFileName(fileName), 0);
}

// A longer buffer is accepted; a shorter one would be overrun, since a whole record is moved.
void RequireBuffer(const DataFileControl& file, size_t bufferLength, int32_t n) {
  if (bufferLength < file.RecordLength) FatalError(host::kRangeCheckError, file.FileName, n);
}

}  // namespace

void MakeFile(DataFileControl& file, std::string_view fileName, int recordLength) {
  OperationScope scope("MakeFile");
  RequireRecordLength(recordLength, fileName);
  file.HeaderWriteThrough = true;
  AccessOK = detail::CreateRecordFile(file, fileName, static_cast<uint16_t>(recordLength));
}

void OpenFile(DataFileControl& file, std::string_view fileName, int recordLength) {
  OperationScope scope("OpenFile");
  RequireRecordLength(recordLength, fileName);
  file.HeaderWriteThrough = true;
  AccessOK = detail::OpenRecordFile(file, fileName, static_cast<uint16_t>(recordLength), kErrorDataRecordSize);
}

void OpenFileForReading(DataFileControl& file, std::string_view fileName, int recordLength) {
  OperationScope scope("OpenFile");
  RequireRecordLength(recordLength, fileName);
  file.HeaderWriteThrough = true;
  AccessOK =
      detail::OpenRecordFile(file, fileName, static_cast<uint16_t>(recordLength), kErrorDataRecordSize, true);
}

void CloseFile(DataFileControl& file) {
  OperationScope scope("CloseFile");
  detail::RequireOpen(file);
  // The header needs the open handle, so it is written before CloseHandle.
  detail::WriteHeaderIfChanged(file);
  detail::CloseHandle(file);
}

void CloseFileWithoutWriting(DataFileControl& file) {
  OperationScope scope("CloseFile");
  detail::RequireOpen(file);
  detail::CloseHandle(file);
}

void FlushFile(DataFileControl& file) {
  OperationScope scope("FlushFile");
  detail::RequireOpen(file);
  // The header goes first so that the commit takes it to the disk along with the records.
  detail::WriteHeaderIfChanged(file);
  detail::CommitFile(file);
}

void AddRec(DataFileControl& file, int32_t& recordNumber, std::span<const uint8_t> record) {
  OperationScope scope("AddRec");
  detail::RequireOpen(file);
  RequireBuffer(file, record.size(), 0);
  int32_t n = detail::TakeFreeRecord(file);
  detail::WriteRecord(file, n, record);
  // Set only after the write has returned: a write that fails leaves the caller's number
  // unchanged.
  recordNumber = n;
}

void GetRec(DataFileControl& file, int32_t recordNumber, std::span<uint8_t> record) {
  OperationScope scope("GetRec");
  detail::RequireOpen(file);
  RequireBuffer(file, record.size(), recordNumber);
  detail::ReadDataRecord(file, recordNumber, record);
}

std::span<const uint8_t> ViewRec(DataFileControl& file, int32_t recordNumber) {
  OperationScope scope("GetRec");
  detail::RequireOpen(file);
  // No RequireBuffer here, as the caller brings no buffer; the span's size comes from the file.
  return {detail::ViewDataRecord(file, recordNumber), file.RecordLength};
}

void PutRec(DataFileControl& file, int32_t recordNumber, std::span<const uint8_t> record) {
  OperationScope scope("PutRec");
  detail::RequireOpen(file);
  RequireBuffer(file, record.size(), recordNumber);
  // Record 0 is the header, which only the layer writes.
  if (recordNumber <= 0) FatalError(host::kRangeCheckError, file.FileName, recordNumber);
  // With 5 records on disk and recordNumber 8, records 5, 6 and 7 are filled first, then 8 is
  // written below. Their link is -1 because 0 would read as an account. A recordNumber equal to
  // RecordsOnDisk leaves no gap.
  if (recordNumber > file.RecordsOnDisk) {
    std::span<uint8_t> gap = detail::WorkBuffer();
    std::memset(gap.data(), 0, file.RecordLength);
    PutInt32(gap.data(), -1);
    for (int32_t n = file.RecordsOnDisk; n < recordNumber; ++n) detail::WriteRecord(file, n, gap);
  }
  detail::WriteRecord(file, recordNumber, record);
}

void DeleteRec(DataFileControl& file, int32_t recordNumber) {
  OperationScope scope("DeleteRec");
  detail::RequireOpen(file);
  // The limit is the record count, not RecordsOnDisk: a record that PutRec wrote beyond the count
  // cannot be deleted.
  if (recordNumber <= 0 || recordNumber >= file.NumberOfRecords) FatalError(host::kRangeCheckError, file.FileName, recordNumber);
  // Freeing a free record a second time would make the chain run in a loop.
  if (detail::ReadLink(file, recordNumber) != 0) return;
  detail::GiveFreeRecord(file, recordNumber);
}

int32_t FileRecordCount(const DataFileControl& file) { return file.NumberOfRecords; }

void EraseDataFile(DataFileControl& file) {
  OperationScope scope("EraseDataFile");
  CloseFile(file);
  // FileName is read after the close, so closing must leave it in the control.
  host::RemoveDosFile(file.FileName);
}

}  // namespace store

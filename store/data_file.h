// Data files: fixed-length records with a free list (layout in
// record_file.h).  Record 0 is the header; every record from 1 on holds
// either a caller's record (an account starts with 4 zero bytes) or a free
// record, whose first 4 bytes are the chain link: -1 or a record number of
// at least 1, never 0.
//
// Records are byte buffers of the file's record length.  Every operation
// but MakeFile and OpenFile on a file that is not open is fatal error 103.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "store/record_file.h"

namespace store {

// The account data file TITHORA.DAT while it is open.
extern DataFileControl AccountDataFile;

// Creates (or empties) the file and writes its header.  AccessOK false
// when the file cannot be created.  Record length above 775 (1000) or
// below 14 (1001) is fatal.
void MakeFile(DataFileControl& file, std::string_view fileName, int recordLength);

// Opens an existing file and reads its header.  AccessOK false, with the
// operating system's error in AccessStatus, when it cannot be opened.
// Record length out of range (1000, 1001) or other than the header's
// (1003) is fatal.
void OpenFile(DataFileControl& file, std::string_view fileName, int recordLength);

// OpenFile for a reader that changes nothing: the file is opened
// read-only (a read-only copy can be read), and is to be closed with
// CloseFileWithoutWriting.
void OpenFileForReading(DataFileControl& file, std::string_view fileName, int recordLength);

// Writes the header and closes the file.
void CloseFile(DataFileControl& file);

// Closes the file without writing a byte: for a file opened and then found
// to be another program's.
void CloseFileWithoutWriting(DataFileControl& file);

// Writes the header and makes the operating system commit the file's data
// and length to the disk.
void FlushFile(DataFileControl& file);

// Writes a new record: the most recently freed record, or one appended at
// the end; its number is returned in recordNumber.
void AddRec(DataFileControl& file, int32_t& recordNumber, std::span<const uint8_t> record);

// Reads record n; beyond the end of the file, or cut short, is fatal 100.
void GetRec(DataFileControl& file, int32_t recordNumber, std::span<uint8_t> record);

// GetRec without the copy, for a reader of many records: the bytes of
// record n (RecordLength of them) as the layer holds them, with the same
// checks and fatal errors.  They stay valid until the next operation of
// the layer on any file.
std::span<const uint8_t> ViewRec(DataFileControl& file, int32_t recordNumber);

// Writes record n.  Beyond the end the file grows to n + 1 records; the
// records between the old end and n are written as free records that are
// on no list (they never read as accounts).  The record count is not
// changed: only AddRec raises it.
void PutRec(DataFileControl& file, int32_t recordNumber, std::span<const uint8_t> record);

// Puts record n on the free list.  A record that is already free (its
// first 4 bytes are not 0) is left as it is.
void DeleteRec(DataFileControl& file, int32_t recordNumber);

// Records of the file, the header and free records included.
int32_t FileRecordCount(const DataFileControl& file);

// CloseFile, then deletes the file; a failure to delete is not reported.
void EraseDataFile(DataFileControl& file);

}  // namespace store

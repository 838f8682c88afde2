// Index files: made, opened, closed and flushed.
#include "store/index_file.h"

#include "host/dos_path.h"
#include "host/run_time_errors.h"
#include "store/access_error.h"
#include "store/data_file.h"
#include "store/index_page.h"
#include "store/page_cache.h"

namespace store {

// Ties the B-tree in memory to its file. Making and opening both check the key length, reset the
// control and hand over to the record-file layer; closing and flushing both write changed pages
// first and then copy the root page into the header. While an index is open, RootPage is the
// current root, and the header's RootPageRef may lag behind it until the next flush or close.
IndexControl NameIndex;
IndexControl NumberIndex;

namespace {

// Called ahead of StartControl, so a bad length is reported before the control is touched. The
// upper limit also keeps a page within 1733 bytes, the room of a cache slot.
void RequireKeyLength(int keyLength, std::string_view fileName) {
  if (keyLength > kMaxKeyLen) FatalError(kErrorKeyTooLong, host::CutFileName(fileName), 0);
  if (keyLength < 1) FatalError(host::kRangeCheckError, host::CutFileName(fileName), 0);
}

// The pages of whatever the control held before are of no more use.
void StartControl(IndexControl& index, int keyLength, bool allowDuplicates) {
  detail::EnsureStarted();
  if (index.File.Fd >= 0) detail::WriteBackPages(index.File);
  index.File.HeaderWriteThrough = false;
  index.KeyLength = keyLength;
  index.AllowDuplicates = allowDuplicates;
  index.RootPage = 0;
  index.Position.Depth = 0;
}

// Changed pages to the disk, the root into the header, the header written.
void WriteIndex(IndexControl& index) {
  detail::RequireOpen(index.File);
  detail::WriteBackPages(index.File);
  // Changes the control's copy only; the caller's CloseFile or FlushFile must follow to take it to
  // the file.
  index.File.RootPageRef = index.RootPage;
}

}  // namespace

void MakeIndex(IndexControl& index, std::string_view fileName, int keyLength, bool allowDuplicates) {
  OperationScope scope("MakeIndex");
  RequireKeyLength(keyLength, fileName);
  StartControl(index, keyLength, allowDuplicates);
  AccessOK = detail::CreateRecordFile(index.File, fileName, static_cast<uint16_t>(detail::PageLengthFor(keyLength)));
}

void OpenIndex(IndexControl& index, std::string_view fileName, int keyLength, bool allowDuplicates, bool readOnly) {
  OperationScope scope("OpenIndex");
  RequireKeyLength(keyLength, fileName);
  StartControl(index, keyLength, allowDuplicates);
  AccessOK = detail::OpenRecordFile(index.File, fileName, static_cast<uint16_t>(detail::PageLengthFor(keyLength)),
                                    kErrorIndexRecordSize, readOnly);
  // After a failed open RootPage keeps the 0 of an empty index, set by StartControl.
  if (AccessOK) index.RootPage = index.File.RootPageRef;
}

void CloseIndex(IndexControl& index) {
  OperationScope scope("CloseIndex");
  WriteIndex(index);
  CloseFile(index.File);
}

void FlushIndex(IndexControl& index) {
  OperationScope scope("FlushIndex");
  WriteIndex(index);
  FlushFile(index.File);
}

void EraseIndexFile(IndexControl& index) {
  OperationScope scope("EraseIndexFile");
  CloseIndex(index);
  // FileName is read after the close, so closing has to leave it in the control.
  host::RemoveDosFile(index.File.FileName);
}

int32_t FileRecordCount(const IndexControl& index) { return index.File.NumberOfRecords; }

}  // namespace store

// Checks of an index file made before it is used at log-on, so that a
// damaged index leads to its rebuilding instead of a fatal error.
#pragma once

#include <string_view>

namespace store {

// Whether the header of the index file can be read and fits an index of
// this key length: its RecordLength, a file of at least the header, a
// root and a free-list head inside the file, a FreeCount not negative.  A
// file that cannot be opened at all counts as fitting: OpenIndex reports
// it as missing.
bool IndexHeaderFits(std::string_view fileName, int keyLength);

// The same for an index file open for reading.
bool IndexHeaderFitsFile(int fd, int keyLength);

// A regular file is there whose header does not fit: an index that can be
// rebuilt in its place.
bool IndexHeaderDamaged(std::string_view fileName, int keyLength);

}  // namespace store

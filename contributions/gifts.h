// Adding an envelope's amounts to an account's gifts of one Sunday.
//
// Gifts are added, never replaced: an envelope entered twice gives the sum
// of both, and a negative amount reduces the Sunday's gift (which may then
// be negative).  A sum must still fit a Real6: otherwise nothing changes
// and nothing may be written, so no gift is ever wrapped or lost.
#pragma once

#include <cstdint>
#include <span>

#include "store/account_record.h"

namespace contributions {

// Adds the General Fund and Building Fund amounts to the account's gifts of
// Sunday s and encodes the account into bytes.  False, with the account as
// it was, when a sum does not fit a Real6; the bytes are then not to be
// written.
[[nodiscard]] bool AddGifts(store::AccountRecord& account, int sunday, double general, double building,
                            std::span<uint8_t, store::kAccountRecordSize> bytes);

}  // namespace contributions

// The invented congregation of the demo installation: about 150 households
// with names and addresses, envelope numbers, weekly pledges and the gifts
// of the Sundays already past.
//
// Everything is drawn from generators with fixed seeds (demo_random.h), one
// per part, so the congregation is the same on every machine; and nothing
// but the gifts depends on the date: a household's name, address, envelope
// number, pledges and its gift of a given Sunday are the same whatever the
// number of Sundays given, so the demo of a later day only adds Sundays.
//
// The variety is the point: several households share a last name (six
// Smiths, five Johnsons...), a few last names hold an apostrophe, a hyphen
// or a blank; the envelope numbers run from 1 to 150 with a few gaps and a
// few lettered ones (12A, B7...); most pledge to the General Fund, many to
// both funds, some to none; and the giving is irregular as real giving is:
// missed Sundays and holidays away, catch-up gifts, amounts that vary,
// special gifts, a few households that give once a month, and a few that
// never give.
#pragma once

#include <vector>

#include "store/account_record.h"

namespace tools {

// The households in the order they are added to the data file, which is
// not the order of their envelope numbers (households joined over the
// years).  Gifts are given on Sundays 1..sundaysGiven (0..53).
std::vector<store::AccountRecord> DemoCongregation(int sundaysGiven);

// The pledges and the gifts of Sundays 1..sundaysGiven of one household;
// household is its place in the congregation, which seeds its giving.
void FillDemoGiving(store::AccountRecord& account, int household, int sundaysGiven);

}  // namespace tools

// TITHORA.DAT of the working directory made anew with the accounts of a
// congregation: gifts in whole dollars and in cents on the Sundays of the
// year to date (calendar::CurrentSunday), a few Sundays missed, and
// pledges; added in envelope-number order or in an order unrelated to it.
#pragma once

namespace bench {

void WriteGivingAccounts(int count, bool inEnvelopeOrder);

}  // namespace bench

// The data file of a congregation's giving, for the benchmarks.
#include "bench/giving_accounts.h"

#include <array>
#include <cstdlib>
#include <string>

#include "bench/bench_accounts.h"
#include "calendar/calendar.h"
#include "store/account_record.h"
#include "store/data_file.h"

namespace bench {

// Gifts in whole dollars and in cents, a few Sundays missed, as a
// congregation gives.  The accounts are added in envelope-number order, as
// a congregation numbers its envelopes, or in an order unrelated to it.
void WriteGivingAccounts(int count, bool inEnvelopeOrder) {
  const char* const names[] = {"Smith", "Johnson", "Williams", "Brown", "Jones", "Miller", "Davis", "Garcia"};
  store::DataFileControl file;
  store::MakeFile(file, "TITHORA.DAT", static_cast<int>(store::kAccountRecordSize));
  std::array<uint8_t, store::kAccountRecordSize> bytes{};
  for (int i = 1; i <= count; ++i) {
    store::AccountRecord a;
    // A permutation of 1..count: i * step mod count, step prime to count.
    int number = inEnvelopeOrder ? i : static_cast<int>(static_cast<int64_t>(i) * 7919 % count) + 1;
    a.EnvelopeNumber = EnvelopeNumber(number);
    a.LastName = names[i % 8];
    a.FirstName = "Member " + std::to_string(i);
    a.Street = std::to_string(i % 900 + 1) + " Church Street";
    a.City = "Maple Falls";
    a.State = "OH";
    a.Zip = "44101";
    store::Pledge(a.GeneralFund) = static_cast<double>(Mix(static_cast<uint32_t>(i) * 7) % 60);
    store::Pledge(a.BuildingFund) = static_cast<double>(Mix(static_cast<uint32_t>(i) * 11) % 15);
    for (int s = 1; s <= calendar::CurrentSunday; ++s) {
      uint32_t m = Mix(static_cast<uint32_t>(i * 64 + s));
      if (m % 5 == 0) continue;
      store::Gift(a.GeneralFund, s) = static_cast<double>(m % 9000) / 100;
      store::Gift(a.BuildingFund, s) = m % 3 == 0 ? static_cast<double>(m % 25) : 0;
    }
    if (!store::EncodeAccount(a, bytes)) std::abort();
    int32_t record = 0;
    store::AddRec(file, record, bytes);
  }
  store::CloseFile(file);
}

}  // namespace bench

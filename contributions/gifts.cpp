// Adding an envelope's amounts to the gifts of one Sunday.
#include "contributions/gifts.h"

namespace contributions {

bool AddGifts(store::AccountRecord& account, int sunday, double general, double building,
              std::span<uint8_t, store::kAccountRecordSize> bytes) {
  store::AccountRecord updated = account;
  store::Gift(updated.GeneralFund, sunday) += general;
  store::Gift(updated.BuildingFund, sunday) += building;
  if (!store::EncodeAccount(updated, bytes)) return false;
  account = updated;
  return true;
}

}  // namespace contributions

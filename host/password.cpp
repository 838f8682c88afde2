// Password hashes: checked, made, matched and wiped.
#include "host/password.h"

#include <algorithm>
#include <cstring>

#include <sodium.h>

namespace host {
namespace {

static_assert(crypto_pwhash_STRBYTES <= kPasswordRoomSize, "a password hash text must fit its room");

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

bool IsValidPassword(std::string_view password) {
  if (password.empty() || password.size() > kMaxPasswordLength) return false;
  return std::all_of(password.begin(), password.end(), [](char c) { return c >= 32 && c <= 126; });
}

bool HashPassword(std::string_view password, PasswordRoom& room) {
  if (!IsValidPassword(password) || !SodiumReady()) return false;
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return false;
  room.fill(0);
  std::memcpy(room.data(), hash, std::strlen(hash));
  return true;
}

bool PasswordMatches(const PasswordRoom& room, std::string_view typed) {
  if (!SodiumReady()) return false;
  const auto* end = std::find(room.begin(), room.end(), uint8_t{0});
  if (end == room.end() || end == room.begin()) return false;
  return crypto_pwhash_str_verify(reinterpret_cast<const char*>(room.data()), typed.data(), typed.size()) == 0;
}

void WipePassword(std::string& text) {
  text.resize(text.capacity());
  sodium_memzero(text.data(), text.size());
  text.clear();
}

}  // namespace host

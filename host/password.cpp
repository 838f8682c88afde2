// Password hashes: checked, made, matched and wiped.
#include "host/password.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

#include <sodium.h>

namespace host {
namespace {

static_assert(crypto_pwhash_STRBYTES <= kPasswordRoomSize, "a password hash text must fit its room");

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Takes "<name>=<number><end>" off the front of the text; false when the
// text does not start so or the number does not fit.
bool TakeParameter(std::string_view& text, std::string_view name, char end, uint64_t& value) {
  if (!text.starts_with(name) || text.size() <= name.size() || text[name.size()] != '=') return false;
  text.remove_prefix(name.size() + 1);
  auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || rest == text.data() + text.size() || *rest != end) return false;
  text.remove_prefix(static_cast<size_t>(rest - text.data()) + 1);
  return true;
}

// True when the hash text's cost parameters ("$argon2id$v=19$m=65536,t=2,
// p=1$...", memory in KiB) lie within libsodium's moderate limits of its
// algorithm.  A TITHORA.CFG is outside input: a hash asking for more would
// hold every log-on try for minutes, or fail for want of memory.
bool WithinModerateCost(std::string_view hash) {
  uint64_t maxPasses, maxMemory;
  if (hash.starts_with("$argon2id$")) {
    hash.remove_prefix(10);
    maxPasses = crypto_pwhash_argon2id_OPSLIMIT_MODERATE;
    maxMemory = crypto_pwhash_argon2id_MEMLIMIT_MODERATE;
  } else if (hash.starts_with("$argon2i$")) {
    hash.remove_prefix(9);
    maxPasses = crypto_pwhash_argon2i_OPSLIMIT_MODERATE;
    maxMemory = crypto_pwhash_argon2i_MEMLIMIT_MODERATE;
  } else {
    return false;
  }
  uint64_t version, memory, passes, lanes;
  if (hash.starts_with("v=") && !TakeParameter(hash, "v", '$', version)) return false;
  if (!TakeParameter(hash, "m", ',', memory) || !TakeParameter(hash, "t", ',', passes) ||
      !TakeParameter(hash, "p", '$', lanes))
    return false;
  return memory <= maxMemory / 1024 && passes <= maxPasses;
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

bool PasswordHashSound(const PasswordRoom& room) {
  if (!SodiumReady()) return false;
  const auto* end = std::find(room.begin(), room.end(), uint8_t{0});
  if (end == room.end() || end == room.begin() || std::any_of(end, room.end(), [](uint8_t b) { return b != 0; }))
    return false;
  const char* hash = reinterpret_cast<const char*>(room.data());
  return WithinModerateCost(std::string_view(hash, static_cast<size_t>(end - room.begin()))) &&
         crypto_pwhash_str_needs_rehash(hash, crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) !=
             -1;
}

bool PasswordMatches(const PasswordRoom& room, std::string_view typed) {
  if (!SodiumReady()) return false;
  const auto* end = std::find(room.begin(), room.end(), uint8_t{0});
  if (end == room.end() || end == room.begin()) return false;
  const char* hash = reinterpret_cast<const char*>(room.data());
  if (!WithinModerateCost(std::string_view(hash, static_cast<size_t>(end - room.begin())))) return false;
  return crypto_pwhash_str_verify(hash, typed.data(), typed.size()) == 0;
}

void WipePassword(std::string& text) {
  text.resize(text.capacity());
  sodium_memzero(text.data(), text.size());
  text.clear();
}

}  // namespace host

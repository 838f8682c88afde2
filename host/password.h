// Password hashes of TITHORA.CFG.
//
// Each password is kept as a room of 162 bytes holding the NUL-terminated
// text of libsodium's crypto_pwhash_str (Argon2id with its own random salt,
// at the interactive limits), followed by zero bytes to the end of the
// room.  Checking is crypto_pwhash_str_verify.  A room without a NUL, or
// of zero bytes only, matches no password; nor does a hash whose cost
// parameters lie above libsodium's moderate limits, which is refused
// without being computed.  Any program that follows this
// rule can write or check a TITHORA.CFG.
//
// Passwords are 1 to 10 characters from blank to "~" (codes 32-126),
// case-sensitive.  The typed text is wiped from memory right after use:
// callers pass it to WipePassword as soon as the hash or the check is done.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

constexpr size_t kPasswordRoomSize = 162;
constexpr size_t kMaxPasswordLength = 10;
using PasswordRoom = std::array<uint8_t, kPasswordRoomSize>;

// 1 to 10 characters, each from 32 to 126.
bool IsValidPassword(std::string_view password);

// Fills the room with the hash of a valid password.  False, with the room
// left as it was, when the password is not valid or hashing fails (too
// little memory).
[[nodiscard]] bool HashPassword(std::string_view password, PasswordRoom& room);

// True when the room holds a hash text as HashPassword writes it (one
// that some password can match): false for a damaged room, which no
// password opens.
bool PasswordHashSound(const PasswordRoom& room);

// True when the typed text is the password whose hash the room holds.
bool PasswordMatches(const PasswordRoom& room, std::string_view typed);

// Overwrites every byte the text holds (up to its capacity) with zeros and
// empties it.
void WipePassword(std::string& text);

}  // namespace host

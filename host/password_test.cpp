// Tests of the password hashes and their rooms.
#include "host/password.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <sodium.h>

namespace {

class PasswordTest : public ::testing::Test {
 protected:
  // Hashing takes a noticeable moment: one room serves every check.
  static void SetUpTestSuite() { ASSERT_TRUE(host::HashPassword("Abc 1~", room_)); }
  // Shared by the tests of the suite, so a test that alters bytes works on a copy.
  static host::PasswordRoom room_;
};
host::PasswordRoom PasswordTest::room_;

TEST_F(PasswordTest, TheRoomHoldsTheHashTextAndZerosToItsEnd) {
  static_assert(sizeof(host::PasswordRoom) == 162);
  // The string stops at the first NUL, so its size is the index where the zeros must begin.
  std::string text(reinterpret_cast<const char*>(room_.data()));
  EXPECT_EQ(text.rfind("$argon2id$", 0), 0u) << text;
  for (size_t i = text.size(); i < room_.size(); ++i) ASSERT_EQ(room_[i], 0) << "byte " << i;
}

TEST_F(PasswordTest, OnlyTheSamePasswordMatches) {
  EXPECT_TRUE(host::PasswordMatches(room_, "Abc 1~"));
  // Other case, one character short, a blank too many, and nothing typed at all.
  for (const char* typed : {"abc 1~", "Abc 1", "Abc 1~ ", ""})
    EXPECT_FALSE(host::PasswordMatches(room_, typed)) << typed;
}

TEST_F(PasswordTest, RoomsWithoutAHashMatchNothing) {
  host::PasswordRoom zeros{};
  EXPECT_FALSE(host::PasswordMatches(zeros, ""));
  EXPECT_FALSE(host::PasswordMatches(zeros, "Abc 1~"));

  // With each zero replaced, the text has no end inside the room; it must be refused before
  // libsodium reads it as a C string.
  host::PasswordRoom noTerminator = room_;
  for (size_t i = 0; i < noTerminator.size(); ++i)
    if (noTerminator[i] == 0) noTerminator[i] = 'A';
  EXPECT_FALSE(host::PasswordMatches(noTerminator, "Abc 1~"));

  host::PasswordRoom damaged = room_;
  // Byte 40 lies behind the cost parameters, so the cost check still passes and it is the
  // verification that refuses the hash.
  damaged[40] ^= 0x01;
  EXPECT_FALSE(host::PasswordMatches(damaged, "Abc 1~"));
}

TEST_F(PasswordTest, EachHashHasItsOwnSalt) {
  host::PasswordRoom other{};
  ASSERT_TRUE(host::HashPassword("Abc 1~", other));
  EXPECT_NE(other, room_);
  EXPECT_TRUE(host::PasswordMatches(other, "Abc 1~"));
}

// A room holding a real hash of the password made at the given costs.
host::PasswordRoom RoomHashedAt(const char* password, bool argon2i, unsigned long long passes, size_t memory) {
  // libsodium is called directly because HashPassword hashes at the interactive limits only.
  char hash[crypto_pwhash_STRBYTES];
  int made = argon2i ? crypto_pwhash_argon2i_str(hash, password, std::strlen(password), passes, memory)
                     : crypto_pwhash_argon2id_str(hash, password, std::strlen(password), passes, memory);
  // An ASSERT would not compile here, as it returns without a value.
  EXPECT_EQ(made, 0);
  host::PasswordRoom room{};
  std::memcpy(room.data(), hash, std::strlen(hash));
  return room;
}

TEST(PasswordCostTest, AHashAboveTheModerateLimitsMatchesNothing) {
  struct Case {
    bool Argon2i;
    unsigned long long Passes;
    size_t Memory;
    bool Matches;
  };
  // 8 KiB, the least libsodium accepts, keeps the cases that vary the passes quick.
  const size_t small = 8192;
  // The memory case goes over by 1024 bytes because the hash text counts in KiB: a single byte
  // more would be rounded away and still match.
  const Case cases[] = {
      {false, crypto_pwhash_argon2id_OPSLIMIT_MODERATE, small, true},
      {false, crypto_pwhash_argon2id_OPSLIMIT_MODERATE + 1, small, false},
      {false, 1, crypto_pwhash_argon2id_MEMLIMIT_MODERATE, true},
      {false, 1, crypto_pwhash_argon2id_MEMLIMIT_MODERATE + 1024, false},
      {true, crypto_pwhash_argon2i_OPSLIMIT_MODERATE, small, true},
      {true, crypto_pwhash_argon2i_OPSLIMIT_MODERATE + 1, small, false},
  };
  for (const Case& c : cases) {
    // The password is right in each case, so a mismatch can come only from the limits.
    host::PasswordRoom room = RoomHashedAt("pews", c.Argon2i, c.Passes, c.Memory);
    EXPECT_EQ(host::PasswordMatches(room, "pews"), c.Matches) << reinterpret_cast<const char*>(room.data());
  }
}

TEST(PasswordRuleTest, OneToTenCharactersFromBlankToTilde) {
  EXPECT_TRUE(host::IsValidPassword("a"));
  EXPECT_TRUE(host::IsValidPassword(" !~0123456"));  // ten
  // Empty, one character too long, then codes 31 and 127 just outside the range, and codes above
  // 127, which are negative where char is signed.
  for (std::string bad : {std::string(), std::string(11, 'a'), std::string("ab\x1F"), std::string("ab\x7F"),
                          std::string("\xE9t\xE9")}) {
    EXPECT_FALSE(host::IsValidPassword(bad)) << bad;
    host::PasswordRoom room{};
    // A marker that shows whether a refused password touched the room.
    room[0] = 'x';
    EXPECT_FALSE(host::HashPassword(bad, room));
    EXPECT_EQ(room[0], 'x');  // left as it was
  }
}

TEST(PasswordRuleTest, WipingZeroesTheTextsBytes) {
  std::string typed = "a typed text longer than the small-string buffer";
  typed.resize(6);  // what was shortened away still lies in the buffer
  // Taken before the wipe: growing a string to its own capacity does not reallocate, so the
  // pointer still leads to the wiped buffer.
  const char* bytes = typed.data();
  size_t capacity = typed.capacity();
  host::WipePassword(typed);
  EXPECT_TRUE(typed.empty());
  // Runs to the capacity, not the size, to reach the characters the shortening left behind.
  for (size_t i = 0; i < capacity; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
}

}  // namespace

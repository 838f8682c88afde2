// A real TITHORA.EXE killed (SIGKILL) at random moments in the middle of a
// stream of added accounts and of gifts, over account files of a few
// thousand accounts: after the next log-on every account and every gift
// confirmed on the screen is there and findable, and the index files are
// sound and in step with the data file.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "store/account_files.h"
#include "store/store_test_support.h"
#include "store/index_step_check.h"
#include "store/indexed_files.h"
#include "store/real6.h"
#include "tests/e2e/e2e_test_support.h"

namespace e2e {
namespace {

using store::testing::CloseAccountFilesIn;
using store::testing::OpenAccountFilesIn;

constexpr int kAccountsBefore = 3000;  // both indexes of three levels
constexpr int kSunday = 51;            // of 22 December 2026, the session's date
const std::string kDots4(4, '\xFA');

// An installation with accounts 1 .. kAccountsBefore, envelope i, last name
// "Name" followed by i mod 97.
void InstallWithManyAccounts(const std::string& program) {
  WriteInstallation(program);
  ASSERT_TRUE(OpenAccountFilesIn(program));
  for (int i = 1; i <= kAccountsBefore; ++i) {
    int32_t r = 0;
    store::AddRec(store::AccountDataFile, r, store::testing::AccountBytes(std::to_string(i), "Name" + std::to_string(i % 97)));
    std::string key = store::MakeKey(std::to_string(i), store::kNumberKeyKind);
    store::AddKey(store::NumberIndex, r, key);
    key = store::MakeKey("Name" + std::to_string(i % 97), store::kNameKeyKind);
    store::AddKey(store::NameIndex, r, key);
  }
  CloseAccountFilesIn();
}

// Logs on; when the log-on rebuilds the indexes, its window is passed.
testing::AssertionResult LogOnAfterKill(Session& session, std::string_view password, std::string_view menu) {
  testing::AssertionResult logOn = LogOn(session, password);
  if (!logOn) return logOn;
  testing::AssertionResult reached = session.WaitUntil(
      [&](const Screen& s) { return s.Contains("Press any key.....") || s.Contains(menu); }, "rebuild or menu");
  if (!reached) return reached;
  if (session.Capture().Contains("Press any key.....")) {
    session.Keys({"Space"});
    return session.WaitForText(menu);
  }
  return testing::AssertionSuccess();
}

void EndProgram(Session& session) {
  session.Type("x");
  EXPECT_EQ(SkipExitWait(session), 0);
}

// The record the number index gives for an envelope number, 0 when none.
int32_t FindEnvelope(const std::string& number) {
  int32_t r = 0;
  std::string key = store::MakeKey(number, store::kNumberKeyKind);
  store::FindKey(store::NumberIndex, r, key);
  return store::AccessOK ? r : 0;
}

// A kill at a random moment within the next 30 ms.
void KillSoon(Session& session, std::mt19937& random) {
  ::usleep(std::uniform_int_distribution<unsigned>(0, 30000)(random));
  session.Signal(SIGKILL);
}

// After a kill: a user logs on (the indexes rebuilt when they must be) and
// ends the program; then the account files are opened here, the indexes
// sound and in step with the data file.
void LogOnAgainAndCheckTheFiles(const std::string& program) {
  {
    Session session(TithoraIn(program));
    ASSERT_TRUE(LogOnAfterKill(session, "pews", "User Main Menu"));
    EndProgram(session);
  }
  ASSERT_TRUE(OpenAccountFilesIn(program));
  store::testing::CheckIndexFile(program + "/" + store::kNameIndexFileName, store::kNameKeyLength, true);
  store::testing::CheckIndexFile(program + "/" + store::kNumberIndexFileName, store::kNumberKeyLength, false);
  const store::StepFindings findings =
      store::CheckAccountFilesStep(store::AccountDataFile.Fd, store::NameIndex.File.Fd, store::NumberIndex.File.Fd);
  EXPECT_TRUE(findings.IndexesInStep() && findings.FreeListSound && !findings.DataGone());
  EXPECT_FALSE(std::filesystem::exists(program + "/" + store::kIndexChangeMarkFileName));
}

TEST(Kill, AccountsConfirmedBeforeAKillAreFoundAfterTheNextLogOn) {
  TestDirectory program;
  InstallWithManyAccounts(program.Path);
  const unsigned start = std::random_device{}();
  SCOPED_TRACE("random start " + std::to_string(start));
  std::mt19937 random(start);
  struct Added {
    std::string Number;
    std::string LastName;
  };
  std::vector<Added> confirmed;
  int next = 0;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    {
      Session session(TithoraIn(program.Path));
      ASSERT_TRUE(LogOnAfterKill(session, "organ", "Supervisory Menu"));
      session.Type("n");
      ASSERT_TRUE(session.WaitForTextAt(29, 24, "--- ADD NEW ACCOUNT ---"));
      int before = std::uniform_int_distribution<int>(0, 3)(random);
      for (int k = 0; k <= before; ++k) {
        Added account{"K" + std::to_string(next), "Killed" + std::string(1, static_cast<char>('a' + next % 26))};
        ++next;
        session.Type(account.LastName);
        session.Keys({"Enter"});
        session.Type(account.Number);
        ASSERT_TRUE(session.WaitForTextAt(65, 5, account.Number));
        session.Keys({"F10"});
        if (k == before) {
          // Killed somewhere in storing this one, or just after.
          KillSoon(session, random);
          break;
        }
        ASSERT_TRUE(session.WaitForTextAt(65, 5, kDots4)) << "a fresh form: the account is stored";
        confirmed.push_back(account);
      }
      EXPECT_EQ(session.WaitForExit(), -SIGKILL);
    }
    LogOnAgainAndCheckTheFiles(program.Path);
    EXPECT_EQ(FindEnvelope("3000"), 3000);
    for (const Added& account : confirmed) {
      int32_t r = FindEnvelope(account.Number);
      ASSERT_GT(r, kAccountsBefore) << account.Number;
      std::vector<uint8_t> record(store::kAccountRecordLength);
      store::GetRec(store::AccountDataFile, r, record);
      EXPECT_EQ(store::testing::CountedTextAt(record, store::kLastNameOffset), account.LastName);
    }
    CloseAccountFilesIn();
  }
}

TEST(Kill, GiftsConfirmedBeforeAKillAreInTheDataFile) {
  TestDirectory program;
  InstallWithManyAccounts(program.Path);
  const unsigned start = std::random_device{}();
  SCOPED_TRACE("random start " + std::to_string(start));
  std::mt19937 random(start);
  const std::string envelopes[] = {"17", "1500", "2999"};
  // Gifts of 1 and 2 over all rounds: confirmed on the screen, and sent.
  std::array<int, 3> confirmed{}, sent{};
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    {
      Session session(TithoraIn(program.Path));
      ASSERT_TRUE(LogOnAfterKill(session, "pews", "User Main Menu"));
      session.Type("c");
      const std::string prompt = "Enter Envelope Number: " + kDots4;
      ASSERT_TRUE(session.WaitForTextAt(26, 10, prompt));
      int before = std::uniform_int_distribution<int>(0, 3)(random);
      for (int k = 0; k <= before; ++k) {
        size_t which = static_cast<size_t>(k % 3);
        session.Type(envelopes[which]);
        session.Keys({"Enter"});
        ASSERT_TRUE(session.WaitForTextAt(16, 13, "General Fund:"));
        session.Type("1");
        session.Keys({"Enter"});
        session.Type("2");
        session.Keys({"F10"});
        ++sent[which];
        if (k == before) {
          KillSoon(session, random);
          break;
        }
        ASSERT_TRUE(session.WaitForTextAt(26, 10, prompt)) << "the gift is written";
        ++confirmed[which];
      }
      EXPECT_EQ(session.WaitForExit(), -SIGKILL);
    }
    LogOnAgainAndCheckTheFiles(program.Path);
    for (size_t which = 0; which < 3; ++which) {
      int32_t r = FindEnvelope(envelopes[which]);
      ASSERT_GT(r, 0);
      std::vector<uint8_t> record(store::kAccountRecordLength);
      store::GetRec(store::AccountDataFile, r, record);
      // Every account starts with 2 given each Sunday to each fund.
      double general = store::DecodeReal6(std::span<const uint8_t, 6>(record.data() + store::kGeneralFundOffset + 6 * kSunday, 6)) - 2;
      double building = store::DecodeReal6(std::span<const uint8_t, 6>(record.data() + store::kBuildingFundOffset + 6 * kSunday, 6)) - 2;
      EXPECT_GE(general, confirmed[which]) << envelopes[which];
      EXPECT_LE(general, sent[which]) << envelopes[which];
      EXPECT_EQ(building, 2 * general) << envelopes[which];
    }
    CloseAccountFilesIn();
  }
}

}  // namespace
}  // namespace e2e

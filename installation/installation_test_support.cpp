// Installations, accounts and the clock for the tools' tests.
#include "installation/installation_test_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>

#include "calendar/calendar.h"
#include "host/headless.h"
#include "shell/config.h"
#include "store/access_error.h"
#include "store/data_file.h"

namespace installation::testing {

void WriteConfig(const std::string& churchName, const std::string& dataPath) {
  shell::ConfigRecord config;
  config.ChurchName = churchName;
  config.DataPath = dataPath;
  int fd = ::open(shell::kConfigFileName, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // A failed assertion returns from this helper only; the calling test runs on.
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(shell::WriteConfigRecord(fd, config));
  ::close(fd);
}

void WriteDataFile(const std::string& dosName, const std::vector<store::AccountRecord>& accounts,
                   std::initializer_list<int32_t> deleted) {
  store::DataFileControl file;
  store::MakeFile(file, dosName, static_cast<int>(store::kAccountRecordSize));
  // The outcome of MakeFile is read from this shared flag before any record is added.
  ASSERT_TRUE(store::AccessOK);
  std::array<uint8_t, store::kAccountRecordSize> bytes{};
  for (const store::AccountRecord& account : accounts) {
    // One buffer serves every account, encoded afresh before each AddRec.
    ASSERT_TRUE(store::EncodeAccount(account, bytes));
    int32_t record = 0;
    store::AddRec(file, record, bytes);
  }
  // Deleting only after all accounts are added keeps list position and record number equal,
  // whatever AddRec does with freed records: {2} is the second account.
  for (int32_t record : deleted) store::DeleteRec(file, record);
  store::CloseFile(file);
}

store::AccountRecord Account(const std::string& envelope, const std::string& lastName, double generalPledge,
                             double buildingPledge, std::initializer_list<Gift> gifts) {
  store::AccountRecord account;
  account.EnvelopeNumber = envelope;
  account.LastName = lastName;
  store::Pledge(account.GeneralFund) = generalPledge;
  store::Pledge(account.BuildingFund) = buildingPledge;
  for (const Gift& gift : gifts) {
    // Assigns rather than adds, so of two gifts listed for one Sunday the later replaces the
    // earlier. {1, 10, 5} puts 10 in the general fund and 5 in the building fund for Sunday 1.
    store::Gift(account.GeneralFund, gift.Sunday) = gift.General;
    store::Gift(account.BuildingFund, gift.Sunday) = gift.Building;
  }
  return account;
}

void SetToday(int year, int month, int day) {
  host::LocalTime now;
  now.Year = year;
  now.Month = month;
  now.Day = day;
  now.Hour = 12;
  // The clock must be set before the calendar is computed, or the calendar would not follow the
  // day asked for.
  host::headless::SetClock(now);
  calendar::ComputeCalendar();
}

}  // namespace installation::testing

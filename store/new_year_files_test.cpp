// Tests of the new data file of the new year setup put in place of the old.
#include "store/new_year_files.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "store/account_file_names.h"
#include "store/indexed_files.h"
#include "store/store_test_support.h"

namespace store {
namespace {

using NewYearFilesTest = testing::FilesTest;

// Read right after the clearing walked the old file, the records come from
// the new one: none shows the gifts the old file held.
TEST_F(NewYearFilesTest, TheClearedFileIsWhatIsReadAfterwards) {
  MakeFile(AccountDataFile, kDataFileName, kAccountRecordLength);
  constexpr int32_t kAccounts = 200;
  for (int32_t i = 1; i <= kAccounts; ++i) {
    int32_t r = 0;
    AddRec(AccountDataFile, r, testing::AccountBytes("1", "Ash"));
  }
  DataFileControl cleared;
  StartNewDataFile(cleared, "");
  ASSERT_TRUE(AccessOK);
  std::array<uint8_t, kAccountRecordSize> record{};
  for (int32_t r = 1; r <= kAccounts; ++r) CopyRecordCleared(cleared, r, false, record);
  PutNewDataFileInPlace(cleared, "", true);
  for (int32_t r : {kAccounts, 1, kAccounts - 1}) {
    GetRec(AccountDataFile, r, record);
    const AccountRecord account = DecodeAccount(record);
    EXPECT_EQ(account.GeneralFund[0], 2.0) << "record " << r << ": the pledge stays";
    EXPECT_EQ(account.GeneralFund[1], 0.0) << "record " << r;
    EXPECT_EQ(account.BuildingFund[kLastSunday], 0.0) << "record " << r;
  }
  CloseFile(AccountDataFile);
}

}  // namespace
}  // namespace store

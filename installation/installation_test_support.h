// What the tests of the tools' installations share: TITHORA.CFG and a data
// file written with the program's own formats, accounts made from a few
// figures, and the headless clock set to a day.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "store/account_record.h"

namespace installation::testing {

// TITHORA.CFG in the working directory, passwords empty.
void WriteConfig(const std::string& churchName, const std::string& dataPath);

// The data file of that name with the accounts, in record order 1, 2, ...;
// the records listed in deleted are then deleted again.
void WriteDataFile(const std::string& dosName, const std::vector<store::AccountRecord>& accounts,
                   std::initializer_list<int32_t> deleted = {});

struct Gift {
  int Sunday;
  double General;
  double Building;
};

store::AccountRecord Account(const std::string& envelope, const std::string& lastName, double generalPledge,
                             double buildingPledge, std::initializer_list<Gift> gifts);

// Sets the headless clock to noon of a day and computes the calendar.
void SetToday(int year, int month, int day);

}  // namespace installation::testing

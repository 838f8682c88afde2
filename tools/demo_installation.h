// The demo installation: a TITHORA.CFG and the three account files of an
// invented congregation (demo_congregation.h), written into the working
// directory with the program's own operations, so that TITHORA.EXE started
// there opens them as files it wrote itself.
//
// TITHORA.CFG names an invented church, its address and phone, and holds
// the two demo passwords; its DataPath is empty, so the account files are
// those of the working directory.  The gifts are those of the Sundays of
// the current year up to today (the calendar of the clock at the moment,
// calendar::ComputeCalendar).
//
// The demo passwords belong to the demo alone: a real installation gets
// its passwords from the installer.
#pragma once

#include <string>

#include "shell/config.h"

namespace tools {

constexpr char kDemoUserPassword[] = "hymn";
constexpr char kDemoSupervisorPassword[] = "psalm";

// The church data and passwords of the demo, DataPath empty.
shell::ConfigRecord DemoConfig();

// The number of Sundays with gifts today: 1 to CurrentSunday, less the
// current one while it is still ahead (the first days of January), by the
// calendar values of the last ComputeCalendar.
int SundaysGivenToday();

struct DemoSummary {
  int Accounts = 0;
  int SundaysGiven = 0;
};

// Computes the calendar and writes TITHORA.CFG, TITHORA.DAT, TITHORA.NAM
// and TITHORA.NBR into the working directory.  Refuses, writing nothing,
// when any of them is there already.  False, with what went wrong in
// problem, when a file cannot be made; a fatal error of the file layer ends
// the program as it always does.
bool WriteDemoInstallation(DemoSummary& summary, std::string& problem);

}  // namespace tools

// Today's date and the time of day, from the host's local clock, and the
// program's pauses.
#pragma once

namespace host {

struct LocalTime {
  int Year = 0;
  int Month = 0;    // 1..12
  int Day = 0;      // 1..31
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int WeekDay = 0;  // 0 Sunday .. 6 Saturday
};

LocalTime Now();

// Pauses for the given number of milliseconds.  The terminal is brought up
// to date first.
void Sleep(int milliseconds);

}  // namespace host

// The records' year: which year the Sundays of a data directory's gifts
// belong to.  The account files hold each gift by its Sunday's number
// alone; the year is kept beside them in the file TITHORA.YR:
//
//   offset  width  field
//        0      4  the year, four ASCII digits ("2026"), nothing after them
//                  (a line end after them, as an editor adds one, is read too)
//
// The file is written whole: under the temporary name TEMPYEAR.YR,
// committed, renamed over TITHORA.YR and the directory committed, so that
// a kill leaves the old year or the new one.
//
// A year file that is there but holds anything else is damage: it is
// never read as a year nor written over until the supervisor gives the
// year, and then it is set aside as OLDYEAR.YR.  A missing one is never
// replaced by a guess in silence either: the guess (the year of the data
// file's last change) is only offered.
//
// Beginning a new year replaces TITHORA.DAT and TITHORA.YR, two renames
// that cannot be one step.  So the new year's file is written as
// TEMPYEAR.YR only after TEMPFUND.DBF has been made, and renamed over
// TITHORA.YR only after TEMPFUND.DBF has become TITHORA.DAT.  At the next
// log-on a TEMPYEAR.YR beside a TEMPFUND.DBF belongs to a new year that was
// never put in place (it goes); one without it belongs to a new data file
// already in place (it is put in place too).
#pragma once

#include <optional>
#include <string>

namespace store {

// The first and the last year the calendar counts Sundays of.
constexpr int kFirstRecordsYear = 1900;
constexpr int kLastRecordsYear = 2079;

// The year TITHORA.YR of the data path names; none when the file is
// missing or holds anything but four digits of a year the calendar knows
// (and a line end).
std::optional<int> ReadRecordsYear(const std::string& dataPath);
// The same of a year file by its DOS name.
std::optional<int> ReadYearFile(const std::string& dosName);

// Writes TITHORA.YR of the data path whole.  False, errno set, when it
// cannot be written; the old file then stands.
bool WriteRecordsYear(const std::string& dataPath, int year);

// The year of the last change of the data path's TITHORA.DAT, by the local
// clock: the best guess for a data directory made before the year file.
std::optional<int> DataFileYear(const std::string& dataPath);

// What the year file of a data directory says.
enum class YearFileState {
  Certain,  // it names the year
  Missing,  // there is none
  Damaged,  // it is there but holds no year (or cannot be read)
};

struct RecordsYearReading {
  YearFileState State = YearFileState::Missing;
  // The file's year when Certain; else the guess: the year of the data
  // file's last change, or today's year without a data file.
  int Year = 0;
  bool GuessedFromDataFile = false;
};

// The one reading of a data directory's year that the program and the
// tools go by.
RecordsYearReading ReadRecordsYearState(const std::string& dataPath, int todayYear);

// The words for a year file that is not Certain: the program's log-on
// names the file with them and the tools refuse the directory with them.
std::string YearFileProblem(YearFileState state);
// Why the guess is what it is: "the data file was last changed in 2026".
std::string YearGuessReason(const RecordsYearReading& reading);

// Sets a damaged TITHORA.YR aside as OLDYEAR.YR (an older one there goes);
// false, errno set, when it cannot be renamed.
bool SetAsideDamagedYearFile(const std::string& dataPath);

// The records' year of the data path: the year of ReadRecordsYearState,
// certain or guessed, within the years the calendar knows.  guessed tells
// which.
int RecordsYearOf(const std::string& dataPath, int todayYear, bool* guessed = nullptr);

// The year file of a new year, written as TEMPYEAR.YR once TEMPFUND.DBF
// has been made; put in place once TEMPFUND.DBF has become TITHORA.DAT.
// Both false, errno set, on failure.
bool PrepareNewRecordsYear(const std::string& dataPath, int year);
bool PutNewRecordsYearInPlace(const std::string& dataPath);
// TEMPYEAR.YR removed, when its new data file was given up.
void AbandonNewRecordsYear(const std::string& dataPath);

// After a kill in the middle of beginning a new year: TEMPYEAR.YR is put
// in place or removed (see above).
void SettleNewRecordsYear(const std::string& dataPath);

}  // namespace store

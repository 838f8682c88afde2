// The configuration file TITHORA.CFG: the church's name, address and
// phone, the two log-on passwords and the directory of the account files.
// It is one 512-byte record in the working directory, read once at start
// and written back whole whenever a setting changes.
//
// Layout (texts CountedText, no header):
//
//   0    51   ChurchName          CountedText of 50
//   51   41   ChurchStreet        CountedText of 40
//   92   21   ChurchCity          CountedText of 20
//   113  3    ChurchState         CountedText of 2
//   116  11   ChurchZip           CountedText of 10
//   127  9    ChurchPhone         CountedText of 8
//   136  162  UserPassword        password room (host/password.h)
//   298  162  SupervisorPassword  password room
//   460  52   DataPath            CountedText of 51: empty (the working
//                                 directory) or a path ending in "\"
//
// In memory the whole record is kept in Config, whose church fields the
// settings screens edit directly, together with three working values: the
// two password hashes and DataPath.  LoadConfig fills the working values
// from the record; SaveConfig copies them back before writing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "host/password.h"

namespace shell {

constexpr char kConfigFileName[] = "TITHORA.CFG";
// The closing paragraph printed under each statement, beside TITHORA.CFG
// in the installation directory when the church has one.
constexpr char kClosingParagraphFileName[] = "STATEMNT.TXT";
// Added to a configuration file's name for the new file that takes its
// place when it is saved.
constexpr char kConfigTemporarySuffix[] = ".tmp";
constexpr size_t kConfigRecordSize = 512;

constexpr size_t kChurchNameRoom = 50;
constexpr size_t kChurchStreetRoom = 40;
constexpr size_t kChurchCityRoom = 20;
constexpr size_t kChurchStateRoom = 2;
constexpr size_t kChurchZipRoom = 10;
constexpr size_t kChurchPhoneRoom = 8;
constexpr size_t kDataPathRoom = 51;

constexpr size_t kChurchNameOffset = 0;
constexpr size_t kChurchStreetOffset = 51;
constexpr size_t kChurchCityOffset = 92;
constexpr size_t kChurchStateOffset = 113;
constexpr size_t kChurchZipOffset = 116;
constexpr size_t kChurchPhoneOffset = 127;
constexpr size_t kUserPasswordOffset = 136;
constexpr size_t kSupervisorPasswordOffset = 298;
constexpr size_t kDataPathOffset = 460;

struct ConfigRecord {
  std::string ChurchName;
  std::string ChurchStreet;
  std::string ChurchCity;
  std::string ChurchState;
  std::string ChurchZip;
  std::string ChurchPhone;
  host::PasswordRoom UserPassword{};
  host::PasswordRoom SupervisorPassword{};
  std::string DataPath;
};

// Writes all 512 bytes; texts longer than their rooms are cut.
void EncodeConfig(const ConfigRecord& record, std::span<uint8_t, kConfigRecordSize> out);
ConfigRecord DecodeConfig(std::span<const uint8_t, kConfigRecordSize> bytes);

// Writes the record into a file open for writing: all 512 bytes, then
// commits them to the disk (a file that cannot be synced, a device, counts
// as written once the write returns).  False when a write or the commit
// fails, with errno set by the failing call, or 0 when a write took
// nothing (a full disk).  For a fresh file; WriteConfigFile replaces one.
bool WriteConfigRecord(int fd, const ConfigRecord& record);

// How writing a configuration file ended; Error is the errno of the
// failing call (0 when a write took nothing: a full disk).
enum class ConfigFileWrite { Written, NotCreated, WriteFailed, CloseFailed };
struct ConfigFileResult {
  ConfigFileWrite Outcome = ConfigFileWrite::Written;
  int Error = 0;
};

// Writes the record as the file of that DOS name so that a stop at any
// moment leaves either the old file whole or the new one: the record goes
// into a new file beside it (the name with ".tmp" added), is committed to
// the disk, and that file is renamed over the old one, whose directory is
// committed then.  NotCreated when the new file cannot be made or put in
// place (a write-protected disk or file, a directory, a device or a
// symbolic link of that name, the link with Error ELOOP); the old file
// then stays as it was, as it does after WriteFailed and CloseFailed, but
// for a WriteFailed of the commit of the directory,
// which comes after the new file has taken the old one's place.  The new
// file keeps the old one's permissions.
ConfigFileResult WriteConfigFile(std::string_view fileName, const ConfigRecord& record);

// The line under "UNABLE TO SAVE CONFIGURATION" when a symbolic link is
// in the place of the file.
constexpr char kConfigIsALink[] = "TITHORA.CFG IS A LINK";

// The record as read, and the working values.
extern ConfigRecord Config;
extern host::PasswordRoom UserPasswordHash;
extern host::PasswordRoom SupervisorPasswordHash;
extern std::string DataPath;

// Reads TITHORA.CFG from the working directory (the first 512 bytes of a
// longer file).  Ends the program with 254 when the file cannot be opened,
// with 100 when it is shorter than 512 bytes, and with the failure's number
// when closing it fails.
void LoadConfig();

// Writes the record, with the working values, as a new TITHORA.CFG
// (WriteConfigFile).  When the file cannot be created the user is told
// ("UNABLE TO SAVE CONFIGURATION", 5 seconds or a key) and the settings
// stay changed in memory only; the caller is not told.  A failing write
// ends the program with 101, a failing close with the failure's number;
// either way TITHORA.CFG is whole, the old one or the new one.
void SaveConfig();

}  // namespace shell

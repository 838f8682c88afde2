// The main sequence: the banner, the two passwords, the kind of
// installation, then the path of that kind, which either returns (the
// installation is complete) or ends the installer itself.
//
// Where each kind puts its files (L the drive letter, NAME the directory
// typed; DataPath as stored in TITHORA.CFG):
//
//   kind            program file from -> to         TITHORA.CFG in   account files in   DataPath
//   1 one floppy    A:TITHORA.EXE -> B:TITHORA.EXE  B:               B:                 empty
//   2 two floppies  TITHORA.EXE -> B:TITHORA.EXE    B:               B: (data disk)     "B:\"
//   3 hard disk     TITHORA.EXE -> L:\NAME          L:\NAME          L:\NAME\DATA       "L:\NAME\DATA\"
//
// On one floppy drive the operating system serves both A: and B: from it
// and asks for the disk to be changed whenever the drive name changes.
//
// Each kind checks everything it can before it makes anything, makes its
// files in a temporary folder (staging.h) and moves them into place at its
// end; two floppy drives do so once for each disk, the program disk whole
// before the data disk goes in.
#include "install/installer.h"

#include <cerrno>
#include <initializer_list>
#include <string>
#include <string_view>

#include "host/console.h"
#include "host/dos_path.h"
#include "host/exit.h"
#include "host/shown_text.h"
#include "install/dialogue.h"
#include "install/initial_passwords.h"
#include "install/installation_files.h"
#include "install/installed_program.h"
#include "install/staging.h"
#include "shell/config.h"
#include "store/account_files.h"

namespace install {
namespace {

using host::console::WriteLine;

constexpr int kBlack = 0;
constexpr int kLightGrey = 7;
constexpr int kBannerColumn = 23;
constexpr size_t kDirectoryNameLength = 12;

// Prepared before the first question; DataPath is set by the kind of
// installation just before the record is written.
shell::ConfigRecord Configuration;

void PrepareConfiguration() {
  Configuration = shell::ConfigRecord{};
  Configuration.ChurchName = "*** CHURCH DATA NOT SET ***";
}

void WriteLines(std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) WriteLine(line);
}

void WriteBanner() {
  host::console::SetColors(kLightGrey, kBlack);
  host::console::ClearScreen();
  host::console::Write(std::string(kBannerColumn - 1, ' '));
  host::console::SetColors(kBlack, kLightGrey);
  host::console::Write(" TITHORA INSTALLATION ");
  host::console::SetColors(kLightGrey, kBlack);
  WriteLine();
  WriteLine();
}

char AskKindOfInstallation() {
  WriteLines({"The Tithora can be installed on a hard drive or a floppy drive",
              "system.  If you use the floppy drive system, the program speed will suffer",
              "and the number of accounts will be limited by the floppy disk size.",
              "Installation on a hard drive is highly recommended.  Which drive type will",
              "you be using?",
              "",
              "      1 - a single floppy drive system (drive A: only).",
              "      2 - a dual floppy drive system (drives A: and B:).",
              "      3 - a hard drive system.",
              ""});
  host::console::Write("      Enter (1, 2, or 3): ");
  return AnswerKey("123", false);
}

void WriteProgramFileLine(const ProgramSource& program) {
  WriteLine(program.LinkTo.empty() ? "Copying program file (TITHORA.EXE)....." : "Linking program file (TITHORA.EXE).....");
}

// Everything that can be known before the first file is made: the places
// hold nothing strange, no program is logged on, there is no installation
// there yet, and the program file to put in is found.
ProgramSource CheckBeforeMaking(const InstallationPlaces& places, bool anyDataFileIsPrevious,
                                std::string_view programSource) {
  RefuseStrangePlaces(places);
  GuardTarget(places, anyDataFileIsPrevious);
  return FindProgramSource(programSource);
}

void AbortOnNo() {
  if (AnswerYesNo() == 'N') AbortAtUsersRequest();
}

void WriteConfigurationFile(std::string_view dataPath, const std::string& fileName) {
  Configuration.DataPath = std::string(dataPath.substr(0, shell::kDataPathRoom));
  WriteConfiguration(Configuration, fileName);
}

// The program file and TITHORA.CFG, in the temporary folder.
void MakeProgramFiles(const ProgramSource& program, std::string_view dataPath) {
  WriteProgramFileLine(program);
  PlaceProgramFile(program, StagedName(kProgramFileName), TargetName(kProgramFileName));
  WriteLine();
  WriteLine("Making configuration file (TITHORA.CFG).....");
  WriteConfigurationFile(dataPath, StagedName(shell::kConfigFileName));
}

void InstallOnOneFloppyDrive() {
  WriteLines({"", "SINGLE FLOPPY DRIVE INSTALLATION.....", "",
              "This installation assumes that drive A: will be used for all operations.", "",
              "You MUST have a FORMATTED floppy disk ready in order to complete this",
              "installation.  If one is not ready, you will be returned to DOS where",
              "you can prepare a disk using the FORMAT command.", ""});
  host::console::Write("Do you have a formatted disk prepared (Y/N)? ");
  AbortOnNo();
  ProgramSource program = CheckBeforeMaking({"B:", ""}, false, "A:TITHORA.EXE");
  WriteLines({"", "You will be required to change disks in and out of the drive numerous times.",
              "Disk A is the source disk now installed, Disk B is a blank, formatted disk",
              "which will receive the program and data files.", ""});
  StartStaging("B:");
  MakeProgramFiles(program, "");
  WriteLine();
  MakeAccountFiles(StagedName(""));
  CommitStaging();
}

// The program disk is made whole before the data disk goes in.
void InstallOnTwoFloppyDrives() {
  WriteLines({"", "DUAL FLOPPY DRIVE INSTALLATION.....", "",
              "This installation assumes that drive A: will be used for the program disk",
              "and drive B: will be used for the data disk.", "",
              "You MUST have two FORMATTED floppy disks ready in order to complete this",
              "dual floppy disk installation.  If they are not ready then you will be",
              "returned to DOS so you can prepare the two disks using the FORMAT command.",
              "Label one disk \"TITHORA PROGRAM - DRIVE A\" and the other \"TITHORA", "DATA - DRIVE B\".", ""});
  host::console::Write("Do you have two blank formatted floppy disks ready (Y/N)? ");
  AbortOnNo();
  WriteLines({"", "Place the formatted \"PROGRAM\" disk in drive B and strike", "any key when ready"});
  WaitForKey();
  // Both disks are served from the one directory of drive B here.
  ProgramSource program = CheckBeforeMaking({"B:", ""}, false, kProgramFileName);
  WriteLine();
  StartStaging("B:");
  MakeProgramFiles(program, "B:\\");
  CommitStaging();
  WriteLines({"", "Place the formatted \"DATA\" disk in drive B and strike", "any key when ready"});
  WaitForKey();
  WriteLine();
  StartStaging("B:");
  MakeAccountFiles(StagedName(""));
  CommitStaging();
}

// The first 12 characters typed, without a backslash at their end, letters
// in capitals.
std::string DirectoryName(std::string_view typed) {
  std::string name(typed.substr(0, kDirectoryNameLength));
  if (!name.empty() && name.back() == '\\') name.pop_back();
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

// Returns the host directory of the new installation, the installer's
// working directory from now on.
std::string InstallOnHardDisk() {
  WriteLine();
  host::console::Write("What is the letter designator of your hard drive? ");
  char drive = AnswerKey("ABCDEFGHIJKLMNOPQRSTUVWXYZ", true);
  WriteLine();
  WriteLine("A disk directory will be created to contain the Tithora files.");
  host::console::Write("Enter the desired directory name: ");
  const std::string directory = std::string(1, drive) + ":\\" + DirectoryName(ReadAnswerLine());
  const std::string dataDirectory = directory + "\\DATA";
  WriteLines({"", "HARD DRIVE INSTALLATION ON " + directory + ".....", ""});

  ProgramSource program = CheckBeforeMaking({directory, "DATA"}, true, kProgramFileName);
  WriteLine("Making directory " + directory + ".....");
  StartStaging(directory);
  WriteLine();
  WriteLine("Making directory " + dataDirectory + ".....");
  MakeStagedDirectory("DATA");
  WriteLine();
  MakeProgramFiles(program, dataDirectory + "\\");
  WriteLine();
  MakeAccountFiles(StagedName("DATA\\"));
  CommitStaging();

  // TITHORA reads TITHORA.CFG from its working directory.
  if (!host::ChangeDosDirectory(directory))
    host::console::RunTimeError(host::DosErrorCode(errno), "changing to the directory " +
                                                               host::DosNameWithHostPath(directory) + ": " +
                                                               host::FileFailureText(errno));
  return host::HostPath(directory);
}

}  // namespace

void RunInstallation() {
  host::SetExitProcedure([](int) { DiscardStaging(); });
  PrepareConfiguration();
  WriteBanner();
  AskInitialPasswords(Configuration);
  std::string startDirectory;
  switch (AskKindOfInstallation()) {
    case '1': InstallOnOneFloppyDrive(); break;
    case '2': InstallOnTwoFloppyDrives(); break;
    default: startDirectory = InstallOnHardDisk(); break;
  }
  WriteLine();
  WriteLine("Installation complete.....");
  RingBell();
  // A program cannot move the shell that started it: the user is told
  // where to go.
  if (!startDirectory.empty()) WriteLine("Start TITHORA.EXE in " + host::ShownText(startDirectory));
  EndInstaller();
}

}  // namespace install

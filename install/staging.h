// A new installation is made whole or not at all: its files are made in a
// temporary folder of the installer's own and moved into their places only
// when every one of them is written and committed to the disk.  A failure
// before that (a full disk, a refused write, the end of the input, a fatal
// error of the file layer, a signal that ends the installer) removes the
// folder and leaves the target as it was.
//
//   target                         temporary folder                  moved into place by
//   a directory still to be made   <drive>\.<NAME>-installing-XXXXXX  one rename of the folder
//   a directory already there      <target>\.installing-XXXXXX       a rename of each file,
//     (a drive, a hard-disk                                          TITHORA.DAT last
//     directory made before)
//
// Since TITHORA.DAT is the last file moved, a data file in the target means
// that every other file of the installation is there too.
#pragma once

#include <string>
#include <string_view>

namespace install {

// The DOS name of an entry of a directory: "C:\\GIFTS" and "DATA" give
// "C:\\GIFTS\\DATA", "B:" and "TITHORA.DAT" give "B:TITHORA.DAT".
std::string InDosDirectory(std::string_view directory, std::string_view name);

// Makes the temporary folder for a target (a DOS directory name, "C:\GIFTS"
// or "B:").  Ends the installer with "Installation failed....." when it
// cannot be made.  The folder and every folder made in it are 0700.
void StartStaging(std::string_view target);

// The DOS name of a file or folder of the installation (a name relative to
// the target, "DATA\TITHORA.DAT") in the temporary folder, where it is
// made, and in the target, where it is shown.
std::string StagedName(std::string_view relative);
std::string TargetName(std::string_view relative);

// A DOS name in the temporary folder as the user will find it: in the
// target.  Any other name is returned as it is.
std::string ShownName(std::string_view dosName);

// Makes a folder of the installation (relative to the target) in the
// temporary folder.
void MakeStagedDirectory(std::string_view relative);

// Commits every file of the temporary folder to the disk, moves them into
// the target and removes the folder.  Ends the installer with the file's
// name and "Installation failed....." when a file cannot be committed or
// moved.
void CommitStaging();

// Removes the temporary folder with everything in it; nothing when there
// is none.  The installer's exit procedure.
void DiscardStaging();

}  // namespace install

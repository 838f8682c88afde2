// The three account files of the working directory, made empty and closed
// again through the program's own file layer, for the demo to fill in
// between.  Kept apart from the code that encodes the accounts, since
// store/account_files.h and store/account_record.h both define the key
// lengths (with different types) and no file can include both.
#pragma once

#include <string>

namespace tools {

// True when any of TITHORA.DAT, TITHORA.NAM, TITHORA.NBR is there, by the
// program's own matching of file names.
bool AnyAccountFileExists();

// MakeFile and MakeIndex into AccountDataFile, NameIndex and NumberIndex
// with the parameters of the account files.  False, with the name of the
// file that cannot be created in problem, when one of them cannot.
bool MakeAccountFiles(std::string& problem);

// CloseFile and CloseIndex of the three.
void CloseMadeAccountFiles();

}  // namespace tools

// Where the result of a command goes: the standard output, or the file that
// -o names.  A regular file is written under a temporary name beside it and
// renamed into place once it is whole, so that an export that fails (a
// damaged account file, a full disk) leaves no half-written file and keeps
// the file of an earlier export; the exit path removes the temporary file.
// A named pipe with a reader or a character device is written in place.
// Nothing else is written: a symbolic link (never followed), a pipe
// without a reader (refused at once, never waited on), a directory or a
// socket are refused in words.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace exporter {

// Keeps the standard output for the result alone: the result goes to a
// descriptor of its own, and descriptor 1 becomes the standard error, where
// the console backend's writes (the bell of the file layer's fatal error)
// then go.  Called first of all; without it the result goes to descriptor 1.
void SetStandardOutputAside();

struct Output {
  int Fd = -1;
  std::string Name;           // as the messages name it
  std::string Path;           // empty: the standard output
  std::string TemporaryPath;  // empty: written in place
  int Errno = 0;              // the first failure of a write
};

// binary: a PDF or a picture, which is not written onto a terminal.  False,
// with the reason in problem, when the output cannot be opened.
bool OpenOutput(const std::optional<std::string>& path, bool binary, Output& output, std::string& problem);

void WriteOutput(Output& output, std::string_view bytes);

// Ends the output and puts the file in place; false, with the reason in
// problem, when anything of it could not be written.
bool CloseOutput(Output& output, std::string& problem);

// Ends the output without putting anything in place (a file written in
// place keeps what it was given).
void AbandonOutput(Output& output);

}  // namespace exporter

// Runs the real installer for end-to-end tests: as a child process with a
// working directory and a HOME of the test's own, on the test's clock
// (e2e::kTestDate unless the test sets another), the answers on its
// standard input (a pipe, so that every byte is one key), its output and
// its errors captured (its output through a pipe, which no file-size
// limit of the installer reaches).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "shell/config.h"
#include "tests/e2e/e2e_test_support.h"

namespace install::testing {

// The answers to the two password questions: "pews" for the user and
// "organ" for the supervisor.
inline constexpr std::string_view kPasswordAnswers = "pews\npews\norgan\norgan\n";

struct InstallerRun {
  int ExitCode = -1;  // -n when signal n ended it
  std::string Output;
  std::string Errors;
};

// A fresh home directory (drive C:) and a working directory that holds a
// program file TITHORA.EXE of 70,001 bytes (more than two copy buffers).
class InstallerTest : public ::testing::Test {
 protected:
  InstallerTest();

  InstallerRun Run(std::string_view input, const std::string& outputFile = {});
  // The installer run in another working directory.
  InstallerRun RunIn(const std::string& workDirectory, std::string_view input, const std::string& outputFile = {});

  // The installer that the next runs start.
  std::string installer_ = TITHORA_INSTALL_EXE;
  // The date at which the clock of the next runs starts.
  std::string date_{e2e::kTestDate};
  // The size in bytes that files may grow to in the next runs; 0: no limit.
  long fileSizeLimit_ = 0;
  // The umask of the next runs; -1: the test's own.
  int umask_ = -1;
  e2e::TestDirectory root_;
  std::string home_;
  std::string work_;
  std::vector<uint8_t> programFile_;
};

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::string ReadText(const std::string& path);

// Every file below a directory (by path relative to it) with its bytes;
// directories as entries of their own, with no bytes.
std::map<std::string, std::vector<uint8_t>> Tree(const std::string& directory);

// An empty account file as it must be: the header record alone.
std::vector<uint8_t> EmptyAccountFile(uint16_t recordLength);

shell::ConfigRecord ReadConfig(const std::string& path);

// The lines joined, each ended by a line feed.
std::string Lines(std::initializer_list<std::string_view> lines);

// The part of the output from the first line that starts with the text.
std::string OutputFrom(const std::string& output, std::string_view lineStart);

}  // namespace install::testing

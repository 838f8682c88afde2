// Installations, accounts, CSV reading and runs of tithora-export for tests.
#include "export/export_test_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "calendar/calendar.h"
#include "host/exit_codes.h"
#include "host/headless.h"
#include "shell/config.h"
#include "store/access_error.h"
#include "store/data_file.h"
#include "tests/e2e/test_clock.h"

namespace exporter::testing {

using e2e::ShellQuote;

// Gives the export tests their input and reads back their results. The fixture's accounts are
// written to a data file and opened for code called in the test's own process, while a built
// program is run through the shell with its two output streams caught in temporary files. The CSV
// reader walks the text once with a single quoted flag and reports malformed text as a test
// failure, still returning the rows it completed.
std::vector<std::vector<std::string>> ParseCsv(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < csv.size(); ++i) {
    char c = csv[i];
    if (quoted) {
      // Inside quotes a doubled quote is one character of the field, so it is tested before the
      // closing quote: "a""b" gives a"b.
      if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(std::move(field));
      // A moved-from string has no promised content, so it is cleared before the next field is
      // gathered.
      field.clear();
    } else if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
      row.push_back(std::move(field));
      field.clear();
      rows.push_back(std::move(row));
      row.clear();
      ++i;
    } else {
      field += c;
    }
  }
  EXPECT_FALSE(quoted) << "a quoted field runs to the end";
  EXPECT_TRUE(row.empty() && field.empty()) << "the last row has no line end";
  return rows;
}

std::vector<store::AccountRecord> FixtureAccounts() {
  // A hex escape takes in all the hex digits that follow it, so the letter after \x81 must not be
  // one of a to f; r and l are not.
  store::AccountRecord smith = Account("12", "Smith, Jr.", 10, 5, {{1, 10, 5}, {10, 20.5, 0}, {11, 7, 7}});
  smith.FirstName = "Anna \"Nan\"";
  smith.Street = "1 Main St\r\nApt 2";
  smith.City = "Z\x81rich";
  smith.State = "ZH";
  smith.Zip = "8001";
  store::AccountRecord deleted = Account("3", "O'Brien", 50, 50, {{1, 100, 100}});
  store::AccountRecord muller = Account("7", "M\x81ller", 0, 2, {{2, 15.25, 2.75}, {3, -5, 0}, {13, 1, 1}});
  store::AccountRecord formula = Account("A1", "=HYPERLINK(\"x\")", 0, 0, {{53, 9, 9}});
  return {smith, deleted, muller, formula};
}

void ExportFixture::Open(int year, int month, int day) {
  SetToday(year, month, day);
  WriteDataFile("TITHORA.DAT", FixtureAccounts(), {2});
  std::string problem;
  // A failed ASSERT returns from Open alone; the test body that called it goes on.
  ASSERT_EQ(installation::OpenAccountData("", problem), host::kExitNormal) << problem;
}

void ExportFixture::TearDown() {
  // GoogleTest calls this after a failed test body too, so the data file does not stay open into
  // the next test.
  installation::CloseAccountData();
  FilesTest::TearDown();
}

namespace {

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

ExportRun RunProgram(const std::string& program, const std::string& directory,
                     std::initializer_list<std::string> arguments, std::string_view date) {
  // The name is the same for each run in one process, so runs must follow one another; the files
  // are removed before returning.
  std::filesystem::path outPath = std::filesystem::temp_directory_path() / ("export-run-" + std::to_string(getpid()));
  std::string command =
      "cd " + ShellQuote(directory) + " && timeout 60 " + e2e::TestClockCommand(date) + ShellQuote(program);
  for (const std::string& argument : arguments) command += " " + ShellQuote(argument);
  command += " >" + ShellQuote(outPath.string() + ".out") + " 2>" + ShellQuote(outPath.string() + ".err");
  ExportRun run;
  int status = std::system(command.c_str());
  // A shell ended by a signal has no exit status and gives -1.
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Out = ReadText(outPath.string() + ".out");
  run.Err = ReadText(outPath.string() + ".err");
  std::filesystem::remove(outPath.string() + ".out");
  std::filesystem::remove(outPath.string() + ".err");
  return run;
}

ExportRun RunExport(const std::string& directory, std::initializer_list<std::string> arguments, std::string_view date) {
  return RunProgram(TITHORA_EXPORT_EXE, directory, arguments, date);
}

}  // namespace exporter::testing

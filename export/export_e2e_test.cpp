// tithora-export as a user runs it: the commands over a written
// installation, the PDF read back with poppler's tools, the lock against a
// logged-on TITHORA.EXE, and the errors.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "export/export_test_support.h"
#include "store/kept_year.h"
#include "store/records_year.h"
#include "store/account_file_names.h"
#include "store/indexed_files.h"
#include "store/store_test_support.h"
#include "tests/e2e/e2e_test_support.h"

namespace exporter {
namespace {

namespace fs = std::filesystem;
using store::testing::ReadBytes;
using testing::RunExport;

// The output of a command line.
std::string Output(const std::string& command) {
  // Goes through the shell, which is why the callers put file names between single quotes. The
  // exit status from pclose is dropped and the standard error is not caught, so a tool that fails
  // or is not installed shows only as empty or partial text, and it is the caller's expectation
  // that then fails.
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  // fread tells how many bytes came, and just those are appended, so zero bytes and a short last
  // block are kept as they are.
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// The words of each line that holds any, in order: the text of a page as a
// reader sees it, whatever the blanks between the words.
std::vector<std::string> WordsByLine(const std::string& text) {
  // Splitting with >> treats every run of blanks as one gap and drops the carriage returns of the
  // printed text and the form feeds pdftotext writes, so "  13 \r" becomes "13". A line left
  // without words is skipped, so the number of blank lines is not compared either.
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word;
    std::string joined;
    while (words >> word) joined += (joined.empty() ? "" : " ") + word;
    if (!joined.empty()) lines.push_back(joined);
  }
  return lines;
}

// The tests write with relative names and check through Dir(), sometimes the same file both ways,
// so they count on the working directory being directory_.
class ExportRuns : public store::testing::FilesTest {
 protected:
  std::string Dir() const { return directory_.string(); }
};

TEST_F(ExportRuns, ThePdfHasOnePagePerFormFeedEachReadingBackAsItsText) {
  // Two statements on the first page, one on the second, then the
  // contribution analysis: three form feeds.
  const std::vector<std::string> pages = {
      "\r\n\r\n                            GRACE CHAPEL\r\n                 Statement of Contributions Effective "
      "Tuesday December 22, 2026\r\n\r\n       12\r\n       Ren\x82 Dupont\r\n"
      "                  ------- GENERAL FUND -------  ------- BUILDING FUND ------\r\n"
      "     1st Quarter       $130.00       $120.50       $65.00        $0.00\r\n\r\n\r\n\r\n"
      "       13\r\n       Ann Lee\r\n     Total            $520.00       $498.25      $260.00       $12.00\r\n",
      "\r\n\r\n       14\r\n       Bo \x84kesson\r\n     Total              $0.00         $5.00\r\n",
      "                              CONTRIBUTION ANALYSIS\r\n    Number Of People Pledging              3\r\n",
  };
  // A form feed closes each page, the last one too; the page count of 3 below shows that the final
  // one does not open an empty fourth page.
  std::string printed;
  for (const std::string& page : pages) printed += page + "\f";
  store::testing::WriteBytes("LPT1", std::vector<uint8_t>(printed.begin(), printed.end()));

  testing::ExportRun run = RunExport(Dir(), {"pdf", "-o", "statements.pdf"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  std::string pdf = Dir() + "/statements.pdf";
  std::string info = Output("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;
  // No paper was named in this run, so Letter is the default; the run with --a4 below gets the
  // other size.
  EXPECT_NE(info.find("(letter)"), std::string::npos) << info;
  // Each page is extracted alone with -f n -l n, so a line that slipped onto the neighbouring page
  // fails here even though the whole text would still be there.
  for (size_t i = 0; i < pages.size(); ++i) {
    std::string n = std::to_string(i + 1);
    std::string extracted = Output("pdftotext -layout -enc UTF-8 -f " + n + " -l " + n + " '" + pdf + "' -");
    std::string expected;
    // The printed bytes are code page 437 and pdftotext answers in UTF-8, so the two accented
    // letters used in the pages are turned by hand: "Ren\x82" must come back as "René". Another
    // such letter added to the pages needs its own case here.
    for (char c : pages[i]) expected += c == '\x82' ? "é" : c == '\x84' ? "ä" : std::string(1, c);
    EXPECT_EQ(WordsByLine(extracted), WordsByLine(expected)) << "page " << n;
  }

  run = RunExport(Dir(), {"pdf", "LPT1", "--a4", "-o", "-"});  // "-": the standard output
  ASSERT_EQ(run.Status, 0) << run.Err;
  // pdfinfo is given a file, so the bytes from the standard output are saved first; a message
  // mixed into them would damage the PDF.
  store::testing::WriteBytes("a4.pdf", std::vector<uint8_t>(run.Out.begin(), run.Out.end()));
  EXPECT_NE(Output("pdfinfo '" + Dir() + "/a4.pdf'").find("(A4)"), std::string::npos);
  EXPECT_FALSE(fs::exists(Dir() + "/-"));
}

TEST_F(ExportRuns, ItOnlyReadsTheAccountFilesAndWritesWhereItWasAsked) {
  // The configuration gives the data directory in the DOS manner, DATA\, while the folder on disk
  // is data in lower case: the files written below through one name are read back through the
  // other.
  testing::WriteConfig("GRACE CHAPEL", "DATA\\");
  fs::create_directory("data");
  testing::WriteDataFile("DATA\\TITHORA.DAT", testing::FixtureAccounts(), {2});
  ASSERT_TRUE(store::WriteRecordsYear("DATA\\", 2026));
  fs::create_directory("elsewhere");
  // Taken before the first run and compared after the last one, so accounts, chart and sundays are
  // all covered by the one check at the end.
  std::vector<uint8_t> before = ReadBytes("data/TITHORA.DAT");
  auto modified = fs::last_write_time("data/TITHORA.DAT");
  // A read-only copy, as a kept year is, is read all the same.
  fs::permissions("data/TITHORA.DAT", fs::perms::owner_read);
  // A copy of the accounts that a killed TITHORA.EXE left goes.
  store::testing::WriteBytes("data/TEMPFUND.DBF", before);

  // The command is given in a folder beside the data. -C .. finds the installation from there,
  // before or after the command word, while accounts.csv must land in elsewhere and not in the
  // installation.
  std::string elsewhere = Dir() + "/elsewhere";
  testing::ExportRun toStdout = RunExport(elsewhere, {"-C", "..", "accounts"});
  ASSERT_EQ(toStdout.Status, 0) << toStdout.Err;
  testing::ExportRun toFile = RunExport(elsewhere, {"accounts", "-C", "..", "-o", "accounts.csv"});
  ASSERT_EQ(toFile.Status, 0) << toFile.Err;
  EXPECT_EQ(toFile.Out, "");
  std::vector<uint8_t> file = ReadBytes(elsewhere + "/accounts.csv");
  EXPECT_EQ(std::string(file.begin(), file.end()), toStdout.Out);
  EXPECT_EQ(testing::ParseCsv(toStdout.Out).size(), 4u);
  // The file holds donors' records, so it is made for its owner alone, mode 0600.
  EXPECT_EQ(fs::status(elsewhere + "/accounts.csv").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(fs::exists("data/TEMPFUND.DBF"));

  // The ending of the name picks the format, and the first bytes of the file prove that the
  // content follows the name.
  struct Picture {
    std::string Name;
    std::string Start;
  };
  for (const Picture& picture : {Picture{"year.png", "\x89PNG"}, Picture{"year.svg", "<?xml"}, Picture{"year.pdf", "%PDF"}}) {
    testing::ExportRun chart = RunExport(Dir(), {"chart", "-o", picture.Name});
    ASSERT_EQ(chart.Status, 0) << chart.Err;
    std::vector<uint8_t> bytes = ReadBytes(Dir() + "/" + picture.Name);
    // The length is capped at the size of the file, so an empty or very short picture fails the
    // comparison instead of being read past its end.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), picture.Start.size())),
              picture.Start);
  }
  ASSERT_EQ(RunExport(Dir(), {"sundays", "-o", "sundays.csv"}).Status, 0);

  // Equal bytes alone would not show a rewrite with the same content; the time of the last write
  // does. No TACCESS.ERR means that the file layer reported no error on the way.
  EXPECT_EQ(ReadBytes("data/TITHORA.DAT"), before);
  EXPECT_EQ(fs::last_write_time("data/TITHORA.DAT"), modified);
  EXPECT_FALSE(fs::exists("TACCESS.ERR"));
}

// 2023 had 53 Sundays.  Kept by the new year and read back: its statements
// whole, Sunday 53 in them, one PDF per donor and one of all, with the
// closing paragraph; its CSV dated by 2023, by --year as by -C.
TEST_F(ExportRuns, AKeptYearOf53SundaysIsReadBackWhole) {
  testing::WriteConfig("GRACE CHAPEL", "DATA\\");
  fs::create_directory("data");
  // After the name come the weekly pledges to the general and the building fund, then the gifts as
  // Sunday, general, building. Smith pledges 10 a week and gives 5 on Sunday 1, then 20 and 1.50
  // on Sunday 53.
  const std::vector<store::AccountRecord> accounts = {
      testing::Account("7", "Smith", 10, 0, {{1, 5, 0}, {53, 20, 1.5}}),
      testing::Account("12", "O'Neil", 0, 2, {{27, 0, 4}}),
  };
  testing::WriteDataFile("DATA\\TITHORA.DAT", accounts);
  store::testing::WriteBytes("data/TITHORA.NAM", std::vector<uint8_t>(1733, 0));
  store::testing::WriteBytes("data/TITHORA.NBR", std::vector<uint8_t>(941, 0));
  ASSERT_TRUE(store::WriteRecordsYear("DATA\\", 2023));
  // The order matters: the accounts and the year 2023 must be on disk before KeepYear, and only
  // afterwards are they replaced by 2024 with a single account without gifts. Any gift found below
  // can therefore come only from the kept folder.
  std::string folder, problem;
  ASSERT_TRUE(store::KeepYear("DATA\\", 2023, folder, problem)) << problem;
  ASSERT_EQ(folder, "Y2023");
  testing::WriteDataFile("DATA\\TITHORA.DAT", {testing::Account("7", "Smith", 10, 0, {})});
  ASSERT_TRUE(store::WriteRecordsYear("DATA\\", 2024));
  // Written into the installation after the year was kept, yet expected under the statements of
  // 2023.
  store::testing::WriteBytes("STATEMNT.TXT", {'N', 'o', ' ', 'g', 'o', 'o', 'd', 's', ' ', 'o', 'r', ' ', 's', 'e',
                                              'r', 'v', 'i', 'c', 'e', 's', '.', '\n'});

  testing::ExportRun run = RunExport(Dir(), {"statements", "--year", "2023", "-o", "mail"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  // A directory is listed in no fixed order, hence the sort. It goes by characters, so "12-"
  // stands before "7-". The apostrophe of O'Neil becomes an underscore in the file name.
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(Dir() + "/mail")) files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"12-O_Neil.pdf", "7-Smith.pdf", "statements.pdf"}));
  EXPECT_EQ(fs::status(Dir() + "/mail").permissions(), fs::perms::owner_all) << "the donors' names are listed there";
  EXPECT_NE(Output("pdfinfo '" + Dir() + "/mail/statements.pdf'").find("Pages:           2\n"), std::string::npos);

  std::vector<std::string> smith = WordsByLine(Output("pdftotext -layout '" + Dir() + "/mail/7-Smith.pdf' -"));
  // Compares whole lines, so a figure too many or a wrong column fails as surely as a missing
  // line.
  auto has = [&](const std::string& line) { return std::find(smith.begin(), smith.end(), line) != smith.end(); };
  EXPECT_TRUE(has("Statement of Contributions Effective Sunday December 31, 2023"));
  // The pledge columns prove the 53rd week: 14 Sundays of 10.00 make 140.00 in the quarter and 53
  // make 530.00 in the year. With 52 Sundays they would be 130.00 and 520.00. Given are 20.00 in
  // the quarter and 5 + 20 = 25.00 in all.
  EXPECT_TRUE(has("4th Quarter $140.00 $20.00 $0.00 $1.50")) << "Sunday 53 in the fourth quarter of 14 Sundays";
  EXPECT_TRUE(has("Total $530.00 $25.00 $0.00 $1.50"));
  EXPECT_TRUE(has("No goods or services."));
  // The file of all statements goes by envelope number as a number. By name O'Neil would come
  // first, and as text "12" would come before "7", so Smith's lines at the start rule out both.
  std::vector<std::string> all = WordsByLine(Output("pdftotext -layout '" + Dir() + "/mail/statements.pdf' -"));
  EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + static_cast<long>(smith.size())), smith)
      << "envelope 7 comes before 12";

  testing::ExportRun csv = RunExport(Dir(), {"--year", "2023", "accounts"});
  ASSERT_EQ(csv.Status, 0) << csv.Err;
  EXPECT_NE(csv.Out.find("General Fund 2023-12-31"), std::string::npos);
  testing::ExportRun sundays = RunExport(Dir(), {"--year", "2023", "sundays"});
  // Here the kept folder itself is the working directory and no --year is given; the result must
  // be the same to the byte.
  testing::ExportRun fromFolder = RunExport(Dir() + "/data/Y2023", {"sundays"});
  ASSERT_EQ(fromFolder.Status, 0) << fromFolder.Err;
  EXPECT_EQ(fromFolder.Out, sundays.Out);
  // Only Smith gave on Sunday 53, so the row counts one gift to each fund, and 20.00 + 1.50 make
  // the 21.50 at its end.
  EXPECT_NE(sundays.Out.find("53,2023-12-31,1,1,20.00,1.50,21.50"), std::string::npos) << sundays.Out;

  // A year that was not kept is an error; the command does not fall back on the current records.
  testing::ExportRun missing = RunExport(Dir(), {"--year", "2022", "sundays"});
  EXPECT_EQ(missing.Status, 1);
  EXPECT_NE(missing.Err.find("no kept year 2022"), std::string::npos) << missing.Err;

  // A kept year that cannot be read is named; the others are listed.
  fs::create_directory("data/Y2022");
  // The data file is a good copy, so the letters in TITHORA.YR are the one thing wrong with this
  // folder.
  fs::copy_file("data/Y2023/TITHORA.DAT", "data/Y2022/TITHORA.DAT");
  store::testing::WriteBytes("data/Y2022/TITHORA.YR", {'a', 'b', 'c', 'd'});
  testing::ExportRun years = RunExport(Dir(), {"years"});
  EXPECT_EQ(years.Status, 1);
  // The last figure is the number of accounts: one in the current 2024, two in the kept 2023. The
  // list is complete on the standard output although the status is 1 for the damaged folder.
  EXPECT_NE(years.Out.find("2024  current         1"), std::string::npos) << years.Out;
  EXPECT_NE(years.Out.find("2023  Y2023           2"), std::string::npos) << years.Out;
  EXPECT_NE(years.Out.find("      Y2022    cannot be read: TITHORA.YR DAMAGED - RECORDS' YEAR UNKNOWN"),
            std::string::npos)
      << years.Out;
  EXPECT_NE(years.Err.find("Y2022: TITHORA.YR DAMAGED"), std::string::npos) << years.Err;
  // Files can be removed only from a folder their owner may write to. The rights are given back
  // here so that a folder kept read-only does not stop the clearing of the test's directory.
  for (const auto& entry : fs::recursive_directory_iterator(Dir()))
    if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
}

// Names beyond ASCII keep their letters in the files' names; the closing
// paragraph, in UTF-8 or in the PC set, any length, stands whole under each
// statement; the folders made are private whatever the umask.
TEST_F(ExportRuns, StatementsKeepTheNamesLettersAndAClosingParagraphOfAnyLength) {
  testing::WriteConfig("GRACE CHAPEL", "");
  // The names are in code page 437: \x81 is ü and \xA4 is ñ. The literal of the second name is
  // split because "a" is a hex digit and would otherwise be taken into the escape. The name "../x"
  // must not lead out of the folder.
  testing::WriteDataFile("TITHORA.DAT", {testing::Account("1", "M\x81ller", 10, 0, {{1, 5, 0}}),
                                         testing::Account("10", "Pe\xA4" "a", 0, 2, {{2, 0, 4}}),
                                         testing::Account("11", "../x", 0, 0, {})});
  ASSERT_TRUE(store::WriteRecordsYear("", 2026));
  std::string utf8 = "F\xC3\xBCr Ihre Gaben \xE2\x80\x94 danke: 5 \xE2\x82\xAC.\n";
  for (int i = 2; i <= 40; ++i) utf8 += "Line " + std::to_string(i) + " of the acknowledgment.\n";
  const std::string cp437 = "F\x81r Ihre Gaben - danke: 5 EUR.\n" + utf8.substr(utf8.find('\n') + 1);
  for (const std::string& paragraph : {utf8, cp437}) {
    SCOPED_TRACE(paragraph.substr(0, 20));
    // The folders must be made anew in each pass, or the second would check the permissions left
    // by the first.
    fs::remove_all(Dir() + "/a");
    store::testing::WriteBytes("STATEMNT.TXT", std::vector<uint8_t>(paragraph.begin(), paragraph.end()));
    // With a umask of 0 nothing is masked away, so mode 0700 can come only from the program. The
    // old value is put back before the first ASSERT, since a failing one returns at once and would
    // leave the umask changed for the tests that follow.
    const mode_t umaskBefore = ::umask(0);
    testing::ExportRun run = RunExport(Dir(), {"statements", "-o", "a/b"});
    ::umask(umaskBefore);
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(fs::status(Dir() + "/a").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(Dir() + "/a/b").permissions(), fs::perms::owner_all);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(Dir() + "/a/b")) files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    // "-" sorts before the digits, so "1-" stands before "10-". Each of the three characters of
    // "../" has become an underscore.
    EXPECT_EQ(files, (std::vector<std::string>{"1-M\xC3\xBCller.pdf", "10-Pe\xC3\xB1" "a.pdf", "11-___x.pdf", "statements.pdf"}));
    const std::string info = Output("pdfinfo '" + Dir() + "/a/b/statements.pdf'");
    EXPECT_NE(info.find("Title:           Statements of contributions 2026\n"), std::string::npos) << info;
    std::vector<std::string> lines = WordsByLine(Output("pdftotext -layout '" + Dir() + "/a/b/1-M\xC3\xBCller.pdf' -"));
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("F\xC3\xBCr Ihre Gaben - danke: 5 EUR."));
    EXPECT_TRUE(has("Line 40 of the acknowledgment."));
    EXPECT_NE(Output("pdfinfo '" + Dir() + "/a/b/1-M\xC3\xBCller.pdf'").find("Pages:           2\n"), std::string::npos)
        << "the paragraph goes on on a second sheet";
  }
}

TEST_F(ExportRuns, AMissingOrDamagedFileOrAnUnwritableOutputEndsWithOneLine) {
  struct Case {
    std::string What;
    std::function<void()> Prepare;
    // The list only refers to its words, which live as long as the cases array because the array
    // is built in place from braces. A Case copied somewhere that outlives the array would be left
    // with dangling words.
    std::initializer_list<std::string> Arguments;
    int Status;
    std::string Err;
    bool Reported = false;  // the file layer's report TACCESS.ERR written
  };
  // The preparations build on each other: a configuration, then the accounts, then their year,
  // then damage to the data file. The lambdas capture by value, so those that header and cut
  // return stay valid after the call.
  auto config = [] { testing::WriteConfig("GRACE CHAPEL", ""); };
  auto withoutYear = [config] {
    config();
    testing::WriteDataFile("TITHORA.DAT", testing::FixtureAccounts());
  };
  // A failing ASSERT inside a lambda leaves only the lambda; the case then still runs and fails on
  // its expected message.
  auto accounts = [withoutYear] {
    withoutYear();
    ASSERT_TRUE(store::WriteRecordsYear("", 2026));
  };
  // Writes the given bytes over the start of the file. Fewer than four also cut the file to that
  // length: two bytes leave a file of two, an empty list an empty file, while the fourteen of the
  // record length case keep its size.
  auto header = [accounts](std::vector<uint8_t> bytes) {
    return [accounts, bytes] {
      accounts();
      std::vector<uint8_t> file = ReadBytes("TITHORA.DAT");
      std::copy(bytes.begin(), bytes.end(), file.begin());
      if (bytes.size() < 4) file.resize(bytes.size());
      store::testing::WriteBytes("TITHORA.DAT", file);
    };
  };
  // Both indexes naming the four accounts; then the data file cut after
  // its second account, or in the middle of its last record.
  auto cut = [accounts](size_t bytes, bool indexed) {
    // bytes is the size left, counting the header as record 0. 3 * 775 keeps the header and two of
    // the four accounts, so the indexes name two that are gone; 5 * 775 - 10 leaves the fourth
    // account ten bytes short.
    return [accounts, bytes, indexed] {
      accounts();
      if (indexed) {
        store::DataFileControl data;
        store::OpenFile(data, "TITHORA.DAT", store::kAccountRecordLength);
        store::IndexControl names, numbers;
        store::MakeIndex(names, store::kNameIndexFileName, store::kNameKeyLength, true);
        store::MakeIndex(numbers, store::kNumberIndexFileName, store::kNumberKeyLength, false);
        std::array<uint8_t, store::kAccountRecordSize> record{};
        // The count includes the header record, so with four accounts it is 5 and r runs from 1 to
        // 4. The same r goes into both indexes, which is how they name a record of the data file.
        for (int32_t r = 1; r < store::FileRecordCount(data); ++r) {
          store::GetRec(data, r, record);
          std::string key = store::AccountKey(record, store::kNameKeyKind);
          store::AddKey(names, r, key);
          key = store::AccountKey(record, store::kNumberKeyKind);
          store::AddKey(numbers, r, key);
        }
        // The indexes are finished and all three files closed while the data file is still whole;
        // the cut comes after that, so the indexes go on naming every account.
        store::CloseIndex(names);
        store::CloseIndex(numbers);
        store::CloseFile(data);
      }
      std::vector<uint8_t> file = ReadBytes("TITHORA.DAT");
      file.resize(bytes);
      store::testing::WriteBytes("TITHORA.DAT", file);
    };
  };
  const std::string prefix = "tithora-export: ";
  // The file layer's fatal error sounds its tone first: a bell, on the
  // standard error, never in the result.
  const std::string fatal = "\a" + prefix;
  // Status 1 stands for an installation, input or output that cannot be used, 64 for a command
  // line that cannot, whose message also points to --help. Control characters are shown with a
  // caret and the character 64 places higher: 0x1B as ^[ and 0x07 as ^G. In the cases with a pipe,
  // a program that waited for the other end would hang the test.
  const Case cases[] = {
      {"no configuration", [] {}, {"sundays"}, 1,
       prefix + "TITHORA.CFG (" + Dir() +
           "/TITHORA.CFG): No such file or directory: run tithora-export in the directory of an installation, or "
           "name it with -C DIR\n"},
      {"a short configuration",
       [] { store::testing::WriteBytes("TITHORA.CFG", std::vector<uint8_t>(100, 0)); },
       {"accounts"}, 1, prefix + "TITHORA.CFG (" + Dir() + "/TITHORA.CFG) is damaged: shorter than its 512 bytes\n"},
      {"no data file", config, {"chart", "-o", "x.png"}, 1, prefix + "cannot open TITHORA.DAT (" + Dir() + "/TITHORA.DAT): No such file or directory\n"},
      {"another record length", header({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x02}), {"accounts"}, 1,
       fatal + "TITHORA.DAT (" + Dir() + "/TITHORA.DAT), record 0: damaged or unreadable (error 1003: Data File created with different record "
                "size; See TACCESS.ERR for more information)\n",
       true},
      {"a header cut short", header({0xFF, 0xFF}), {"sundays"}, 1,
       prefix + "TITHORA.DAT (" + Dir() + "/TITHORA.DAT) is damaged: shorter than its header record\n"},
      {"an empty data file", header({}), {"sundays"}, 1,
       prefix + "TITHORA.DAT (" + Dir() + "/TITHORA.DAT) is damaged: shorter than its header record\n"},
      {"a data file that has lost accounts the indexes name", cut(3 * 775, true), {"accounts"}, 1,
       prefix + "2 accounts named by the index files are gone from the data file TITHORA.DAT. A backup or a kept "
                "year is the way back.\n"},
      {"a data file cut in the middle of a record", cut(5 * 775 - 10, false), {"sundays"}, 1,
       prefix + "TITHORA.DAT ends in part of a record: it was cut short. A backup or a kept year is the way "
                "back.\n"},
      // The records' year is never guessed: neither without a year file nor
      // from a damaged one.
      {"no year file", withoutYear, {"sundays"}, 1,
       prefix + "TITHORA.YR MISSING - RECORDS' YEAR UNKNOWN - log on to TITHORA.EXE as the supervisor to give the "
                "year\n"},
      {"a damaged year file", [withoutYear] { withoutYear(); store::testing::WriteBytes("TITHORA.YR", {'2', '0', '2', '6', ' '}); },
       {"accounts"}, 1,
       prefix + "TITHORA.YR DAMAGED - RECORDS' YEAR UNKNOWN - log on to TITHORA.EXE as the supervisor to give the "
                "year\n"},
      {"an output that cannot be written", accounts, {"sundays", "-o", "missing/sundays.csv"}, 1,
       prefix + "cannot write " + Dir() + "/missing/sundays.csv: No such file or directory\n"},
      {"a picture of no known kind", accounts, {"chart", "-o", "year.gif"}, 64,
       prefix + "a chart is a .png, .svg or .pdf file (tithora-export --help tells the usage)\n"},
      {"an unknown command", [] {}, {"labels"}, 64,
       prefix + "unknown command labels (tithora-export --help tells the usage)\n"},
      // Words from outside with control characters in them: shown, never
      // sent to the terminal.
      {"an unknown command holding an Escape", [] {}, {"lab\x1b[2J\ael"}, 64,
       prefix + "unknown command lab^[[2J^Gel (tithora-export --help tells the usage)\n"},
      {"a folder holding an Escape", [] { fs::create_directory("in\x1b[2Jside"); }, {"-C", "in\x1b[2Jside", "sundays"}, 1,
       prefix + "TITHORA.CFG (" + Dir() +
           "/in^[[2Jside/TITHORA.CFG): No such file or directory: run tithora-export in the directory of an "
           "installation, or name it with -C DIR\n"},
      {"statements to the standard output", accounts, {"statements", "-o", "-"}, 64,
       prefix + "statements writes a folder of files: name it with -o DIR (tithora-export --help tells the usage)\n"},
      {"nothing printed", [] { store::testing::WriteBytes("LPT1", {}); }, {"pdf", "-o", "x.pdf"}, 1,
       prefix + "LPT1: nothing printed: the printed output holds no page\n"},
      // LPT1 as a pipe that a script reads: nothing to wait for.
      {"a pipe for LPT1", [] { ::mkfifo("LPT1", 0644); }, {"pdf", "-o", "x.pdf"}, 1,
       prefix + "cannot read LPT1 (" + Dir() + "/LPT1): not a regular file (a named pipe, a device or a socket is in its place)\n"},
      // Outputs: a pipe without a reader refused at once, a link never followed.
      {"-o a pipe without a reader", [accounts] { accounts(); ::mkfifo("out.csv", 0600); }, {"sundays", "-o", "out.csv"}, 1,
       prefix + "cannot write " + Dir() + "/out.csv: a named pipe without a reader is in its place\n"},
      {"-o a symbolic link", [accounts] { accounts(); ::symlink("elsewhere.csv", "out.csv"); }, {"sundays", "-o", "out.csv"}, 1,
       prefix + "cannot write " + Dir() + "/out.csv: a symbolic link is in the place of the file; it is not followed\n"},
      {"a pipe for STATEMNT.TXT", [accounts] { accounts(); ::mkfifo("STATEMNT.TXT", 0600); }, {"statements", "-o", "mail"}, 1,
       prefix + "cannot read STATEMNT.TXT (" + Dir() +
           "/STATEMNT.TXT): not a regular file (a named pipe, a device or a socket is in its place)\n"},
      // A pipe in the place of the data file: refused at once, never waited for.
      {"a pipe for TITHORA.DAT", [config] { config(); ::mkfifo("TITHORA.DAT", 0600); }, {"accounts"}, 1,
       prefix + "cannot open TITHORA.DAT (" + Dir() +
           "/TITHORA.DAT): not a regular file (a named pipe, a device or a socket is in its place)\n"},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty directory; a TACCESS.ERR or year file left by the one before
    // would change the outcome of the next.
    for (const fs::directory_entry& entry : fs::directory_iterator(Dir())) fs::remove_all(entry.path());
    c.Prepare();
    // The kind of file is asked first because one case puts a pipe in this place, and reading that
    // would block. Without a regular file, or with an empty one, data stays empty and the
    // comparison at the end is skipped.
    std::vector<uint8_t> data =
        fs::is_regular_file("TITHORA.DAT") ? ReadBytes("TITHORA.DAT") : std::vector<uint8_t>{};
    testing::ExportRun run = RunExport(Dir(), c.Arguments);
    EXPECT_EQ(run.Status, c.Status) << c.What;
    EXPECT_EQ(run.Err, c.Err) << c.What;
    // A failed command leaves nothing on the standard output, not even the first rows of a result.
    EXPECT_EQ(run.Out, "") << c.What;
    if (c.Reported) {
      // The report must name the file and record 0, the header, where the wrong record length was
      // found.
      std::vector<uint8_t> report = ReadBytes("TACCESS.ERR");
      EXPECT_NE(std::string(report.begin(), report.end()).find("File: TITHORA.DAT\nRecord: 0\n"), std::string::npos)
          << c.What;
    } else {
      EXPECT_FALSE(fs::exists("TACCESS.ERR")) << c.What;
    }
    if (!data.empty()) {
      EXPECT_EQ(ReadBytes("TITHORA.DAT"), data) << c.What;
    }
  }
}

TEST_F(ExportRuns, HelpGoesToTheStandardOutputWithoutAnInstallation) {
  struct Case {
    std::initializer_list<std::string> Arguments;
    std::string Usage;
  };
  const Case cases[] = {
      {{"--help"}, "usage: tithora-export [-C DIR] COMMAND [options]\n"},
      {{"accounts", "-h"}, "usage: tithora-export [-C DIR] accounts [-o FILE]\n"},
      {{"pdf", "--help", "-o", "x.pdf"}, "usage: tithora-export [-C DIR] pdf [LPT1] [--a4] [-o FILE.pdf]\n"},
  };
  // Only the start of the help is compared, so the text after the usage line can change freely.
  // The error output must stay empty, since help that was asked for is no error.
  for (const Case& c : cases) {
    testing::ExportRun run = RunExport(Dir(), c.Arguments);
    EXPECT_EQ(run.Status, 0) << c.Usage;
    EXPECT_EQ(run.Out.substr(0, c.Usage.size()), c.Usage);
    EXPECT_EQ(run.Err, "") << c.Usage;
  }
  // --help wins over the rest of the line: the pdf command did not run, although -o named a file
  // for it.
  EXPECT_FALSE(fs::exists("x.pdf"));
}

TEST(ExportLock, RefusedWhileTithoraIsLoggedOnAndFreeOnceItLogsOff) {
  // Declared before the session, so it is destroyed after it, and the directory outlives the
  // program running in it.
  e2e::TestDirectory installation;
  e2e::WriteInstallation(installation.Path);
  e2e::Session session(e2e::TithoraIn(installation.Path));
  ASSERT_TRUE(e2e::LogOn(session, "pews"));
  ASSERT_TRUE(session.WaitForText("User Main Menu"));

  testing::ExportRun run = RunExport(installation.Path, {"sundays"});
  // Status 2 tells a script that the files are in use, apart from the 1 of a damaged or missing
  // file; trying again after the log-off can succeed.
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Err, "tithora-export: the data files are in use by TITHORA.EXE: log off first\n");
  EXPECT_EQ(run.Out, "");

  // TITHORA.EXE keeps running and only returns to its log-on prompt, so the lock must go with the
  // log-off and not with the end of the process. Waiting for the prompt keeps the second run from
  // starting before the files are free.
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitForText(e2e::kLogOnPrompt));
  run = RunExport(installation.Path, {"sundays"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  // One row of column names and one for each of the 52 Sundays of 2026.
  EXPECT_EQ(testing::ParseCsv(run.Out).size(), 1u + 52);  // the session's clock is in 2026
}

}  // namespace
}  // namespace exporter

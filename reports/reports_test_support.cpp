// The fixture of the print task tests.
#include "reports/reports_test_support.h"

#include "calendar/calendar.h"
#include "contributions/contributions_test_support.h"
#include "host/headless.h"
#include "host/keys.h"
#include "host/printer_device.h"
#include "reports/printer.h"
#include "shell/color_scheme.h"
#include "shell/config.h"
#include "store/account_files.h"
#include "store/indexed_files.h"

namespace reports::testing {

// Prepares what a print task test needs and builds the text it compares against. SetUp works in a
// fixed order: the clock and calendar, then the account files made empty and opened, the church,
// the printer, and last a screen pattern whose copy in before_ lets a test see whether a task
// restored the screen. The calendar, shell::Config and the open flags are globals shared with the
// tasks under test. The free functions type a range, build and store accounts, and lay out
// expected lines without calling the statement printing code.
void PrintTaskTest::SetUp() {
  PrintTest::SetUp();
  shell::ChooseColorScheme();
  SetToday(2026, 12, 22);  // a Tuesday of Sunday 51; the year has 52 Sundays
  shell::DataPath = "";
  ASSERT_TRUE(store::testing::MakeEmptyAccountFiles());
  // Cleared first so that the assertion after OpenAccountFiles proves this call opened the files;
  // a flag still true from an earlier test would satisfy it.
  store::DataFileOpen = store::NameIndexOpen = store::NumberIndexOpen = false;
  store::OpenAccountFiles(shell::DataPath);
  ASSERT_TRUE(store::DataFileOpen && store::NameIndexOpen && store::NumberIndexOpen);

  SetTestChurch(shell::Config);

  StartPrinterAsTheProgram();
  PrintingOn = false;

  // The letter depends on column plus row, so column 1, row 1 gets 'c' and its neighbours to the
  // right and below get 'd'. A patch restored one column or one row off therefore differs from
  // before_.
  for (int row = 1; row <= host::ScreenRows; ++row)
    for (int column = 1; column <= host::ScreenColumns; ++column)
      host::CellAt(column, row) = host::Cell{static_cast<uint8_t>('a' + (column + row) % 26), 0x1E};
  before_ = host::Display();
}

// The account files are closed before the base class closes the printer and tears down its own
// fixture. The config is global and is reset so the test church does not reach later tests.
void PrintTaskTest::TearDown() {
  store::CloseAccountFiles();
  shell::Config = {};
  PrintTest::TearDown();
}

void PrintTaskTest::SetToday(int year, int month, int day) {
  host::headless::SetClock({year, month, day, 10, 0, 0, 0});
  calendar::ComputeCalendar();
}

std::vector<uint8_t> PrintTaskTest::AccountFileBytes() {
  std::vector<uint8_t> bytes;
  for (const char* name : {store::kDataFileName, store::kNameIndexFileName, store::kNumberIndexFileName}) {
    std::vector<uint8_t> file = store::testing::ReadBytes(name);
    bytes.insert(bytes.end(), file.begin(), file.end());
  }
  return bytes;
}

void TypeRange(const std::string& first, const std::string& last) {
  if (!first.empty()) host::headless::TypeText(first);
  host::headless::Type(host::KeyEnter);
  if (!last.empty()) host::headless::TypeText(last);
  host::headless::Type(host::KeyF10);
}

store::AccountRecord Contributor(std::string envelope, std::string lastName, std::string firstName,
                                 std::string street, std::string city, std::string state, std::string zip) {
  store::AccountRecord account;
  account.EnvelopeNumber = std::move(envelope);
  account.LastName = std::move(lastName);
  account.FirstName = std::move(firstName);
  account.Street = std::move(street);
  account.City = std::move(city);
  account.State = std::move(state);
  account.Zip = std::move(zip);
  return account;
}

int32_t AddContributor(const store::AccountRecord& account) { return contributions::testing::AddAccount(account); }

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

// Right-aligns by padding on the left: "$520.00" has 7 characters and gets 5 spaces. The text must
// not exceed 12 characters, because the unsigned subtraction would wrap.
std::string Amount(const std::string& text) { return std::string(12 - text.size(), ' ') + text; }

void SetTestChurch(shell::ConfigRecord& config) {
  config.ChurchName = "First Church of Springfield";
  config.ChurchStreet = "100 Church St";
  config.ChurchCity = "Springfield";
  config.ChurchState = "IL";
  config.ChurchZip = "62701";
  config.ChurchPhone = "555-1234";
}

std::string StatementHead(const std::string& dateLine, const std::string& envelope, const std::string& name,
                          const std::string& street, const std::string& cityLine) {
  // The heading columns are 40 minus half the text length, rounded down: the church name has 27
  // characters, so 40 - 13 = 27. Changing a text in SetTestChurch means changing its text and
  // column here too.
  return Lines({
      "\r\n",
      "\r\n",
      PrintedLine({{27, "First Church of Springfield"}}),
      PrintedLine({{34, "100 Church St"}}),
      PrintedLine({{29, "Springfield, IL  62701"}}),
      PrintedLine({{33, "Phone: 555-1234"}}),
      "\r\n",
      dateLine,
      "\r\n",
      "\r\n",
      PrintedLine({{8, envelope}}),
      PrintedLine({{8, name}}),
      PrintedLine({{8, street}, {55, "Envelope Number " + envelope}}),
      PrintedLine({{8, cityLine}}),
      PrintedLine({{55, "THANK YOU FOR"}}),
      PrintedLine({{55, "YOUR  SUPPORT"}}),
      "\r\n",
      "\r\n",
      PrintedLine({{1, "--"}, {78, "--"}}),
      PrintedLine({{19, "------- GENERAL FUND -------"}, {49, "------- BUILDING FUND ------"}}),
      PrintedLine({{19, "Pledge Amount"}, {34, "Contributions"}, {49, "Pledge Amount"}, {64, "Contributions"}}),
      PrintedLine({{19, "-------------"}, {34, "-------------"}, {49, "-------------"}, {64, "-------------"}}),
  });
}

}  // namespace reports::testing

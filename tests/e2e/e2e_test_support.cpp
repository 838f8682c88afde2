// Helpers for end-to-end tests of TITHORA.EXE.
#include "tests/e2e/e2e_test_support.h"

#include <cstdlib>
#include <filesystem>

namespace e2e {

TestDirectory::TestDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tithora-e2e-XXXXXX").string();
  // mkdtemp writes the name it chose over the X's in place, so it needs the string's own writable
  // buffer.
  char* made = ::mkdtemp(pattern.data());
  if (made == nullptr) throw std::runtime_error("cannot make a test directory");
  Path = made;
}

TestDirectory::~TestDirectory() {
  // With an error code to fill, a failed removal is dropped instead of thrown; an exception
  // leaving a destructor would end the whole test run.
  std::error_code ignored;
  std::filesystem::remove_all(Path, ignored);
}

SessionOptions TithoraIn(const std::string& programDirectory, std::string_view date) {
  SessionOptions options;
  options.Program = TITHORA_EXE;
  options.WorkDirectory = programDirectory;
  options.Date = std::string(date);
  return options;
}

std::optional<int> SkipExitWait(Session& session) {
  for (int attempt = 0; attempt < 40; ++attempt) {
    session.Keys({"Space"});
    // Tests whether there is a code, not its value, so exit code 0 ends the loop too; after 40
    // presses without an exit the result is empty.
    if (std::optional<int> code = session.WaitForExit(250)) return code;
  }
  return std::nullopt;
}

// Success means only that Enter was sent: a caller must still wait for the screen that follows.
testing::AssertionResult LogOn(Session& session, std::string_view password) {
  testing::AssertionResult title = session.WaitForText(kLogOnPrompt);
  if (!title) return title;
  session.Keys({"F10"});
  testing::AssertionResult prompt = session.WaitForText(kPasswordPrompt);
  if (!prompt) return prompt;
  session.Type(password);
  session.Keys({"Enter"});
  return testing::AssertionSuccess();
}

testing::AssertionResult LogOnTo(Session& session, std::string_view password, std::string_view menu) {
  testing::AssertionResult logOn = LogOn(session, password);
  if (!logOn) return logOn;
  return session.WaitForText(menu);
}

testing::AssertionResult AddSmithWithEnvelope12(Session& session) {
  session.Type("n");
  testing::AssertionResult form = session.WaitForTextAt(29, 24, "--- ADD NEW ACCOUNT ---");
  if (!form) return form;
  session.Type("Smith");
  session.Keys({"Enter"});
  session.Type("12");
  // F10 waits until the number shows in its field, so the form is not sent off half typed.
  testing::AssertionResult typed = session.WaitForTextAt(65, 5, "12");
  if (!typed) return typed;
  session.Keys({"F10"});
  return testing::AssertionSuccess();
}

testing::AssertionResult LogOffAndQuit(Session& session) {
  session.Keys({"Escape"});
  testing::AssertionResult title = session.WaitForText(kLogOnPrompt);
  if (!title) return title;
  session.Keys({"M-x"});
  std::optional<int> code = session.WaitForExit();
  // An empty optional never equals 0, so a program that did not end fails here just as a non-zero
  // code does.
  if (code == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the program "
                                     << (code ? "ended with exit code " + std::to_string(*code) : "did not end");
}

}  // namespace e2e

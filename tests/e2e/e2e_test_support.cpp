// Helpers for end-to-end tests of TITHORA.EXE.
#include "tests/e2e/e2e_test_support.h"

#include <cstdlib>
#include <filesystem>

namespace e2e {

TestDirectory::TestDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tithora-e2e-XXXXXX").string();
  char* made = ::mkdtemp(pattern.data());
  if (made == nullptr) throw std::runtime_error("cannot make a test directory");
  Path = made;
}

TestDirectory::~TestDirectory() {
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
    if (std::optional<int> code = session.WaitForExit(250)) return code;
  }
  return std::nullopt;
}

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

}  // namespace e2e

// Tests run the make_demo that the build made, as a program of its own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tools::testing {

struct MakeDemoResult {
  int ExitCode = -1;   // -1 when it did not end by itself
  std::string Output;  // standard output and error
};

MakeDemoResult RunMakeDemo(const std::vector<std::string>& arguments);

// make_demo FOLDER --date DATE, which must succeed.
::testing::AssertionResult MakeDemoFolder(const std::string& folder, const std::string& date);

}  // namespace tools::testing

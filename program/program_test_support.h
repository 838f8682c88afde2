// What the headless tests of the settings screens share: a fresh machine,
// a working directory of the test's own (without a TITHORA.CFG until a save
// writes one) and a configuration in memory with the user password "pews"
// and the supervisor password "organ".
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/headless.h"
#include "host/password.h"
#include "kit/window.h"
#include "shell/background.h"
#include "shell/color_scheme.h"
#include "shell/config.h"

namespace program::testing {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tithora-settings-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    work_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(work_);
    Fresh();
  }
  // The machine and the configuration as at the start, without TITHORA.CFG.
  void Fresh() {
    host::headless::Reset();
    kit::StartKit();
    shell::ChooseColorScheme();
    shell::BuildBackgroundScreen();
    shell::CopyBackgroundScreen();
    std::filesystem::remove(work_ / shell::kConfigFileName);
    shell::Config = {};
    shell::Config.ChurchName = "*** CHURCH DATA NOT SET ***";
    shell::DataPath.clear();
    static host::PasswordRoom user{}, supervisor{};  // hashing takes a moment: once per run
    if (user[0] == 0) {
      ASSERT_TRUE(host::HashPassword("pews", user));
      ASSERT_TRUE(host::HashPassword("organ", supervisor));
    }
    shell::UserPasswordHash = user;
    shell::SupervisorPasswordHash = supervisor;
  }
  void TearDown() override {
    shell::DisposeBackgroundScreen();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(work_);
  }

  bool ConfigFileWritten() const { return std::filesystem::exists(work_ / shell::kConfigFileName); }

  // TITHORA.CFG as written.
  shell::ConfigRecord SavedConfig() const {
    std::ifstream file(work_ / shell::kConfigFileName, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes.size(), shell::kConfigRecordSize);
    bytes.resize(shell::kConfigRecordSize);
    return shell::DecodeConfig(std::span<const uint8_t, shell::kConfigRecordSize>(bytes));
  }

  std::filesystem::path work_, previous_;
};

}  // namespace program::testing

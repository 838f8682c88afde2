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
#include "shell/core/background.h"
#include "shell/core/color_scheme.h"
#include "shell/core/config.h"

namespace shell::testing {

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
    ChooseColorScheme();
    BuildBackgroundScreen();
    CopyBackgroundScreen();
    std::filesystem::remove(work_ / kConfigFileName);
    Config = {};
    Config.ChurchName = "*** CHURCH DATA NOT SET ***";
    DataPath.clear();
    static host::PasswordRoom user{}, supervisor{};  // hashing takes a moment: once per run
    if (user[0] == 0) {
      ASSERT_TRUE(host::HashPassword("pews", user));
      ASSERT_TRUE(host::HashPassword("organ", supervisor));
    }
    UserPasswordHash = user;
    SupervisorPasswordHash = supervisor;
  }
  void TearDown() override {
    DisposeBackgroundScreen();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(work_);
  }

  bool ConfigFileWritten() const { return std::filesystem::exists(work_ / kConfigFileName); }

  // TITHORA.CFG as written.
  ConfigRecord SavedConfig() const {
    std::ifstream file(work_ / kConfigFileName, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes.size(), kConfigRecordSize);
    bytes.resize(kConfigRecordSize);
    return DecodeConfig(std::span<const uint8_t, kConfigRecordSize>(bytes));
  }

  std::filesystem::path work_, previous_;
};

}  // namespace shell::testing

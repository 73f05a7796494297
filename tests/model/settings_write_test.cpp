// Writing the settings file: a file that cannot be written is reported once
// per run and tried again at the end; the idle flush writes at most once an
// interval; the home folder's fallbacks never put the file into the working
// folder.
#include "model/host.h"
#include "model/settings.h"
#include "platform/user_dirs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class RecordingHost : public WHost {
public:
  RecordingHost() { SetHost(this); }
  ~RecordingHost() override { SetHost(nullptr); }
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  std::vector<std::string> Messages;
};

// An environment variable set for one test and put back after it.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_.c_str(), old_->c_str(), 1);
    else ::unsetenv(name_.c_str());
  }

private:
  std::string name_;
  std::optional<std::string> old_;
};

class SettingsWriteTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qm-settings-write-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    config_.emplace("XDG_CONFIG_HOME", (root_ / "config").c_str());
    data_.emplace("XDG_DATA_HOME", (root_ / "data").c_str());
  }
  void TearDown() override {
    CloseIniFile();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void Start() {
    OpenIniFile();
    WOptions::InitOptions();
  }
  // A plain file where the settings folder should be: nothing can be
  // written there, not even by root.
  void BlockSettingsFolder() {
    fs::create_directories(root_ / "config");
    std::ofstream(root_ / "config" / "quillomar") << "not a folder";
  }
  fs::path IniPath() const { return root_ / "config" / "quillomar" / "quillomar.ini"; }

  fs::path root_;
  std::optional<ScopedEnv> config_, data_;
};

TEST_F(SettingsWriteTest, AnIniThatCannotBeWrittenIsReportedOnceAndKeptInMemory) {
  BlockSettingsFolder();
  RecordingHost host;
  Start();
  for (int i = 1; i <= 200; ++i) {
    WOptions::SetOptionInt(WOptions::LastID, i);
    WOptions::WriteOptionsToIniWhenDue();
    if (i % 10 == 0) WOptions::WriteOptionsToIni();
  }
  ASSERT_EQ(host.Messages.size(), 1u);
  EXPECT_NE(host.Messages[0].find("Unable to write to " + IniPath().string()), std::string::npos) << host.Messages[0];
  EXPECT_NE(host.Messages[0].find("Not a directory"), std::string::npos) << host.Messages[0];
  EXPECT_EQ(WOptions::GetOptionInt(WOptions::LastID), 200);
  // The try at the end fails as well: the user is told that the run's
  // settings are lost, not left to find out at the next start.
  CloseIniFile();
  ASSERT_EQ(host.Messages.size(), 2u);
  EXPECT_NE(host.Messages[1].find("Unable to write to " + IniPath().string()), std::string::npos) << host.Messages[1];
  EXPECT_NE(host.Messages[1].find("could not be kept"), std::string::npos) << host.Messages[1];
}

// A disk that fills only at the end (the run's first write is the last):
// one message, the one of the end.
TEST_F(SettingsWriteTest, AFailureFirstSeenAtTheEndIsToldOnce) {
  BlockSettingsFolder();
  RecordingHost host;
  Start();
  WOptions::SetOptionInt(WOptions::LastID, 5);
  WOptions::WriteOptionsAtEnd();
  ASSERT_EQ(host.Messages.size(), 1u);
  EXPECT_NE(host.Messages[0].find("could not be kept"), std::string::npos) << host.Messages[0];
}

TEST_F(SettingsWriteTest, AFailedWriteIsTriedAgainAtTheEnd) {
  BlockSettingsFolder();
  RecordingHost host;
  Start();
  WOptions::SetOptionInt(WOptions::LastID, 7);
  WOptions::WriteOptionsToIni();
  ASSERT_EQ(host.Messages.size(), 1u);
  // The folder comes back during the run; the flushes still wait for the end.
  fs::remove(root_ / "config" / "quillomar");
  fs::create_directories(root_ / "config" / "quillomar");
  WOptions::SetOptionInt(WOptions::LastID, 8);
  WOptions::WriteOptionsToIni();
  EXPECT_FALSE(fs::exists(IniPath()));
  CloseIniFile();
  EXPECT_EQ(Slurp(IniPath()), "[General]\nLastID=8\n");
  EXPECT_EQ(host.Messages.size(), 1u);
}

TEST_F(SettingsWriteTest, IdleFlushWritesAtMostOnceAnInterval) {
  Start();
  WOptions::SetOptionInt(WOptions::LastID, 1);
  EXPECT_FALSE(WOptions::WriteOptionsToIniWhenDue()); // the first write is due at once
  EXPECT_EQ(Slurp(IniPath()), "[General]\nLastID=1\n");
  // Changes within the interval wait, and say so.
  WOptions::SetOptionInt(WOptions::LastID, 2);
  EXPECT_TRUE(WOptions::WriteOptionsToIniWhenDue());
  WOptions::SetOptionInt(WOptions::LastID, 3);
  EXPECT_TRUE(WOptions::WriteOptionsToIniWhenDue());
  EXPECT_EQ(Slurp(IniPath()), "[General]\nLastID=1\n");
  // The end writes what waits.
  WOptions::SetOptionInt(WOptions::LastID, 4);
  EXPECT_TRUE(WOptions::WriteOptionsToIniWhenDue());
  CloseIniFile();
  EXPECT_EQ(Slurp(IniPath()), "[General]\nLastID=4\n");
}

TEST_F(SettingsWriteTest, HomeFallbacksNeverUseTheWorkingFolder) {
  const fs::path work = root_ / "work";
  fs::create_directories(work);
  const fs::path oldWork = fs::current_path();
  fs::current_path(work);
  struct Case {
    const char* what;
    std::optional<std::string> home;   // HOME
    std::optional<std::string> config; // XDG_CONFIG_HOME
    fs::path expected;                 // where the ini goes; empty for nowhere
  } cases[] = {
      {"relative XDG_CONFIG_HOME", (root_ / "home").string(), "relative/config",
       root_ / "home" / ".config" / "quillomar" / "quillomar.ini"},
      {"empty XDG_CONFIG_HOME", (root_ / "home").string(), "", root_ / "home" / ".config" / "quillomar" / "quillomar.ini"},
      {"HOME that does not exist", (root_ / "gone").string(), std::nullopt, {}},
  };
  fs::create_directories(root_ / "home");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedEnv home("HOME", c.home ? c.home->c_str() : nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", c.config ? c.config->c_str() : nullptr);
    RecordingHost host;
    Start();
    WOptions::SetOptionInt(WOptions::LastID, 5);
    WOptions::WriteOptionsAtEnd();
    if (!c.expected.empty()) {
      EXPECT_EQ(Slurp(c.expected), "[General]\nLastID=5\n");
      EXPECT_TRUE(host.Messages.empty());
    } else {
      ASSERT_EQ(host.Messages.size(), 1u);
      EXPECT_NE(host.Messages[0].find("quillomar.ini"), std::string::npos) << host.Messages[0];
      EXPECT_FALSE(fs::exists(root_ / "gone"));
    }
    // Nothing was made in the working folder or the root folder.
    EXPECT_TRUE(fs::is_empty(work));
    EXPECT_FALSE(fs::exists("/quillomar.ini"));
    fs::remove_all(root_ / "home" / ".config");
  }
  fs::current_path(oldWork);
}

} // namespace

/*
 * Drives DataFolder through an explicit override, XDG_DATA_HOME and HOME, and checks which path it
 * settles on, that the folder gets created, and what happens when it cannot be. DataFolder keeps
 * process-wide state, so the fixture resets it around each test. An override has to be set before
 * the first call to Path(), and the expected paths lie inside a temporary folder.
 */
#include "engine/storage/DataFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/storage/FileIO.h"

using namespace engine;
using engine::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

// Sets or unsets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
    // Copied into a string before the change, because setenv and unsetenv may invalidate the
    // pointer getenv returned.
    if (const char* old = std::getenv(name)) _old = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (_old) {
      ::setenv(_name, _old->c_str(), 1);
    } else {
      ::unsetenv(_name);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the string literals used here
  // do.
  const char* _name;
  // Empty means the variable was unset, which the destructor restores with unsetenv rather than an
  // empty value.
  std::optional<std::string> _old;
};

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { DataFolder::ResetForTests(); }
  void TearDown() override { DataFolder::ResetForTests(); }
  TempFolder temp;
};

struct FolderCase {
  const char* name;
  std::optional<std::string> overrideFolder;  // relative to the temp folder
  std::optional<std::string> xdg;             // "@" stands for the temp folder
  std::string expected;                       // relative to the temp folder
};

}  // namespace

TEST_F(DataFolderTest, ChoosesOverrideThenXdgThenHomeAndCreatesIt) {
  const std::string root = temp.path().string();
  const FolderCase cases[] = {
      {"override wins", "custom/data", "@/xdg", "custom/data"},
      {"xdg", std::nullopt, "@/xdg", "xdg/kelvor-runner"},
      {"relative xdg is ignored", std::nullopt, "relative/xdg", "home/.local/share/kelvor-runner"},
      {"empty xdg", std::nullopt, "", "home/.local/share/kelvor-runner"},
      {"no xdg", std::nullopt, std::nullopt, "home/.local/share/kelvor-runner"},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the override from the first row would still win in the later ones.
    DataFolder::ResetForTests();
    std::optional<std::string> xdg = c.xdg;
    // "@/xdg" becomes root + "/xdg", while "relative/xdg" and the empty string go through
    // unchanged.
    if (xdg && xdg->rfind("@", 0) == 0) xdg = root + xdg->substr(1);
    ScopedEnv xdgEnv("XDG_DATA_HOME", xdg);
    ScopedEnv homeEnv("HOME", root + "/home");
    if (c.overrideFolder) DataFolder::SetOverride(temp.path() / *c.overrideFolder);

    const fs::path path = DataFolder::Path();
    EXPECT_EQ(path, temp.path() / c.expected);
    EXPECT_TRUE(fs::is_directory(path));
  }
}

TEST_F(DataFolderTest, RelativeOverrideIsFixedWhenSet) {
  const fs::path before = fs::current_path();
  fs::current_path(temp.path());
  DataFolder::SetOverride("data");
  fs::create_directory(temp / "elsewhere");
  // The working folder moves between setting and asking, so an override resolved late would come
  // out as elsewhere/data.
  fs::current_path(temp / "elsewhere");
  const fs::path path = DataFolder::Path();
  fs::current_path(before);
  EXPECT_EQ(path, temp / "data");
}

TEST_F(DataFolderTest, UncreatableFolderIsLoggedOnceAndWritesFail) {
  // A regular file cannot have children, so creating "occupied/data" has to fail.
  std::ofstream(temp / "occupied") << "a file, not a folder";
  DataFolder::SetOverride(temp / "occupied" / "data");
  LogCapture log;
  const fs::path path = DataFolder::Path();
  // Asked a second time to show that the error count stays at one.
  DataFolder::Path();
  EXPECT_EQ(path, temp / "occupied" / "data");
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "occupied"));
  EXPECT_FALSE(AtomicWriteFile(path / "prefs.json", "{}").ok());
}

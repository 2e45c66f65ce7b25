/*
 * Saves and loads progress through real files in a temporary data folder and checks what is left
 * on disk afterwards. A load ends in one of three ways: a full record, a record with defaults in
 * place of bad values, or nothing. In the last two the original bytes are kept under a separate
 * name, so the next save cannot destroy them. Captured log output shows that each loss is
 * reported. Tests that plant a bad file do so before calling Load, and look for the kept copy
 * afterwards.
 */
#include "game/frame/LocalDiskSaveManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "game/frame/Singleton.h"
#include "sdk/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using KelvorCore::Scripts::ActiveSaveData;
using KelvorCore::Scripts::LocalDiskSaveManager;

// The three bytes that mark a file as UTF-8; saves are written with them but load with or without
// them.
const std::string kBom = "\xEF\xBB\xBF";
const std::string kFreshRecord =
    R"({"levelNumber":0,"levelIndex":0,"score":0,"isRandom":false,"highScore":0,"allUpgradeSaveDataList":[],)"
    R"("zoneSaveDataList":[],"hapticDisabled":false,"soundDisabled":false,"playedRandomLevelCount":0,)"
    R"("ratingPopupShown":false,"lastUpgradeIncomePurchasedLevelIndex":-1,"lastUpgradeLevelPurchasedLevelIndex":-1,)"
    R"("incomeLevel":0,"valueLevel":0})";

class LocalDiskSaveManagerTest : public ::testing::Test {
 protected:
  // Fixture members are built before SetUp runs, so the manager already exists when the folder is
  // redirected. It has to look the folder up on each call, which the failed-write test also
  // depends on.
  void SetUp() override { engine::DataFolder::SetOverride(folder.path()); }
  void TearDown() override { engine::DataFolder::ResetForTests(); }

  // Files in the data folder whose names start with "SaveFile.kelvor.corrupt-".
  std::vector<fs::path> Aside() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      // rfind with start position 0 can match only at the beginning, which makes this a prefix
      // test.
      if (entry.path().filename().string().rfind("SaveFile.kelvor.corrupt-", 0) == 0) found.push_back(entry.path());
    }
    return found;
  }

  sdk::testing::TempFolder folder;
  LocalDiskSaveManager manager;
};

}  // namespace

TEST_F(LocalDiskSaveManagerTest, FirstStartFindsNothingAndWritesTheFreshRecordWithAByteOrderMark) {
  EXPECT_EQ(manager.GetInGameSaveDataPath(), folder / "SaveFile.kelvor");
  LogCapture capture;
  // Loading comes before the first save, so a missing file is seen as a normal first start: no
  // value, and no warning or error.
  EXPECT_FALSE(manager.Load().has_value());
  manager.Save(ActiveSaveData{});
  EXPECT_EQ(folder.Read("SaveFile.kelvor"), kBom + kFreshRecord);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
}

TEST_F(LocalDiskSaveManagerTest, ReadsWhatItWroteAndFilesWithoutAByteOrderMark) {
  ActiveSaveData data;
  data.levelNumber = 3;
  data.SetUpgrade({"income", 2, 1});
  // Set here so the check after loading shows that this list is not carried through the file.
  data.SetPreviousLevelList({0, 1});
  manager.Save(data);
  std::optional<ActiveSaveData> back = manager.Load();
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->levelNumber, 3);
  EXPECT_EQ(back->allUpgradeSaveDataList, data.allUpgradeSaveDataList);
  EXPECT_TRUE(back->previousLevelIndexList.empty()) << "the recent levels start empty after a restart";

  // A record with a single field still loads; the missing ones take their defaults, which for the
  // last purchased level is -1 and not 0.
  folder.Write("SaveFile.kelvor", R"({"score":250})");
  back = manager.Load();
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->score, 250);
  EXPECT_EQ(back->lastUpgradeLevelPurchasedLevelIndex, -1);
}

TEST_F(LocalDiskSaveManagerTest, AnUnusableSaveIsKeptAsideWithItsBytesBeforeFreshProgressReplacesIt) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"truncated", kBom + R"({"levelNumber":7,"levelIn)"},
      {"empty", ""},
      {"not an object", "[]"},
      {"a number beyond a double", R"({"levelNumber":1e400})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what earlier cases left behind, so finding exactly one kept file refers to this case.
    for (const fs::path& old : Aside()) fs::remove(old);
    folder.Write("SaveFile.kelvor", c.bytes);
    LogCapture capture;
    EXPECT_FALSE(manager.Load().has_value());
    const std::vector<fs::path> aside = Aside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(folder.Read(aside[0].filename().string()), c.bytes);
    // The unusable file is moved and not copied, which leaves the save name free for the fresh
    // record.
    EXPECT_FALSE(fs::exists(folder / "SaveFile.kelvor"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "kept as " + aside[0].filename().string())) << c.name;

    // Saving fresh progress must leave the kept file's bytes unchanged, hence the second read of
    // it below.
    manager.Save(ActiveSaveData{});
    EXPECT_EQ(folder.Read("SaveFile.kelvor"), kBom + kFreshRecord);
    EXPECT_EQ(folder.Read(aside[0].filename().string()), c.bytes);
  }
}

TEST_F(LocalDiskSaveManagerTest, ABadValueCostsOnlyThatValueAndTheOriginalIsKeptAside) {
  // 100.0 is valid JSON but is not accepted as an integer, so score alone falls back to 0 while 7
  // and 6 survive.
  const std::string bytes = kBom + R"({"levelNumber":7,"levelIndex":6,"score":100.0})";
  folder.Write("SaveFile.kelvor", bytes);
  LogCapture capture;
  const std::optional<ActiveSaveData> data = manager.Load();
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->levelNumber, 7);
  EXPECT_EQ(data->levelIndex, 6);
  EXPECT_EQ(data->score, 0);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "/score: expected a 32-bit integer; the default is used"));
  const std::vector<fs::path> aside = Aside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(folder.Read(aside[0].filename().string()), bytes);
  // Unlike an unusable save, a partly usable one stays in place and the kept file is a copy.
  EXPECT_EQ(folder.Read("SaveFile.kelvor"), bytes);
}

// Interrupted writes leave ".SaveFile.kelvor.tmp-<pid>-<n>" behind; the next start clears those
// of processes that are gone.
TEST_F(LocalDiskSaveManagerTest, LoadingRemovesTemporariesOfInterruptedWrites) {
  // Yields a process id that surely belonged to a finished process. The child leaves through
  // _exit, so it runs none of the test program's exit handlers, and the parent waits for it
  // because an unreaped child would still count as existing.
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  const std::string stale = ".SaveFile.kelvor.tmp-" + std::to_string(pid) + "-0";
  folder.Write(stale, "half a save");
  manager.Save(ActiveSaveData{});
  EXPECT_TRUE(manager.Load().has_value());
  EXPECT_FALSE(fs::exists(folder / stale));
}

// A planted device or FIFO in place of the save neither exhausts memory nor hangs the start.
TEST_F(LocalDiskSaveManagerTest, ASaveThatIsNotARegularFileIsRefusedAtOnce) {
  // Reading /dev/zero has no end, so the file type must be checked before the contents are read.
  fs::create_symlink("/dev/zero", folder / "SaveFile.kelvor");
  LogCapture capture;
  EXPECT_FALSE(manager.Load().has_value());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "not a regular file"));
  for (const fs::path& old : Aside()) fs::remove(old);
  // Opening a FIFO for reading normally blocks until a writer appears, and none does; a load that
  // opened it that way would hang the test.
  ASSERT_EQ(::mkfifo((folder / "SaveFile.kelvor").c_str(), 0600), 0);
  EXPECT_FALSE(manager.Load().has_value());
}

TEST_F(LocalDiskSaveManagerTest, TwoCorruptSavesInOneSecondAreBothKept) {
  LogCapture capture;
  folder.Write("SaveFile.kelvor", "first");
  // Both files are set aside in quick succession, so a name made from the time in seconds alone
  // could let the second replace the first.
  EXPECT_FALSE(manager.Load().has_value());
  folder.Write("SaveFile.kelvor", "second");
  EXPECT_FALSE(manager.Load().has_value());
  std::vector<std::string> contents;
  for (const fs::path& path : Aside()) contents.push_back(folder.Read(path.filename().string()));
  // Directory iteration has no fixed order, so the contents are sorted before comparing.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST_F(LocalDiskSaveManagerTest, ASaveThatCannotBeReadIsMovedAsideToo) {
  // A directory with an entry inside can be neither read as a file nor removed by a plain delete;
  // moving it aside keeps its contents.
  fs::create_directories(folder / "SaveFile.kelvor" / "inside");
  LogCapture capture;
  EXPECT_FALSE(manager.Load().has_value());
  ASSERT_EQ(Aside().size(), 1u);
  EXPECT_TRUE(fs::is_directory(Aside()[0] / "inside"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "cannot be read"));
}

TEST_F(LocalDiskSaveManagerTest, AFailedWriteIsLogged) {
  // A regular file stands where a parent folder is needed, so the data folder cannot be created
  // and the write fails whatever the user's permissions.
  folder.Write("not-a-folder", "x");
  engine::DataFolder::SetOverride(folder / "not-a-folder" / "data");
  LogCapture capture;
  manager.Save(ActiveSaveData{});
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "SaveData: progress not saved"));
}

TEST_F(LocalDiskSaveManagerTest, TheRegistryHandsOutOneInstance) {
  using KelvorCore::Scripts::Singleton;
  LocalDiskSaveManager* first = Singleton::Get<LocalDiskSaveManager>();
  EXPECT_EQ(Singleton::Get<LocalDiskSaveManager>(), first);
  // The registry outlives this test, so its instance is dropped to keep later tests from receiving
  // it.
  Singleton::ResetForTests();
}

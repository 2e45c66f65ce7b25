// A game killed in the middle of saving must find, on the next start, either the settings from
// before that save or the ones it was writing: never a torn or empty file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

using namespace engine;
using engine::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

// Large enough that a kill usually lands while the temporary file is being written, and
// different in every byte-run per version, so a file mixing two versions cannot pass.
std::string Payload(int32_t version) {
  const std::string unit = std::to_string(version) + ";";
  std::string payload;
  while (payload.size() < 16 * 1024) payload += unit;
  return payload;
}

void SaveVersion(Prefs& prefs, int32_t version) {
  prefs.SetInt("version", version);
  prefs.SetString("payload", Payload(version));
  if (!prefs.Save().ok()) ::_exit(3);
}

// Tells the parent through `ready` after its first save (the first one in a fresh process is
// slow), so that every round adds a version and the kill lands among the saves that follow.
[[noreturn]] void SaveForever(const fs::path& file, int ready) {
  Prefs prefs(file);
  int32_t version = prefs.GetInt("version", 0) + 1;
  SaveVersion(prefs, version);
  if (::write(ready, "r", 1) != 1) ::_exit(4);
  for (;;) SaveVersion(prefs, ++version);
}

int CountTemporaries(const fs::path& folder) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind(".prefs.json.tmp-", 0) == 0) ++count;
  }
  return count;
}

}  // namespace

TEST(PrefsCrash, KilledWhileSavingKeepsACompleteFile) {
  TempFolder folder;
  const fs::path file = folder / "prefs.json";
  {
    Prefs initial(file);
    initial.SetInt("version", 0);
    initial.SetString("payload", Payload(0));
    ASSERT_TRUE(initial.Save().ok());
  }

  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delayMicros(0, 4000);
  int32_t lastVersion = 0;
  int temporariesLeft = 0;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForever(file, ready[1]);
    ::close(ready[1]);
    char byte = 0;
    const bool started = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(started && WIFSIGNALED(status)) << "the saving child stopped by itself: " << status;

    temporariesLeft += CountTemporaries(folder.path());
    LogCapture log;
    Prefs prefs(file);
    const int32_t version = prefs.GetInt("version", -1);
    ASSERT_EQ(log.Count(LogLevel::Error), 0u) << log.Entries().front().message;
    // The child had finished at least one save before the kill: that one must not be lost.
    ASSERT_GT(version, lastVersion) << "a completed save was lost";
    ASSERT_EQ(prefs.GetString("payload"), Payload(version)) << "torn file at version " << version;
    EXPECT_EQ(CountTemporaries(folder.path()), 0) << "the stale temporary was not cleaned up";
    lastVersion = version;
  }
  // Guards against a test that passes because the kills never hit a write in progress.
  EXPECT_GT(temporariesLeft, 0);
}

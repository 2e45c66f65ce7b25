/*
 * Exercises atomic writing, guarded reading and the cleanup of leftover temporaries against a real
 * file system. Files are planted with plain streams, the function under test runs, and the folder
 * listing then shows whether anything extra stayed behind. Failures are expected to come back in
 * the result with a message naming the path, not as exceptions. Some tests fork, either to obtain
 * a pid that is no longer in use or to confine a resource limit to a child.
 */
#include "engine/storage/FileIO.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "TempFolder.h"

using namespace engine;
using engine::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

// Directory iteration has no defined order, so the names are sorted to compare equal with a fixed
// list. Dot files are listed too, which is how a leftover temporary would show up.
std::vector<std::string> FolderContents(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Bypasses AtomicWriteFile so that the setup does not depend on the code under test. The stream is
// a temporary, so the file is closed by the time this returns.
void WriteRaw(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The pid of a process that has already exited and been reaped.
pid_t DeadPid() {
  const pid_t pid = ::fork();
  // _exit leaves the forked copy at once, without running the test program's exit handlers or
  // flushing its copied buffers.
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  // Reaping comes first because a zombie still counts as an existing process.
  return pid;
}

}  // namespace

TEST(AtomicWriteFile, ReplacesContentAndLeavesOnlyTheTarget) {
  TempFolder folder;
  const fs::path target = folder / "save.json";
  // The length is given because construction from the literal alone would stop at the zero byte
  // after "a".
  const std::string binary("a\0b\xff\n", 5);
  for (const std::string& content : {std::string("first version"), binary, std::string()}) {
    const WriteResult result = AtomicWriteFile(target, content);
    ASSERT_TRUE(result.ok()) << result.error;
    const ReadResult read = ReadFile(target);
    ASSERT_TRUE(read.ok()) << read.error;
    // The last round writes an empty string, which must read back as present but empty, not as an
    // error.
    EXPECT_EQ(*read.bytes, content);
    EXPECT_EQ(FolderContents(folder.path()), std::vector<std::string>{"save.json"});
  }
}

TEST(AtomicWriteFile, ReportsErrorsWithoutThrowing) {
  TempFolder folder;
  fs::create_directory(folder / "a-folder");

  const WriteResult missingFolder = AtomicWriteFile(folder / "nowhere" / "save.json", "x");
  EXPECT_FALSE(missingFolder.ok());
  EXPECT_NE(missingFolder.error.find("nowhere"), std::string::npos) << missingFolder.error;

  const WriteResult overFolder = AtomicWriteFile(folder / "a-folder", "x");
  EXPECT_FALSE(overFolder.ok());
  EXPECT_NE(overFolder.error.find("a-folder"), std::string::npos) << overFolder.error;
  // The failed replacement of a folder must also clean up, so the folder is still the only entry.
  EXPECT_EQ(FolderContents(folder.path()), std::vector<std::string>{"a-folder"});
}

// A write that fails halfway (here the file-size limit, standing in for a full disk) must leave
// the old file untouched and no temporary behind. Run in a child so the limit stays there.
TEST(AtomicWriteFile, FailedWriteKeepsOldContent) {
  TempFolder folder;
  const fs::path target = folder / "save.json";
  WriteRaw(target, "old content");

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child reports through its exit code, since an expectation failing there would not reach
  // the parent's test result.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, writing past 1024 bytes fails with an error instead of killing the
    // child. The 64 * 1024 = 65536 bytes written below are certain to cross the limit.
    const rlimit limit{1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const WriteResult result = AtomicWriteFile(target, std::string(64 * 1024, 'n'));
    ::_exit(!result.ok() && result.error.find("save.json") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Separates a child that died from a signal from one that returned a verdict; the exit code
  // means something only in the second case.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was not reported as an error";
  EXPECT_EQ(*ReadFile(target).bytes, "old content");
  EXPECT_EQ(FolderContents(folder.path()), std::vector<std::string>{"save.json"});
}

TEST(ReadFile, TellsMissingFromUnreadable) {
  TempFolder folder;
  const ReadResult missing = ReadFile(folder / "missing.json");
  EXPECT_FALSE(missing.ok());
  EXPECT_TRUE(missing.notFound);
  EXPECT_FALSE(missing.error.empty());

  // A folder exists but has no bytes to read, so it must give an error without notFound. A caller
  // can then tell a first start from a damaged path.
  const ReadResult directory = ReadFile(folder.path());
  EXPECT_FALSE(directory.ok());
  EXPECT_FALSE(directory.notFound);
  EXPECT_FALSE(directory.error.empty());
}

TEST(RemoveStaleTemporaries, RemovesOnlyFilesOfDeadWritersOfThatTarget) {
  TempFolder folder;
  // Temporaries are named "." + target + ".tmp-" + pid + "-" + a number, and the pid decides
  // whether the writer is still alive.
  const std::string dead = ".prefs.json.tmp-" + std::to_string(DeadPid()) + "-0";
  const std::string mine = ".prefs.json.tmp-" + std::to_string(::getpid()) + "-7";
  // Its writer is dead as well, so only the different target name protects this file.
  const std::string otherTarget = ".save.json.tmp-" + std::to_string(DeadPid()) + "-0";
  for (const std::string& name : {dead, mine, otherTarget, std::string("prefs.json"),
                                  std::string(".prefs.json.tmp-notapid")}) {
    WriteRaw(folder / name, "x");
  }

  // Of the five files just one qualifies: the test's own pid is alive, "notapid" is no number, and
  // the other two do not match the pattern for prefs.json.
  EXPECT_EQ(RemoveStaleTemporaries(folder / "prefs.json"), 1);
  std::vector<std::string> expected{mine, otherTarget, ".prefs.json.tmp-notapid", "prefs.json"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderContents(folder.path()), expected);
}

// A planted file in place of a data file must neither hang the game (a FIFO), exhaust its memory
// (a device or a huge file) nor lead it to read files elsewhere (a link out of the folder).
TEST(ReadFile, RefusesWhatIsNotARegularFileOfTheFolder) {
  TempFolder folder;
  TempFolder elsewhere;
  WriteRaw(elsewhere / "secret.txt", "secret");
  WriteRaw(folder / "real.json", "{}");
  WriteRaw(folder / "big.json", std::string(2000, ' '));
  // Opening a FIFO for reading normally blocks until a writer appears, so a plain open would hang
  // the test here.
  ASSERT_EQ(::mkfifo((folder / "fifo.json").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", folder / "zero.json");
  fs::create_symlink(elsewhere / "secret.txt", folder / "outside.json");
  // A relative link target is resolved from the link's own folder, so this one stays inside it.
  fs::create_symlink("real.json", folder / "inside.json");

  const struct {
    const char* name;
    const char* error;  // empty: readable
  } cases[] = {
      {"fifo.json", "not a regular file"},
      {"zero.json", "not a regular file"},
      {"outside.json", "a link that leads out of"},
      {"big.json", "larger than the 1000-byte limit"},
      {"inside.json", ""},
      {"real.json", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // 1000 is the size limit in bytes: big.json holds 2000 and is refused, while the two-byte
    // real.json passes.
    const ReadResult read = ReadFile(folder / c.name, {1000});
    if (*c.error == 0) {
      ASSERT_TRUE(read.ok()) << read.error;
      EXPECT_EQ(*read.bytes, "{}");
    } else {
      EXPECT_FALSE(read.ok());
      // Refused is not missing: the entry exists, and reporting notFound would hide the reason.
      EXPECT_FALSE(read.notFound);
      EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
    }
  }
  // The same link is fine when the reader allows the folder it leads into.
  const ReadResult allowed = ReadFile(folder / "outside.json", {1000, elsewhere.path()});
  ASSERT_TRUE(allowed.ok()) << allowed.error;
  EXPECT_EQ(*allowed.bytes, "secret");
}

/*
 * Locates the built programs and the content folder, runs them through a shell with popen, and
 * collects their output and exit status.
 */
#include "support/RunGame.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kvtest {

namespace fs = std::filesystem;

// A test at build/tests/app_test resolves to build, whatever the working folder is.
fs::path BuiltProgram(const fs::path& relative) {
  // The test executables stand one folder below the build folder.
  return fs::canonical("/proc/self/exe").parent_path().parent_path() / relative;
}

fs::path Runner() { return BuiltProgram(fs::path("app") / "runner" / "kelvor-runner"); }

fs::path SourceDir() {
  const char* source = std::getenv("KV_SOURCE_DIR");
  // An empty path makes Content() the relative folder "content".
  return source ? fs::path(source) : fs::path();
}

fs::path Content() { return SourceDir() / "content"; }

GameRun RunCommand(const std::string& command) {
  GameRun run{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr) << command;
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  // WEXITSTATUS has meaning only after a normal exit, hence the check first.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

GameRun RunGame(const std::string& arguments, const fs::path& content, bool withLog) {
  // The parts are joined as shell text, so arguments with spaces need quoting by the caller.
  return RunCommand(Runner().string() + " --headless --content " + content.string() +
                    " --event-server https://127.0.0.1:9 " + arguments + (withLog ? " 2>&1" : " 2>/dev/null"));
}

// A file that cannot be opened gives an empty string; binary mode keeps the bytes unchanged.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace kvtest

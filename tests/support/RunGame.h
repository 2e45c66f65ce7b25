#pragma once
// The real executables of this build, run from the app tests as a player or a script would run
// them: where they are, where the content folder is, and one run's exit status and output.
#include <filesystem>
#include <string>

namespace kvtest {

struct GameRun {
  int status;          // exit status; -1 when killed (a crash, or a time limit)
  std::string output;  // what the command wrote to standard output (the log too where it redirects it)
};

// A program of this build by its path below the build folder, e.g. "app/kelvor-level".
std::filesystem::path BuiltProgram(const std::filesystem::path& relative);
// The game executable.
std::filesystem::path Runner();
// The source tree (KV_SOURCE_DIR, which ctest sets; the working folder without it).
std::filesystem::path SourceDir();
// The game's content folder in the source tree.
std::filesystem::path Content();

// Runs a shell command line to its end.
GameRun RunCommand(const std::string& command);
// One headless run of the game on `content`. Reports go to a closed local port, so no run tries
// the network. `withLog`: the log (standard error) is part of the output; else it is dropped.
GameRun RunGame(const std::string& arguments, const std::filesystem::path& content = Content(), bool withLog = true);

std::string ReadAll(const std::filesystem::path& file);

}  // namespace kvtest

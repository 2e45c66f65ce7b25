#pragma once
// The persistent data folder: saves, settings and event logs live here. It is the `--data-dir`
// override when one is set, else $XDG_DATA_HOME/kelvor-runner, else ~/.local/share/kelvor-runner.
// Safe to call from any thread.
#include <filesystem>

namespace engine {

class DataFolder {
 public:
  // Uses `folder` from now on (a relative path is taken from the current directory now, so a later
  // change of directory does not move the data). An empty path goes back to the default.
  static void SetOverride(std::filesystem::path folder);

  // The folder, created with its parents on first use. When it cannot be created the error is
  // logged once and the path still returned; writes into it then fail with their own error.
  static std::filesystem::path Path();

  // Forgets the override and the resolved folder, so the next Path() reads the environment again.
  static void ResetForTests();
};

}  // namespace engine

/*
 * Picks the data folder, creates it on demand and remembers the choice. The first Path() call
 * settles the location, and later changes to the environment go unnoticed until SetOverride or
 * ResetForTests clears it. All three methods lock the same mutex over one shared state.
 */
#include "engine/storage/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAppFolder = "kelvor-runner";

struct FolderState {
  std::mutex mutex;
  fs::path override;
  std::optional<fs::path> resolved;
  bool created = false;
  bool reportedFailure = false;
};

// A local static is built on first use, so even a call made during another file's static
// initialisation finds it ready.
FolderState& State() {
  static FolderState state;
  return state;
}

fs::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir) {
    return entry->pw_dir;
  }
  // No home at all (a bare service account): keep the data next to where the game was started.
  std::error_code ec;
  // On failure this yields an empty path instead of throwing, and the default becomes relative:
  // .local/share under the current directory.
  return fs::current_path(ec);
}

fs::path DefaultFolder() {
  // The XDG base-directory rules say a relative value is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
    return fs::path(xdg) / kAppFolder;
  }
  return HomeFolder() / ".local" / "share" / kAppFolder;
}

}  // namespace

void DataFolder::SetOverride(fs::path folder) {
  FolderState& state = State();
  std::lock_guard lock(state.mutex);
  std::error_code ec;
  state.override = folder.empty() ? fs::path() : fs::absolute(folder, ec);
  // If the path cannot be made absolute, the folder is kept as it was given.
  if (ec) state.override = folder;
  state.resolved.reset();
  state.created = false;
  state.reportedFailure = false;
}

fs::path DataFolder::Path() {
  FolderState& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.resolved) state.resolved = state.override.empty() ? DefaultFolder() : state.override;
  // After a failure created stays false, so each later call tries again, though only the first
  // failure is logged. After a success the disk is not checked again: a folder deleted while
  // running is not recreated here.
  if (!state.created) {
    std::error_code ec;
    fs::create_directories(*state.resolved, ec);
    if (!ec && fs::is_directory(*state.resolved, ec)) {
      state.created = true;
    } else if (!state.reportedFailure) {
      state.reportedFailure = true;
      Log::Error("Storage: cannot create the data folder '" + state.resolved->string() +
                 "': " + (ec ? ec.message() : std::string("a file of that name is in the way")));
    }
  }
  return *state.resolved;
}

void DataFolder::ResetForTests() {
  FolderState& state = State();
  std::lock_guard lock(state.mutex);
  state.override.clear();
  state.resolved.reset();
  state.created = false;
  state.reportedFailure = false;
}

}  // namespace engine

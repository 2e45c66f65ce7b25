#pragma once
// Whole-file reads and crash-safe writes. Expected failures (missing folder, full disk, no
// permission) come back as an error text naming the file; nothing here throws for them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct WriteResult {
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
  explicit operator bool() const { return ok(); }
};

struct ReadResult {
  std::optional<std::string> bytes;  // the whole file on success
  bool notFound = false;             // the file does not exist (not an error on a first run)
  std::string error;                 // set whenever `bytes` is empty
  bool ok() const { return bytes.has_value(); }
};

// Replaces `path` with `bytes` so that, whatever happens (crash, kill, power loss), the file holds
// either its old or its new complete content: a uniquely named temporary file in the same folder
// is written, flushed and synced, renamed over the target, and the folder is synced. The folder
// must exist. Every file the game writes goes through here.
WriteResult AtomicWriteFile(const std::filesystem::path& path, std::string_view bytes);

// Reads the whole file at `path` (binary).
ReadResult ReadFile(const std::filesystem::path& path);

// Removes temporary files that AtomicWriteFile left next to `path` when a process writing it
// died before the rename. Files of processes still running are kept. Returns how many it removed.
int RemoveStaleTemporaries(const std::filesystem::path& path);

}  // namespace engine

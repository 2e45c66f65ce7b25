#pragma once
// Whole-file reads and crash-safe writes. Expected failures (missing folder, full disk, no
// permission) come back as an error text naming the file; nothing here throws for them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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

// What a reader accepts besides the file's existence. The limits per kind of file live next to
// their readers; the default suits small data files.
struct ReadLimits {
  ReadLimits(size_t maxBytes = 4 * 1024 * 1024, std::filesystem::path allowedFolder = {})  // NOLINT
      : maxBytes(maxBytes), allowedFolder(std::move(allowedFolder)) {}
  // Larger files are refused with an error naming the limit (they are not data we wrote).
  size_t maxBytes;
  // A symbolic link is followed only to a regular file inside this folder; empty: the folder
  // the path names the file in.
  std::filesystem::path allowedFolder;
};

// Reads the whole file at `path` (binary). Only a regular file is read: a folder, a device, a
// FIFO or a socket is refused without blocking, as is a link out of `limits.allowedFolder` and a
// file larger than `limits.maxBytes` (also one that grows past it while being read).
ReadResult ReadFile(const std::filesystem::path& path, const ReadLimits& limits = {});

// Removes temporary files that AtomicWriteFile left next to `path` when a process writing it
// died before the rename. Files of processes still running are kept. Returns how many it removed.
int RemoveStaleTemporaries(const std::filesystem::path& path);

}  // namespace engine

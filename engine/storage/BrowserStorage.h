#pragma once
// The browser build's persistent data folder: a folder of the page's in-memory file system that
// is mirrored into the browser's IndexedDB (Emscripten's IDBFS). AtomicWriteFile replaces a file
// in memory (temporary file, rename) and then asks for Persist(), which copies every changed
// file of the folder to IndexedDB in one transaction: a reload or a crash in the middle keeps
// what the last finished transaction wrote, so a save is always the old one or the new one.
// When the browser refuses IndexedDB (private browsing) or its quota, the game goes on, the
// page tells the player that progress cannot be kept, and what IndexedDB holds stays untouched.
// Game thread only.
#include <filesystem>

namespace engine {

class BrowserStorage {
 public:
  BrowserStorage() = delete;

  // Mounts `folder` and starts reading what the browser kept of it; the game may read the
  // folder once ready() is true.
  static void Mount(const std::filesystem::path& folder);
  static bool ready();
  // False when IndexedDB is refused: the folder then lives as long as the page.
  static bool persistent();
  // Copies the folder's changes to IndexedDB soon (after the current transaction, if one is
  // running). Does nothing before Mount or when not persistent.
  static void Persist();
  // A transaction is running or waiting.
  static bool busy();
};

}  // namespace engine

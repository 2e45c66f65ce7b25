#pragma once
// What the libFuzzer targets share: a quiet log, the content folder, a scratch folder for the
// readers that take a file, and a failure that stops the run with the input kept.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/FileIO.h"

namespace fuzz {

inline std::filesystem::path ContentRoot() {
  if (const char* source = std::getenv("KV_SOURCE_DIR")) return std::filesystem::path(source) / "content";
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
}

[[noreturn]] inline void Fail(const char* target, const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n%s\n", target, what, detail.c_str());
  std::abort();
}

// A folder of this process, emptied before each input, for readers that only read files.
class ScratchFolder {
 public:
  ScratchFolder() {
    engine::Log::SetConsoleEnabled(false);
    // In memory where there is such a folder: the readers' writes sync, and a disk makes each
    // input cost milliseconds.
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    _path = base / ("kv-fuzz-" + std::to_string(::getpid()));
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  const std::filesystem::path& Fresh() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
    std::filesystem::create_directories(_path, ec);
    return _path;
  }
  void Write(const std::string& name, std::string_view bytes) {
    const engine::WriteResult written = engine::AtomicWriteFile(_path / name, bytes);
    if (!written) Fail("fuzz", "cannot write the input", written.error);
  }

 private:
  std::filesystem::path _path;
};

}  // namespace fuzz

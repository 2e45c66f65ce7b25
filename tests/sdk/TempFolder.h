/*
 * Gives a test its own place on disk for as long as the object lives, with Write and Read moving
 * whole files as raw bytes.
 */
#pragma once
// A fresh folder under the system temp directory, removed with everything in it at the end.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace sdk::testing {

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    // The process id keeps test processes running side by side apart, and the counter keeps
    // folders within one process apart.
    _path = std::filesystem::temp_directory_path() /
            ("kv-sdk-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so an earlier run that ended abruptly may have left a folder of this
    // name.
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
  }
  ~TempFolder() {
    // The overload with an error code does not throw, as an exception leaving a destructor would
    // end the process.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  // A copy would delete the same folder a second time, possibly while the other object still uses
  // it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return _path; }
  std::filesystem::path operator/(std::string_view name) const { return _path / name; }

  void Write(std::string_view name, std::string_view bytes) const {
    std::ofstream(_path / name, std::ios::binary) << bytes;
  }
  std::string Read(std::string_view name) const {
    // A file that cannot be opened reads as an empty string, not as an error.
    std::ifstream in(_path / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::filesystem::path _path;
};

}  // namespace sdk::testing

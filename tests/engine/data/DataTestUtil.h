#pragma once
// A throw-away content folder for loader tests, and the repository's own content folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/data/AssetDatabase.h"
#include "engine/data/ComponentRegistry.h"
#include "SampleComponents.h"

namespace datatest {

class TempContent {
 public:
  TempContent() {
    std::random_device seed;
    _base = std::filesystem::temp_directory_path() / ("kv_data_" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(root());
  }
  ~TempContent() {
    std::error_code ec;
    std::filesystem::remove_all(_base, ec);
  }
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  // The content folder; `outside()` is a sibling folder that asset paths must never reach.
  std::filesystem::path root() const { return _base / "content"; }
  std::filesystem::path outside() const { return _base / "outside"; }

  void Write(const std::string& relative, const std::string& text) const { WriteFile(root() / relative, text); }
  static void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

 private:
  std::filesystem::path _base;
};

// The repository's content/ (CTest sets KV_SOURCE_DIR).
inline std::filesystem::path RepoContent() {
  const std::filesystem::path root = engine::AssetDatabase::DefaultContentRoot();
  EXPECT_TRUE(std::filesystem::is_directory(root)) << root << " missing: run through ctest or set KV_SOURCE_DIR";
  return root;
}

inline void RegisterSamples() { sample::RegisterSampleComponents(engine::ComponentRegistry::Global()); }

}  // namespace datatest

/*
 * Turns a typed argument into a content-relative path by trying three readings in order: a file on
 * disk, a content-relative path, then one prefixed with the content folder's name. A file found on
 * disk settles the matter, even when it lies outside the content folder.
 */
#include "engine/data/ContentPath.h"

#include <filesystem>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

DataResult<std::string> Problem(const std::string& argument, std::string message) {
  return std::vector<Diagnostic>{Diagnostic{argument, "", 0, 0, std::move(message)}};
}

}  // namespace

DataResult<std::string> ContentPathOf(const AssetDatabase& database, const std::string& argument) {
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(fs::absolute(database.contentRoot()), ec);
  if (fs::is_regular_file(argument, ec)) {
    const fs::path file = fs::weakly_canonical(fs::absolute(argument), ec);
    const fs::path relative = file.lexically_relative(root);
    // With root /work/content, /work/other/b.json becomes ../other/b.json and is refused, while
    // /work/content/levels/a.json becomes levels/a.json.
    if (relative.empty() || *relative.begin() == "..") {
      return Problem(argument, "not inside the content folder " + root.string());
    }
    return relative.generic_string();
  }
  std::string normalized;
  std::string error = database.CheckAsset(argument, normalized);
  if (error.empty()) return normalized;
  // "content/levels/a.json" typed from the folder above the content folder, run from elsewhere.
  const std::string prefix = root.filename().string() + "/";
  if (argument.rfind(prefix, 0) == 0 && database.CheckAsset(argument.substr(prefix.size()), normalized).empty()) {
    return normalized;
  }
  // Reports the error of the unstripped path.
  return Problem(argument, error);
}

}  // namespace engine

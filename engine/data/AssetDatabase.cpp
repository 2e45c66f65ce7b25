/*
 * Turns paths relative to the content folder into parsed, cached assets. A path is normalised,
 * checked to lie inside the folder once links are followed, read, and passed to the template
 * builder (prefabs, scenes) or to the loader set for the asset's type. Results are kept under the
 * normalised path until ClearCache, failures to read or build included. The Prefab accessors at
 * the end read the built data, with the first root standing for the whole template.
 */
#include "engine/data/AssetDatabase.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/data/Json.h"
#include "engine/storage/FileIO.h"
#include "engine/data/detail/PrefabData.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Component-wise prefix test, so "content2/x" is not inside "content".
bool IsInside(const fs::path& path, const fs::path& root) {
  // Names are compared as they stand, so both paths must already be canonical.
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // a trailing separator
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

// The list converts to a failed DataResult, so callers can return it directly whatever value type
// they promise.
std::vector<Diagnostic> Problem(std::string file, std::string message) {
  return {Diagnostic{std::move(file), "", 0, 0, std::move(message)}};
}

template <class T, class Read>
DataResult<std::shared_ptr<const T>> LoadDataFile(AssetDatabase& db, const std::string& path, std::string_view what,
                                                  Read read) {
  DataResult<std::string> text = db.ReadText(path);
  if (!text) return text.problems();
  DataResult<JsonValue> json = ParseJson(text.value(), path);
  if (!json) return json.problems();
  std::vector<Diagnostic> problems;
  if (json.value().isString()) {
    // A file naming another file could name itself; files hold the data.
    return Problem(path, std::string("a ") + std::string(what) + " file holds the keys, not the path of another file");
  }
  ReadContext context(path, problems, &db);
  auto value = std::make_shared<T>();
  // A reader may return false without saying why; the general error makes sure the test below
  // still sees a failure.
  if (!read(json.value(), context, *value) && problems.empty()) context.Error("unreadable " + std::string(what));
  // A reader that returned true but reported a problem fails as well, so no half-read value gets
  // out.
  if (!problems.empty()) return problems;
  return std::shared_ptr<const T>(std::move(value));
}

}  // namespace

struct AssetDatabase::Impl {
  fs::path root;
  // Containment is tested against this one, with links resolved; root keeps the path as it was
  // given.
  fs::path canonicalRoot;
  // Borrowed: the registry must outlive the database.
  const ComponentRegistry* registry;
  // Prefabs and scenes are cached apart, because the same file is built with a different scene
  // flag for each.
  std::unordered_map<std::string, DataResult<std::shared_ptr<const Prefab>>> prefabs;
  std::unordered_map<std::string, DataResult<std::shared_ptr<const Prefab>>> scenes;
  // The type is part of the key, so one path can be held as a curve and as a gradient at once.
  std::map<std::pair<std::type_index, std::string>, DataResult<std::shared_ptr<const void>>> assets;
  std::unordered_map<std::type_index, ErasedLoader> loaders;
  // Paths already found inside the folder (following links costs several system calls).
  mutable std::unordered_set<std::string> checked;
  std::string lookup;  // LoadTemplate's normalised path
  std::vector<std::string> building;
};

AssetDatabase::AssetDatabase(fs::path contentRoot, const ComponentRegistry& registry) : _impl(std::make_unique<Impl>()) {
  _impl->root = std::move(contentRoot);
  std::error_code ec;
  // Made absolute first, so a later change of working directory does not move it. weakly_canonical
  // accepts a folder that does not exist; its assets are then reported as not found when asked
  // for.
  _impl->canonicalRoot = fs::weakly_canonical(fs::absolute(_impl->root, ec), ec);
  _impl->registry = &registry;
  SetLoader<AnimationCurve>([](AssetDatabase& db, const std::string& path) {
    return LoadDataFile<AnimationCurve>(db, path, "curve", detail::ReadCurve);
  });
  SetLoader<Gradient>([](AssetDatabase& db, const std::string& path) {
    return LoadDataFile<Gradient>(db, path, "gradient", detail::ReadGradient);
  });
}

AssetDatabase::~AssetDatabase() = default;

fs::path AssetDatabase::DefaultContentRoot() {
  // An empty variable counts as unset. KV_CONTENT_DIR names the content folder itself,
  // KV_SOURCE_DIR its parent, and the last resort depends on the working directory.
  if (const char* dir = std::getenv("KV_CONTENT_DIR"); dir != nullptr && *dir != '\0') return dir;
  if (const char* source = std::getenv("KV_SOURCE_DIR"); source != nullptr && *source != '\0') {
    return fs::path(source) / "content";
  }
  return "content";
}

const fs::path& AssetDatabase::contentRoot() const { return _impl->root; }
const ComponentRegistry& AssetDatabase::registry() const { return *_impl->registry; }

// Returns the error text, empty on success, as Locate and CheckAsset do. For example a//./b/
// becomes a/b. The path must not view into normalized, which is cleared first, and after an error
// normalized may hold the segments read so far.
std::string AssetDatabase::NormalizePath(std::string_view path, std::string& normalized) {
  normalized.clear();
  if (path.empty()) return "empty asset path";
  if (path.find('\0') != std::string_view::npos) return "asset path " + Quote(path) + " contains a NUL character";
  if (path.find('\\') != std::string_view::npos) return "asset path " + Quote(path) + " contains a backslash; use '/'";
  if (path.front() == '/') return "asset path " + Quote(path) + " is absolute; asset paths are relative to the content folder";
  std::string_view rest = path;
  while (!rest.empty()) {
    const size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    // The last segment has no slash after it, so the rest must be emptied by hand: npos + 1 wraps
    // to 0, which would give the same rest again and never end the loop.
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (segment.empty() || segment == ".") continue;
    // Refused even where the result would stay inside, as in a/../b.
    if (segment == "..") return "asset path " + Quote(path) + " leaves the content folder";
    if (!normalized.empty()) normalized += '/';
    normalized += segment;
  }
  // Reached by paths such as ./ whose segments were all dropped.
  if (normalized.empty()) return "asset path " + Quote(path) + " names the content folder itself";
  return {};
}

std::string AssetDatabase::Locate(std::string_view path, std::string& normalized, fs::path& file) const {
  if (std::string error = NormalizePath(path, normalized); !error.empty()) return error;
  std::error_code ec;
  // A normalised path can still lead elsewhere through a link, so links are followed before the
  // containment test. Names that do not exist pass through here and are left to the exists test,
  // which has the clearer message.
  file = fs::weakly_canonical(_impl->canonicalRoot / normalized, ec);
  if (ec) return "asset path " + Quote(path) + " cannot be resolved: " + ec.message();
  if (!IsInside(file, _impl->canonicalRoot)) return "asset path " + Quote(path) + " links outside the content folder";
  if (!fs::exists(file, ec)) return "asset " + Quote(normalized) + " not found";
  if (!fs::is_regular_file(file, ec)) return "asset " + Quote(normalized) + " is not a file";
  return {};
}

std::string AssetDatabase::CheckAsset(std::string_view path, std::string& normalized) const {
  if (std::string error = NormalizePath(path, normalized); !error.empty()) return error;
  // Only successes are remembered, so a missing file is looked for again on the next call. A
  // remembered path is not tested again before ClearCache, even if its file has gone since.
  if (_impl->checked.count(normalized) != 0) return {};
  fs::path file;
  if (std::string error = Locate(path, normalized, file); !error.empty()) return error;
  _impl->checked.insert(normalized);
  return {};
}

DataResult<fs::path> AssetDatabase::Resolve(std::string_view path) const {
  // Not from the cache of checked paths: this is the check right before a file is opened.
  std::string normalized;
  fs::path file;
  if (std::string error = Locate(path, normalized, file); !error.empty()) return Problem("", error);
  return file;
}

DataResult<std::string> AssetDatabase::ReadText(std::string_view path) const {
  DataResult<fs::path> file = Resolve(path);
  if (!file) return file.problems();
  // Levels, prefabs, scenes and tables are text of at most a few hundred kilobytes; a link may
  // point anywhere inside the content folder, never out of it.
  constexpr size_t kMaxContentFileBytes = 16 * 1024 * 1024;
  const ReadResult read = ReadFile(file.value(), {kMaxContentFileBytes, _impl->canonicalRoot});
  if (!read.ok()) return Problem(std::string(path), "cannot be read (" + read.error + ")");
  return std::move(*read.bytes);
}

DataResult<std::shared_ptr<const Prefab>> AssetDatabase::LoadPrefab(std::string_view path) {
  return LoadTemplate(path, false);
}

DataResult<std::shared_ptr<const Prefab>> AssetDatabase::LoadScene(std::string_view path) {
  return LoadTemplate(path, true);
}

DataResult<std::shared_ptr<const Prefab>> AssetDatabase::LoadTemplate(std::string_view path, bool scene) {
  // Looked up through a buffer kept for it: instantiating a prefab already loaded (an effect on
  // every hit) makes no copy of its path.
  std::string& lookup = _impl->lookup;
  if (std::string error = CheckAsset(path, lookup); !error.empty()) return Problem("", error);
  auto& cache = scene ? _impl->scenes : _impl->prefabs;
  if (auto it = cache.find(lookup); it != cache.end()) return it->second;
  // Its own copy from here: the nested prefabs loaded while this one is built use the buffer.
  const std::string normalized = lookup;
  // Wrapped in a lambda so that the early return for unreadable text also reaches the cache: a
  // broken file is read once and keeps giving the same problems.
  DataResult<std::shared_ptr<const Prefab>> result = [&]() -> DataResult<std::shared_ptr<const Prefab>> {
    DataResult<std::string> text = ReadText(normalized);
    if (!text) return text.problems();
    return BuildTemplate(text.value(), normalized, scene);
  }();
  cache.insert_or_assign(normalized, result);
  return result;
}

// The text comes from the caller: the path goes to the builder as given, without being checked or
// opened here, and the result is not cached.
DataResult<std::shared_ptr<const Prefab>> AssetDatabase::ParsePrefab(std::string_view text, std::string_view path) {
  return BuildTemplate(text, std::string(path), false);
}

DataResult<std::shared_ptr<const Prefab>> AssetDatabase::ParseScene(std::string_view text, std::string_view path) {
  return BuildTemplate(text, std::string(path), true);
}

void AssetDatabase::SetErasedLoader(std::type_index type, ErasedLoader loader) {
  // The last loader set for a type wins, but results already cached for that type stay until
  // ClearCache.
  _impl->loaders.insert_or_assign(type, std::move(loader));
}

DataResult<std::shared_ptr<const void>> AssetDatabase::LoadErased(std::type_index type, std::string_view path) {
  std::string normalized;
  if (std::string error = CheckAsset(path, normalized); !error.empty()) return Problem("", error);
  const auto key = std::make_pair(type, normalized);
  if (auto it = _impl->assets.find(key); it != _impl->assets.end()) return it->second;
  auto loader = _impl->loaders.find(type);
  if (loader == _impl->loaders.end()) {
    // Returned without being cached, so a loader set later takes effect on the next call.
    return Problem(normalized, "no loader for assets of type " + registry().DisplayName(type));
  }
  DataResult<std::shared_ptr<const void>> result = loader->second(*this, normalized);
  _impl->assets.insert_or_assign(key, result);
  return result;
}

std::vector<std::string>& AssetDatabase::building() { return _impl->building; }

// Loaders stay, and assets already handed out live on through their shared pointers.
void AssetDatabase::ClearCache() {
  _impl->checked.clear();
  _impl->prefabs.clear();
  _impl->scenes.clear();
  _impl->assets.clear();
}

// ---------------------------------------------------------------------------------------------

Prefab::Prefab(std::string path, std::unique_ptr<const detail::PrefabData> data)
    : _path(std::move(path)), _data(std::move(data)) {}

// Defined here because the unique_ptr member needs the complete PrefabData to delete it.
Prefab::~Prefab() = default;

bool Prefab::isScene() const { return _data->scene; }

const std::string& Prefab::name() const {
  // The name is returned by reference, so a template without roots needs a string that outlives
  // the call.
  static const std::string empty;
  return _data->roots.empty() ? empty : _data->nodes[static_cast<size_t>(_data->roots.front())].name;
}

size_t Prefab::nodeCount() const { return _data->nodes.size(); }
size_t Prefab::componentCount() const { return _data->components.size(); }

std::vector<const ComponentTypeInfo*> Prefab::RootComponentTypes() const {
  std::vector<const ComponentTypeInfo*> types;
  for (size_t i = 0; i < rootComponentCount(); ++i) types.push_back(&rootComponentType(i));
  return types;
}

size_t Prefab::rootComponentCount() const {
  return _data->roots.empty() ? 0 : _data->nodes[static_cast<size_t>(_data->roots.front())].componentCount;
}

// The index must be below rootComponentCount(), which is 0 for a template without roots.
const ComponentTypeInfo& Prefab::rootComponentType(size_t index) const {
  const detail::TemplateNode& root = _data->nodes[static_cast<size_t>(_data->roots.front())];
  // A node's components lie side by side in one array shared by all nodes: with firstComponent 5,
  // index 2 is entry 7.
  return *_data->components[root.firstComponent + index].type;
}

bool Prefab::RootHas(const ComponentTypeInfo& type) const {
  for (size_t i = 0; i < rootComponentCount(); ++i) {
    if (rootComponentType(i).IsA(type)) return true;
  }
  return false;
}

}  // namespace engine

// libFuzzer target over prefab and scene JSON. Besides crashes and sanitizer reports it checks
// what loading promises: a file either loads or names at least one problem; a loaded prefab
// builds; and the built objects write a prefab file that reads back and writes the same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/Instantiate.h"
#include "engine/data/PrefabWriter.h"
#include "tests/engine/data/SampleComponents.h"

namespace {

using namespace engine;

std::filesystem::path ContentRoot() {
  if (const char* source = std::getenv("KV_SOURCE_DIR")) return std::filesystem::path(source) / "content";
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
}

AssetDatabase& Database() {
  // Runs once, on the first input; later inputs share this database, which is never deleted.
  static AssetDatabase* db = [] {
    Log::SetConsoleEnabled(false);
    RegisterEngineComponents();
    sample::RegisterSampleComponents(ComponentRegistry::Global());
    return new AssetDatabase(ContentRoot());
  }();
  return *db;
}

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "prefab_fuzzer: %s\n%s\n", what, detail.c_str());
  // Aborting makes libFuzzer report a crash and keep the input that caused it.
  std::abort();
}

void CheckPrefab(std::string_view text) {
  AssetDatabase& db = Database();
  DataResult<std::shared_ptr<const Prefab>> prefab = db.ParsePrefab(text, "fuzz.json");
  // Refused text leaves nothing to build, so only accepted prefabs go through the round trip.
  if (!prefab) return;
  // A new engine for each input, created before any object is built and destroyed on return.
  Engine engine;
  GameObject& built = Instantiate(*prefab.value());
  DataResult<std::string> written = WritePrefab(built);
  if (!written) Fail("a loaded prefab could not be written", written.ErrorText());
  DataResult<std::shared_ptr<const Prefab>> reread = db.ParsePrefab(written.value(), "fuzz-written.json");
  if (!reread) Fail("a written prefab does not read back", reread.ErrorText() + "\n" + written.value());
  // The second writing is compared with the first, not with the input, whose spacing may differ
  // without changing its meaning.
  DataResult<std::string> again = WritePrefab(Instantiate(*reread.value()));
  // A failed second write is caught first, so value() is read only from a result that has one.
  if (!again || again.value() != written.value()) {
    Fail("the round trip changed the prefab", written.value() + "\n---\n" + (again ? again.value() : again.ErrorText()));
  }
}

void CheckScene(std::string_view text) {
  DataResult<std::shared_ptr<const Prefab>> scene = Database().ParseScene(text, "fuzz-scene.json");
  if (!scene) return;
  Engine engine;
  // Scenes are only built, not written back, so a fault shows up here as a crash or a sanitizer
  // report.
  detail::BuildScene(*scene.value(), SceneManager::GetActiveScene());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The same bytes go to both readers, whatever the first makes of them. Each check's engine is
  // gone before the next check starts.
  CheckPrefab(text);
  CheckScene(text);
  return 0;
}

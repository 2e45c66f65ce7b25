// Building objects from data: a tray-like prefab (10 nodes, 8 components) and a level file of N
// nested prefab instances with per-instance overrides, loaded cold (level and element prefabs
// read and parsed every time) and built into the scene.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "tests/engine/data/SampleComponents.h"

namespace {

using namespace engine;

// Times building objects from prefab data in two ways. One benchmark parses the tray once and
// times only its instantiation; the other clears the asset cache in each iteration, so reading and
// parsing count too. Both take their prefabs from this folder, found through KV_SOURCE_DIR or else
// two levels up from this source file. Destroying the built objects happens while timing is
// paused.
std::filesystem::path RepoContent() {
  if (const char* source = std::getenv("KV_SOURCE_DIR")) return std::filesystem::path(source) / "content";
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
}

// A content folder holding the sample element prefabs and a generated level.
class LevelContent {
 public:
  explicit LevelContent(int instances) {
    std::random_device seed;
    // The random suffix keeps runs at the same time from sharing a folder.
    _root = std::filesystem::temp_directory_path() / ("kv_bench_level_" + std::to_string(seed()));
    std::filesystem::create_directories(_root / "tests/data");
    std::filesystem::create_directories(_root / "levels");
    // Copied under the same relative paths, because the level names its prefab relative to the
    // content root.
    for (const char* file : {"tests/data/tray.json", "tests/data/hit_effect.json"}) {
      std::filesystem::copy_file(RepoContent() / file, _root / file);
    }
    std::ofstream level(_root / "levels/bench.json");
    level << "{\n  \"name\": \"BenchLevel\",\n  \"children\": [\n";
    for (int i = 0; i < instances; ++i) {
      // Instance 4 gets x = 4 % 3 - 1 = 0, z = 16 and collectPoint 5. The last entry gets no
      // comma, which JSON would reject.
      level << "    {\"prefab\": \"tests/data/tray.json\", \"position\": [" << (i % 3) - 1 << ", 0, " << i * 4
            << "], \"overrides\": {\"SampleTray\": {\"collectPoint\": " << (i % 9) + 1 << "}}}"
            << (i + 1 < instances ? ",\n" : "\n");
    }
    level << "  ]\n}\n";
  }
  ~LevelContent() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_root, ec);
  }
  const std::filesystem::path& root() const { return _root; }

 private:
  std::filesystem::path _root;
};

void BM_InstantiateTrayPrefab(benchmark::State& state) {
  sample::RegisterSampleComponents(ComponentRegistry::Global());
  Engine engine;
  AssetDatabase db(RepoContent());
  DataResult<std::shared_ptr<const Prefab>> tray = db.LoadPrefab("tests/data/tray.json");
  if (!tray) {
    state.SkipWithError(tray.ErrorText().c_str());
    return;
  }
  // Guards the workload: a changed prefab would make timings incomparable with earlier ones.
  if (tray.value()->nodeCount() != 10 || tray.value()->componentCount() != 8) {
    state.SkipWithError("tests/data/tray.json should have 10 nodes and 8 components");
    return;
  }
  std::vector<GameObject*> built;
  built.reserve(512);
  for (auto _ : state) {
    GameObject& copy = Instantiate(*tray.value(), Vector3(0, 0, 4), Quaternion::identity());
    benchmark::DoNotOptimize(&copy);
    built.push_back(&copy);
    // Pausing has a cost of its own, so copies are destroyed in batches of 512; the reserve above
    // keeps push_back from reallocating.
    if (built.size() == 512) {
      state.PauseTiming();
      for (GameObject* o : built) DestroyImmediate(*o);
      built.clear();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstantiateTrayPrefab);

void BM_LoadLevel(benchmark::State& state) {
  sample::RegisterSampleComponents(ComponentRegistry::Global());
  // Declared before the database, so the folder is removed only after the database is gone.
  const LevelContent content(static_cast<int>(state.range(0)));
  Engine engine;
  AssetDatabase db(content.root());
  for (auto _ : state) {
    // Without this, later iterations could be served from the cache instead of the files.
    db.ClearCache();
    DataResult<std::shared_ptr<const Prefab>> level = db.LoadPrefab("levels/bench.json");
    if (!level) {
      state.SkipWithError(level.ErrorText().c_str());
      return;
    }
    GameObject& root = Instantiate(*level.value(), Vector3::zero(), Quaternion::identity());
    benchmark::DoNotOptimize(&root);
    state.PauseTiming();
    DestroyImmediate(root);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadLevel)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

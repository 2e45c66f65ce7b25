// A shipped level played headless without rendering, as the game executable plays it: the whole
// game scene, the bot's touches through the input path, from the first touch of the level to its
// win screen. One benchmark iteration is one such run (a run the bot loses ends at the fail
// panel, and its revived rest is the next iteration); the time per frame is the measure (the
// panels and the ads between them are not timed). The level is the busiest of the level
// list (the most track elements), or the one given with --level=levels/levelNN.json.
// Target: under 100 µs per frame on one core (the phone's frame is 16.7 ms: this leaves room for
// rendering and a slow device), and no heap allocation that a frame makes for itself once the
// level has been played once (warm_allocs_per_frame covers the runs after the first; what is left
// comes with events: spawned effects, the level's end). Counted with a replaced operator new.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "AllocationCounter.h"

#include "app/runner/App.h"
#include "app/runner/AutoplayBot.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/storage/FileIO.h"
#include "game/frame/DebugLevelResult.h"

namespace {

namespace fs = std::filesystem;

struct Choice {
  std::string level;  // content-relative
  size_t elements = 0;
};

// Everything on the track but the runner and the floor.
size_t TrackElements(const fs::path& file) {
  const engine::ReadResult read = engine::ReadFile(file.string(), {});
  if (!read.ok()) return 0;
  auto json = engine::ParseJson(*read.bytes, file.string());
  if (!json) return 0;
  const engine::JsonValue* children = json.value().Find("children");
  if (children == nullptr || !children->isArray()) return 0;
  size_t count = 0;
  for (const engine::JsonValue& child : children->items()) {
    const engine::JsonValue* prefab = child.Find("prefab");
    const std::string name = prefab != nullptr && prefab->isString() ? prefab->AsString() : "";
    if (name.find("/Runner.json") == std::string::npos && name.find("/Floor.json") == std::string::npos) ++count;
  }
  return count;
}

// The busiest level of the shipped ones (content/levels/*.json).
Choice Busiest() {
  Choice best;
  std::error_code ec;
  for (const fs::path& file : fs::directory_iterator(fs::path(KV_CONTENT_PATH) / "levels", ec)) {
    if (file.extension() != ".json") continue;
    const size_t n = TrackElements(file);
    const std::string level = "levels/" + file.filename().string();
    if (n > best.elements || (n == best.elements && level < best.level)) best = {level, n};
  }
  return best;
}

void PlayLevel(benchmark::State& state, const Choice& choice) {
  // The game's singletons and services live once per process, as in the game.
  static bool played = false;
  if (played) {
    state.SkipWithError("one game per process: run without --benchmark_repetitions");
    return;
  }
  played = true;
  // The closed port the reports go to fails every send: a warning each time.
  engine::Log::SetMinimumLevel(engine::LogLevel::Error);
  const fs::path data = fs::temp_directory_path() / ("kv-bench-play-level-" + std::to_string(getpid()));
  kelvor::app::AppOptions options;
  options.headless = true;
  options.autoplay = true;
  options.quiet = true;
  options.seed = 1;
  options.contentDir = KV_CONTENT_PATH;
  options.dataDir = data.string();
  options.playLevel = choice.level;
  options.levels = 1 << 30;  // the bot plays on; the benchmark decides when to stop
  // Reports go to a closed local port: nothing leaves the machine, nothing waits.
  options.eventServer = "https://127.0.0.1:9";
  // The game's lines (notifications, touches) would bury the benchmark's table.
  std::fflush(stdout);
  const int savedOut = dup(STDOUT_FILENO);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, STDOUT_FILENO);
  close(null);
  {
    kelvor::app::App app(options);
    std::optional<kelvor::app::AutoplayBot::LevelReport> report;
    app.SetLevelObserver([&report](const kelvor::app::AutoplayBot::LevelReport& r) { report = r; });
    if (!app.StartHeadless()) {
      state.SkipWithError("the game did not start");
      return;
    }
    const auto playing = [] { return Game::Scripts::Managers::DebugLevelResult::CanFinish(); };
    int64_t frames = 0;
    uint64_t allocations = 0;
    // The runs after the first play the same level again, with every pool and list grown.
    int64_t warmFrames = 0;
    uint64_t warmAllocations = 0;
    int64_t allocatingFrames = 0;
    int won = 0;
    int runs = 0;
    for (auto _ : state) {
      state.PauseTiming();
      // The start screen, the last run's panels and ads: up to the first touch of the level.
      report.reset();
      for (int i = 0; i < 60 * 60 && !playing(); ++i) app.HeadlessFrame();
      if (!playing()) {
        state.SkipWithError("the level did not start");
        break;
      }
      const uint64_t before = kvbench::Allocations();
      state.ResumeTiming();
      int64_t run = 0;
      {
        const kvbench::Watch watch;
        uint64_t last = before;
        while (!report && run < 60 * 600 && app.HeadlessFrame()) {
          ++run;
          const uint64_t now = kvbench::Allocations();
          if (now != last) ++allocatingFrames;
          last = now;
        }
      }
      state.PauseTiming();
      const uint64_t spent = kvbench::Allocations() - before;
      allocations += spent;
      frames += run;
      if (runs++ > 0) {
        warmAllocations += spent;
        warmFrames += run;
      }
      if (report && report->won) ++won;
      state.ResumeTiming();
      if (!report) {
        state.SkipWithError("the run did not end");
        break;
      }
    }
    // Seconds per frame: the frames' rate, inverted.
    state.counters["frame"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate |
                                                                                   benchmark::Counter::kInvert);
    state.counters["frames_per_run"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["allocs_per_frame"] =
        frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["warm_allocs_per_frame"] =
        warmFrames > 0 ? static_cast<double>(warmAllocations) / static_cast<double>(warmFrames) : 0.0;
    // Frames of all runs that allocated at all.
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
    state.counters["won"] = benchmark::Counter(won, benchmark::Counter::kAvgIterations);  // share ending in a win
    state.counters["track_elements"] = static_cast<double>(choice.elements);
  }
  std::fflush(stdout);
  dup2(savedOut, STDOUT_FILENO);
  close(savedOut);
  std::error_code ec;
  fs::remove_all(data, ec);
}

}  // namespace

int main(int argc, char** argv) {
  Choice choice = Busiest();
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--level=", 8) == 0) {
      choice.level = argv[i] + 8;
      choice.elements = TrackElements(fs::path(KV_CONTENT_PATH) / choice.level);
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (choice.level.empty()) {
    std::fprintf(stderr, "bm_play_level: no level in %s/levels\n", KV_CONTENT_PATH);
    return 1;
  }
  const std::string name = "BM_PlayLevel/" + fs::path(choice.level).stem().string();
  // Eight runs of about 2000 frames each.
  benchmark::RegisterBenchmark(name.c_str(), [choice](benchmark::State& state) { PlayLevel(state, choice); })
      ->Iterations(8)
      ->Unit(benchmark::kMillisecond);
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

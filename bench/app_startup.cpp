// Start-up time of the game: from process start to the first presented frame of the first
// scene. Runs the built game headless, drawing offscreen (EGL), for one frame; the game reports
// when that frame was presented, counted from the kernel's start time of the process (10 ms
// resolution). Target: under 150 ms. The whole run, exit included, is reported beside it.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the game and returns the milliseconds it reported for its first frame (negative when it
// failed or reported none).
double RunGame(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  const std::string marker = "first frame presented ";
  const size_t at = output.find(marker);
  return at == std::string::npos ? -1 : std::strtod(output.c_str() + at + marker.size(), nullptr);
}

void BM_AppStartupToFirstFrame(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("kv-startup-" + std::to_string(getpid()));
  const std::vector<std::string> args = {KV_RUNNER_PATH, "--headless", "--offscreen", "--frames", "1",
                                         "--content", KV_CONTENT_PATH, "--data-dir", (dir / "data").string()};
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double firstFrame = RunGame(args);
    const auto end = std::chrono::steady_clock::now();
    if (firstFrame < 0) {
      state.SkipWithError("the game did not start cleanly");
      break;
    }
    state.SetIterationTime(firstFrame / 1000.0);
    total += std::chrono::duration<double, std::milli>(end - start).count();
  }
  state.counters["whole_run_ms"] = total / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  fs::remove_all(dir);
}
BENCHMARK(BM_AppStartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();

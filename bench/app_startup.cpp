// Start-up time of the game: from process start to the first presented frame of the first
// scene. Runs the built game for one frame, headless drawing offscreen (EGL), and in a window on
// a virtual X server (Xvfb, started once for the benchmark); the game reports when that frame
// was presented, counted from the kernel's start time of the process (10 ms resolution), and
// where the time went, which is reported beside it in milliseconds (before_the_app: loading
// and linking the executable; window_and_GL: GLFW, the X connection, Mesa's driver and the
// renderer; audio; services; content; first_scene_and_frame: building the logo scene, drawing it
// and, in a window, waiting for the driver to finish it before the copy to the window).
// Targets: under 150 ms headless, under 300 ms in a window. The whole run, exit included, is
// reported beside them.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/VirtualDisplay.h"

extern char** environ;

namespace {

// Runs the game and returns the milliseconds it reported for its first frame (negative when it
// failed or reported none); adds the phases it reported to `phases`.
double RunGame(const std::vector<std::string>& args, std::map<std::string, double>& phases) {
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
  if (at == std::string::npos) return -1;
  // "... (ms: before the app 21, window and GL 112, ...)"
  const size_t open = output.find("(ms: ", at), close = output.find(')', at);
  if (open != std::string::npos && close != std::string::npos && open < close) {
    std::string list = output.substr(open + 5, close - open - 5);
    for (size_t start = 0; start < list.size();) {
      const size_t end = std::min(list.find(", ", start), list.size());
      const std::string item = list.substr(start, end - start);
      const size_t space = item.rfind(' ');
      if (space != std::string::npos) {
        std::string name = item.substr(0, space);
        std::replace(name.begin(), name.end(), ' ', '_');
        phases[name] += std::strtod(item.c_str() + space + 1, nullptr);
      }
      start = end + 2;
    }
  }
  return std::strtod(output.c_str() + at + marker.size(), nullptr);
}

void MeasureStartup(benchmark::State& state, const std::vector<std::string>& args) {
  double total = 0;
  std::map<std::string, double> phases;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double firstFrame = RunGame(args, phases);
    const auto end = std::chrono::steady_clock::now();
    if (firstFrame < 0) {
      state.SkipWithError("the game did not start cleanly");
      return;
    }
    state.SetIterationTime(firstFrame / 1000.0);
    total += std::chrono::duration<double, std::milli>(end - start).count();
  }
  const double runs = static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["whole_run_ms"] = total / runs;
  for (const auto& [name, ms] : phases) state.counters[name] = ms / runs;
}

void BM_AppStartupToFirstFrame(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("kv-startup-" + std::to_string(getpid()));
  const std::vector<std::string> args = {KV_RUNNER_PATH, "--headless", "--offscreen", "--frames", "1",
                                         "--content", KV_CONTENT_PATH, "--data-dir", (dir / "data").string()};
  MeasureStartup(state, args);
  fs::remove_all(dir);
}
BENCHMARK(BM_AppStartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_AppStartupWindowed(benchmark::State& state) {
  namespace fs = std::filesystem;
  static kvtest::VirtualDisplay display("720x1280x24");
  if (!display.running()) {
    state.SkipWithError("Xvfb is not available");
    return;
  }
  const fs::path dir = fs::temp_directory_path() / ("kv-startup-window-" + std::to_string(getpid()));
  // Reports go to a closed local port: the run's end does not wait on the network.
  const std::vector<std::string> args = {KV_RUNNER_PATH, "--frames", "1", "--content", KV_CONTENT_PATH,
                                         "--data-dir", (dir / "data").string(), "--event-server",
                                         "https://127.0.0.1:9"};
  std::map<std::string, double> warmUp;
  RunGame(args, warmUp);  // a fresh X server is slower to serve its first window
  MeasureStartup(state, args);
  fs::remove_all(dir);
}
BENCHMARK(BM_AppStartupWindowed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();

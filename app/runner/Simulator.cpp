/*
 * Plays one level many times in parallel and prints how the runs went. Simulate checks the level,
 * then forks workers that share out the run numbers; each worker forks one child per run, and the
 * child plays the level with the bot in App. A result travels as one text line through its
 * worker's pipe to Simulate, which gathers the lines until the pipes have closed, waits for the
 * workers and turns the results into a table or JSON. Results go to stdout, progress and errors to
 * stderr, so the output can be piped on.
 */
#include "app/runner/Simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/runner/App.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentPath.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/Json.h"
#include "game/GameComponents.h"
#include "game/frame/LevelMono.h"

namespace kelvor::app {
namespace {

namespace fs = std::filesystem;

// One run's result, as a worker writes it to its pipe: one text line per run.
struct RunResult {
  int run = 0;
  bool ok = false;  // the run reached a result without errors
  bool won = false;
  bool revived = false;  // the result came after a revive
  std::string cause;
  std::optional<int> finishValue;
  int score = 0;
  int runScore = 0;
  int money = 0;
  float seconds = 0;
};

// Fields are separated by spaces, so an empty cause is sent as "-" to keep the count right, and
// the optional finish value takes two fields, a flag and a number, so that 0 differs from none. A
// win in run 3 with 12 at the finish line may read "3 1 1 0 - 1 12 40 90 25 31.500".
std::string Encode(const RunResult& r) {
  char line[200];
  std::snprintf(line, sizeof line, "%d %d %d %d %s %d %d %d %d %d %.3f\n", r.run, r.ok ? 1 : 0, r.won ? 1 : 0,
                r.revived ? 1 : 0, r.cause.empty() ? "-" : r.cause.c_str(), r.finishValue ? 1 : 0,
                r.finishValue.value_or(0), r.score, r.runScore, r.money, static_cast<double>(r.seconds));
  return line;
}

// Reads the fields in Encode's order, so the two must change together. All 11 must parse or the
// line is refused, and a cause may have at most 31 characters, its buffer less the final zero.
std::optional<RunResult> Decode(const std::string& line) {
  RunResult r;
  int ok = 0, won = 0, revived = 0, hasFinish = 0, finish = 0;
  char cause[32] = {};
  if (std::sscanf(line.c_str(), "%d %d %d %d %31s %d %d %d %d %d %f", &r.run, &ok, &won, &revived, cause, &hasFinish,
                  &finish, &r.score, &r.runScore, &r.money, &r.seconds) != 11) {
    return std::nullopt;
  }
  r.ok = ok != 0;
  r.won = won != 0;
  r.revived = revived != 0;
  r.cause = cause;
  if (hasFinish != 0) r.finishValue = finish;
  return r;
}

// A worker process: plays runs first, first + jobs, ... and writes each result to `out`.
[[noreturn]] void Work(const AppOptions& options, const fs::path& scratch, int first, int jobs, int out) {
  // The runs' own lines and logs would bury the progress line.
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, STDOUT_FILENO);
  dup2(null, STDERR_FILENO);
  // Workers step by `jobs`, so no run is played twice: with 10 runs and 4 jobs, the worker
  // starting at 1 plays 1, 5 and 9.
  for (int run = first; run < options.runs; run += jobs) {
    AppOptions one = options;
    one.simulate.clear();
    one.headless = true;
    one.autoplay = true;
    one.quiet = true;
    one.levels = 1;
    one.frames.reset();
    // The seed depends on the run number alone, not on the worker, so the number of jobs does not
    // change which seeds are played; run 0 has seed 1.
    one.seed = static_cast<uint32_t>(run + 1);
    one.playLevel = options.simulate;
    one.dataDir = (scratch / ("run" + std::to_string(run))).string();
    // Reports go to a closed local port: nothing leaves the machine, nothing waits.
    one.eventServer = "https://127.0.0.1:9";
    // Each run in a process of its own, forked from this one that never started the engine, so
    // no state of one run (the engine's, the game's singletons, the log) leaks into the next.
    const pid_t child = fork();
    if (child == 0) {
      RunResult result;
      result.run = run;
      App app(one);
      std::optional<AutoplayBot::LevelReport> report;
      app.SetLevelObserver([&report](const AutoplayBot::LevelReport& r) {
        if (!r.final) return;
        report = r;
        // The result is all the table needs: the panels, the spin's ad and the next level after
        // it would only cost time.
        engine::Application::Quit();
      });
      const int status = app.Run();
      // Without a final report `ok` stays false, but the line is still sent, so the run is counted
      // once, as failed.
      if (report) {
        result.ok = status == 0;
        result.won = report->won;
        result.revived = report->revived;
        result.cause = report->won ? "" : AutoplayBot::CauseName(report->cause);
        result.finishValue = report->valueAtFinishLine;
        result.score = report->levelScore;
        result.runScore = report->runScore;
        result.money = report->moneyEarned;
        result.seconds = report->seconds;
      }
      const std::string line = Encode(result);
      // _exit skips destructors and exit handlers. Code 2 tells the worker that the line did not
      // go out whole.
      _exit(write(out, line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : 2);
    }
    int status = 0;
    // A failed fork is tested first, because waitpid with -1 would wait for any child. A child
    // that ends by a signal or with a code other than 0 is taken not to have delivered its line,
    // so the worker writes one in its place.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      // A run that crashed still counts, as a failed one.
      RunResult crashed;
      crashed.run = run;
      const std::string line = Encode(crashed);
      if (write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(2);
    }
    std::error_code ec;
    fs::remove_all(one.dataDir, ec);
  }
  close(out);
  // Returning would carry on Simulate's own fork loop inside the worker.
  _exit(0);
}

struct Spread {
  size_t count = 0;
  double min = 0, q1 = 0, median = 0, q3 = 0, max = 0;
};

Spread SpreadOf(std::vector<double> values) {
  Spread s;
  s.count = values.size();
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  // Quartiles by linear interpolation between the closest ranks.
  const auto at = [&values](double q) {
    // For the values 1, 2, 3, 4 and q = 0.25, pos is 0.75, so the result is 1 + (2 - 1) * 0.75 =
    // 1.75.
    const double pos = q * static_cast<double>(values.size() - 1);
    const size_t lo = static_cast<size_t>(std::floor(pos));
    // Clamped for a single value, where lo is already the last index.
    const size_t hi = std::min(lo + 1, values.size() - 1);
    return values[lo] + (values[hi] - values[lo]) * (pos - static_cast<double>(lo));
  };
  s.min = values.front();
  s.q1 = at(0.25);
  s.median = at(0.5);
  s.q3 = at(0.75);
  s.max = values.back();
  return s;
}

engine::JsonValue SpreadJson(const Spread& s) {
  engine::JsonValue v = engine::JsonValue::MakeObject();
  v.Add("count", static_cast<int64_t>(s.count));
  v.Add("min", s.min);
  v.Add("q1", s.q1);
  v.Add("median", s.median);
  v.Add("q3", s.q3);
  v.Add("max", s.max);
  return v;
}

// Checks that the level loads with the game's own loader before any worker starts.
bool CheckLevel(const AppOptions& options, std::string& normalized) {
  engine::RegisterEngineComponents();
  Game::RegisterGameComponents(engine::ComponentRegistry::Global());
  const fs::path content = options.contentDir.empty() ? engine::AssetDatabase::DefaultContentRoot()
                                                       : fs::absolute(options.contentDir);
  engine::AssetDatabase database(content);
  auto path = engine::ContentPathOf(database, options.simulate);
  if (!path) {
    std::fprintf(stderr, "kelvor-runner: --simulate: %s\n", path.ErrorText().c_str());
    return false;
  }
  auto level = engine::PrefabRef<KelvorCore::Scripts::LevelMono>(database, path.value()).Load();
  if (!level) {
    std::fprintf(stderr, "kelvor-runner: --simulate: %s\n", level.ErrorText().c_str());
    return false;
  }
  normalized = path.value();
  return true;
}

}  // namespace

// Returns 0 when every run gave a result without errors and every worker ended well; a bad level,
// a failed setup or a missing run gives 1.
int Simulate(const AppOptions& options) {
  std::string level;
  if (!CheckLevel(options, level)) return 1;
  // hardware_concurrency may report 0 when the count is unknown.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  // No more workers than runs: 3 runs on 8 cores start 3.
  const int jobs = std::min(options.runs, options.jobs > 0 ? options.jobs : static_cast<int>(cores));
  std::error_code ec;
  const fs::path scratch = fs::temp_directory_path() / ("kelvor-simulate-" + std::to_string(getpid()));
  fs::create_directories(scratch, ec);
  AppOptions workerOptions = options;
  workerOptions.simulate = level;
  std::fflush(stdout);
  std::fflush(stderr);

  std::vector<pid_t> workers;
  std::vector<pollfd> pipes;
  for (int w = 0; w < jobs; ++w) {
    int fds[2];
    if (pipe(fds) != 0) {
      std::perror("kelvor-runner: --simulate: pipe");
      return 1;
    }
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      for (const pollfd& p : pipes) close(p.fd);
      Work(workerOptions, scratch, w, jobs, fds[1]);
    }
    // The parent must drop its write end, and do so before the next fork: read reports the end of
    // a pipe once no process holds a write end, and a later worker would inherit this one.
    close(fds[1]);
    // Goes on with the workers already started; the runs left unplayed show up at the end, where
    // the number of results is compared with options.runs.
    if (pid < 0) {
      std::perror("kelvor-runner: --simulate: fork");
      close(fds[0]);
      break;
    }
    workers.push_back(pid);
    pipes.push_back({fds[0], POLLIN, 0});
  }

  const auto started = std::chrono::steady_clock::now();
  std::vector<RunResult> results;
  // A read can end in the middle of a line, so each pipe keeps its unfinished tail here.
  std::vector<std::string> partial(pipes.size());
  size_t open = pipes.size();
  const bool tty = isatty(STDERR_FILENO) != 0;
  int lastShown = -1;
  while (open > 0) {
    if (poll(pipes.data(), pipes.size(), 200) < 0) break;
    for (size_t i = 0; i < pipes.size(); ++i) {
      // poll skips negative descriptors, so closed pipes stay in the list and the indexes still
      // match `partial`. POLLHUP is checked too, since a pipe whose writer is gone may report that
      // alone.
      if (pipes[i].fd < 0 || (pipes[i].revents & (POLLIN | POLLHUP)) == 0) continue;
      char buffer[4096];
      const ssize_t n = read(pipes[i].fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(pipes[i].fd);
        pipes[i].fd = -1;
        --open;
        continue;
      }
      partial[i].append(buffer, static_cast<size_t>(n));
      for (size_t end; (end = partial[i].find('\n')) != std::string::npos;) {
        if (auto r = Decode(partial[i].substr(0, end))) results.push_back(*r);
        partial[i].erase(0, end + 1);
      }
    }
    // For 50 runs a log gets a line as 5, 10, 15 and so on are reached, when done * 10 / runs goes
    // up by one.
    const int done = static_cast<int>(results.size());
    // On a terminal the line is redrawn in place; in a log, a line every tenth of the runs.
    if (done != lastShown && (tty || done == options.runs || done * 10 / options.runs != lastShown * 10 / options.runs)) {
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      std::fprintf(stderr, "%ssimulate: %d/%d runs, %.1f s%s", tty ? "\r" : "", done, options.runs, elapsed,
                   tty ? "" : "\n");
      std::fflush(stderr);
      lastShown = done;
    }
  }
  if (tty) std::fprintf(stderr, "\n");
  int failedWorkers = 0;
  for (pid_t pid : workers) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failedWorkers;
  }
  // Comes after the wait, since workers use this folder until they end.
  fs::remove_all(scratch, ec);

  int wins = 0, revivedWins = 0, broken = 0;
  std::map<std::string, int> causes{{"obstacle", 0}, {"hole", 0}, {"enemy", 0}};
  std::vector<double> finish, score, runScore, money, seconds;
  for (const RunResult& r : results) {
    if (!r.ok) {
      ++broken;
      continue;
    }
    if (r.won) {
      ++wins;
      if (r.revived) ++revivedWins;
    } else {
      ++causes[r.cause];
    }
    // Kept for the runs that have one, so this spread can count fewer runs than the others.
    if (r.finishValue) finish.push_back(*r.finishValue);
    score.push_back(r.score);
    runScore.push_back(r.runScore);
    money.push_back(r.money);
    seconds.push_back(r.seconds);
  }
  const int played = static_cast<int>(results.size()) - broken;
  // These three arrays share one index, so a new measure needs an entry in each at the same place.
  const Spread spreads[] = {SpreadOf(finish), SpreadOf(score), SpreadOf(runScore), SpreadOf(money), SpreadOf(seconds)};
  const char* names[] = {"main tray at the finish line", "level score (the walls)", "run score (the ladder)",
                         "money earned", "run length (s)"};
  const char* keys[] = {"finishValue", "levelScore", "runScore", "money", "seconds"};

  if (options.json) {
    engine::JsonValue root = engine::JsonValue::MakeObject();
    root.Add("level", level);
    root.Add("runs", options.runs);
    root.Add("played", played);
    root.Add("skill", options.skill);
    if (options.playedRandom) root.Add("playedRandom", *options.playedRandom);
    root.Add("wins", wins);
    root.Add("winsAfterRevive", revivedWins);
    root.Add("winRate", played > 0 ? static_cast<double>(wins) / played : 0.0);
    engine::JsonValue lost = engine::JsonValue::MakeObject();
    for (const auto& [cause, count] : causes) lost.Add(cause, count);
    root.Add("lostBy", std::move(lost));
    for (size_t i = 0; i < std::size(spreads); ++i) root.Add(keys[i], SpreadJson(spreads[i]));
    root.Add("failedRuns", broken);
    std::printf("%s\n", engine::WriteJson(root).c_str());
  } else {
    std::printf("%s: %d runs at skill %.2f", level.c_str(), played, static_cast<double>(options.skill));
    if (options.playedRandom) std::printf(", as the pool plays it after %d pool levels", *options.playedRandom);
    std::printf("\n");
    std::printf("  win rate  %5.1f %%  (%d of %d, %d after a revive)\n", played > 0 ? 100.0 * wins / played : 0.0, wins,
                played, revivedWins);
    std::printf("  lost by  ");
    for (const auto& [cause, count] : causes) std::printf(" %s %d", cause.c_str(), count);
    std::printf("\n\n  %-30s %8s %8s %8s %8s %8s %6s\n", "", "min", "q1", "median", "q3", "max", "runs");
    for (size_t i = 0; i < std::size(spreads); ++i) {
      const Spread& s = spreads[i];
      if (s.count == 0) {
        std::printf("  %-30s %8s %8s %8s %8s %8s %6d\n", names[i], "-", "-", "-", "-", "-", 0);
      } else {
        std::printf("  %-30s %8.1f %8.1f %8.1f %8.1f %8.1f %6zu\n", names[i], s.min, s.q1, s.median, s.q3, s.max,
                    s.count);
      }
    }
  }
  // Lost lines are caught by the count: with 100 runs, 97 results and 2 of them broken, played is
  // 95 and the message names 5 runs.
  if (broken > 0 || failedWorkers > 0 || static_cast<int>(results.size()) != options.runs) {
    std::fprintf(stderr, "kelvor-runner: --simulate: %d run(s) ended without a result or with errors (rerun one with "
                         "--headless --play-level %s --levels 1 --seed N to see it)\n",
                 options.runs - played, level.c_str());
    return 1;
  }
  return 0;
}

}  // namespace kelvor::app

// The game executable in a window, driven the way a player drives it: a virtual X server, real
// X input through xdotool (the XTEST extension, as a mouse and keyboard produce it), and the
// close request a window manager sends. Each new way of input gets a test here.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "engine/render/Image.h"
#include "support/VirtualDisplay.h"
#include "app/window/WindowManagerRequests.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Every wait below is for something the game does (a line it prints, its window, its exit, a
// file it writes); the bound only ends a test whose game hangs, so a machine busy with other
// builds makes these tests slower, never red.
constexpr std::chrono::seconds kHang = 120s;
// How long a press may take to show its effect before it counts as missed and is repeated: a
// loaded machine can take a second or more to draw the frames that handle it.
constexpr std::chrono::seconds kPressAnswer = 3s;

fs::path Runner() {
  return fs::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "runner" / "kelvor-runner";
}

fs::path Content() {
  const char* source = std::getenv("KV_SOURCE_DIR");
  return source ? fs::path(source) / "content" : fs::path("content");
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// How many times `text` occurs in `file` (an analytics log the game appends to as it plays).
size_t CountIn(const fs::path& file, const std::string& text) {
  const std::string all = ReadAll(file);
  size_t n = 0;
  for (size_t p = all.find(text); p != std::string::npos; p = all.find(text, p + 1)) ++n;
  return n;
}

// Runs a shell command, returns its output (stdout) and sets `status` to its exit code.
std::string Shell(const std::string& command, int* status = nullptr) {
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  if (pipe == nullptr) return out;
  std::array<char, 1024> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  const int result = pclose(pipe);
  if (status != nullptr) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return out;
}

// The display of every test of this process; the game's window is 540 x 960.
kvtest::VirtualDisplay& TestDisplay() {
  static kvtest::VirtualDisplay display("720x1280x24");
  return display;
}

// One run of kelvor-runner in a window on the virtual display, its output collected in a file.
class WindowedGame {
 public:
  WindowedGame(const fs::path& data, const std::string& arguments) : _log(data / "output.txt") {
    fs::create_directories(data);
    // Reports go to a closed local port, so no run tries the network.
    const std::string command = "exec " + Runner().string() + " --content " + Content().string() +
                                " --event-server https://127.0.0.1:9 --data-dir " + data.string() + " " +
                                arguments + " >" + _log.string() + " 2>&1";
    _pid = fork();
    if (_pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
      _exit(127);
    }
  }
  ~WindowedGame() {
    if (_pid > 0 && !_exited) {
      kill(_pid, SIGKILL);
      waitpid(_pid, nullptr, 0);
    }
  }

  std::string output() const { return ReadAll(_log); }

  // How many times `text` has been written so far.
  size_t Count(const std::string& text) const {
    const std::string out = output();
    size_t n = 0;
    for (size_t p = out.find(text); p != std::string::npos; p = out.find(text, p + 1)) ++n;
    return n;
  }

  // Waits until `text` has been written `n` times; false after `timeout` or once the game has ended.
  bool WaitForCount(const std::string& text, size_t n, std::chrono::seconds timeout = kHang) {
    const auto start = std::chrono::steady_clock::now();
    while (Count(text) < n && std::chrono::steady_clock::now() < start + timeout && running()) {
      std::this_thread::sleep_for(50ms);
    }
    const size_t seen = Count(text);
    Waited("\"" + text + "\" written " + std::to_string(n) + " time(s), seen " + std::to_string(seen), start);
    return seen >= n;
  }

  // Waits until the output matches `pattern`; false after `timeout` or once the game has ended.
  bool WaitForOutput(const std::string& pattern, std::chrono::seconds timeout = kHang) {
    const std::regex re(pattern);
    const auto start = std::chrono::steady_clock::now();
    bool found = false;
    while (!(found = std::regex_search(output(), re)) && std::chrono::steady_clock::now() < start + timeout &&
           running()) {
      std::this_thread::sleep_for(50ms);
    }
    found = found || std::regex_search(output(), re);
    Waited("output matching /" + pattern + "/, " + (found ? "seen" : "not seen"), start);
    return found;
  }

  // What a failed step explains: what the test last waited for and how long, whether the game
  // still runs, and the end of what it wrote (its output and its log, stderr).
  std::string Report() {
    const bool alive = running();
    std::string report = "last wait: " + _lastWait + "\ngame: " +
                         (alive ? std::string("still running") : "exited with status " + std::to_string(_status)) +
                         "\n--- the game's output and log, last lines:\n";
    const std::string out = output();
    size_t from = out.size();
    for (int lines = 0; from > 0 && lines <= 80; --from) {
      if (out[from - 1] == '\n') ++lines;
    }
    return report + out.substr(from) + "--- end of the game's output";
  }

  // The game's window (xdotool's decimal id), once it is mapped.
  std::string Window() {
    if (!_window.empty()) return _window;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < start + kHang && running()) {
      std::string id = Shell("xdotool search --onlyvisible --pid " + std::to_string(_pid) + " 2>/dev/null");
      if (!id.empty()) {
        _window = id.substr(0, id.find('\n'));
        Waited("the game's window to map, mapped", start);
        return _window;
      }
      std::this_thread::sleep_for(50ms);
    }
    Waited("the game's window to map, not mapped", start);
    return {};
  }

  // The next F12 screenshot, read once the game has named its file (it does so once written).
  std::optional<engine::render::Image> Screenshot() {
    const std::string line = "kelvor-runner: screenshot ";
    const size_t taken = Count(line);
    if (!Xdo("key F12") || !WaitForCount(line, taken + 1)) return std::nullopt;
    const std::string out = output();
    const size_t at = out.rfind(line) + line.size();
    return engine::render::Image::ReadFile(out.substr(at, out.find('\n', at) - at));
  }

  // Waits until the game has drawn a frame after every event sent so far: F12 makes it write a
  // screenshot and say so, which it does in the frame that takes the key.
  bool NextFrame() { return Screenshot().has_value(); }

  // Runs xdotool with `commands` after pointing at the window; true when xdotool succeeded.
  bool Xdo(const std::string& commands) {
    int status = -1;
    const std::string said = Shell("xdotool " + commands + " 2>&1", &status);
    if (status != 0) _lastWait = "xdotool " + commands + " failed with status " + std::to_string(status) + ": " + said;
    return status == 0;
  }

  // What a window manager sends when the player clicks the window's close button.
  bool RequestClose() { return kvtest::RequestClose(std::stoul(Window())); }

  // The exit code once the game has ended by itself, -1 if it did not within `timeout`.
  int WaitForExit(std::chrono::seconds timeout = kHang) {
    const auto start = std::chrono::steady_clock::now();
    while (running() && std::chrono::steady_clock::now() < start + timeout) {
      std::this_thread::sleep_for(50ms);
    }
    Waited(std::string("the game to exit, ") + (_exited ? "exited" : "still running"), start);
    return _exited ? _status : -1;
  }

  bool running() {
    if (_exited) return false;
    int status = 0;
    if (waitpid(_pid, &status, WNOHANG) == _pid) {
      _exited = true;
      _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return !_exited;
  }

  // Notes what the test waited for since `start`, for Report.
  void Waited(const std::string& what, std::chrono::steady_clock::time_point start) {
    char took[32];
    std::snprintf(took, sizeof took, " after %.1f s",
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    _lastWait = what + took;
  }

 private:
  fs::path _log;
  std::string _lastWait = "nothing yet";
  pid_t _pid = -1;
  bool _exited = false;
  int _status = -1;
  std::string _window;
};

// A drag of finger 0 (the left button) from x0 to x1 at height y, in window pixels from the top
// left, in small steps a few frames apart as a hand moves. A hand also follows the screen: on a
// loaded machine one slow frame (a shader compiled at the level's start) can take the whole
// drag, and a finger lifted in the frame it went down steers nothing. So the hand waits for a
// frame after pressing and two more at the end before it lets go.
bool Drag(WindowedGame& game, const std::string& window, int x0, int x1, int y) {
  if (!game.Xdo("mousemove --window " + window + " " + std::to_string(x0) + " " + std::to_string(y) +
                " sleep 0.1 mousedown 1") ||
      !game.NextFrame()) {
    return false;
  }
  std::string moves = "sleep 0.1";
  const int steps = 10;
  for (int i = 1; i <= steps; ++i) {
    moves += " mousemove --window " + window + " " + std::to_string(x0 + (x1 - x0) * i / steps) + " " +
             std::to_string(y) + " sleep 0.05";
  }
  return game.Xdo(moves) && game.NextFrame() && game.NextFrame() && game.Xdo("mouseup 1");
}

// The steering line the game prints when finger 0 is lifted after the drag `from` -> `to`
// ("170,360 -> 370,360"): the target's x before and after.
bool SteeredRight(const std::string& output, const std::string& drag, std::string* target = nullptr) {
  const std::regex re("input: finger 0 " + drag + R"(; (\S+) x (-?[0-9.]+) -> (-?[0-9.]+))");
  std::smatch m;
  if (!std::regex_search(output, m, re)) return false;
  if (target != nullptr) *target = m[1];
  return std::stof(m[3]) > std::stof(m[2]) + 0.5f;
}

// A press of the left button at (x, y) of the canvas's 1080 x 1920 layout (the window is half
// that), held over a few frames as a finger is, also when a slow build draws few frames.
bool Press(WindowedGame& game, const std::string& window, int x, int y) {
  return game.Xdo("mousemove --window " + window + " " + std::to_string(x / 2) + " " + std::to_string(y / 2) +
                  " sleep 0.05 mousedown 1 sleep 0.2 mouseup 1");
}

// Presses (x, y) until `text` has been written `n` times in all: a button that is not there yet
// (a scene still loading, an ad still loading, a countdown that a loaded machine runs slower than
// the clock) asks for another press.
bool PressUntil(WindowedGame& game, const std::string& window, int x, int y, const std::string& text,
                size_t n = 1) {
  const auto start = std::chrono::steady_clock::now();
  int presses = 0;
  while (game.Count(text) < n && std::chrono::steady_clock::now() < start + kHang && game.running()) {
    if (!Press(game, window, x, y)) return false;
    ++presses;
    game.WaitForCount(text, n, kPressAnswer);
  }
  const size_t seen = game.Count(text);
  game.Waited("\"" + text + "\" written " + std::to_string(n) + " time(s) while pressing " + std::to_string(x) +
                  "," + std::to_string(y) + " (" + std::to_string(presses) + " presses), seen " + std::to_string(seen),
              start);
  return seen >= n;
}

// The xdotool commands of a hand, its button already held, sliding from x0 to x1 at height y in
// steps of 20 window pixels a few frames apart.
std::string Slide(const std::string& window, int x0, int x1, int y) {
  std::string moves;
  const int step = x1 > x0 ? 20 : -20;
  for (int x = x0 + step; step > 0 ? x <= x1 : x >= x1; x += step) {
    moves += " mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.05";
  }
  return moves.substr(1);
}

// The line the game prints when the tray that lay at `z` on the track joins the column. Level 1
// has four trays in the middle up to z 21, then a row of three on the left from z 30 to 36.
std::string TrayJoined(int z) { return "Player: tray at z " + std::to_string(z) + R"(\.0 joined, column)"; }

// Presses the track until the level starts: the game scene comes after the logo and the loading
// screen, and a press before it is there is not a touch of the level.
bool ClickUntilTheLevelStarts(WindowedGame& game, const std::string& window, size_t starts = 1) {
  return game.WaitForOutput("first frame presented") &&
         PressUntil(game, window, 540, 1000, "notification: OnLevelStarted", starts);
}

class KelvorRunnerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(Runner())) << Runner() << " is not built";
    if (!TestDisplay().running()) GTEST_SKIP() << "Xvfb is not available";
    if (Shell("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed (scripts/setup installs it)";
    std::random_device seed;
    data = fs::temp_directory_path() / ("kv_window_" + std::to_string(seed()));
  }
  void TearDown() override { fs::remove_all(data); }
  fs::path data;
};

TEST_F(KelvorRunnerWindow, ClickStartsTheLevelDragSteersTheRunnerAndEscapeQuits) {
  WindowedGame game(data, "");
  const std::string window = game.Window();
  ASSERT_FALSE(window.empty()) << "no window appeared\n" << game.Report();
  ASSERT_TRUE(game.WaitForOutput("first frame presented")) << game.Report();
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(game.output().find("notification: OnLevelStarted"), std::string::npos) << "started before any touch";

  // The level waits for the first touch on the track.
  ASSERT_TRUE(ClickUntilTheLevelStarts(game, window)) << game.Report();
  EXPECT_TRUE(game.WaitForOutput(R"(input: finger 0 270,460 -> 270,460)")) << game.Report();

  ASSERT_TRUE(Drag(game, window, 170, 370, 600)) << game.Report();
  ASSERT_TRUE(game.WaitForOutput(R"(input: finger 0 170,360 -> 370,360)")) << game.Report();
  // The runner's steering follows the drag.
  std::string target;
  EXPECT_TRUE(SteeredRight(game.output(), "170,360 -> 370,360", &target)) << game.Report();
  EXPECT_EQ(target, "Player");

  ASSERT_TRUE(game.Xdo("mousemove --window " + window + " 270 500 key Escape")) << game.Report();
  ASSERT_EQ(game.WaitForExit(), 0) << game.Report();
  EXPECT_NE(game.output().find(", 0 error(s)"), std::string::npos) << game.Report();
  // The last reports went out on the way (to the closed port the test points them at).
  EXPECT_NE(game.output().find("POST https://127.0.0.1:9/api/installations/player_play_time"), std::string::npos)
      << game.Report();
  EXPECT_TRUE(fs::exists(data / "prefs.json")) << "stored settings are written on the way out";
  EXPECT_TRUE(fs::exists(data / "SaveFile.kelvor")) << "the save is on disk";
}

// A played run with the mouse: the button held down steers the runner left into a row of loose
// trays and back to the middle; the column grows, is cashed at the finish line, and a value wall
// stops the main tray: the win screen shows and the completed level reaches analytics.
TEST_F(KelvorRunnerWindow, AHeldDragSteersTheColumnIntoTraysAndTheRunIsWonAtTheFinish) {
  WindowedGame game(data, "");
  const std::string window = game.Window();
  ASSERT_FALSE(window.empty()) << game.Report();
  ASSERT_TRUE(ClickUntilTheLevelStarts(game, window)) << game.Report();
  // The hand watches the column as a player watches the screen: held in the middle until the
  // four middle trays have joined, out to the left row and held there until its three trays have.
  ASSERT_TRUE(game.Xdo("mousemove --window " + window + " 270 600 mousedown 1")) << game.Report();
  ASSERT_TRUE(game.WaitForOutput(TrayJoined(21))) << game.Report();
  ASSERT_TRUE(game.Xdo(Slide(window, 270, 70, 600))) << game.Report();
  ASSERT_TRUE(game.WaitForOutput(TrayJoined(36))) << game.Report();
  ASSERT_TRUE(game.Xdo(Slide(window, 70, 270, 600) + " mouseup 1")) << game.Report();
  // The run ends however slowly a loaded machine plays it; a lost run says so at once.
  ASSERT_TRUE(game.WaitForOutput("Player: run (won|lost)")) << game.Report();
  ASSERT_TRUE(game.WaitForOutput(R"(Player: run won, main tray 10, longest column [0-9]+ trays)", 0s))
      << game.Report();
  const std::string out = game.output();
  std::smatch found;
  ASSERT_TRUE(std::regex_search(out, found, std::regex(R"(longest column ([0-9]+) trays)")));
  // Straight down the middle takes 9 trays; the left row adds three.
  EXPECT_GE(std::stoi(found[1]), 11) << "the steered column took the middle and the left rows\n" << game.Report();
  EXPECT_TRUE(game.WaitForOutput("notification: OnWinCase")) << game.Report();
  ASSERT_TRUE(game.Xdo("key Escape")) << game.Report();
  ASSERT_EQ(game.WaitForExit(), 0) << game.Report();
  EXPECT_NE(game.output().find(", 0 error(s)"), std::string::npos) << game.Report();
  EXPECT_NE(ReadAll(data / "analytics.jsonl").find("\"event\":\"level_completed\",\"level\":1"), std::string::npos);
}

// A run played by hand in the window is recorded (--record) and played back headless (--replay)
// into a fresh data folder: the same frames, the same run hash and the same save bytes.
TEST_F(KelvorRunnerWindow, AWindowRunRecordedByHandReplaysHeadlessToTheSameHashAndSave) {
  const fs::path replay = data / "run.json";
  WindowedGame game(data / "window", "--seed 11 --record " + replay.string());
  const std::string window = game.Window();
  ASSERT_FALSE(window.empty()) << game.Report();
  ASSERT_TRUE(ClickUntilTheLevelStarts(game, window)) << game.Report();
  // Held down, out to the left row once the middle trays are in and over to the right of the
  // middle once the left row's are.
  ASSERT_TRUE(game.Xdo("mousemove --window " + window + " 270 600 mousedown 1")) << game.Report();
  ASSERT_TRUE(game.WaitForOutput(TrayJoined(21))) << game.Report();
  ASSERT_TRUE(game.Xdo(Slide(window, 270, 90, 600))) << game.Report();
  ASSERT_TRUE(game.WaitForOutput(TrayJoined(36))) << game.Report();
  ASSERT_TRUE(game.Xdo(Slide(window, 90, 330, 600) + " mouseup 1")) << game.Report();
  ASSERT_TRUE(game.WaitForOutput("notification: OnWinCase|notification: OnFailCase")) << game.Report();
  ASSERT_TRUE(game.Xdo("key Escape")) << game.Report();
  ASSERT_EQ(game.WaitForExit(), 0) << game.Report();
  const std::string played = game.output();
  ASSERT_NE(played.find("kelvor-runner: recorded "), std::string::npos) << played;
  const std::regex summary(R"(kelvor-runner: ([0-9]+) frames, .* run hash ([0-9a-f]{16}))");
  std::smatch windowed;
  ASSERT_TRUE(std::regex_search(played, windowed, summary)) << played;
  // The recording holds what the window received: mouse touches and the Escape key.
  const std::string recording = ReadAll(replay);
  EXPECT_NE(recording.find(R"("phase": "moved")"), std::string::npos);
  EXPECT_NE(recording.find(R"("key": "Escape")"), std::string::npos);

  int status = -1;
  const std::string back = Shell(Runner().string() + " --headless --content " + Content().string() +
                                     " --event-server https://127.0.0.1:9 --replay " + replay.string() +
                                     " --data-dir " + (data / "headless").string() + " 2>&1",
                                 &status);
  ASSERT_EQ(status, 0) << back;
  std::smatch headless;
  ASSERT_TRUE(std::regex_search(back, headless, summary)) << back;
  EXPECT_EQ(headless[1], windowed[1].str()) << back;
  EXPECT_EQ(headless[2], windowed[2].str()) << "the replay left the recorded run\n" << back;
  const std::string save = ReadAll(data / "window" / "SaveFile.kelvor");
  ASSERT_FALSE(save.empty());
  EXPECT_EQ(ReadAll(data / "headless" / "SaveFile.kelvor"), save);
}

TEST_F(KelvorRunnerWindow, TheCloseButtonQuitsCleanly) {
  WindowedGame game(data, "");
  const std::string window = game.Window();
  ASSERT_FALSE(window.empty()) << game.Report();
  ASSERT_TRUE(ClickUntilTheLevelStarts(game, window)) << game.Report();
  ASSERT_TRUE(game.RequestClose());
  ASSERT_EQ(game.WaitForExit(), 0) << game.Report();
  EXPECT_NE(game.output().find(", 0 error(s)"), std::string::npos) << game.Report();
  EXPECT_TRUE(fs::exists(data / "prefs.json"));
  EXPECT_TRUE(fs::exists(data / "SaveFile.kelvor"));
}

TEST_F(KelvorRunnerWindow, FunctionKeysShowTheOverlayTakeAScreenshotAndEndTheLevel) {
  WindowedGame game(data, "");
  const std::string window = game.Window();
  ASSERT_FALSE(window.empty()) << game.Report();
  ASSERT_TRUE(ClickUntilTheLevelStarts(game, window)) << game.Report();
  // F1's overlay leaves the HUD's top bar alone: in F12's screenshot the settings button is
  // still there, white, and the overlay's dark panel sits below it. The overlay shows from the
  // frame after the one that took the key, and a loaded machine can take F1 and F12 in one
  // frame, so the screenshots go on until one has it.
  ASSERT_TRUE(game.Xdo("key F1")) << game.Report();
  std::optional<engine::render::Image> shot;
  auto pixel = [&](int x, int yFromTop) {
    const size_t i = (static_cast<size_t>(yFromTop) * static_cast<size_t>(shot->width) + static_cast<size_t>(x)) * 4;
    return std::array<int, 3>{shot->rgba[i], shot->rgba[i + 1], shot->rgba[i + 2]};
  };
  const auto deadline = std::chrono::steady_clock::now() + kHang;
  for (;;) {
    shot = game.Screenshot();
    ASSERT_TRUE(shot.has_value()) << game.Report();
    if (pixel(240, 140)[0] < 120 || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(200ms);
  }
  const auto button = pixel(40, 45);  // the settings button, top left
  EXPECT_GT(button[0], 230) << "the settings button is covered";
  EXPECT_GT(button[2], 230);
  const auto overlay = pixel(240, 140);  // the overlay's panel under the top bar, right of its text
  EXPECT_LT(overlay[0], 120) << "no overlay under the top bar";

  ASSERT_TRUE(game.Xdo("key F3")) << game.Report();
  EXPECT_TRUE(game.WaitForOutput("notification: OnFailCase")) << game.Report();
  ASSERT_TRUE(game.Xdo("key Escape")) << game.Report();
  EXPECT_EQ(game.WaitForExit(), 0) << game.Report();
}

TEST_F(KelvorRunnerWindow, SandboxDragSteersTheMarker) {
  WindowedGame game(data, "--scene sandbox");
  const std::string window = game.Window();
  ASSERT_FALSE(window.empty()) << game.Report();
  // A first tap proves the window takes input before the measured drag.
  ASSERT_TRUE(game.WaitForOutput("first frame presented")) << game.Report();
  ASSERT_TRUE(PressUntil(game, window, 540, 1000, "input: finger 0")) << game.Report();
  ASSERT_TRUE(Drag(game, window, 170, 370, 600)) << game.Report();
  ASSERT_TRUE(game.WaitForOutput(R"(input: finger 0 170,360 -> 370,360;)")) << game.Report();
  std::string target;
  EXPECT_TRUE(SteeredRight(game.output(), "170,360 -> 370,360", &target)) << game.Report();
  EXPECT_EQ(target, "Marker");
  ASSERT_TRUE(game.Xdo("key Escape")) << game.Report();
  EXPECT_EQ(game.WaitForExit(), 0) << game.Report();
}

// Spin and revive open the simulated network's test ad: the game stops and goes silent behind
// it, only the player closes it, a watched ad pays, a skipped one pays nothing.
TEST_F(KelvorRunnerWindow, SpinAndReviveOpenTheTestAdWhichFreezesTheGameAndPaysOrSkipsWhenClosed) {
  fs::create_directories(data);
  std::ofstream(data / "debug.json") << R"({"v0_enable_ads_debug": true})";
  WindowedGame game(data, "--ads always-fill --remote-config " + (data / "debug.json").string());
  const std::string window = game.Window();
  ASSERT_FALSE(window.empty()) << game.Report();
  // The ad network starts with the game scene and has its ads a moment later (the presses below
  // are repeated until an ad is there).
  ASSERT_TRUE(game.WaitForOutput("Pendra Ads: initialised")) << game.Report();
  ASSERT_TRUE(ClickUntilTheLevelStarts(game, window)) << game.Report();
  auto click = [&](int x, int y) { return Press(game, window, x, y); };
  auto count = [&](const std::string& text) { return game.Count(text); };
  auto waitCount = [&](const std::string& text, size_t n) { return game.WaitForCount(text, n); };
  auto clickUntil = [&](int x, int y, const std::string& text, size_t n) {
    return PressUntil(game, window, x, y, text, n);
  };
  const std::string opened = "AdsManager: a full-screen ad opened; the game stops (time scale 0)";
  const std::string closed = "AdsManager: the full-screen ad closed; time scale back to 1";

  // Win with the debug key and spin the wheel.
  ASSERT_TRUE(game.Xdo("key F2")) << game.Report();
  ASSERT_TRUE(waitCount("notification: OnWinCase", 1)) << game.Report();
  ASSERT_TRUE(clickUntil(540, 1140, opened, 1)) << game.Report();  // the wheel's claim button
  EXPECT_TRUE(waitCount("AudioManager: silent while the ad is open", 1)) << game.Report();
  // The close button waits for the countdown (5 s of the ad's time); a press in it does nothing,
  // and the ad does not end by itself when it runs out.
  ASSERT_TRUE(click(540, 1660));
  std::this_thread::sleep_for(3s);
  EXPECT_EQ(count(closed), 0u) << "the ad ends only when the player closes it\n" << game.Report();
  EXPECT_EQ(count("notification: OnNextButtonClicked"), 0u) << "the game stood still behind the ad";
  ASSERT_TRUE(clickUntil(540, 1660, closed, 1)) << game.Report();
  // The payout 1.2 s later leads on to the next level.
  ASSERT_TRUE(waitCount("notification: OnAfterLevelLoad Level02", 1)) << game.Report();

  // Lose the next level: the revive ad skipped leaves the game-over panel, watched it revives.
  ASSERT_TRUE(ClickUntilTheLevelStarts(game, window, 2)) << game.Report();
  ASSERT_TRUE(game.Xdo("key F3")) << game.Report();
  ASSERT_TRUE(waitCount("notification: OnFailCase", 1)) << game.Report();
  ASSERT_TRUE(clickUntil(540, 950, opened, 2)) << game.Report();  // revive
  ASSERT_TRUE(clickUntil(930, 150, closed, 2)) << game.Report();  // skip
  ASSERT_TRUE(clickUntil(540, 950, opened, 3)) << game.Report();  // revive again, once an ad is loaded
  ASSERT_TRUE(clickUntil(540, 1660, closed, 3)) << game.Report();
  // The reward is paid a moment after the ad has closed.
  const fs::path analyticsFile = data / "analytics.jsonl";
  const auto paid = std::chrono::steady_clock::now() + kHang;
  while ((CountIn(analyticsFile, "\"event\":\"rw_revive\"") == 0 ||
          CountIn(analyticsFile, "\"desc\":\"Rewarded received.\"") < 2) &&
         std::chrono::steady_clock::now() < paid) {
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_TRUE(game.Xdo("key Escape")) << game.Report();
  ASSERT_EQ(game.WaitForExit(), 0) << game.Report();

  const std::string analytics = ReadAll(analyticsFile);
  auto events = [&](const std::string& text) { return CountIn(analyticsFile, text); };
  EXPECT_EQ(events("\"desc\":\"Rewarded shown.\""), 3u) << analytics;
  EXPECT_EQ(events("\"desc\":\"Rewarded received.\""), 2u) << "the skipped ad pays nothing\n" << analytics;
  EXPECT_EQ(events("\"event\":\"rw_spin\""), 1u) << analytics;
  EXPECT_EQ(events("\"event\":\"rw_revive\""), 1u) << analytics;
}

}  // namespace

// The sandbox's gate zone with the keyboard and the mouse: C bursts coins into the money, a drag
// puts the marker on the zone, which takes coins while the marker stands there, and a drag back
// leaves it partly paid: its progress is in the save file when the window is closed.
TEST_F(KelvorRunnerWindow, SandboxZoneTakesTheCoinsOfTheMarkerStandingOnItAndKeepsWhatItGot) {
  WindowedGame game(data, "--scene sandbox");
  const std::string window = game.Window();
  ASSERT_FALSE(window.empty()) << game.Report();
  ASSERT_TRUE(game.WaitForOutput("first frame presented")) << game.Report();
  ASSERT_TRUE(PressUntil(game, window, 540, 1000, "input: finger 0")) << game.Report();
  ASSERT_TRUE(game.Xdo("mousemove --window " + window + " 270 500 key c")) << game.Report();
  std::this_thread::sleep_for(2s);
  // Onto the right pad, as far as the marker goes.
  ASSERT_TRUE(Drag(game, window, 100, 530, 600)) << game.Report();
  ASSERT_TRUE(game.WaitForOutput(R"(input: finger 0 100,360 -> 530,360;)")) << game.Report();
  std::this_thread::sleep_for(5s);
  // Back to the middle of the track: the zone keeps what it took.
  ASSERT_TRUE(Drag(game, window, 400, 100, 600)) << game.Report();
  ASSERT_TRUE(game.WaitForOutput(R"(input: finger 0 400,360 -> 100,360;)")) << game.Report();
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(game.Xdo("key Escape")) << game.Report();
  ASSERT_EQ(game.WaitForExit(), 0) << game.Report();
  const std::string save = ReadAll(data / "SaveFile.kelvor");
  const std::regex zone(R"("zoneSaveDataList":\[\{"ID":"SandboxGateZone","OldID":"","IsPurchased":false,"currentCost":([0-9]+),"IsOpen":false\}\])");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(save, match, zone)) << save << "\n" << game.Report();
  EXPECT_GE(std::stoi(match[1]), 1) << save;
  EXPECT_LT(std::stoi(match[1]), 20) << save;
}

// The shop in the HUD: it opens the upgrade menu over the game standing still, its tabs switch
// pages, the price button buys a level with the money and the rewarded button plays the test ad.
TEST_F(KelvorRunnerWindow, TheShopButtonOpensTheUpgradeMenuWhoseTabsSwitchAndWhoseCardsBuy) {
  fs::create_directories(data);
  std::ofstream(data / "SaveFile.kelvor", std::ios::binary)
      << "\xEF\xBB\xBF{\"levelNumber\":0,\"levelIndex\":0,\"score\":400,\"isRandom\":false,\"highScore\":0,"
         "\"allUpgradeSaveDataList\":[],\"zoneSaveDataList\":[],\"hapticDisabled\":false,\"soundDisabled\":false,"
         "\"playedRandomLevelCount\":0,\"ratingPopupShown\":false,\"lastUpgradeIncomePurchasedLevelIndex\":-1,"
         "\"lastUpgradeLevelPurchasedLevelIndex\":-1,\"incomeLevel\":0,\"valueLevel\":0}";
  WindowedGame game(data, "--ads always-fill");
  const std::string window = game.Window();
  ASSERT_FALSE(window.empty()) << game.Report();
  const fs::path analytics = data / "analytics.jsonl";
  // Green is the selected tab's colour, white the other's.
  auto green = [](const engine::render::Image& image, int x, int y) {
    const size_t i = (static_cast<size_t>(y / 2) * static_cast<size_t>(image.width) + static_cast<size_t>(x / 2)) * 4;
    return image.rgba[i] < 60 && image.rgba[i + 1] > 180 && image.rgba[i + 2] > 120 && image.rgba[i + 2] < 200;
  };
  // Screenshots until the tab whose top is at `tabX` shows selected, pressing `pressX` (a tab, or
  // nothing when 0) before each: a press on a tab is the same however often it comes, and the
  // pictures wait for the frames that draw the popup opening or the page changing.
  auto shownSelected = [&](int tabX, int pressX) -> std::optional<engine::render::Image> {
    const auto deadline = std::chrono::steady_clock::now() + kHang;
    std::optional<engine::render::Image> shot;
    do {
      if (pressX != 0 && !Press(game, window, pressX, 520)) return std::nullopt;
      shot = game.Screenshot();
      if (shot && green(*shot, tabX, 490)) return shot;
    } while (std::chrono::steady_clock::now() < deadline && game.running());
    return shot;
  };
  // Waits until the game has appended `text` to its analytics log.
  auto logged = [&](const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + kHang;
    while (CountIn(analytics, text) == 0 && std::chrono::steady_clock::now() < deadline && game.running()) {
      std::this_thread::sleep_for(50ms);
    }
    return CountIn(analytics, text) > 0;
  };

  // The shop button under the settings button.
  ASSERT_TRUE(PressUntil(game, window, 120, 260, "PopupManager: PopupUpgrade opened")) << game.Report();
  EXPECT_TRUE(game.WaitForOutput(R"(PopupManager: the game stands still behind the popup \(time scale 0\))"));
  auto before = shownSelected(200, 0);
  ASSERT_TRUE(before.has_value()) << game.Report();
  EXPECT_TRUE(green(*before, 200, 490)) << "the first tab is selected";
  EXPECT_FALSE(green(*before, 640, 490));

  auto switched = shownSelected(640, 760);  // the second tab
  ASSERT_TRUE(switched.has_value()) << game.Report();
  EXPECT_FALSE(green(*switched, 200, 490));
  EXPECT_TRUE(green(*switched, 640, 490)) << "the second tab is selected";

  auto back = shownSelected(200, 320);
  ASSERT_TRUE(back.has_value() && green(*back, 200, 490)) << game.Report();
  // The first card's price button: 150 of the 400, once.
  ASSERT_TRUE(Press(game, window, 840, 680));
  ASSERT_TRUE(logged("\"event\":\"upgrade_purchased_with_money\"")) << game.Report();
  // Its rewarded button, pressed again while the network has no ad loaded yet.
  ASSERT_TRUE(PressUntil(game, window, 840, 797, "AdsManager: a full-screen ad opened")) << game.Report();
  // The test ad's close button, which waits for the countdown.
  ASSERT_TRUE(PressUntil(game, window, 540, 1660, "AdsManager: the full-screen ad closed; time scale back to 0"))
      << game.Report();
  // The menu's close button.
  ASSERT_TRUE(PressUntil(game, window, 950, 370, "PopupManager: the game goes on (time scale 1)")) << game.Report();
  ASSERT_TRUE(game.Xdo("key Escape")) << game.Report();
  ASSERT_EQ(game.WaitForExit(), 0) << game.Report();

  EXPECT_EQ(CountIn(analytics, "\"event\":\"upgrade_purchased_with_money\""), 1u) << ReadAll(analytics);
  EXPECT_EQ(CountIn(analytics, "\"event\":\"rw_upgrade_purchased\""), 1u) << ReadAll(analytics);
  const std::string save = ReadAll(data / "SaveFile.kelvor");
  EXPECT_NE(save.find("\"score\":250"), std::string::npos) << "the money paid the price once\n" << save;
  EXPECT_NE(save.find("\"upgrade_income\""), std::string::npos) << save;
}

// The gift in the HUD: its button (a layout binding) opens the claim popup over the standing
// game and goes away; the rewarded claim plays the test ad and pays the gift into the save.
TEST_F(KelvorRunnerWindow, TheGiftButtonOpensTheClaimPopupWhoseAdPaysTheGift) {
  WindowedGame game(data, "--ads always-fill");
  const std::string window = game.Window();
  ASSERT_FALSE(window.empty()) << game.Report();
  // The gift button under the shop button.
  ASSERT_TRUE(PressUntil(game, window, 120, 400, "PopupManager: PopupClaim opened")) << game.Report();
  EXPECT_TRUE(game.WaitForOutput(R"(PopupManager: the game stands still behind the popup \(time scale 0\))"));
  // Its rewarded claim button: pressed again while the popup is still opening or the network has
  // no ad loaded yet.
  ASSERT_TRUE(PressUntil(game, window, 540, 1310, "AdsManager: a full-screen ad opened")) << game.Report();
  // The test ad's close button, which waits for the countdown.
  ASSERT_TRUE(PressUntil(game, window, 540, 1660, "PopupManager: PopupClaim closed")) << game.Report();
  ASSERT_TRUE(game.WaitForOutput(R"(PopupManager: the game goes on \(time scale 1\))")) << game.Report();
  ASSERT_TRUE(game.Xdo("key Escape")) << game.Report();
  ASSERT_EQ(game.WaitForExit(), 0) << game.Report();

  const std::string save = ReadAll(data / "SaveFile.kelvor");
  EXPECT_NE(save.find("\"score\":300"), std::string::npos) << "the gift was paid once\n" << save;
}

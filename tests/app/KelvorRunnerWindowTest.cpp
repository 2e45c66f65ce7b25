// The game executable in a window on a virtual X server, driven as a player drives it: real
// mouse clicks and key presses through xdotool. A won level is spun for a rewarded test ad that
// the player watches and closes; a lost level's revive ad is first skipped, then watched.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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

// A child process with its output (both streams) in a file; killed with the test.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const fs::path& output, const std::string& display = "") {
    _pid = fork();
    if (_pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
      if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
  }
  ~Child() {
    if (_pid > 0 && !_reaped) {
      kill(_pid, SIGTERM);
      waitpid(_pid, nullptr, 0);
    }
  }
  // The exit status once it ended within `seconds`, else -1.
  int Wait(double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
      int status = 0;
      if (waitpid(_pid, &status, WNOHANG) == _pid) {
        _reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }
  pid_t pid() const { return _pid; }

 private:
  pid_t _pid = -1;
  bool _reaped = false;
};

int Shell(const std::string& command) { return std::system(command.c_str()); }

class KelvorRunnerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Shell("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "no Xvfb or xdotool";
    std::random_device seed;
    data = fs::temp_directory_path() / ("kv_window_" + std::to_string(seed()));
    fs::create_directories(data);
    // Xvfb picks a free display and writes its number to the pipe.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    _xvfbPid = fork();
    if (_xvfbPid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(fds[0]);
      const int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x1100x24", "-nolisten", "tcp", nullptr);
      _exit(127);
    }
    close(fds[1]);
    char buffer[16] = {};
    const ssize_t n = read(fds[0], buffer, sizeof(buffer) - 1);
    close(fds[0]);
    ASSERT_GT(n, 0) << "Xvfb did not start";
    std::string number(buffer, static_cast<size_t>(n));
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    display = ":" + number;
  }
  void TearDown() override {
    if (_xvfbPid > 0) {
      kill(_xvfbPid, SIGTERM);
      waitpid(_xvfbPid, nullptr, 0);
    }
    if (!data.empty()) fs::remove_all(data);
  }

  std::string Output() const { return ReadAll(data / "out.txt"); }
  // Waits until the game's output holds `text` after position `from`; returns where it is.
  size_t WaitFor(const std::string& text, size_t from = 0, double seconds = 20) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
      const size_t at = Output().find(text, from);
      if (at != std::string::npos) return at;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Nothing after this can pass: end the test here.
    throw std::runtime_error("no \"" + text + "\" in the output:\n" + Output());
  }
  // xdotool on the game's window; positions in the 1080 x 1920 layout of the canvas.
  void Click(float canvasX, float canvasY) {
    const std::string x = std::to_string(static_cast<int>(canvasX * 0.5f));
    const std::string y = std::to_string(static_cast<int>(canvasY * 0.5f));
    ASSERT_EQ(Shell("DISPLAY=" + display + " xdotool mousemove --window " + window + " " + x + " " + y +
                  " mousedown 1 sleep 0.1 mouseup 1"),
              0);
  }
  void Key(const std::string& key) {
    ASSERT_EQ(Shell("DISPLAY=" + display + " xdotool windowfocus --sync " + window + " key --window " + window + " " + key), 0);
  }
  void Pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

  fs::path data;
  std::string display;
  std::string window;

 private:
  pid_t _xvfbPid = -1;
};

TEST_F(KelvorRunnerWindow, SpinAndReviveOpenTheTestAdWhichFreezesTheGameAndPaysOrSkipsWhenClosed) {
  std::ofstream(data / "debug.json") << R"({"v0_enable_ads_debug": true})";
  Child game({Runner().string(), "--content", Content().string(), "--event-server", "https://127.0.0.1:9", "--data-dir",
              (data / "d").string(), "--ads", "always-fill", "--remote-config", (data / "debug.json").string(),
              "--frames", "7200"},
             data / "out.txt", display);
  size_t at = WaitFor("Pendra Ads: initialised");
  const fs::path id = data / "window.txt";
  ASSERT_EQ(Shell("DISPLAY=" + display + " xdotool search --sync --name 'Kelvor Runner' | head -1 > " + id.string()), 0);
  window = ReadAll(id);
  while (!window.empty() && window.back() == '\n') window.pop_back();
  ASSERT_FALSE(window.empty());
  Pause(1.5);  // the ad network loads its ads

  // Start the run on the track, win it with the debug key, spin.
  Click(540, 560);
  at = WaitFor("notification: OnStartGame", at);
  Key("F2");
  at = WaitFor("notification: OnWinCase", at);
  Pause(0.5);
  Click(540, 1140);  // the wheel's claim button
  at = WaitFor("AdsManager: a full-screen ad opened; the game stops (time scale 0)", at);
  WaitFor("AudioManager: silent while the ad is open", at);
  Click(540, 1660);  // the close button is not active during the countdown
  Pause(6.0);
  EXPECT_EQ(Output().find("AdsManager: the full-screen ad closed", at), std::string::npos) << "only the player closes it";
  Click(540, 1660);
  at = WaitFor("AdsManager: the full-screen ad closed; time scale back to 1", at);
  at = WaitFor("notification: OnScoreIncreased", at);  // the payout, 1.2 s later
  at = WaitFor("notification: OnAfterLevelLoad Level02", at);

  // Lose the next run; the revive ad skipped leaves the panel, watched it revives.
  Pause(1.0);
  Click(540, 560);
  at = WaitFor("notification: OnStartGame", at);
  Key("F3");
  at = WaitFor("notification: OnFailCase", at);
  Pause(0.5);
  Click(540, 950);  // revive
  at = WaitFor("AdsManager: a full-screen ad opened", at);
  Pause(0.5);
  Click(930, 150);  // skip
  at = WaitFor("AdsManager: the full-screen ad closed", at);
  Pause(1.5);       // the next rewarded ad loads
  Click(540, 950);
  at = WaitFor("AdsManager: a full-screen ad opened", at);
  Pause(6.0);
  Click(540, 1660);
  at = WaitFor("AdsManager: the full-screen ad closed", at);
  Pause(0.5);
  Key("Escape");
  EXPECT_EQ(game.Wait(10), 0) << Output();

  const std::string analytics = ReadAll(data / "d" / "analytics.jsonl");
  auto count = [&](const std::string& text) {
    size_t n = 0;
    for (size_t p = analytics.find(text); p != std::string::npos; p = analytics.find(text, p + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("\"desc\":\"Rewarded shown.\""), 3u) << analytics;
  EXPECT_EQ(count("\"desc\":\"Rewarded received.\""), 2u) << "the skipped ad pays nothing\n" << analytics;
  EXPECT_EQ(count("\"event\":\"rw_spin\""), 1u) << analytics;
  EXPECT_EQ(count("\"event\":\"rw_revive\""), 1u) << analytics;
  EXPECT_LT(analytics.find("\"event\":\"rw_spin\""), analytics.find("\"event\":\"level_started\",\"level\":2"));
}

}  // namespace

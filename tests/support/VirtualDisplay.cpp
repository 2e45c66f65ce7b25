#include "support/VirtualDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <X11/Xlib.h>

namespace kvtest {
namespace {

// Whether a client can talk to the server yet: a server that reported itself ready can still
// refuse its first connections for a moment on a busy machine, and then every window fails.
bool Serves(const std::string& display) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    if (::Display* x = XOpenDisplay(display.c_str())) {
      XCloseDisplay(x);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

}  // namespace

VirtualDisplay::VirtualDisplay(const std::string& screen) {
  // A server can lose the race for a display number to one another process starts at the same
  // moment; it then reports a display it cannot serve, so check and try again.
  for (int attempt = 0; attempt < 3 && _display.empty(); ++attempt) Start(screen);
  if (_display.empty()) return;
  const char* old = std::getenv("DISPLAY");
  _oldDisplay = old != nullptr ? old : "";
  setenv("DISPLAY", _display.c_str(), 1);
}

VirtualDisplay::~VirtualDisplay() {
  if (_pid > 0) {
    kill(_pid, SIGTERM);
    waitpid(_pid, nullptr, 0);
  }
  if (_display.empty()) return;
  if (_oldDisplay.empty()) {
    unsetenv("DISPLAY");
  } else {
    setenv("DISPLAY", _oldDisplay.c_str(), 1);
  }
}

void VirtualDisplay::Start(const std::string& screen) {
  int fds[2];
  if (pipe(fds) != 0) return;
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives a test process that dies
    close(fds[0]);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDOUT_FILENO);
    dup2(devnull, STDERR_FILENO);
    const std::string fd = std::to_string(fds[1]);
    // -noreset: by default the server resets whenever its last client leaves, and a client that
    // connects during the reset (a game starting while a probe or xdotool just left) is refused.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
           nullptr);
    _exit(127);
  }
  close(fds[1]);
  char buffer[16] = {};
  const ssize_t n = pid > 0 ? read(fds[0], buffer, sizeof(buffer) - 1) : -1;
  close(fds[0]);
  if (pid <= 0) return;
  std::string number(buffer, n > 0 ? static_cast<size_t>(n) : 0);
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  const bool alive = waitpid(pid, nullptr, WNOHANG) == 0;
  if (number.empty() || !alive || !std::filesystem::exists("/tmp/.X11-unix/X" + number) || !Serves(":" + number)) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return;
  }
  _pid = pid;
  _display.assign(1, ':').append(number);
}

VirtualDisplay& SharedDisplay() {
  static VirtualDisplay display;
  return display;
}

}  // namespace kvtest

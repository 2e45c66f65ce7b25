#pragma once
// A virtual X server (Xvfb) on a free display for the window tests. DISPLAY points at it while
// it lives; a process that opens GLFW windows must keep it until the process ends, because GLFW
// stays connected once initialised.
#include <sys/types.h>

#include <string>

namespace kvtest {

class VirtualDisplay {
 public:
  // `screen` is Xvfb's "WIDTHxHEIGHTxDEPTH".
  explicit VirtualDisplay(const std::string& screen = "640x480x24");
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool running() const { return !_display.empty(); }
  // ":N", empty when no server could be started.
  const std::string& display() const { return _display; }

 private:
  void Start(const std::string& screen);

  pid_t _pid = -1;
  std::string _display;
  std::string _oldDisplay;
};

// One display for the whole test process (640 x 480).
VirtualDisplay& SharedDisplay();

}  // namespace kvtest

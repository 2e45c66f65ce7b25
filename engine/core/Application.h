#pragma once
// What the game asks of the application around it: its version, the device it runs on, whether
// it has focus, and quitting. The app (window or headless) reports focus changes and honours
// quit requests; the engine forwards focus to every active behaviour.
#include <string>

namespace engine {

class Application {
 public:
  // The game's version ("0.1.0"), from the build.
  static const std::string& version();
  // A short description of the machine ("Linux x86_64"), standing in for a phone model.
  static const std::string& deviceModel();
  static std::string platformName();

  // Asks the app to quit after the current frame; OnApplicationQuit then reaches every active
  // behaviour before the scenes are torn down.
  static void Quit();
  static bool isQuitRequested();
  // Clears a quit request (a new run of the app in the same process, as in tests).
  static void ResetQuitRequest();

  static bool isFocused();
  // Called by the app when the window gains or loses focus: raises OnApplicationFocus once per
  // change.
  static void SetFocused(bool focused);

  // The frame rate the app loop aims for; forwards to the running engine.
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace engine

#pragma once
// The game executable: sets up the engine and its services for a window or a headless run,
// loads the content, and drives frames until the window closes, the game quits or the frame
// budget is spent.
#include <memory>

#include "app/runner/AppOptions.h"

namespace kelvor::app {

class App {
 public:
  explicit App(AppOptions options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Returns the process exit status: 0, or 1 when start-up failed or an error was logged.
  int Run();

 private:
  struct State;
  bool Start();
  void RunWindowed();
  // One frame of the window loop: events, the engine's tick, screenshots. False once the app
  // should stop (close button, Escape, a quit request, SIGINT/SIGTERM, the frame budget).
  bool WindowedFrame();
  void RunHeadless();
#if defined(__EMSCRIPTEN__)
  // The browser drives the frames (emscripten_set_main_loop); never returns.
  [[noreturn]] void RunInBrowser();
#endif
  void Frame(float dt, float realSeconds);
  void AfterFrame(bool last);
  void SaveScreenshot();
  void SaveLevelResultShot();
  void GiveReportsTimeToArrive();
  // --replay of a recorded run: checks it and takes its seed and scene. False on a bad file.
  bool LoadRecordedReplay();
  // The time step of the next frame: the recorded one while a replay lasts.
  float ReplayStep(float measured);
  bool ReplayEnded() const;
  void WriteRecording();
  AppOptions _options;
  std::unique_ptr<State> _state;
};

}  // namespace kelvor::app

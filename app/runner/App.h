#pragma once
// The game executable: sets up the engine and its services for a window or a headless run,
// loads the content, and drives frames until the window closes, the game quits or the frame
// budget is spent.
#include <functional>
#include <memory>

#include "app/runner/AutoplayBot.h"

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
  // Called with every level result the bot reports (the simulator's tally).
  void SetLevelObserver(std::function<void(const AutoplayBot::LevelReport&)> observer);
  // Errors logged during the run.
  size_t errorCount() const;

  // For a tool that times the frames itself (the level benchmark): start-up without a window,
  // then one frame of 1/60 s at a time, as Run does. StartHeadless is false when start-up failed,
  // HeadlessFrame once the run is over (the frame budget is spent or the game quit).
  bool StartHeadless();
  bool HeadlessFrame();

 private:
  struct State;
  bool Start();
  void RunWindowed();
  // One frame of the window loop: events, the engine's tick, screenshots. False once the app
  // should stop (close button, Escape, a quit request, SIGINT/SIGTERM, the frame budget).
  bool WindowedFrame();
  // The headless frame budget: --frames, a replay's length, or ten seconds without --levels.
  void BeginHeadless();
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
  // --play-level: swaps the level manager's list for the one file once the game scene is up.
  void ApplyPlayLevel();
  AppOptions _options;
  std::unique_ptr<State> _state;
};

}  // namespace kelvor::app

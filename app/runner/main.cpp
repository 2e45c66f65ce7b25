// kelvor-runner: the game. Opens a window when there is a display, else runs headless; in the
// browser build, runs in the page's canvas.
#include "app/runner/App.h"
#include "app/runner/AppOptions.h"
#include "app/runner/Simulator.h"

int main(int argc, char** argv) {
  int exitCode = 0;
  auto options = kelvor::app::ParseOptions(argc, argv, exitCode);
  if (!options) return exitCode;
#if defined(__EMSCRIPTEN__)
  // The page keeps calling the app's frames after main has handed control back to it.
  static auto* app = new kelvor::app::App(std::move(*options));
  return app->Run();
#else
  if (!options->simulate.empty()) return kelvor::app::Simulate(*options);
  kelvor::app::App app(std::move(*options));
  return app.Run();
#endif
}

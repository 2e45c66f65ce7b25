// kelvor-runner: the game. Opens a window when there is a display, else runs headless.
#include "app/runner/App.h"
#include "app/runner/AppOptions.h"

int main(int argc, char** argv) {
  int exitCode = 0;
  auto options = kelvor::app::ParseOptions(argc, argv, exitCode);
  if (!options) return exitCode;
  kelvor::app::App app(std::move(*options));
  return app.Run();
}

#pragma once
// kelvor-runner --simulate LEVEL --runs N [--skill S] [--jobs J] [--json]: the designer's
// balancing tool. N headless runs of one level, without rendering, each from a fresh save with
// its own seed (1..N), played by the bot at the given skill, spread over J worker processes.
// Prints a progress line while it runs, then a table: win rate, what lost runs were lost to,
// the main tray's value at the finish line, the level score, the money earned and the run's
// length (minimum, quartiles, maximum).
#include "app/runner/AppOptions.h"

namespace kelvor::app {

// Returns the process exit status: 0, or 1 when the level does not load or a run failed.
int Simulate(const AppOptions& options);

}  // namespace kelvor::app

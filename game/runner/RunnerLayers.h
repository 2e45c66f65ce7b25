#pragma once
// The physics layers the runner's data names. Layer names are project-wide; these are set when
// the runner's components are registered.
namespace Game::Scripts::InGame {

struct RunnerLayers {
  // Track gaps (CutRoad) that carried trays look for under them.
  static constexpr int kHole = 8;
  static constexpr const char* kHoleName = "Hole";
};

}  // namespace Game::Scripts::InGame

#pragma once
// The physics layers the runner's data names. Layer names are project-wide; these are set when
// the runner's components are registered.
namespace Game::Scripts::InGame {

struct RunnerLayers {
  // Track gaps (CutRoad) that carried trays look for under them.
  static constexpr int kHole = 8;
  static constexpr const char* kHoleName = "Hole";
  // Trays carrying a dough target, which the dough and cream machines look down for.
  static constexpr int kDoughTarget = 9;
  static constexpr const char* kDoughTargetName = "DoughTarget";
};

}  // namespace Game::Scripts::InGame

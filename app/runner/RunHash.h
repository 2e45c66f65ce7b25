#pragma once
// A fingerprint of a run, folded frame by frame from what the player can see change: the frame
// number, where the runner is, the main tray's value, the column's length, the run's score and
// the money. Two runs with the same hash went the same way frame for frame; the golden replay
// test keeps the expected value.
#include <cstdint>

namespace kelvor::app {

class RunHash {
 public:
  // Call after each engine tick.
  void AfterFrame();
  uint64_t value() const { return _hash; }

 private:
  void Mix(uint64_t word);
  uint64_t _hash = 1469598103934665603ull;  // FNV-1a offset basis
};

}  // namespace kelvor::app

#pragma once
#include "engine/core/Ref.h"
#include "game/frame/EventArgs.h"
#include "game/frame/LevelMono.h"

namespace KelvorCore::Scripts {

// The level object a load has just created.
class AfterLevelLoadEventArgs : public EventArgs {
 public:
  explicit AfterLevelLoadEventArgs(engine::Ref<LevelMono> currentLevelMono) : _currentLevelMono(currentLevelMono) {}

  // Empty once the level has been destroyed.
  const engine::Ref<LevelMono>& CurrentLevelMono() const { return _currentLevelMono; }

 private:
  engine::Ref<LevelMono> _currentLevelMono;
};

}  // namespace KelvorCore::Scripts

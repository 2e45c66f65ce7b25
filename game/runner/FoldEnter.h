#pragma once
// The entrance of the folding section: each tray entering recentres the runner on the track
// within 0.2 s and takes steering away; the first one also switches the camera to its low chase.
#include "game/runner/MachineBase.h"

namespace Game::Scripts::InGame {

class FoldEnter final : public MachineBase {
 public:
  KV_COMPONENT_TYPE(FoldEnter);

  void OnTrayStackEnter(CollectableStack& collectableStack) override;

 private:
  engine::Routine Recentre();
  bool _isStart = false;
  engine::RoutineHandle _recentre;
};

}  // namespace Game::Scripts::InGame

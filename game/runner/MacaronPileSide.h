#pragma once
// Keeps the macaron pile on the runner's side towards the track's centre, so that a runner in an
// outer lane still has its pile in the picture: the pile node stands at its authored sideways
// offset while the runner is left of centre or near it, and slides over to the mirrored offset
// once the runner is far enough right (back again once it has come far enough left, so a runner
// weaving about the centre does not flick the pile from side to side).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Registration.h"

namespace Game::Scripts::InGame {

class MacaronPileSide : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(MacaronPileSide);

  engine::Ref<engine::Transform> runner;  // whose local x is the lane
  float switchAt = 1.0f;       // runner local x beyond which the pile goes over to its left
  float switchBackAt = 0.3f;   // runner local x below which it comes back to the right
  float switchSeconds = 0.3f;  // the slide from one side to the other
  // How much further out the pile stands per world unit the runner is off the centre: off centre
  // the pile, nearer the camera than the main tray's number ahead of the runner, closes in on
  // that number from the side in perspective.
  float outwardPerLane = 0.0f;

  // -1 while the pile stands (or is going) on the runner's left, +1 on its right.
  float side() const { return _side; }

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  float _offset = 0.0f;  // the authored local x at the centre: the right-hand side
  float _side = 1.0f;
  float _shown = 1.0f;   // -1 .. 1, where the slide is
};

}  // namespace Game::Scripts::InGame

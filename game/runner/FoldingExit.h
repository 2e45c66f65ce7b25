#pragma once
// The end of the folding section. It reacts to nothing that passes; it offers the camera's
// spare angle for layouts that want it.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Game::Scripts::InGame {

class FoldingMachine;
class Player;

class FoldingExit final : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(FoldingExit);

  engine::Ref<InGame::FoldingMachine> foldingMachine;
  InGame::FoldingMachine* FoldingMachine() const;

  // Camera state Special1, when a camera manager is registered.
  void ChangeCameraAngle(Player& player);

 private:
  // The hand pose of the folding animation, kept for layouts.
  engine::Quaternion _rightHandFirstRot = engine::Quaternion::identity();
  engine::Quaternion _rightHandFinalRot = engine::Quaternion::identity();
  engine::Vector3 _upstackLocalPos;
  engine::Vector3 _rightHandLocalPosition;
  engine::Vector3 _rightHandFinalLocalPosition;
};

}  // namespace Game::Scripts::InGame

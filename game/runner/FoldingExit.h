#pragma once
// The end of the folding section. It reacts to nothing that passes; it offers layouts the
// camera's spare angle and a pose of the runner's hands for the fold's last stretch.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Registration.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Game::Scripts::InGame {

class FoldingMachine;
class Player;

class FoldingExit final : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(FoldingExit);

  engine::Ref<InGame::FoldingMachine> foldingMachine;
  // Designer values: the hands' pose at the start and at the end of the stretch, local to the
  // runner's hand root's parent.
  engine::Quaternion _rightHandFirstRot = engine::Quaternion::identity();
  engine::Quaternion _rightHandFinalRot = engine::Quaternion::identity();
  engine::Vector3 _rightHandLocalPosition;
  engine::Vector3 _rightHandFinalLocalPosition;

  InGame::FoldingMachine* FoldingMachine() const;

  // Camera state Special1, when a camera manager is registered.
  void ChangeCameraAngle(Player& player);
  // Poses the runner's HandRoot: it takes the first pose at once, then turns and moves to the
  // final pose over `duration` seconds, updated every frame, ending exactly on it. A new call
  // restarts the pose; the routine ends with this exit or the runner's hands.
  engine::RoutineHandle PlayHandPose(Player& player, float duration);

 private:
  engine::Routine HandPoseRoutine(engine::Ref<engine::Transform> hands, float duration);
  engine::RoutineHandle _handPose;
  // Where the pile stands while the hands hold the pose, kept with it for layouts.
  engine::Vector3 _upstackLocalPos;
};

}  // namespace Game::Scripts::InGame

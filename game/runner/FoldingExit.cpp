/*
 * Offers a camera change and a timed hand pose for others to call. PlayHandPose replaces any
 * running pose and returns the handle of the new coroutine, which blends rotation and position
 * between the two authored poses. The hands are held through a Ref that is checked every frame.
 */
#include "game/runner/FoldingExit.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "game/frame/Singleton.h"
#include "game/runner/FoldingMachine.h"
#include "game/runner/Player.h"
#include "game/services/CameraManager.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(FoldingExit, "FoldingExit", KV_FIELD(foldingMachine), KV_FIELD(_rightHandFirstRot),
             KV_FIELD(_rightHandFinalRot), KV_FIELD(_rightHandLocalPosition), KV_FIELD(_rightHandFinalLocalPosition))

InGame::FoldingMachine* FoldingExit::FoldingMachine() const { return foldingMachine.get(); }

void FoldingExit::ChangeCameraAngle(Player& /*player*/) {
  if (auto* cameras = KelvorCore::Scripts::Singleton::Get<KelvorCore::Scripts::CameraManager>()) {
    cameras->ChangeCameraState(KelvorCore::Scripts::CameraStateHelper::Special1);
  }
}

engine::RoutineHandle FoldingExit::PlayHandPose(Player& player, float duration) {
  // The old pose is stopped before the hands are looked up, so a runner without hands still ends
  // it and the caller gets an empty handle.
  StopCoroutine(_handPose);
  engine::Transform* hands = player.HandRoot();
  if (hands == nullptr) return {};
  _handPose = StartCoroutine(HandPoseRoutine(engine::Ref<engine::Transform>(hands), duration));
  return _handPose;
}

engine::Routine FoldingExit::HandPoseRoutine(engine::Ref<engine::Transform> hands, float duration) {
  for (float t = 0.0f;; t += engine::Time::deltaTime()) {
    engine::Transform* node = hands.get();
    if (node == nullptr) co_return;
    // The first pass has t = 0 and sets the first pose exactly, unless the duration is zero or
    // less: then k is 1 and the final pose is set at once.
    const float k = duration > 0.0f ? std::min(1.0f, t / duration) : 1.0f;
    node->SetLocalRotation(engine::Quaternion::Slerp(_rightHandFirstRot, _rightHandFinalRot, k));
    node->SetLocalPosition(engine::Vector3::Lerp(_rightHandLocalPosition, _rightHandFinalLocalPosition, k));
    if (k >= 1.0f) co_return;
    co_await engine::NextFrame();
  }
}

}  // namespace Game::Scripts::InGame

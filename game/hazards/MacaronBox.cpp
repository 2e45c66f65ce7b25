/*
 * Takes macarons into slots and closes once. PlaceMacaron detaches a macaron from the runner and
 * starts a flight coroutine for it, so several can be in the air together. FinishBox pays the
 * value at once and leaves the lid to a second coroutine. Both coroutines look their nodes up
 * again after each wait, since a node may be destroyed in between.
 */
#include "game/hazards/MacaronBox.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/frame/Singleton.h"
#include "game/runner/MacaronStack.h"
#include "game/runner/Player.h"
#include "game/runner/SaturatingInt.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(MacaronBox, "MacaronBox", KV_FIELD(macaronTransformList), KV_FIELD(yCurve), KV_FIELD(sliderParent),
             KV_FIELD(value), KV_METHOD(FinishBox))

void MacaronBox::PlaceMacaron(MacaronStack& macaron) {
  if (_isFinished) return;
  // The count doubles as the index of the next free slot. With 3 slots the fourth call closes the
  // box and leaves that macaron where it was.
  if (static_cast<size_t>(_macaronCount) >= macaronTransformList.size()) {
    FinishBox();
    return;
  }
  // Both node handles are taken before the removal below, after which the macaron component can no
  // longer be asked for them.
  engine::Ref<engine::Transform> piece(macaron.PieceRoot());
  engine::Ref<engine::Transform> node(macaron.transform());
  // MacaronBoxPlacer skips stopped macarons, so this one is not picked a second time.
  macaron.IsStopped = true;
  // Removes the macaron's item component: keep nothing of it but its nodes.
  macaron.RemoveFromPlayerOnInteract(false, false, true, false);
  StartCoroutine(FlyRoutine(node, piece, macaronTransformList[static_cast<size_t>(_macaronCount)]));
  ++_macaronCount;
}

engine::Routine MacaronBox::FlyRoutine(engine::Ref<engine::Transform> macaron, engine::Ref<engine::Transform> piece,
                                       engine::Ref<engine::Transform> slot) {
  engine::Transform* node = macaron.get();
  if (node == nullptr || slot.get() == nullptr) co_return;
  // The world pose is kept on reparenting, so the flight starts where the macaron is and ends at
  // the slot's local origin.
  node->SetParent(slot.get(), true);
  const engine::Vector3 startPos = node->localPosition();
  const engine::Quaternion startRot = node->localRotation();
  const engine::Vector3 startScale = node->localScale();
  float timer = 0.0f;
  while (timer < 1.0f) {
    co_await engine::WaitForEndOfFrame();
    node = macaron.get();
    if (node == nullptr) co_return;
    timer += 2.0f * engine::Time::deltaTime();
    const float t = engine::Mathf::Clamp01(timer);
    node->SetLocalPosition(engine::Vector3::Lerp(startPos, engine::Vector3::zero(), t));
    // Rotation waits for the last fifth of the flight: at timer 0.9 the turn is half done.
    node->SetLocalRotation(
        engine::Quaternion::Slerp(startRot, engine::Quaternion::identity(), engine::Mathf::InverseLerp(0.8f, 1.0f, timer)));
    node->SetLocalScale(engine::Vector3::Lerp(startScale, engine::Vector3::one(), t));
    if (engine::Transform* pieces = piece.get(); pieces != nullptr && yCurve.length() > 0) {
      // Only the height of the pieces follows the curve; the node above them carries the straight
      // path to the slot.
      engine::Vector3 at = pieces->localPosition();
      at.y = yCurve.Evaluate(timer);
      pieces->SetLocalPosition(at);
    }
  }
}

void MacaronBox::FinishBox() {
  if (_isFinished) return;
  // Set before the payment, so a repeated call cannot pay the value twice.
  _isFinished = true;
  if (Player* player = KelvorCore::Scripts::Singleton::Get<Player>()) {
    player->SetCurrentScoreValue(SaturatingInt::Add(player->CurrentScoreValue(), value));
  }
  StartCoroutine(SlideRoutine());
}

engine::Routine MacaronBox::SlideRoutine() {
  co_await engine::WaitSeconds(1.0f);
  engine::Transform* lid = sliderParent.get();
  if (lid == nullptr) co_return;
  const engine::Vector3 start = lid->localPosition();
  const engine::Vector3 end{-0.25f, start.y, start.z};
  float timer = 0.0f;
  while (timer < 1.0f) {
    co_await engine::WaitForEndOfFrame();
    lid = sliderParent.get();
    if (lid == nullptr) co_return;
    // The lid takes 0.2 s, as the timer grows by 5 per second.
    timer += 5.0f * engine::Time::deltaTime();
    lid->SetLocalPosition(engine::Vector3::Lerp(start, end, engine::Mathf::Clamp01(timer)));
  }
}

}  // namespace Game::Scripts::InGame

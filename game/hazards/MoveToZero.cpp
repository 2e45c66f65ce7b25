/*
 * Reacts to the runner's contact by blocking swerve input and starting a short slide that eases
 * the runner's local position to zero. The slide holds only a handle to the runner's node, so it
 * ends quietly if the runner is destroyed.
 */
#include "game/hazards/MoveToZero.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "game/hazards/HazardContact.h"
#include "game/input/HorizontalSwerveInputController.h"
#include "game/runner/Player.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(MoveToZero, "MoveToZero")

void MoveToZero::OnTriggerEnter(engine::Collider& other) {
  Player* player = FindOnContact<Player>(other);
  if (player == nullptr) return;
  // The routine runs on the runner: this trigger switches itself off below.
  player->StartCoroutine(PlayerXPosResetRoutine(engine::Ref<engine::Transform>(player->transform())));
  if (auto* swerve = player->SwerveInputController()) swerve->SetDisableInput(true);
  if (engine::Collider* trigger = OwnTrigger(gameObject())) trigger->SetEnabled(false);
}

engine::Routine MoveToZero::PlayerXPosResetRoutine(engine::Ref<engine::Transform> runner) {
  engine::Transform* node = runner.get();
  if (node == nullptr) co_return;
  // The whole local position is captured, so y and z go to zero along with x.
  const engine::Vector3 start = node->localPosition();
  float timer = 0.0f;
  while (true) {
    co_await engine::WaitForEndOfFrame();
    node = runner.get();
    if (node == nullptr) co_return;
    timer += engine::Time::deltaTime();
    // The end is tested before writing. From x = 2 with 0.06 s frames the slide writes 1.4, 0.8
    // and 0.2, then stops there.
    if (timer >= 0.2f) co_return;
    node->SetLocalPosition(start + (engine::Vector3::zero() - start) * (timer / 0.2f));
  }
}

}  // namespace Game::Scripts::InGame

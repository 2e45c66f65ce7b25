/*
 * Takes steering away when the runner enters the finish area and lets it run on at its forward
 * speed. The trigger looks up the runner's mover, starts a recentring coroutine, disables swerve
 * input and then sets the speeds. Each part is fetched through the runner singleton when needed,
 * and a missing one skips only its own step.
 */
#include "game/hazards/BonusEnterance.h"

#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "game/frame/Singleton.h"
#include "game/hazards/HazardContact.h"
#include "game/hazards/MoveToZero.h"
#include "game/input/HorizontalSwerveInputController.h"
#include "game/runner/Player.h"
#include "game/runner/PlayerForwardMovement.h"
#include "game/runner/PlayerHolder.h"

namespace Game::Scripts::InGame::Finish {

using KelvorCore::Scripts::Singleton;

KV_COMPONENT(BonusEnterance, "BonusEnterance", KV_FIELD(currentPlayerForwardSpeed))

InGame::Player* BonusEnterance::player() const { return Singleton::Get<InGame::Player>(); }
KelvorCore::Scripts::HorizontalSwerveInputController* BonusEnterance::horizontalSwerveInputController() const {
  InGame::Player* runner = player();
  return runner == nullptr ? nullptr : runner->SwerveInputController();
}
InGame::PlayerForwardMovement* BonusEnterance::playerForwardMovement() const {
  InGame::Player* runner = player();
  InGame::PlayerHolder* holder = runner == nullptr ? nullptr : runner->PlayerHolder();
  return holder == nullptr ? nullptr : holder->ForwardMovement();
}

void BonusEnterance::OnTriggerEnter(engine::Collider& other) {
  InGame::Player* runner = FindOnContact<InGame::Player>(other);
  // Contacts that do not lead to a runner are ignored.
  if (runner == nullptr) return;
  InGame::PlayerForwardMovement* mover = playerForwardMovement();
  // Overwritten at each entry before it is used, so a value from a layout is never applied.
  if (mover != nullptr) currentPlayerForwardSpeed = mover->forwardSpeed;
  // The same recentring as MoveToZero's, run on the runner.
  runner->StartCoroutine(MoveToZero::PlayerXPosResetRoutine(engine::Ref<engine::Transform>(runner->transform())));
  if (auto* swerve = horizontalSwerveInputController()) swerve->SetDisableInput(true);
  if (mover != nullptr) {
    // Brings the current speed to the full forward speed at once: a runner moving at 3 with a
    // forward speed of 8 continues at 8.
    mover->currentMoveSpeed = currentPlayerForwardSpeed;
    mover->forwardSpeed = currentPlayerForwardSpeed;
  }
}

}  // namespace Game::Scripts::InGame::Finish

/*
 * Reacts to trays entering the fold by changing the camera, gliding the runner to its parent's
 * origin and disabling steering. The camera changes once, guarded by _isStart, while the glide and
 * the steering lock repeat for each tray. The glide is a coroutine whose handle is kept so that a
 * later tray can replace it.
 */
#include "game/runner/FoldEnter.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Vector3.h"
#include "game/frame/Singleton.h"
#include "game/input/HorizontalSwerveInputController.h"
#include "game/runner/Player.h"
#include "game/services/CameraManager.h"

namespace Game::Scripts::InGame {

using KelvorCore::Scripts::Singleton;

KV_COMPONENT(FoldEnter, "FoldEnter", KV_BASE(MachineBase))

void FoldEnter::OnTrayStackEnter(CollectableStack& collectableStack) {
  MachineBase::OnTrayStackEnter(collectableStack);
  if (!_isStart) {
    _isStart = true;
    if (auto* cameras = Singleton::Get<KelvorCore::Scripts::CameraManager>()) {
      cameras->ChangeCameraState(KelvorCore::Scripts::CameraStateHelper::Finish);
    }
  }
  // Two glides at once would both write the runner's position, so the running one is stopped
  // first.
  StopCoroutine(_recentre);
  _recentre = StartCoroutine(Recentre());
  if (Player* player = Singleton::Get<Player>()) {
    if (auto* swerve = player->SwerveInputController()) swerve->SetDisableInput(true);
  }
}

engine::Routine FoldEnter::Recentre() {
  Player* player = Singleton::Get<Player>();
  if (player == nullptr) co_return;
  engine::Ref<Player> runner(player);
  const engine::Vector3 from = player->transform().localPosition();
  for (float t = 0.0f; t < 0.2f;) {
    co_await engine::WaitForEndOfFrame();
    t += engine::Time::deltaTime();
    Player* p = runner.get();
    if (p == nullptr) co_return;
    // At 0.05 s a frame the blend goes 0.25, 0.5, 0.75, 1; the cap keeps a long frame from
    // overshooting the origin.
    p->transform().SetLocalPosition(engine::Vector3::Lerp(from, engine::Vector3::zero(), std::min(1.0f, t / 0.2f)));
  }
}

}  // namespace Game::Scripts::InGame

#include "game/runner/FoldingExit.h"

#include "engine/data/ComponentRegistry.h"
#include "game/frame/Singleton.h"
#include "game/runner/FoldingMachine.h"
#include "game/services/CameraManager.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(FoldingExit, "FoldingExit", KV_FIELD(foldingMachine))

InGame::FoldingMachine* FoldingExit::FoldingMachine() const { return foldingMachine.get(); }

void FoldingExit::ChangeCameraAngle(Player& /*player*/) {
  if (auto* cameras = KelvorCore::Scripts::Singleton::Get<KelvorCore::Scripts::CameraManager>()) {
    cameras->ChangeCameraState(KelvorCore::Scripts::CameraStateHelper::Special1);
  }
}

}  // namespace Game::Scripts::InGame

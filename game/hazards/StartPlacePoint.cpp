/*
 * Offers bindings the current runner, looked up on every call so that no pointer outlives a level.
 */
#include "game/hazards/StartPlacePoint.h"

#include "engine/data/ComponentRegistry.h"
#include "game/frame/Singleton.h"
#include "game/runner/Player.h"

namespace Game::Scripts::InGame::Finish {

KV_COMPONENT(StartPlacePoint, "StartPlacePoint")

InGame::Player* StartPlacePoint::player() const { return KelvorCore::Scripts::Singleton::Get<InGame::Player>(); }

}  // namespace Game::Scripts::InGame::Finish

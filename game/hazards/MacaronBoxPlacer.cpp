/*
 * Runs the box stage as one chain: the trigger or a direct StartPlace call prepares the runner,
 * PlaceRoutine empties the pile into the boxes, JumpRoutine carries the runner's holder to the
 * platform, and the bonus trigger takes over. The pile belongs to the player and shrinks while the
 * routine runs, so the top macaron is searched anew for each slot. Players, boxes and nodes are
 * looked up again after waits because they may be gone by then.
 */
#include "game/hazards/MacaronBoxPlacer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/FieldContext.h"
#include "engine/data/Json.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/frame/Singleton.h"
#include "game/hazards/BonusChecker.h"
#include "game/hazards/HazardContact.h"
#include "game/hazards/MacaronBox.h"
#include "game/hazards/PlayerBonusTrigger.h"
#include "game/runner/MacaronStack.h"
#include "game/runner/Player.h"
#include "game/runner/PlayerHolder.h"
#include "game/services/CameraManager.h"

namespace Game::Scripts::InGame {

using KelvorCore::Scripts::Singleton;

KV_COMPONENT(MacaronBoxPlacer, "MacaronBoxPlacer", KV_FIELD(macaronBoxList), KV_FIELD(moneyRoot), KV_FIELD(yCurve),
             KV_FIELD(playerBonusTrigger), KV_METHOD(StartPlace))

void MacaronBoxPlacer::CheckData(const engine::JsonValue& fields, engine::ReadContext& context, bool declaration) {
  for (const char* required : {"moneyRoot", "playerBonusTrigger"}) {
    const engine::JsonValue* value = fields.Find(required);
    // A missing field counts as an error only in a declaration, so a partial set of fields may
    // omit it; an explicit null is refused in both cases.
    if (value == nullptr && declaration) {
      context.Error(std::string("a box placer needs its ") + required);
    } else if (value != nullptr && value->isNull()) {
      engine::ReadContext::Scope scope(context, required);
      context.Error(std::string("a box placer needs its ") + required);
    }
  }
}

// The runner whose sensor entered comes first; the singleton serves when StartPlace is called
// without a trigger contact or the checker has no player.
Player* MacaronBoxPlacer::GetPlayer() const {
  if (Finish::BonusChecker* checker = _bonusChecker.get()) {
    if (Player* player = checker->Player()) return player;
  }
  return Singleton::Get<Player>();
}

void MacaronBoxPlacer::OnTriggerEnter(engine::Collider& other) {
  if (_isEntered) return;
  Finish::BonusChecker* checker = FindOnContact<Finish::BonusChecker>(other);
  // Contacts without a BonusChecker leave the stage unentered, so the runner can still start it
  // later.
  if (checker == nullptr) return;
  _bonusChecker = checker;
  _isEntered = true;
  StartPlace();
}

void MacaronBoxPlacer::StartPlace() {
  // The camera changes on the first call only.
  if (!_isStart) {
    _isStart = true;
    if (auto* cameras = Singleton::Get<KelvorCore::Scripts::CameraManager>()) {
      cameras->ChangeCameraState(KelvorCore::Scripts::CameraStateHelper::BeforeBonus);
    }
  }
  Player* player = GetPlayer();
  if (player == nullptr) return;
  // The whole pile turns kinematic before the first macaron is taken from it.
  for (const engine::Ref<MacaronStack>& ref : player->CollectedMacaronsList) {
    if (MacaronStack* macaron = ref.get()) macaron->SetKinematic(true);
  }
  player->SetFriction(25.0f, 1.0f, false);
  StartCoroutine(PlaceRoutine());
}

MacaronStack* MacaronBoxPlacer::TopMacaron() const {
  Player* player = GetPlayer();
  if (player == nullptr) return nullptr;
  const auto& pile = player->CollectedMacaronsList;
  // The newest entry is the top of the pile, hence the backward search. Dead references and
  // macarons already on their way to a box are passed over.
  for (auto it = pile.rbegin(); it != pile.rend(); ++it) {
    if (MacaronStack* macaron = it->get(); macaron != nullptr && !macaron->IsStopped) return macaron;
  }
  return nullptr;
}

engine::Routine MacaronBoxPlacer::PlaceRoutine() {
  _jumpDelay = 1.0f;
  for (const engine::Ref<MacaronBox>& ref : macaronBoxList) {
    // Added before the null check, so an empty list entry lengthens the pause too: three entries
    // reached give 1.09 s.
    _jumpDelay += 0.03f;
    MacaronBox* box = ref.get();
    if (box == nullptr) continue;
    for (size_t slot = 0; slot < box->MacaronTransformList().size(); ++slot) {
      MacaronStack* macaron = TopMacaron();
      if (macaron == nullptr) {
        // Nothing usable is left, though dead or stopped entries may remain. Clearing them makes
        // the emptiness test below end the outer loop once this box is closed.
        if (Player* player = GetPlayer()) player->CollectedMacaronsList.clear();
        break;
      }
      macaron->SetKinematic(true);
      box->PlaceMacaron(*macaron);
      ++_placed;
      // The next macaron leaves after 0.03 s while a flight lasts 0.5 s, so the flights overlap.
      co_await engine::WaitSeconds(0.03f);
      box = ref.get();
      if (box == nullptr) break;
    }
    if (box != nullptr) {
      // A box is closed even when only partly filled, so it still pays its full value.
      box->FinishBox();
      ++_closed;
    }
    Player* player = GetPlayer();
    if (player == nullptr || player->CollectedMacaronsList.empty()) break;
    co_await engine::WaitSeconds(0.05f);
  }
  if (Player* runner = GetPlayer()) {
    engine::Log::Info("MacaronBoxPlacer: " + std::to_string(_placed) + " macarons packed, " + std::to_string(_closed) +
                          " boxes closed, score " + std::to_string(runner->CurrentScoreValue()),
                      this);
  }
  co_await engine::WaitSeconds(_jumpDelay);
  // The jump may return early when a node is missing; the bonus still starts as long as its
  // trigger and the player exist.
  co_await JumpRoutine();
  Player* player = GetPlayer();
  if (Finish::PlayerBonusTrigger* bonus = playerBonusTrigger.get(); bonus != nullptr && player != nullptr) {
    bonus->TriggerBonus(*player);
  }
}

engine::Routine MacaronBoxPlacer::JumpRoutine() {
  Player* player = GetPlayer();
  PlayerHolder* holder = player == nullptr ? nullptr : player->PlayerHolder();
  engine::Transform* root = moneyRoot.get();
  if (holder == nullptr || root == nullptr) co_return;
  // Handles rather than raw pointers are carried across the waits of the one-second flight.
  engine::Ref<engine::Transform> holderNode(holder->transform());
  engine::Ref<engine::Transform> runnerNode(player->transform());
  // Keeping the world pose avoids a visible leap; the start values must be read after this, since
  // they are local to the new parent.
  holder->transform().SetParent(root, true);
  const engine::Vector3 startPos = holder->transform().localPosition();
  const engine::Quaternion startRot = holder->transform().localRotation();
  const engine::Vector3 startScale = holder->transform().localScale();
  float timer = 0.0f;
  while (timer < 1.0f) {
    co_await engine::WaitForEndOfFrame();
    engine::Transform* node = holderNode.get();
    if (node == nullptr) co_return;
    timer += engine::Time::deltaTime();
    const float t = engine::Mathf::Clamp01(timer);
    node->SetLocalPosition(engine::Vector3::Lerp(startPos, engine::Vector3::zero(), t));
    // The turn begins at 0.2 s and is half done at 0.6 s, while position and scale move from the
    // first frame.
    node->SetLocalRotation(
        engine::Quaternion::Slerp(startRot, engine::Quaternion::identity(), engine::Mathf::InverseLerp(0.2f, 1.0f, timer)));
    node->SetLocalScale(engine::Vector3::Lerp(startScale, engine::Vector3::one(), t));
    if (engine::Transform* runner = runnerNode.get(); runner != nullptr && yCurve.length() > 0) {
      // The holder travels to the platform and the runner inside it only gets its height from the
      // curve, so the two motions add up.
      engine::Vector3 at = runner->localPosition();
      at.y = yCurve.Evaluate(timer);
      runner->SetLocalPosition(at);
    }
  }
}

}  // namespace Game::Scripts::InGame

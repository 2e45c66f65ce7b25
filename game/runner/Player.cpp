/*
 * Spawns the runner's main tray, grows a column of trays on the front slots and a macaron pile on
 * the upper slots, merges values into the main tray, and ends or revives the run. The column list
 * decides who sits where, and ReorderCollectableStacks copies it into the slots, whose first entry
 * supplies the tray that merges and operators act on. Merges and operators are chains of tweens:
 * the start only moves things, and the completion callback changes the values, so each callback
 * tests its references again. Losing the main tray stores its value in LastScore, which Revive
 * uses to build the replacement. Managers are looked up at each use, and a missing one skips its
 * own step.
 */
#include "game/runner/Player.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/FieldContext.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Json.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/Tween.h"
#include "game/frame/GameManager.h"
#include "game/frame/Level.h"
#include "game/frame/LevelManager.h"
#include "game/frame/Singleton.h"
#include "game/frame/UIManager.h"
#include "game/hazards/FinishLine.h"
#include "game/hazards/HazardContact.h"
#include "game/hazards/IRank.h"
#include "game/hazards/WallBase.h"
#include "game/input/HorizontalSwerveInputController.h"
#include "game/monetization/GenericEventKeys.h"
#include "game/monetization/PublisherEvents.h"
#include "game/runner/CollectableHolderPoint.h"
#include "game/runner/CollectableStack.h"
#include "game/runner/MacaronStack.h"
#include "game/runner/OperatorBase.h"
#include "game/runner/PlayFx.h"
#include "game/runner/PlayerForwardMovement.h"
#include "game/runner/PlayerHolder.h"
#include "game/services/AudioManager.h"
#include "game/services/CameraManager.h"
#include "game/services/HapticManager.h"

namespace Game::Scripts::InGame {

using KelvorCore::Scripts::CameraStateHelper;
using KelvorCore::Scripts::Singleton;

// The field spellings are data keys, and CheckData repeats two of them as strings
// (frontCollectableHolderPointsList and initalStack), so a rename has to change both places. The
// methods handed to Invoke in this class are registered here as well.
KV_COMPONENT(Player, "Player", KV_FIELD(frontCollectableHolderPointsList), KV_FIELD(upCollectableHolderPointsList),
             KV_FIELD(handRoot), KV_FIELD(handAnimatorsList), KV_FIELD(scoreLabelTextField),
             KV_FIELD(scoreLabelGameObject), KV_FIELD(horizontalSwerveInputController), KV_FIELD(playerHolder),
             KV_FIELD(triggerCollider), KV_FIELD(playerAnimator), KV_FIELD(ikAnimator), KV_FIELD(ikConstList),
             KV_FIELD(initalStack), KV_FIELD(jumpPowerCurve), KV_FIELD(bonusSpeed), KV_METHOD(OnGameStarted),
             KV_METHOD(PrepareBonus), KV_METHOD(OnBonusStarted), KV_METHOD(DelayWin), KV_METHOD(DelayLose),
             KV_METHOD(Revive), KV_METHOD(DelayedCollider), KV_METHOD(EnableoPerator))

void Player::CheckData(const engine::JsonValue& fields, engine::ReadContext& context, bool declaration) {
  // A list that is present must hold at least kMinFrontSlots entries. An absent list counts as an
  // error only when declaration is set, so partial data may leave it out.
  const engine::JsonValue* slots = fields.Find("frontCollectableHolderPointsList");
  if (slots != nullptr && slots->isArray() && slots->size() < kMinFrontSlots) {
    engine::ReadContext::Scope scope(context, "frontCollectableHolderPointsList");
    context.Error("the runner needs at least " + std::to_string(kMinFrontSlots) +
                  " front slots (slot 1 takes an operator's second tray), not " + std::to_string(slots->size()));
  } else if (slots == nullptr && declaration) {
    context.Error("the runner needs at least " + std::to_string(kMinFrontSlots) +
                  " front slots in frontCollectableHolderPointsList");
  }
  const engine::JsonValue* stack = fields.Find("initalStack");
  // Leaving the template out is tolerated unless declaration is set, but an explicit null is an
  // error either way, because it would erase the tray SpawnPlayer needs.
  if (stack == nullptr || stack->isNull()) {
    if (declaration || stack != nullptr) context.Error("the runner needs its main tray template (initalStack)");
    return;
  }
  if (!stack->isString() || context.assets() == nullptr) return;  // the field's own reader reports the form
  engine::ReadContext::Scope scope(context, "initalStack");
  // The template is loaded here, not just named, so a broken one is reported during the data check
  // together with its own problems instead of failing at spawn time.
  auto loaded = engine::PrefabRef<CollectableStack>(*context.assets(), stack->AsString()).Load();
  if (!loaded) {
    context.Error("the main tray template " + stack->AsString() + " does not load");
    context.AddProblems(loaded.problems());
  }
}

// ---- forwarding ----

Managers::GameManager* Player::GameManager() const { return Singleton::Get<Managers::GameManager>(); }
KelvorCore::Scripts::CameraManager* Player::CameraManager() const {
  return Singleton::Get<KelvorCore::Scripts::CameraManager>();
}
KelvorCore::Scripts::HapticManager* Player::HapticManager() const {
  return Singleton::Get<KelvorCore::Scripts::HapticManager>();
}
Level* Player::CurrentLevel() const { return Singleton::Get<Level>(); }
Managers::LevelManager* Player::LevelManager() const { return Singleton::Get<Managers::LevelManager>(); }
KelvorCore::Scripts::AudioManager* Player::AudioManager() const {
  return Singleton::Get<KelvorCore::Scripts::AudioManager>();
}
Managers::UIManager* Player::UIManager() const { return Singleton::Get<Managers::UIManager>(); }
// Without a swerve controller the bound is 0, so callers get no sideways room rather than a null
// access.
float Player::XBound() const {
  const auto* swerve = horizontalSwerveInputController.get();
  return swerve == nullptr ? 0.0f : swerve->XBound();
}
engine::Transform* Player::HandRoot() const { return handRoot.get(); }
PlayerHolder* Player::PlayerHolder() const { return playerHolder.get(); }
KelvorCore::Scripts::HorizontalSwerveInputController* Player::SwerveInputController() const {
  return horizontalSwerveInputController.get();
}

// The reference holds the rank's component, so the interface has to be recovered with a cast. An
// empty reference casts to null, which means no rank yet.
Finish::IRank* Player::CurrentRank() const { return dynamic_cast<Finish::IRank*>(_currentRank.get()); }

// Stores the behaviour behind the interface, the form CurrentRank casts back from. Passing null
// clears the rank.
void Player::SetCurrentRank(Finish::IRank* rank) {
  _currentRank = rank == nullptr ? nullptr : &rank->AsBehaviour();
}

void Player::SetCurrentScoreValue(int32_t value) {
  _currentScoreValue = value;
  // No count before the first macaron (or once the pile is lost): a bare 0 on the runner reads as noise.
  if (engine::render::TextLabel* label = scoreLabelTextField.get()) label->text = value == 0 ? "" : std::to_string(value);
}

// Asks the slot, not MainCollectable, so the answer is only as fresh as the last slot update. Null
// covers three cases: no slots, an empty slot reference, and a slot without a tray.
CollectableStack* Player::SlotZeroTray() const {
  if (frontCollectableHolderPointsList.empty()) return nullptr;
  CollectableHolderPoint* slot = frontCollectableHolderPointsList[0].get();
  return slot == nullptr ? nullptr : slot->CollectedCollectable.get();
}

void Player::ReparentToLevel(CollectableStack& tray) const {
  Level* level = CurrentLevel();
  tray.transform().SetParent(level == nullptr ? nullptr : &level->transform(), true);
}

// ---- the run ----

void Player::Start() {
  // The reset must come before the spawn: it empties both lists and would otherwise drop whatever
  // the new tray had entered in them. Without a level the tray starts at 0.
  ResetPlayer();
  Level* level = CurrentLevel();
  SpawnPlayer(level == nullptr ? 0 : level->playerStartValue, false);
}

void Player::ResetPlayer() {
  CollectedCollectableStacksList.clear();
  CollectedMacaronsList.clear();
  if (auto* cameras = CameraManager()) cameras->ChangeCameraState(CameraStateHelper::Preparing);
}

void Player::SpawnPlayer(int32_t startValue, bool rt) {
  // Both failure paths log and return with MainCollectable unchanged, so callers have to test that
  // reference before using it.
  if (initalStack.empty() || frontCollectableHolderPointsList.empty()) {
    engine::Log::Error("Player: no main tray template (initalStack) or no front slot to put it on", this);
    return;
  }
  CollectableHolderPoint* slot = frontCollectableHolderPointsList[0].get();
  // If slot 0 is an empty reference the tray hangs on the player's own node, so the run still gets
  // a main tray.
  engine::Transform* parent = slot == nullptr ? &transform() : &slot->transform();
  auto made = engine::Instantiate(initalStack, parent->position(), engine::Quaternion::identity(), parent);
  if (!made || !made.value()) {
    engine::Log::Error("Player: the main tray " + initalStack.path() + " could not be created", this);
    return;
  }
  CollectableStack& tray = *made.value();
  MainCollectable = &tray;
  // The cap settings go in before either branch sets the value, so the value is never applied to a
  // tray that still lacks them.
  if (Level* level = CurrentLevel()) tray.SetOverrideMax(level->usePlayerOverride, level->playerOverrideMaxValue);
  // The two paths differ in order: directly, the value is set before the tray joins the player;
  // with rt, the tray joins first and gets its value four frames later.
  if (rt) {
    StartCoroutine(ApplyValueAfterFrames(engine::Ref<CollectableStack>(tray), startValue));
  } else {
    tray.SetTotalValue(startValue);
  }
  tray.AddToPlayer(true);
}

engine::Routine Player::ApplyValueAfterFrames(engine::Ref<CollectableStack> tray, int32_t value) {
  co_await engine::WaitFrames(4);
  // The tray may have been destroyed during the four frames, so the reference is resolved only
  // now.
  if (CollectableStack* stack = tray.get()) stack->SetTotalValue(value);
}

void Player::OnGameStarted() {
  if (auto* cameras = CameraManager()) cameras->ChangeCameraState(CameraStateHelper::Start);
  IsGameStarted = true;
  if (CollectableStack* first = SlotZeroTray()) {
    if (engine::Animator* animator = first->MainAnimator()) animator->SetBool("Run", true);
  }
}

void Player::StunPlayer(float value) {
  InGame::PlayerHolder* holder = playerHolder.get();
  if (holder == nullptr) return;
  // Only the current speed is written; forwardSpeed keeps its value. Revive uses this to restart
  // at speed 15.
  if (PlayerForwardMovement* mover = holder->ForwardMovement()) mover->currentMoveSpeed = value;
}

void Player::SetFriction(float percentile, float backToSpeed, bool backToZeroFriction) {
  InGame::PlayerHolder* holder = playerHolder.get();
  if (holder == nullptr) return;
  if (PlayerForwardMovement* mover = holder->ForwardMovement()) {
    mover->SetFriction(percentile, backToSpeed, backToZeroFriction);
  }
}

void Player::UpgradeLevel(int32_t targetValue) {
  CollectableStack* main = MainCollectable.get();
  if (main == nullptr) return;
  // The total is written straight into the field, so the tray's refresh and the change event have
  // to be triggered by hand, in that order, for listeners to find the tray up to date.
  main->TotalValue = targetValue;
  main->UpdateLocalCollectable();
  OnTotalValueChangedAction.Raise();
}

float Player::GetTotalValueInverseLerp() const {
  const CollectableStack* first = SlotZeroTray();
  if (first == nullptr) return 0.0f;
  const Level* level = CurrentLevel();
  // Expresses slot 0's total as a fraction of the level's maxScoreForScales, which feeds the jump
  // height curve. With a maximum of 200, a total of 50 gives 0.25. Without a level the range
  // collapses to 0..0.
  const float max = level == nullptr ? 0.0f : static_cast<float>(level->maxScoreForScales);
  return engine::Mathf::InverseLerp(0.0f, max, static_cast<float>(first->TotalValue));
}

void Player::PrepareBonus() {
  // Contact detection changes hands here: the player's own trigger goes off and the holder's bonus
  // trigger comes on further down.
  if (engine::Collider* trigger = triggerCollider.get()) trigger->SetEnabled(false);
  if (auto* cameras = CameraManager()) cameras->ChangeCameraState(CameraStateHelper::Special3);
  for (const engine::Ref<engine::Animator>& hand : handAnimatorsList) {
    if (engine::Animator* animator = hand.get()) animator->SetTrigger("Money");
  }
  if (InGame::PlayerHolder* holder = playerHolder.get()) {
    if (engine::GameObject* bonus = holder->PlayerBonusTrigger()) bonus->SetActive(true);
  }
  if (engine::GameObject* label = scoreLabelGameObject.get()) label->SetActive(false);
}

void Player::OnBonusStarted() {
  // The rush can be asked for from more than one place, so the flag is tested and set before
  // anything else, and a second call leaves speeds and tweens alone.
  if (IsBonusStarted) return;
  IsBonusStarted = true;
  CollectableStack* main = MainCollectable.get();
  if (main != nullptr) {
    if (engine::Animator* animator = main->MainAnimator()) animator->SetTrigger("Rush");
  }
  if (InGame::PlayerHolder* holder = playerHolder.get()) {
    if (PlayerForwardMovement* mover = holder->ForwardMovement()) {
      // Both speeds are set, unlike in StunPlayer, so the resting speed and the present speed
      // agree for the whole rush.
      mover->forwardSpeed = bonusSpeed;
      mover->currentMoveSpeed = bonusSpeed;
    }
  }
  if (main != nullptr) {
    // The label moves to a new parent first and then slides to that parent's origin in 0.2
    // seconds. If either node is missing it stays where it is.
    if (engine::Transform* text = main->textRoot.get(); text != nullptr && main->textForwardRoot.get() != nullptr) {
      text->SetParent(main->textForwardRoot.get(), true);
      engine::tween::LocalMove(*text, engine::Vector3::zero(), 0.2f);
      engine::tween::LocalRotate(*text, engine::Vector3::zero(), 0.2f);
    }
    engine::tween::LocalRotate(main->transform(), engine::Vector3{20.0f, 0.0f, 0.0f}, 0.5f);
  }
  // Brings the runner back to its parent's origin over half a second. Swerve input is switched off
  // in the same call, so steering stops while it slides.
  engine::tween::LocalMove(transform(), engine::Vector3::zero(), 0.5f);
  if (auto* swerve = horizontalSwerveInputController.get()) swerve->SetDisableInput(true);
  if (auto* cameras = CameraManager()) cameras->ChangeCameraState(CameraStateHelper::Finish);
}

void Player::LogRunEnd(const char* result) const {
  const CollectableStack* main = MainCollectable.get();
  // A run that ends without a live main tray is logged with a value of 0. The longest column is a
  // high-water mark, not the length at the end.
  engine::Log::Info(std::string("Player: run ") + result + ", main tray " + std::to_string(main ? main->TotalValue : 0) +
                        ", longest column " + std::to_string(_longestColumn) + " trays",
                    this);
}

void Player::LogTrayJoined(float trackZ) const {
  // The count is taken after the tray was added, so it includes the new one: a second tray picked
  // up at 41.97 logs "z 42.0 joined, column 2 trays". Longer text would be cut at the buffer's
  // size.
  char line[96];
  const size_t n = CollectedCollectableStacksList.size();
  std::snprintf(line, sizeof line, "Player: tray at z %.1f joined, column %zu tray%s", static_cast<double>(trackZ), n,
                n == 1 ? "" : "s");
  engine::Log::Info(line, this);
}

void Player::OnWin() {
  LogRunEnd("won");
  if (CollectableStack* main = MainCollectable.get()) {
    if (engine::Transform* text = main->textRoot.get(); text != nullptr && main->textTopRoot.get() != nullptr) {
      text->SetParent(main->textTopRoot.get(), true);
      engine::tween::LocalMove(*text, engine::Vector3::zero(), 0.2f);
      engine::tween::LocalRotate(*text, engine::Vector3::zero(), 0.2f);
    }
  }
  // Movement and steering stop at once, while the win screen waits a second in DelayWin. The
  // level's win action is raised immediately, so its listeners run before the screen appears.
  if (InGame::PlayerHolder* holder = playerHolder.get()) holder->StopMoving();
  if (auto* swerve = horizontalSwerveInputController.get()) swerve->SetDisableInput(true);
  Invoke(&Player::DelayWin, 1.0f);
  if (Level* level = CurrentLevel()) level->OnWinAction.Raise();
}

void Player::OnLose() {
  LogRunEnd("lost");
  // Mirrors OnWin: stop now, tell the level now, and show the fail screen a second later from
  // DelayLose.
  if (InGame::PlayerHolder* holder = playerHolder.get()) holder->StopMoving();
  if (auto* swerve = horizontalSwerveInputController.get()) swerve->SetDisableInput(true);
  Invoke(&Player::DelayLose, 1.0f);
  if (Level* level = CurrentLevel()) level->OnLoseAction.Raise();
}

void Player::DelayWin() {
  PlayFx::Win();
  Managers::UIManager* ui = UIManager();
  if (ui == nullptr) return;
  const Level* level = CurrentLevel();
  // The score is read when the delay ends, so points added during that second still count. With no
  // level it shows 0.
  ui->SetLevelScoreText(std::to_string(level == nullptr ? 0 : level->Score()));
  ui->ShowWinCase();
}

void Player::DelayLose() {
  PlayFx::Lose();
  if (Managers::UIManager* ui = UIManager()) ui->ShowFailCase();
}

void Player::Revive() {
  // The parked operator is dropped before the new column is built. If it stayed, the next second
  // tray to join would start its merge from EarnCollectableStack. The reference is cleared before
  // the throw, so nothing reached from HitWrong still sees it as waiting.
  if (OperatorBase* waiting = _lastOperator.get()) {
    _lastOperator.Reset();
    waiting->HitWrong(transform(), false, -5.0f, 1.1f, -2.0f);
  }
  // The tray the player died with is still in this list, since losing the main tray does not erase
  // it, so this loop removes it along with the rest of the column.
  for (const engine::Ref<CollectableStack>& tray : CollectedCollectableStacksList) {
    if (CollectableStack* stack = tray.get()) engine::Destroy(&stack->gameObject());
  }
  CollectedCollectableStacksList.clear();
  // Destroyed objects live until the end of the frame, so the slots would still resolve to the old
  // trays. They are emptied by hand before the new tray is spawned.
  for (const engine::Ref<CollectableHolderPoint>& slot : frontCollectableHolderPointsList) {
    if (CollectableHolderPoint* point = slot.get()) point->SetCollectedCollectable(nullptr);
  }
  StunPlayer(15.0f);
  // LastScore was stored by LoseCollectableStack when the main tray fell. The delayed path is
  // used, so for four frames the new tray does not yet carry that value.
  SpawnPlayer(LastScore, true);
  if (CollectableStack* main = MainCollectable.get()) {
    // The trigger has to be off before the routine starts, because the routine ends as soon as it
    // finds it on. DelayedCollider turns it back on after one second.
    main->SetCollider(false);
    StartCoroutine(MeetTheFinishWhileUntouchable(engine::Ref<CollectableStack>(*main)));
  }
  Invoke(&Player::DelayedCollider, 1.0f);
  GenericSystems::MonetizationSystems::PublisherEvents::KelvorEvent(
      GenericSystems::MonetizationSystems::GenericEventKeys::Revive, std::nullopt, false);
  if (CollectableStack* main = MainCollectable.get()) {
    if (engine::Animator* animator = main->MainAnimator()) animator->SetBool("Run", true);
  }
  if (InGame::PlayerHolder* holder = playerHolder.get()) holder->StartMoving();
  if (Managers::UIManager* ui = UIManager()) {
    if (engine::GameObject* panel = ui->GameOverPanel()) panel->SetActive(false);
  }
  if (auto* swerve = horizontalSwerveInputController.get()) swerve->SetDisableInput(false);
  OnTotalValueChangedAction.Raise();
  if (Level* level = CurrentLevel()) level->OnLoseReverseAction.Raise();
}

void Player::DelayedCollider() {
  // Acts on whichever tray is the main one when the second is up, not necessarily the tray that
  // was revived.
  if (CollectableStack* main = MainCollectable.get()) main->SetCollider(true);
}

// The revived tray's trigger is off so that the hazard it died on cannot strike it again. The
// finish line and the value walls are the goal, not hazards: a revive within a second's run of
// the line would carry the tray over it unseen, and the rush would start late, from the bonus
// routine. So they meet the tray by its shape meanwhile, in the step its trigger would have.
engine::Routine Player::MeetTheFinishWhileUntouchable(engine::Ref<CollectableStack> tray) {
  while (true) {
    co_await engine::WaitForFixedUpdate();
    CollectableStack* main = tray.get();
    // The watch ends when the tray is gone, has been replaced as main tray or has left the player.
    // It also ends once its trigger works again, so that one contact is not reported by both.
    if (main == nullptr || main != MainCollectable.get() || !main->IsCollected) co_return;
    const engine::Collider* trigger = main->TriggerCollider();
    if (trigger == nullptr || trigger->enabled()) co_return;
    const engine::Bounds box = trigger->bounds();
    // The bounds are a world-aligned box, so the query uses no rotation. Triggers are included
    // explicitly, since a line or wall may be one. The contact buffer is a member and is refilled
    // at each step.
    engine::Physics::OverlapBoxNonAlloc(box.center, box.extents, _untouchableContacts, engine::Quaternion::identity(),
                                        engine::LayerMask::Everything(), engine::QueryTriggerInteraction::Collide);
    // Destruction waits for the frame's end, so the contacts outlive the reactions they cause.
    for (engine::Collider* contact : _untouchableContacts) {
      // Tested again for every contact, because the reaction to the previous one may have removed
      // or replaced the tray.
      if (MainCollectable.get() != main || !main->IsCollected) break;
      // The overlap can last several physics steps, so a line already recorded in FinishLine is
      // not crossed a second time.
      if (auto* line = FindOnContact<Finish::FinishLine>(*contact); line != nullptr && FinishLine.get() != line) {
        line->OnTrayCross(*main);
      } else if (auto* wall = FindOnContact<WallBase>(*contact)) {
        wall->OnCollectableHit(*main);
      }
    }
  }
}

// ---- the tray column ----

bool Player::CanEarnCollectableStack() const {
  // Capacity is the number of front slots, including any whose reference is empty.
  return CollectedCollectableStacksList.size() < frontCollectableHolderPointsList.size();
}

bool Player::EarnCollectableStack(CollectableStack& stack) {
  // The column length is the index of the next free slot: with two trays on board the new one
  // takes slot 2. A full column returns false before anything has been touched.
  const size_t i = CollectedCollectableStacksList.size();
  if (i >= frontCollectableHolderPointsList.size()) return false;
  // Where on the track the tray lay, before it moves into its slot: with the column's length this
  // tells how far a run has come and which trays it took.
  const float trackZ = stack.transform().position().z;
  CollectableHolderPoint* slot = frontCollectableHolderPointsList[i].get();
  if (slot != nullptr) {
    stack.transform().SetParent(&slot->transform(), false);
    stack.transform().SetLocalPosition(engine::Vector3::zero());
  }
  CollectedCollectableStacksList.emplace_back(stack);
  // Kept as a maximum, so trays lost later do not lower the figure LogRunEnd prints.
  _longestColumn = std::max(_longestColumn, CollectedCollectableStacksList.size());
  LogTrayJoined(trackZ);
  // Must precede the operator check below, which reads the second tray from its slot; only this
  // call puts it there.
  ReorderCollectableStacks();
  BoingAllCollectableStacks();
  // An operator collected while there was no second tray has been parked by CollectOperator. The
  // arrival of that tray completes the pair and starts the merge.
  if (OperatorBase* waiting = _lastOperator.get(); waiting != nullptr && frontCollectableHolderPointsList.size() > 1) {
    CollectableHolderPoint* first = frontCollectableHolderPointsList[0].get();
    CollectableHolderPoint* second = frontCollectableHolderPointsList[1].get();
    CollectableStack* behind = second == nullptr ? nullptr : second->CollectedCollectable.get();
    if (first != nullptr && behind != nullptr) {
      // Opens a gap for the operator: with a tray distance of 1.5 and _dtDistance at 2 the slot
      // moves to 3.5, and MergeTween later closes it to 1.5. The parked reference is cleared
      // before merging, so another arrival cannot start the same merge again.
      const float adjust = behind->GetHolderDistanceByScale() + _dtDistance;
      second->AdjustOffsetZ(adjust);
      _lastOperator.Reset();
      MergeTween(*waiting, adjust, *second, *first);
    }
  }
  return true;
}

void Player::ReorderCollectableStacks() {
  const size_t count = CollectedCollectableStacksList.size();
  for (size_t i = 0; i < frontCollectableHolderPointsList.size(); ++i) {
    CollectableHolderPoint* slot = frontCollectableHolderPointsList[i].get();
    if (slot == nullptr) continue;
    // Slots follow list positions: with three slots and two trays, slots 0 and 1 are filled and
    // slot 2 is cleared. A dead entry inside the column keeps its position, and its slot is left
    // untouched.
    CollectableStack* tray = i < count ? CollectedCollectableStacksList[i].get() : nullptr;
    if (tray == nullptr) {
      // A slot past the column's end keeps no stale tray.
      if (i >= count) slot->SetCollectedCollectable(nullptr);
      continue;
    }
    slot->SetCollectedCollectable(tray);
    tray->CollectablePointHolder = slot;
    // A tray already under its slot is not reparented, but its local position is still zeroed,
    // which ends any leftover offset.
    if (tray->transform().parent() != &slot->transform()) tray->transform().SetParent(&slot->transform(), false);
    tray->transform().SetLocalPosition(engine::Vector3::zero());
  }
}

void Player::BoingAllCollectableStacks() {
  const size_t n = CollectedCollectableStacksList.size();
  size_t k = 0;
  for (const engine::Ref<CollectableStack>& ref : CollectedCollectableStacksList) {
    CollectableStack* tray = ref.get();
    if (tray == nullptr) continue;
    // The wave runs from the far end towards the main tray. With three trays and a boingDelay of
    // 0.1 the delays are 0.2, 0.1 and 0. The counter stays below the list size, so the unsigned
    // subtraction cannot wrap.
    tray->CurrentBoingDelay = tray->boingDelay * static_cast<float>(n - k - 1);
    tray->PlayBoing();
    ++k;
  }
}

// Losing the main tray ends the run, as a win or a loss; losing any other tray takes it out of the
// column, and with canCut the trays behind it go too. A tray that is not in the column is ignored.
void Player::LoseCollectableStack(CollectableStack& target, bool destroyFirst, bool canCut, bool cont, bool reorder,
                                  bool useDeathAnimation, bool finishWin) {
  if (MainCollectable.get() == &target) {
    // Stored before the run ends, because Revive rebuilds the tray from this number. The tray
    // itself stays in the list, where Revive finds it for destruction.
    LastScore = target.TotalValue;
    if (InGame::PlayerHolder* holder = playerHolder.get()) holder->StopMoving();
    if (finishWin) {
      OnWin();
    } else {
      OnLose();
    }
    // Without a death animation the tray simply disappears. Otherwise it stays visible, plays the
    // animation and is set one unit further along the track.
    if (!useDeathAnimation) {
      target.gameObject().SetActive(false);
      return;
    }
    if (engine::Animator* animator = target.MainAnimator()) animator->SetTrigger("Death");
    PlayFx::PlayerDeathWallHit();
    target.transform().SetPosition(target.transform().position() + engine::Vector3{0.0f, 0.0f, 1.0f});
    return;
  }
  auto& list = CollectedCollectableStacksList;
  if (std::find(list.begin(), list.end(), engine::Ref<CollectableStack>(target)) == list.end()) return;
  // Remembered before anything is erased: destroyFirst kills the target only if it was the tail
  // when the call began.
  const engine::Ref<CollectableStack> last = list.back();
  while (true) {
    if (list.empty()) return;
    // With canCut, trays are taken from the tail until the target comes up. For a column M, A, B,
    // C and target A, C and B explode first and then A leaves quietly. Without canCut the first
    // pass takes the target itself.
    engine::Ref<CollectableStack> taken = canCut ? list.back() : engine::Ref<CollectableStack>(target);
    list.erase(std::find(list.begin(), list.end(), taken));
    CollectableStack* tray = taken.get();
    if (tray == &target) {
      ReparentToLevel(target);
      if (destroyFirst && last.get() == &target) target.Kill();
      break;
    }
    if (tray == nullptr) continue;
    ReparentToLevel(*tray);
    // With cont set, one tray is detached without exploding and the loop stops, even if that tray
    // was not the target.
    if (cont) break;
    tray->Explode();
    tray->TurnAvailable();
    tray->OnRemove();
  }
  if (auto* haptic = HapticManager()) haptic->GiveFailureHaptic();
  // If the caller declines, the slots keep their old trays until the next
  // ReorderCollectableStacks, so the caller has to see to that.
  if (reorder) ReorderCollectableStacks();
}

void Player::CollectToTotal(CollectableStack& targetStack, bool triggerAll, bool isAdd, bool isEnemy) {
  if (!triggerAll) {
    MergeIntoMain(targetStack, isAdd, isEnemy);
    return;
  }
  // Copied: every merge changes the list when its tray lands.
  const std::vector<engine::Ref<CollectableStack>> trays = CollectedCollectableStacksList;
  for (const engine::Ref<CollectableStack>& tray : trays) {
    // A tray from the copy may have died or become the main tray by now, and the main tray must
    // not be merged into itself.
    if (CollectableStack* stack = tray.get(); stack != nullptr && stack != MainCollectable.get()) {
      MergeIntoMain(*stack, isAdd, isEnemy);
    }
  }
}

void Player::MergeIntoMain(CollectableStack& target, bool isAdd, bool isEnemy) {
  CollectableStack* first = SlotZeroTray();
  if (first == nullptr || first == &target || frontCollectableHolderPointsList.empty()) return;
  // The tray is on its way for half a second, so its collider goes off first to keep it from
  // hitting things in flight.
  target.DisableCollider();
  target.transform().SetParent(&frontCollectableHolderPointsList[0]->transform(), true);
  const float d = first->GetHolderDistanceByScale();
  // The curve gives the jump height from the main tray's progress. An empty curve falls back to a
  // height of 1.
  const float h = jumpPowerCurve.length() > 0 ? jumpPowerCurve.Evaluate(GetTotalValueInverseLerp()) : 1.0f;
  // The shrink starts after 0.1 seconds and takes 0.3, so the tray's look is gone at 0.4, just
  // before the jump lands at 0.5.
  if (engine::Transform* outer = target.ExternalRoot()) {
    engine::tween::Scale(*outer, 0.0f, 0.3f).SetEase(engine::Ease::InQuad).SetDelay(0.1f);
  }
  engine::Ref<Player> self(this);
  engine::Ref<CollectableStack> merged(target);
  engine::Ref<CollectableStack> main(first);
  engine::tween::LocalJump(target.transform(), engine::Vector3{0.0f, 0.0f, d}, h, 1, 0.5f)
      .SetEase(engine::Ease::OutQuad)
      .OnComplete([self, merged, main, isAdd, isEnemy] {
        Player* player = self.get();
        CollectableStack* tray = merged.get();
        CollectableStack* into = main.get();
        if (player == nullptr || tray == nullptr || into == nullptr) return;
        // The tray's total is read on landing, so a change made to it during the jump is included.
        if (isAdd) {
          into->IncreaseTotalValue(tray->TotalValue);
        } else {
          into->DecreaseTotalValue(tray->TotalValue);
        }
        if (engine::Transform* outer = into->ExternalRoot()) {
          engine::Ref<engine::Transform> node(outer);
          // A shake can stop slightly off its starting scale, so the scale is put back to one at
          // the end; repeated merges would otherwise add up the error.
          engine::tween::ShakeScale(*outer, 0.2f, 0.15f, 10, 5.0f, true).OnComplete([node] {
            if (engine::Transform* t = node.get()) t->SetLocalScale(engine::Vector3::one());
          });
        }
        // Removal comes after the value has been taken and before the reorder below, which lets
        // the remaining trays close up.
        tray->RemoveFromPlayerOnInteract(false, false, false, true, false, false, false);
        if (CollectableStack* mainTray = player->MainCollectable.get()) {
          if (engine::Animator* animator = mainTray->MainAnimator()) animator->SetTrigger("Collect");
        }
        player->ReorderCollectableStacks();
        // isEnemy outranks isAdd in the choice of feedback: an enemy merge plays LevelUp whether
        // it added or subtracted.
        if (isEnemy) {
          PlayFx::LevelUp();
        } else if (isAdd) {
          PlayFx::CollectDoorPositive();
        } else {
          PlayFx::CollectDoorNegative();
        }
        // Listeners are told last, when the total and the slots already agree.
        player->OnTotalValueChangedAction.Raise();
        if (Level* level = player->CurrentLevel()) {
          level->UpdateByHighestScoreAction.Raise(static_cast<float>(into->TotalValue));
        }
      });
}

// ---- the macaron pile ----

bool Player::CanEarnMacaronStack() const { return CollectedMacaronsList.size() < upCollectableHolderPointsList.size(); }

bool Player::EarnMacaronStack(MacaronStack& macaronStack, bool resetPos, bool boingAll) {
  // The pile's size is the index of the next upper slot. A full pile returns false and leaves the
  // macaron as it was.
  const size_t i = CollectedMacaronsList.size();
  if (i >= upCollectableHolderPointsList.size()) return false;
  CollectableHolderPoint* slot = upCollectableHolderPointsList[i].get();
  macaronStack.MyPoint = slot;
  if (slot != nullptr) {
    macaronStack.transform().SetParent(&slot->transform(), true);
    if (resetPos) macaronStack.transform().SetLocalPosition(engine::Vector3::zero());
  }
  CollectedMacaronsList.emplace_back(macaronStack);
  if (boingAll) {
    ReorderStacksMacaron(false);
    BoingAllMacaronStacks();
  }
  // Needs the new macaron in the list with MyPoint already set, because each height offset is
  // written through the upper piece's slot.
  RecalculatePieces();
  return true;
}

void Player::LoseMacaronStack(MacaronStack& targetTray, bool destroyFirst, bool canCut, bool cont) {
  auto& list = CollectedMacaronsList;
  if (std::find(list.begin(), list.end(), engine::Ref<MacaronStack>(targetTray)) == list.end()) return;
  const engine::Ref<MacaronStack> last = list.back();
  Level* level = CurrentLevel();
  engine::Transform* levelNode = level == nullptr ? nullptr : &level->transform();
  while (true) {
    if (list.empty()) return;
    // Works like the tray column: with canCut everything above the target is taken from the top
    // down. Here every live piece moves under the level as soon as it is taken, the target
    // included.
    engine::Ref<MacaronStack> taken = canCut ? list.back() : engine::Ref<MacaronStack>(targetTray);
    list.erase(std::find(list.begin(), list.end(), taken));
    MacaronStack* macaron = taken.get();
    if (macaron == nullptr) continue;
    macaron->transform().SetParent(levelNode, true);
    if (macaron == &targetTray) {
      if (destroyFirst && last.get() == &targetTray) targetTray.KillMacaron();
      break;
    }
    if (cont) break;
    // Pieces knocked off from above the target get their flags before they explode, so they are
    // already marked as able to hit the player and no longer part of the order. The target does
    // not get them.
    macaron->CanHitPlayer = true;
    macaron->CanOrganize = false;
    macaron->Explode();
    macaron->OnRemove(true);
  }
  if (auto* haptic = HapticManager()) haptic->GiveFailureHaptic();
  // The reorder comes first because it may hand pieces a different slot, and RecalculatePieces
  // writes to whatever slot MyPoint names at that moment.
  ReorderStacksMacaron(false);
  RecalculatePieces();
}

void Player::ReorderStacksMacaron(bool /*hasUp*/) {
  size_t i = 0;
  for (const engine::Ref<MacaronStack>& ref : CollectedMacaronsList) {
    MacaronStack* macaron = ref.get();
    // Dead entries are skipped without using up a slot, so the living pieces close the gap. This
    // differs from the tray column, where a dead entry keeps its position.
    if (macaron == nullptr) continue;
    if (i < upCollectableHolderPointsList.size()) {
      if (CollectableHolderPoint* slot = upCollectableHolderPointsList[i].get()) {
        macaron->MyPoint = slot;
        if (macaron->transform().parent() != &slot->transform()) macaron->transform().SetParent(&slot->transform(), true);
      }
    }
    ++i;
  }
}

void Player::BoingAllMacaronStacks() {
  int k = 1;
  for (const engine::Ref<MacaronStack>& ref : CollectedMacaronsList) {
    MacaronStack* macaron = ref.get();
    if (macaron == nullptr) continue;
    // Here the wave climbs from the bottom: with a boingDelay of 0.1 the delays are 0.1, 0.2 and
    // 0.3. The counter starts at 1, so even the lowest piece waits one step.
    macaron->CurrentBoingDelayMacaron = macaron->boingDelay * static_cast<float>(k++);
    macaron->StartCoroutine(macaron->DelayBoingRoutine());
  }
}

void Player::RecalculatePieces() {
  const auto& list = CollectedMacaronsList;
  // Written as i + 1 < size so that an empty list ends at once; size() - 1 would wrap to a huge
  // number.
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    const MacaronStack* below = list[i].get();
    MacaronStack* above = list[i + 1].get();
    if (below == nullptr || above == nullptr) continue;
    if (CollectableHolderPoint* slot = above->MyPoint.get()) {
      // Each piece is lifted by the usable height of the one directly below it: a piece offset of
      // 0.5 less a difference of 0.1 gives 0.4. The lowest slot is not adjusted.
      slot->AdjustOffsetY(below->onePieceOffSet - below->TotalYOffsetDiff);
    }
  }
}

// ---- operators ----

void Player::PreventMultipleOperator() {
  // While the lock is on, further calls do nothing, so they neither stack up timers nor lengthen
  // the wait already running.
  if (!CanCollectOperator) return;
  CanCollectOperator = false;
  Invoke(&Player::EnableoPerator, _preventOperatorThreshold);
}

void Player::EnableoPerator() { CanCollectOperator = true; }

void Player::CollectOperator(OperatorBase& op) {
  CollectableStack* main = SlotZeroTray();
  // With no main tray there is nothing to operate on, so the operator is thrown off with the same
  // values Revive uses for a parked one.
  if (main == nullptr) {
    _lastOperator.Reset();
    op.HitWrong(transform(), false, -5.0f, 1.1f, -2.0f);
    return;
  }
  // Safe to dereference without a test: SlotZeroTray returned a tray, which it can only do through
  // a live slot 0.
  CollectableHolderPoint& first = *frontCollectableHolderPointsList[0];
  op.transform().SetParent(&first.transform(), true);
  // Places the operator about the middle of the gap, half a unit closer in. With a main tray
  // distance of 2 and _dtDistance at 1.5 this is 2 + 0.75 - 0.5 = 2.25.
  const float landingZ = main->GetHolderDistanceByScale() + _dtDistance * 0.5f - 0.5f;
  CollectableHolderPoint* second = frontCollectableHolderPointsList.size() > 1 ? frontCollectableHolderPointsList[1].get()
                                                                               : nullptr;
  CollectableStack* behind = second == nullptr ? nullptr : second->CollectedCollectable.get();
  // No second tray yet: the operator glides to its place and is remembered, and
  // EarnCollectableStack picks it up when a tray fills slot 1.
  if (behind == nullptr) {
    _lastOperator = op;
    engine::tween::LocalMove(op.transform(), engine::Vector3{0.0f, 0.0f, landingZ}, 0.25f);
    engine::tween::Scale(op.transform(), 1.0f, 0.25f);
    return;
  }
  const float adjust = behind->GetHolderDistanceByScale() + _dtDistance;
  second->AdjustOffsetZ(adjust);
  const float h = jumpPowerCurve.length() > 0 ? jumpPowerCurve.Evaluate(GetTotalValueInverseLerp()) : 1.0f;
  // Marks the slot as busy from the jump until OnOperationFinished clears it.
  second->IsOperating = true;
  engine::Ref<Player> self(this);
  engine::Ref<OperatorBase> target(op);
  engine::Ref<CollectableHolderPoint> firstRef(first);
  engine::Ref<CollectableHolderPoint> secondRef(*second);
  engine::tween::LocalJump(op.transform(), engine::Vector3{0.0f, 0.0f, landingZ}, h, 1, 0.5f)
      .SetEase(engine::Ease::OutQuad)
      .OnComplete([self, target, adjust, firstRef, secondRef] {
        Player* player = self.get();
        OperatorBase* landed = target.get();
        CollectableHolderPoint* firstSlot = firstRef.get();
        CollectableHolderPoint* secondSlot = secondRef.get();
        // Half a second has passed since takeoff. If the player, the operator or either slot is
        // gone, there is nothing left to merge.
        if (player == nullptr || landed == nullptr || firstSlot == nullptr || secondSlot == nullptr) return;
        player->MergeTween(*landed, adjust, *secondSlot, *firstSlot);
      });
}

void Player::MergeTween(OperatorBase& targetOperator, float adjustOffset, CollectableHolderPoint& secondNode,
                        CollectableHolderPoint& firstNode) {
  // Either tray may be missing by now. The colours are then skipped, but the tween still runs, so
  // that OnOperationFinished can clean up the operator.
  CollectableStack* base = firstNode.CollectedCollectable.get();
  CollectableStack* merge = secondNode.CollectedCollectable.get();
  engine::Ref<Player> self(this);
  engine::Ref<OperatorBase> target(targetOperator);
  engine::Ref<CollectableHolderPoint> firstRef(firstNode);
  engine::Ref<CollectableHolderPoint> secondRef(secondNode);
  engine::tween::LocalMove(targetOperator.transform(), engine::Vector3::zero(), 0.2f).SetEase(engine::Ease::InBounce);
  if (base != nullptr && merge != nullptr) {
    // This result only previews the colours during the merge; the totals change later, in Operate.
    // A cap of 0 stands for no override on the base tray.
    const int32_t r = targetOperator.GetOperationResult(*base, *merge);
    const float cap = base->UseOverrideMaxValue() ? static_cast<float>(base->OverrideMaxValue()) : 0.0f;
    targetOperator.UpdateColor(static_cast<float>(r), base->ColorGradient(), base->EmissionGradient(), 0.2f, cap);
    base->UpdateColor(static_cast<float>(r), 0.2f, 0.0f);
    merge->UpdateColor(static_cast<float>(r), 0.2f, cap);
  }
  // The gap closes from the widened offset to the second tray's plain distance. From 3.5 to 1.5
  // with the quadratic ease, half the time covers a quarter of the way, which is 3.0. Without a
  // second tray both ends are equal and the slot stays put.
  const float s = merge == nullptr ? adjustOffset : merge->GetHolderDistanceByScale();
  // Targeted at the operator's node, so a throw mid-merge ends it with the operator's other tweens.
  engine::tween::Float(
      0.0f, 1.0f, 0.2f,
      [secondRef, adjustOffset, s](float v) {
        if (CollectableHolderPoint* slot = secondRef.get()) slot->AdjustOffsetZ(engine::Mathf::Lerp(adjustOffset, s, v));
      },
      &targetOperator.transform())
      .SetEase(engine::Ease::InQuad)
      .OnComplete([self, target, firstRef, secondRef] {
        Player* player = self.get();
        OperatorBase* op = target.get();
        CollectableHolderPoint* firstSlot = firstRef.get();
        CollectableHolderPoint* secondSlot = secondRef.get();
        if (player == nullptr || op == nullptr || firstSlot == nullptr || secondSlot == nullptr) return;
        player->OnOperationFinished(*op, *firstSlot, *secondSlot);
      });
}

void Player::OnOperationFinished(OperatorBase& targetOperator, CollectableHolderPoint& firstNode,
                                 CollectableHolderPoint& secondNode) {
  CollectableStack* main = firstNode.CollectedCollectable.get();
  CollectableStack* other = secondNode.CollectedCollectable.get();
  // Cleared before the early return, so an operation that lost a tray also releases the slot.
  secondNode.IsOperating = false;
  if (main == nullptr || other == nullptr) {
    // The second tray was lost meanwhile (an obstacle, a hole): the operator has nothing to act on.
    if (other != nullptr) secondNode.AdjustOffsetZ(other->GetHolderDistanceByScale());
    engine::Destroy(&targetOperator.gameObject());
    return;
  }
  other->transform().SetParent(&firstNode.transform(), true);
  if (engine::Transform* outer = main->ExternalRoot()) {
    engine::Ref<engine::Transform> node(outer);
    engine::tween::ShakeScale(*outer, 0.5f, 0.15f, 10, 5.0f, true).OnComplete([node] {
      if (engine::Transform* t = node.get()) t->SetLocalScale(engine::Vector3::one());
    });
  }
  // Both trays have to be alive and in place for this call, so it stands ahead of the removal of
  // the second one.
  targetOperator.Operate(*main, *other);
  targetOperator.OnOperationFinished();
  // The distance is read again after the operation, in case it changed the second tray's scale, so
  // the slot is left without the extra gap.
  secondNode.AdjustOffsetZ(other->GetHolderDistanceByScale());
  other->RemoveFromPlayerOnInteract(false, false, false, true, true, false, false);
  if (engine::Animator* animator = main->MainAnimator()) animator->SetTrigger("Collect");
  // With the used tray removed, the trays behind it move up one place: the one in slot 2 goes to
  // slot 1 and can meet the next operator.
  ReorderCollectableStacks();
  engine::Destroy(&targetOperator.gameObject());
  OnTotalValueChangedAction.Raise();
  // Raised once the new total is final, with the main tray's value, just as a plain merge does on
  // landing.
  if (Level* level = CurrentLevel()) level->UpdateByHighestScoreAction.Raise(static_cast<float>(main->TotalValue));
}

}  // namespace Game::Scripts::InGame

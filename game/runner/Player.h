#pragma once
// The runner: the one scene component that owns the carried column of trays and the pile of
// macarons, shows the run's score, decides when the run is lost or won, enters the bonus stage
// and brings the run back after a rewarded revive. It never detects contacts itself: trays,
// macarons and track elements detect its trigger volume and call into it. Reached through the
// object registry; level-bound (forgotten before every level load).
//
// The tray column: CollectedCollectableStacksList[i] sits on frontCollectableHolderPointsList[i]
// (a child of that slot at local 0, each pointing at the other); index 0 is MainCollectable
// while the run lasts; there are never more trays than slots.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Registration.h"
#include "engine/math/AnimationCurve.h"

namespace engine {
class Animator;
class JsonValue;
class ReadContext;
class Collider;
class GameObject;
class Transform;
namespace render {
class TextLabel;
}
}  // namespace engine

namespace KelvorCore::Scripts {
class AudioManager;
class CameraManager;
class HapticManager;
class HorizontalSwerveInputController;
}  // namespace KelvorCore::Scripts

namespace Game::Scripts::Managers {
class GameManager;
class LevelManager;
class UIManager;
}  // namespace Game::Scripts::Managers

namespace Game::Scripts::InGame {

class CollectableHolderPoint;
class CollectableStack;
class Level;
class MacaronStack;
class OperatorBase;
class PlayerHolder;
namespace Finish {
class FinishLine;
class IRank;
}  // namespace Finish

class Player : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(Player);
  static constexpr size_t kMinFrontSlots = 2;
  // Refuses a runner template without at least two front slots or without a main tray template
  // that loads (with the template's own problems), so a broken runner never half-loads a level.
  static void CheckData(const engine::JsonValue& fields, engine::ReadContext& context, bool declaration);

  // Designer values. The front list needs at least two slots (slot 1 takes an operator's second
  // tray); its length is the tray capacity, the up list's the macaron capacity.
  std::vector<engine::Ref<CollectableHolderPoint>> frontCollectableHolderPointsList;
  std::vector<engine::Ref<CollectableHolderPoint>> upCollectableHolderPointsList;
  engine::Ref<engine::Transform> handRoot;
  std::vector<engine::Ref<engine::Animator>> handAnimatorsList;  // get "Money" when the bonus is prepared
  engine::Ref<engine::render::TextLabel> scoreLabelTextField;
  engine::Ref<engine::GameObject> scoreLabelGameObject;
  engine::Ref<KelvorCore::Scripts::HorizontalSwerveInputController> horizontalSwerveInputController;
  engine::Ref<InGame::PlayerHolder> playerHolder;
  engine::Ref<engine::Collider> triggerCollider;
  engine::Ref<engine::Animator> playerAnimator;
  engine::Ref<engine::Animator> ikAnimator;
  std::vector<engine::Ref<engine::Transform>> ikConstList;
  engine::PrefabRef<CollectableStack> initalStack;  // the main tray, copied at every spawn
  engine::AnimationCurve jumpPowerCurve;            // main tray's normalised value -> jump height
  float bonusSpeed = 12.0f;                         // world units per second

  // Run-time state.
  std::vector<engine::Ref<MacaronStack>> CollectedMacaronsList;
  std::vector<engine::Ref<CollectableStack>> CollectedCollectableStacksList;
  std::vector<engine::Ref<MacaronStack>> StoppedMacaronStackList;
  bool IsGameStarted = false;
  bool IsBonusStarted = false;
  engine::Ref<CollectableStack> MainCollectable;
  // The main tray's value changed through the runner (upgrade, merges, revive).
  engine::Event<> OnTotalValueChangedAction;
  // Raised by the start-upgrade buttons after a purchase; the runner never raises it.
  engine::Event<> OnScoreChangedAction;
  // The value of the last tray that left the column; the main tray's at a loss. A revive
  // respawns with it.
  int32_t LastScore = 0;
  bool CanCollectOperator = true;
  // The finish line the main tray crossed; empty before.
  engine::Ref<Finish::FinishLine> FinishLine;
  // The rank block the bonus collider passed last; nullptr before the ladder. Transient.
  Finish::IRank* CurrentRank() const;
  void SetCurrentRank(Finish::IRank* rank);

  // Forwarding properties: the registry's instances, nullptr when absent. Transient.
  Managers::GameManager* GameManager() const;
  KelvorCore::Scripts::CameraManager* CameraManager() const;
  KelvorCore::Scripts::HapticManager* HapticManager() const;
  Level* CurrentLevel() const;
  Managers::LevelManager* LevelManager() const;
  KelvorCore::Scripts::AudioManager* AudioManager() const;
  Managers::UIManager* UIManager() const;
  // The swerve controller's xBound (half the track's width); 0 without one.
  float XBound() const;
  const std::vector<engine::Ref<CollectableHolderPoint>>& FrontCollectableHolderPointsList() const {
    return frontCollectableHolderPointsList;
  }
  const std::vector<engine::Ref<CollectableHolderPoint>>& UpCollectableHolderPointsList() const {
    return upCollectableHolderPointsList;
  }
  engine::Transform* HandRoot() const;
  const std::vector<engine::Ref<engine::Animator>>& HandAnimatorsList() const { return handAnimatorsList; }
  InGame::PlayerHolder* PlayerHolder() const;
  KelvorCore::Scripts::HorizontalSwerveInputController* SwerveInputController() const;

  // The run's score; setting it shows it on the score label.
  int32_t CurrentScoreValue() const { return _currentScoreValue; }
  void SetCurrentScoreValue(int32_t value);

  // Extra spacing while an operator sits between slots 0 and 1 (world units).
  float DtDistance() const { return _dtDistance; }
  // The operator waiting for its second tray; empty otherwise.
  const engine::Ref<OperatorBase>& LastOperator() const { return _lastOperator; }
  void SetLastOperator(engine::Ref<OperatorBase> op) { _lastOperator = op; }
  float PreventOperatorThreshold() const { return _preventOperatorThreshold; }

  // ---- the run ----
  // A new main tray, copied from initalStack, at slot 0. With rt its value is applied four frames
  // later, after the new tray's own start-up has set its value.
  void SpawnPlayer(int32_t startValue, bool rt);
  // Empties both columns; camera Preparing.
  void ResetPlayer();
  // The first touch started the level.
  void OnGameStarted();
  // Sets the forward mover's current speed (negative pushes the runner back).
  void StunPlayer(float value);
  // PlayerForwardMovement::SetFriction on the holder's mover.
  void SetFriction(float percentile, float backToSpeed, bool backToZeroFriction);
  // The start-value upgrade: the main tray's TotalValue (its collectPoint stays).
  void UpgradeLevel(int32_t targetValue);
  void UpgradeIncome(int32_t /*targetValue*/) {}
  // Slot 0's tray's value over [0, level maxScoreForScales], clamped; 0 with slot 0 empty.
  float GetTotalValueInverseLerp() const;
  void PrepareBonus();
  // Once per level: the bonus run at bonusSpeed with the camera on the main tray.
  void OnBonusStarted();
  void OnWin();
  void OnLose();
  // One second after OnWin / OnLose: the win or fail screen.
  void DelayWin();
  void DelayLose();
  // The reward of a watched revive ad: a new main tray with LastScore that cannot be hit for a
  // second, the run going on at full speed; the other trays are gone, macarons stay.
  void Revive();
  void DelayedCollider();

  // ---- the tray column ----
  // Whether a joining tray finds a free front slot.
  bool CanEarnCollectableStack() const;
  // Appends a joining tray on the next free slot and pulses the column. A tray met while every
  // slot is taken is refused (false) and left as it is.
  bool EarnCollectableStack(CollectableStack& stack);
  // Takes a tray off the column: the run ends when it is the main tray (a win with finishWin),
  // else with canCut the column is cut from its outer end up to it and the cut trays fly off,
  // loose again (cont keeps them on). destroyFirst retires the target when it is the outermost.
  // Nothing happens for a tray that is not part of the column.
  void LoseCollectableStack(CollectableStack& targetCollectable, bool destroyFirst, bool canCut, bool cont,
                            bool reorder, bool useDeathAnimation, bool finishWin);
  void ReorderCollectableStacks();
  // A pulse wave from the outermost tray back to the main tray.
  void BoingAllCollectableStacks();
  // Folds one tray (or with triggerAll every carried tray) into the main tray with a jump.
  void CollectToTotal(CollectableStack& targetStack, bool triggerAll, bool isAdd, bool isEnemy);

  // ---- operators ----
  // A picked-up operator lands on the main tray: it merges at once with the tray on slot 1, or
  // waits there for the next tray to join. Without a main tray it is thrown away.
  void CollectOperator(OperatorBase& op);
  // Closes the gap the operator held open and previews the result's colours, then finishes.
  void MergeTween(OperatorBase& targetOperator, float adjustOffset, CollectableHolderPoint& secondNode,
                  CollectableHolderPoint& firstNode);
  // The operation itself: the main tray keeps the result, the tray on secondNode and the
  // operator are used up.
  void OnOperationFinished(OperatorBase& targetOperator, CollectableHolderPoint& firstNode,
                           CollectableHolderPoint& secondNode);
  // Refuses further operators for PreventOperatorThreshold seconds.
  void PreventMultipleOperator();
  void EnableoPerator();

  // ---- the macaron pile ----
  // Whether a macaron finds a free up slot.
  bool CanEarnMacaronStack() const;
  // Puts the macaron on the next free up slot (at its local origin with resetPos); with boingAll
  // the pile is reordered and pulses from the bottom up. False, nothing changed, when full.
  bool EarnMacaronStack(MacaronStack& macaronStack, bool resetPos, bool boingAll);
  // Takes a macaron off the pile, cutting it from the top down as the tray column is cut: with
  // canCut the macarons above it fly off loose (their value leaves the score), cont keeps them;
  // destroyFirst kills the target when it was on top. One failure haptic.
  void LoseMacaronStack(MacaronStack& targetTray, bool destroyFirst, bool canCut, bool cont);
  // Every live macaron under its own slot's node (hasUp has no effect).
  void ReorderStacksMacaron(bool hasUp);
  // A pulse wave from the bottom macaron up, boingDelay apart.
  void BoingAllMacaronStacks();
  // Each slot sits the height of the macaron below it above that one.
  void RecalculatePieces();

 protected:
  void Start() override;

 private:
  engine::Routine ApplyValueAfterFrames(engine::Ref<CollectableStack> tray, int32_t value);
  // While a revived main tray's trigger is off: the finish line and the value walls still meet it.
  engine::Routine MeetTheFinishWhileUntouchable(engine::Ref<CollectableStack> tray);
  void MergeIntoMain(CollectableStack& target, bool isAdd, bool isEnemy);
  // One line in the log per finished run, for designers balancing a level.
  void LogRunEnd(const char* result) const;
  // And one per tray that joins the column: the window tests steer by it, as a player steers by
  // what the screen shows.
  void LogTrayJoined(float trackZ) const;
  void ReparentToLevel(CollectableStack& tray) const;
  CollectableStack* SlotZeroTray() const;

  int32_t _currentScoreValue = 0;
  float _dtDistance = 1.5f;
  engine::Ref<OperatorBase> _lastOperator;
  float _preventOperatorThreshold = 0.3f;
  int32_t _bonusStartMoney = 0;
  size_t _longestColumn = 0;
  engine::Ref<engine::Behaviour> _currentRank;
  std::vector<engine::Collider*> _untouchableContacts;  // the query's buffer, reused every step
};

}  // namespace Game::Scripts::InGame

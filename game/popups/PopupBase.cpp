/*
 * Runs a popup's life from Build through opening to closing. Opening sets IsLoading, tells the
 * manager and starts one of three animations, whose end clears the flag; the background fade runs
 * beside it and is not waited for. Closing undoes the money subscription, hides or destroys the
 * object, and only then lets the manager move on. Subclasses hook in through the virtual steps and
 * use FollowMoney to refresh prices while open.
 */
#include "game/popups/PopupBase.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "game/frame/GameManager.h"
#include "game/frame/ScoreManager.h"
#include "game/frame/Singleton.h"
#include "game/popups/PopupManager.h"
#include "game/services/AudioManager.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(PopupBase, "PopupBase", KV_FIELD(isPersistent), KV_FIELD(openingDuration),
             KV_FIELD(fillBackgroundImageAlphaDuration), KV_FIELD(hasCloseButton), KV_FIELD(popupType),
             KV_FIELD(openingType), KV_FIELD(pausesGame), KV_FIELD(closeButton), KV_FIELD(backgroundImage), KV_FIELD(midGroundImage),
             KV_FIELD(scaleCurveX), KV_FIELD(scaleCurveY), KV_FIELD(scaleCurveZ), KV_FIELD(offsetCurveX),
             KV_FIELD(offsetCurveY), KV_FIELD(offsetCurveZ), KV_METHOD(OnCloseButtonClicked))

KelvorCore::Scripts::AudioManager* PopupBase::AudioManager() const { return _audioManager.get(); }

KelvorCore::Scripts::ScoreManager* PopupBase::Money() {
  auto* gameManager = KelvorCore::Scripts::Singleton::Get<Game::Scripts::Managers::GameManager>();
  return gameManager != nullptr ? gameManager->GetScoreManager() : nullptr;
}

// Nothing here checks IsBuilt, so the caller has to keep it to one call. Events and buttons are
// set up before OnBuilt, so its listeners get a popup that is already wired.
void PopupBase::Build() {
  if (auto* gameManager = KelvorCore::Scripts::Singleton::Get<Game::Scripts::Managers::GameManager>()) {
    _audioManager = engine::Ref<KelvorCore::Scripts::AudioManager>(gameManager->GetAudioManager());
  }
  RegisterEvents();
  SetButtons();
  BuildPopup();
  OnBuilt.Raise(*this);
  IsBuilt = true;
}

void PopupBase::BuildPopup() {}

void PopupBase::RegisterEvents() {
  _buttons.Connect(closeButton, [this] { OnCloseButtonClicked(); });
}

void PopupBase::UnregisterEvents() { _buttons.Clear(); }

void PopupBase::SetButtons() {
  if (auto* close = closeButton.get()) close->gameObject().SetActive(hasCloseButton);
}

void PopupBase::OnPopupOpened() {
  if (IsLoading) return;
  // Closing deactivated a persistent popup, so it has to be shown again before it animates.
  if (isPersistent) gameObject().SetActive(true);
  IsLoading = true;
  if (auto* manager = PopupManager::Instance()) manager->NotePopupOpened(*this);
  StartCoroutine(OpeningRoutineMain());
  OnOpened.Raise(*this);
}

engine::Routine PopupBase::OpeningRoutineMain() {
  // Any type other than the two named here opens by position.
  engine::Routine opening = openingType == OpeningType::Scale                    ? ScaleOpening()
                            : openingType == OpeningType::SyncedPositionAndScale ? PositionAndScaleSyncOpening()
                                                                                 : PositionOpening();
  co_await std::move(opening);
}

engine::Routine PopupBase::ScaleOpening() {
  StartCoroutine(FillImageAlpha(backgroundImage, fillBackgroundImageAlphaDuration));
  engine::Routine scale = ScaleOpen(midGroundImage, openingDuration, false);
  co_await std::move(scale);
  // IsLoading follows the panel, not the background: with openingDuration 1 and a fade of 3
  // seconds, the popup counts as open after 1 second while the fade goes on.
  OnPopupLoadingEnd();
}

engine::Routine PopupBase::PositionAndScaleSyncOpening() {
  StartCoroutine(FillImageAlpha(backgroundImage, fillBackgroundImageAlphaDuration));
  StartCoroutine(PositionOpen(midGroundImage, openingDuration));
  // Both animations get the same duration, so waiting for the scale alone is enough.
  engine::Routine scale = ScaleOpen(midGroundImage, openingDuration, false);
  co_await std::move(scale);
  OnPopupLoadingEnd();
}

engine::Routine PopupBase::PositionOpening() {
  StartCoroutine(FillImageAlpha(backgroundImage, fillBackgroundImageAlphaDuration));
  engine::Routine move = PositionOpen(midGroundImage, openingDuration);
  co_await std::move(move);
  OnPopupLoadingEnd();
}

void PopupBase::OnPopupLoadingEnd() { IsLoading = false; }

engine::Routine PopupBase::FillImageAlpha(engine::Ref<engine::ui::Image> image, float duration) {
  if (!image) co_return;
  // The image's own alpha is the target, so a half-transparent background stays half-transparent.
  const float alpha = image->color.a;
  // The image must not flash at full alpha before the first step.
  image->color.a = 0.0f;
  float timer = 0.0f;
  while (true) {
    co_await engine::WaitForEndOfFrame();
    // Looked up again after every wait, because the image may have been destroyed in between.
    auto* target = image.get();
    if (target == nullptr) co_return;
    timer += engine::Time::unscaledDeltaTime();
    // Tested before the division below, so a duration of 0 gives full alpha after one frame.
    if (duration <= 0.0f || timer >= duration) {
      target->color.a = alpha;
      co_return;
    }
    // For example, alpha 0.8 and duration 1 give 0.2 at 0.25 seconds.
    target->color.a = engine::Mathf::Lerp(0.0f, alpha, std::clamp(timer / duration, 0.0f, 1.0f));
  }
}

// Grows the target from zero to its current scale, or shrinks it from there to zero when isReverse
// is set. A duration of 0 skips the loop and sets the end scale at once.
engine::Routine PopupBase::ScaleOpen(engine::Ref<engine::GameObject> target, float duration, bool isReverse) {
  if (!target) co_return;
  engine::Vector3 to = target->transform().localScale();
  engine::Vector3 from = engine::Vector3::zero();
  if (isReverse) std::swap(to, from);
  target->transform().SetLocalScale(from);
  float timer = 0.0f;
  while (timer < duration) {
    co_await engine::WaitForEndOfFrame();
    if (!target) co_return;
    timer += engine::Time::unscaledDeltaTime();
    const float t = timer / duration;
    // Unclamped, so a curve may overshoot: a value of 1.2 shows a panel of scale 1 at 1.2 before
    // it settles.
    target->transform().SetLocalScale({engine::Mathf::LerpUnclamped(from.x, to.x, scaleCurveX.Evaluate(t)),
                                       engine::Mathf::LerpUnclamped(from.y, to.y, scaleCurveY.Evaluate(t)),
                                       engine::Mathf::LerpUnclamped(from.z, to.z, scaleCurveZ.Evaluate(t))});
  }
  // The last frame rarely lands exactly on the duration, so the end scale is set outright.
  target->transform().SetLocalScale(to);
}

engine::Routine PopupBase::PositionOpen(engine::Ref<engine::GameObject> target, float duration) {
  if (!target) co_return;
  const engine::Vector3 p = target->transform().position();
  float timer = 0.0f;
  while (timer < duration) {
    co_await engine::WaitForEndOfFrame();
    if (!target) co_return;
    timer += engine::Time::unscaledDeltaTime();
    const float t = timer / duration;
    // The curves are factors on the starting world position, not distances: x 200 with a curve
    // value of 1.5 gives 300, and the default constant 1 leaves the panel in place. Curves should
    // end at 1 for the panel to rest where it began.
    target->transform().SetPosition(
        {offsetCurveX.Evaluate(t) * p.x, offsetCurveY.Evaluate(t) * p.y, offsetCurveZ.Evaluate(t) * p.z});
  }
}

engine::Routine PopupBase::DelayOpen(engine::Ref<engine::GameObject> target, float delay) {
  if (!target) co_return;
  target->SetActive(false);
  // Real time, like the animations: a delayed button must come even over a paused game.
  co_await engine::WaitSecondsRealtime(delay);
  if (target) target->SetActive(true);
}

void PopupBase::OnPopupClosed() {
  StopFollowingMoney();
  // A close during the opening must clear this, or the next OnPopupOpened would be ignored.
  IsLoading = false;
  if (isPersistent) {
    gameObject().SetActive(false);
  } else {
    // Only a popup being destroyed loses its button handlers; a persistent one is built once and
    // needs them when it reopens.
    UnregisterEvents();
    engine::Destroy(gameObject());
  }
  if (auto* manager = PopupManager::Instance()) {
    // Reported before LoadNextPopup, so the manager knows this popup is closed when it picks the
    // next.
    manager->NotePopupClosed(*this);
    manager->LoadNextPopup.Raise();
  }
  OnClosed.Raise(*this);
}

void PopupBase::OnCloseButtonClicked() { OnPopupClosed(); }

void PopupBase::FollowMoney(std::function<void()> refresh) {
  // Keeps at most one pair of subscriptions, however often this is called.
  StopFollowingMoney();
  auto* money = Money();
  if (money == nullptr) return;
  _followedMoney = engine::Ref<KelvorCore::Scripts::ScoreManager>(money);
  // The first subscription takes a copy and the second the original, so the move has to come last.
  _moneyUp = money->OnScoreIncreasedAction.Subscribe(refresh);
  _moneyDown = money->OnScoreDecreasedAction.Subscribe(std::move(refresh));
}

void PopupBase::StopFollowingMoney() {
  if (auto* money = _followedMoney.get()) {
    money->OnScoreIncreasedAction.Unsubscribe(_moneyUp);
    money->OnScoreDecreasedAction.Unsubscribe(_moneyDown);
  }
  _followedMoney = {};
}

// Covers a popup destroyed without being closed. One closed normally has already been reported, so
// NotePopupClosed must accept the same popup twice.
void PopupBase::OnDestroy() {
  StopFollowingMoney();
  _buttons.Clear();
  if (auto* manager = PopupManager::Instance()) manager->NotePopupClosed(*this);
}

}  // namespace KelvorCore::GenericSystems

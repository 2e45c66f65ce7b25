/*
 * Turns manager events into text lines for one sink. The constructor asks the game manager for
 * each manager and skips those it gets as null, so a manager that appears later is not followed.
 * Each subscription leaves an undo function in `_unsubscribe`, and the destructor runs them all.
 */
#include "game/frame/NotificationTrace.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "game/frame/GameManager.h"
#include "game/services/SettingsManager.h"

namespace Game::Scripts::Managers {
namespace {

using KelvorCore::Scripts::EventArgs;

// Subscribes `handler` to `event` of `owner` and returns how to undo it while the owner lives.
template <class T, class C, class Event, class Handler>
std::function<void()> Follow(T& owner, Event C::*event, Handler handler) {
  // The undo holds a Ref, not a plain pointer, because the manager may be destroyed before the
  // trace; `get()` then gives null and there is nothing left to unsubscribe from.
  engine::Ref<T> ref(owner);
  const engine::Subscription subscription = (owner.*event).Subscribe(std::move(handler));
  return [ref, event, subscription] {
    if (T* o = ref.get()) (o->*event).Unsubscribe(subscription);
  };
}

}  // namespace

NotificationTrace::NotificationTrace(GameManager& gameManager, Sink sink) {
  // All handlers share this one sink, so state kept inside it is common to every event, and it
  // lives as long as any handler that holds it.
  auto out = std::make_shared<Sink>(std::move(sink));
  // Makes a handler that reports a fixed name and ignores the sender and arguments. The name is
  // captured by value since the handler outlives the constructor.
  auto simple = [out](std::string name) {
    return [out, name](engine::Object&, const EventArgs&) { (*out)(name); };
  };
  if (LevelManager* levels = gameManager.GetLevelManager()) {
    _unsubscribe.push_back(Follow(*levels, &LevelManager::OnBeforeLevelLoad, simple("OnBeforeLevelLoad")));
    _unsubscribe.push_back(Follow(*levels, &LevelManager::OnAfterLevelLoad,
                                  [out](engine::Object&, const KelvorCore::Scripts::AfterLevelLoadEventArgs& args) {
                                    // The level can be null; the line then ends after
                                    // "OnAfterLevelLoad " with no name.
                                    const auto& level = args.CurrentLevelMono();
                                    (*out)("OnAfterLevelLoad " + (level ? level->gameObject().name() : ""));
                                  }));
  }
  if (UIManager* ui = gameManager.GetUIManager()) {
    _unsubscribe.push_back(Follow(*ui, &UIManager::OnLevelStarted, simple("OnLevelStarted")));
    // This event passes no arguments, so it can't take a handler made by `simple`.
    _unsubscribe.push_back(Follow(*ui, &UIManager::OnStartGame, [out] { (*out)("OnStartGame"); }));
    _unsubscribe.push_back(Follow(*ui, &UIManager::OnWinCase, simple("OnWinCase")));
    _unsubscribe.push_back(Follow(*ui, &UIManager::OnFailCase, simple("OnFailCase")));
    _unsubscribe.push_back(Follow(*ui, &UIManager::OnNextButtonClicked, simple("OnNextButtonClicked")));
    _unsubscribe.push_back(Follow(*ui, &UIManager::OnRestartButtonClicked, simple("OnRestartButtonClicked")));
    _unsubscribe.push_back(Follow(*ui, &UIManager::OnAnotherUI, simple("OnAnotherUI")));
    _unsubscribe.push_back(Follow(*ui, &UIManager::OnHapticButtonClicked, simple("OnHapticButtonClicked")));
  }
  if (KelvorCore::Scripts::ScoreManager* score = gameManager.GetScoreManager()) {
    engine::Ref<KelvorCore::Scripts::ScoreManager> scoreRef(score);
    // Like `simple`, but adds the game score as it stands when the event arrives, not the amount
    // gained or lost. A score manager that is gone reads as 0.
    auto money = [out, scoreRef](std::string name) {
      return [out, scoreRef, name](engine::Object&, const EventArgs&) {
        // Put together on the stack: coins land on frame after frame of a level's finish.
        char line[64];
        // snprintf returns the length the full text needs, which can exceed the buffer, or a
        // negative number on error. "OnScoreIncreased 150" gives 20; a result of 80 is cut to the
        // 63 characters that fit, and an error gives an empty line.
        const int n = std::snprintf(line, sizeof line, "%s %d", name.c_str(),
                                    static_cast<int>(scoreRef ? scoreRef->GameScore() : 0));
        (*out)(std::string_view(line, std::min(static_cast<size_t>(std::max(n, 0)), sizeof line - 1)));
      };
    };
    _unsubscribe.push_back(
        Follow(*score, &KelvorCore::Scripts::ScoreManager::OnScoreIncreased, money("OnScoreIncreased")));
    _unsubscribe.push_back(
        Follow(*score, &KelvorCore::Scripts::ScoreManager::OnScoreDecreased, money("OnScoreDecreased")));
  }
  if (KelvorCore::Scripts::SettingsManager* settings = gameManager.GetSettingsManager()) {
    using Settings = KelvorCore::Scripts::SettingsManager;
    _unsubscribe.push_back(Follow(*settings, &Settings::OnSoundButtonClicked, simple("OnSoundButtonClicked")));
    // The UI manager has an event of the same name, so the suffix tells the two apart in the
    // output.
    _unsubscribe.push_back(Follow(*settings, &Settings::OnHapticButtonClicked, simple("OnHapticButtonClicked (settings)")));
    _unsubscribe.push_back(Follow(*settings, &Settings::OnExitButtonClicked, simple("OnExitButtonClicked")));
  }
}

NotificationTrace::~NotificationTrace() {
  for (const auto& undo : _unsubscribe) undo();
}

}  // namespace Game::Scripts::Managers

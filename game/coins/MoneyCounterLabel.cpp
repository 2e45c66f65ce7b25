/*
 * Keeps a text equal to the score manager's score. Start subscribes one callback to both score
 * events and OnDestroy removes it; Refresh rewrites the whole number from the current score, so no
 * event amount is added up here.
 */
#include "game/coins/MoneyCounterLabel.h"

#include <string>

#include "engine/data/ComponentRegistry.h"
#include "game/frame/Singleton.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(MoneyCounterLabel, "MoneyCounterLabel", KV_FIELD(label))

void MoneyCounterLabel::Start() {
  Scripts::ScoreManager* score = Scripts::Singleton::Get<Scripts::ScoreManager>();
  if (score == nullptr) return;
  _score = score;
  // The callback holds a Ref, not `this`, so a call after the label is gone does nothing.
  engine::Ref<MoneyCounterLabel> self(this);
  auto refresh = [self](engine::Object&, const Scripts::EventArgs&) {
    if (MoneyCounterLabel* counter = self.get()) counter->Refresh();
  };
  _increased = score->OnScoreIncreased.Subscribe(refresh);
  _decreased = score->OnScoreDecreased.Subscribe(refresh);
  // The events tell only of changes, so the starting value is drawn here.
  Refresh();
}

void MoneyCounterLabel::OnDestroy() {
  if (Scripts::ScoreManager* score = _score.get()) {
    score->OnScoreIncreased.Unsubscribe(_increased);
    score->OnScoreDecreased.Unsubscribe(_decreased);
  }
}

void MoneyCounterLabel::Refresh() {
  Scripts::ScoreManager* score = _score.get();
  engine::ui::Text* text = label.get();
  if (score != nullptr && text != nullptr) text->text = std::to_string(score->GameScore());
}

}  // namespace KelvorCore::GenericSystems

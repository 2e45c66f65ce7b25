#pragma once
// Shows the money on a label and follows every change, for scenes without the UI manager (the
// sandbox); the game scene's UI manager keeps its own money text.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/ui/Text.h"
#include "game/frame/ScoreManager.h"

namespace KelvorCore::GenericSystems {

class MoneyCounterLabel : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(MoneyCounterLabel);

  engine::Ref<engine::ui::Text> label;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Refresh();

  engine::Ref<Scripts::ScoreManager> _score;
  engine::Subscription _increased, _decreased;
};

}  // namespace KelvorCore::GenericSystems

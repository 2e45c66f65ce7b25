#pragma once
// The hazards' test world: the runner's (the shipped runner on a long empty track, main tray 7)
// with the shipped hazard and finish prefabs placed on it, and the money as the counter shows it.
#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "game/frame/GameManager.h"
#include "game/frame/ScoreManager.h"
#include "game/runner/MacaronStack.h"
#include "game/runner/RunnerTestKit.h"
#include "game/upgrades/UpgradeValues.h"

namespace kvtest {

class HazardTest : public RunnerTest {
 protected:
  template <class T>
  T& PlaceWith(const std::string& prefab, engine::Vector3 position) {
    engine::GameObject& object = Place(prefab, position);
    T* component = object.GetComponent<T>();
    EXPECT_NE(component, nullptr) << prefab;
    return *component;
  }
  int Money() const { return context.gameManager()->GetScoreManager()->GameScore(); }
  static void SetIncome(float value) { KelvorCore::GenericSystems::UpgradeValues::ChangeCurrentIncomeValue(value); }
  // Steps until `done` holds or `seconds` have passed; whether it held.
  template <class Pred>
  bool StepUntil(Pred done, float seconds = 10.0f) {
    const float until = engine::Time::time() + seconds;
    while (!done() && engine::Time::time() < until) context.Step();
    return done();
  }
  bool Contains(const std::vector<std::string>& lines, const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // The component of the object at `path` below `root`; null when either is missing.
  template <class T>
  T* In(engine::GameObject& root, const char* path) {
    engine::Transform* node = root.transform().Find(path);
    return node == nullptr ? nullptr : node->gameObject().GetComponent<T>();
  }
  // Macarons on the runner's pile.
  void CarryMacarons(int count) {
    for (int i = 0; i < count; ++i) {
      engine::GameObject& object = Place("prefabs/runner/Macaron.json", {0, 0, 300});
      object.GetComponent<Game::Scripts::InGame::MacaronStack>()->AddToPlayer(false, true, false);
    }
    context.Step();
    ASSERT_EQ(player()->CollectedMacaronsList.size(), static_cast<size_t>(count));
  }
};

}  // namespace kvtest

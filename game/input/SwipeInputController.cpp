/*
 * Turns pairs of start and end touch notifications into a swipe direction. The start handler
 * stores a position and time, the end handler stores its own pair and runs the classification, and
 * the result stays in _swipe until another swipe is recognised. Both handlers hang on the input
 * manager found in Start, so nothing is subscribed before that.
 */
#include "game/input/SwipeInputController.h"

#include <array>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/data/ComponentRegistry.h"
#include "game/frame/Singleton.h"

namespace KelvorCore::Scripts {

// No designer fields (KV_COMPONENT with no field list trips -Wunused-local-typedefs).
void SwipeInputController::RegisterType(engine::ComponentType<SwipeInputController>& type) {
  type.Describe("SwipeInputController");
}

void SwipeInputController::Start() {
  _inputManager = Singleton::Get<InputManager>();
  // An OnEnable that ran before this point found _inputManager empty and subscribed nothing, so
  // Start has to make that first subscription itself.
  Subscribe();
}

// Disabling unsubscribes, so enabling again subscribes again: otherwise touch would be lost for
// good after a deactivate and reactivate.
void SwipeInputController::OnEnable() { Subscribe(); }

void SwipeInputController::Subscribe() {
  InputManager* input = _inputManager.get();
  // Start and OnEnable both end up here; the flag keeps a second call from hooking the handlers
  // twice and classifying each touch twice.
  if (input == nullptr || _subscribed) return;
  _subscribed = true;
  // The handlers hold a Ref rather than a bare this, so a notification that arrives after the
  // component is gone finds null and does nothing.
  engine::Ref<SwipeInputController> self(this);
  _start = input->OnStartTouch.Subscribe([self](engine::Object& sender, const TouchEventArgs& args) {
    if (auto* c = self.get()) c->StartTouch(sender, args);
  });
  _end = input->OnEndTouch.Subscribe([self](engine::Object& sender, const TouchEventArgs& args) {
    if (auto* c = self.get()) c->EndTouch(sender, args);
  });
}

void SwipeInputController::OnDisable() {
  _subscribed = false;
  if (InputManager* input = _inputManager.get()) {
    input->OnStartTouch.Unsubscribe(_start);
    input->OnEndTouch.Unsubscribe(_end);
  }
}

void SwipeInputController::StartTouch(engine::Object&, const TouchEventArgs& args) {
  if (_disableInput) return;
  _touchStarted = true;
  _startPos = args.Position();
  _startTime = args.Time();
}

// Only the two ends of a touch count for a swipe, so moves are dropped and Subscribe does not hook
// the move event.
void SwipeInputController::PerformingTouch(engine::Object&, const TouchEventArgs&) {}

void SwipeInputController::EndTouch(engine::Object&, const TouchEventArgs& args) {
  if (_disableInput) return;
  _touchStarted = false;
  _endPos = args.Position();
  _endTime = args.Time();
  DetectSwipe();
}

void SwipeInputController::DetectSwipe() {
  // This also stops a touch that never moved, so the normalization below always has a length to
  // divide by.
  if (engine::Vector2::Distance(_startPos, _endPos) < MinimumSwipeDistance) return;
  if (_endTime - _startTime > MaximumTime) return;
  const engine::Vector2 direction = (_endPos - _startPos).normalized();
  static constexpr std::array<std::pair<engine::Vector2, SwipeType>, 4> kDirections = {{
      {{0.0f, 1.0f}, SwipeType::Up},
      {{1.0f, 0.0f}, SwipeType::Right},
      {{-1.0f, 0.0f}, SwipeType::Left},
      {{0.0f, -1.0f}, SwipeType::Down},
  }};
  for (const auto& [axis, type] : kDirections) {
    // With unit vectors the dot product is the cosine of the angle to the axis. Moving from (100,
    // 100) to (110, 102) gives about (0.98, 0.20), which is Right; (3, 4) gives (0.6, 0.8) and
    // matches nothing. Two axes cannot both pass 0.9, since the squares would add up to more than
    // 1, so the table's order does not matter.
    if (engine::Vector2::Dot(axis, direction) > DirectionThreshold) _swipe = type;
  }
}

// A bare position carries no time, which DetectSwipe needs, so the three position-only overloads
// throw.
void SwipeInputController::StartTouch(engine::Vector2) {
  throw engine::NotImplementedException("SwipeInputController listens to touch notifications");
}

void SwipeInputController::PerformingTouch(engine::Vector2) {
  throw engine::NotImplementedException("SwipeInputController listens to touch notifications");
}

void SwipeInputController::EndTouch(engine::Vector2) {
  throw engine::NotImplementedException("SwipeInputController listens to touch notifications");
}

}  // namespace KelvorCore::Scripts

#pragma once
// Turns fingers into button presses and clicks: a finger that goes down on a button presses it
// (the first enabled button on the topmost element under the finger or above it in the
// hierarchy), the button shows pressed while the finger stays over it, and lifting the finger
// over the same button clicks it. Cancelled fingers never click. Each finger presses on its own.
// Owned by the UIService; runs inside the input stage of the frame.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIHit.h"

namespace engine {
class InputService;
struct Touch;
}  // namespace engine

namespace engine::ui {

class Button;

class EventSystem {
 public:
  // `input` must outlive the event system (the UIService is added after the InputService and
  // so destroyed before it).
  explicit EventSystem(InputService& input);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The button `fingerId` went down on, while that finger is held; empty otherwise.
  Ref<Button> pressedButton(int fingerId) const;

 private:
  struct Press {
    int finger;
    Ref<Button> button;
    bool over;
  };
  Button* ButtonUnder(Vector2 screenPoint);
  Press* FindPress(int finger);
  void OnDown(const Touch& touch);
  void OnMove(const Touch& touch);
  void OnUp(const Touch& touch);

  InputService& _input;
  Subscription _down, _move, _up;
  std::vector<Press> _presses;
  std::vector<UIHit> _hits;  // reused by every lookup
};

}  // namespace engine::ui

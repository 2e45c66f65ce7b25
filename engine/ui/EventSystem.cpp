/*
 * Follows each finger from down to up through an entry in a shared press list. Going down looks up
 * the button under the finger and adds the entry, moving updates whether the finger is over that
 * button, and lifting removes the entry before it may raise the click. The entry's over flag and
 * the button's press count change together, which is what the pressed tint is read from.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputService.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIService.h"

namespace engine::ui {

EventSystem::EventSystem(InputService& input) : _input(input) {
  _down = input.onFingerDown.Subscribe([this](const Touch& t) { OnDown(t); });
  _move = input.onFingerMove.Subscribe([this](const Touch& t) { OnMove(t); });
  _up = input.onFingerUp.Subscribe([this](const Touch& t) { OnUp(t); });
}

EventSystem::~EventSystem() {
  // The handlers capture this, so they must be gone before the object is.
  _input.onFingerDown.Unsubscribe(_down);
  _input.onFingerMove.Unsubscribe(_move);
  _input.onFingerUp.Unsubscribe(_up);
}

Ref<Button> EventSystem::pressedButton(int fingerId) const {
  for (const Press& p : _presses) {
    if (p.finger == fingerId) return p.button;
  }
  return {};
}

Button* EventSystem::ButtonUnder(Vector2 screenPoint) {
  Engine::Instance().GetOrAddService<UIService>().RaycastAll(screenPoint, _hits);
  if (_hits.empty()) return nullptr;
  // Only the topmost element counts; the handler is the nearest enabled button at or above it.
  for (Transform* t = &_hits.front().gameObject->transform(); t != nullptr; t = t->parent()) {
    if (auto* b = t->gameObject().GetComponent<Button>(); b != nullptr && b->isActiveAndEnabled()) return b;
  }
  return nullptr;
}

EventSystem::Press* EventSystem::FindPress(int finger) {
  for (Press& p : _presses) {
    if (p.finger == finger) return &p;
  }
  return nullptr;
}

void EventSystem::OnDown(const Touch& touch) {
  std::erase_if(_presses, [&](const Press& p) { return p.finger == touch.fingerId; });
  Button* b = ButtonUnder(touch.position);
  if (b == nullptr || !b->IsInteractable()) return;
  ++b->_pressCount;
  _presses.push_back(Press{touch.fingerId, Ref<Button>(b), true});
}

void EventSystem::OnMove(const Touch& touch) {
  Press* p = FindPress(touch.fingerId);
  if (p == nullptr) return;
  Button* b = p->button.get();
  if (b == nullptr) return;
  const bool over = ButtonUnder(touch.position) == b;
  // The count changes only when the finger crosses the button's edge: with two fingers on it, one
  // sliding off takes 2 to 1 and it stays pressed. The floor covers a count already cleared by
  // OnDisable.
  if (over != p->over) b->_pressCount = std::max(0, b->_pressCount + (over ? 1 : -1));
  p->over = over;
}

void EventSystem::OnUp(const Touch& touch) {
  Press* p = FindPress(touch.fingerId);
  if (p == nullptr) return;
  // Copied because the erase below invalidates p. With the entry gone first, a click handler finds
  // no pressed button for this finger.
  const Press press = *p;
  std::erase_if(_presses, [&](const Press& x) { return x.finger == touch.fingerId; });
  Button* b = press.button.get();
  if (b == nullptr) return;
  if (press.over) b->_pressCount = std::max(0, b->_pressCount - 1);
  if (touch.phase != TouchPhase::Ended) return;
  if (!b->isActiveAndEnabled() || !b->IsInteractable()) return;
  // Looked up afresh, since the layout or the finger may have moved since the last move event set
  // the over flag.
  if (ButtonUnder(touch.position) != b) return;
  // Click handlers are game code: one that throws is logged and the touch is still consumed, as
  // any other callback of a behaviour.
  try {
    b->onClick.Raise();
  } catch (const std::exception& e) {
    Log::Error(std::string("Button click: ") + e.what(), b);
  }
}

}  // namespace engine::ui

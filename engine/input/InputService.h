#pragma once
// The input stage of the frame: polls every backend at frame start, turns their events into
// touches with phases, the primary pointer and key states, then raises the per-finger events.
// Game code reads it through engine::Input.
#include <bitset>
#include <memory>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Event.h"
#include "engine/input/InputBackend.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

class InjectedInput;

class InputService final : public EngineService {
 public:
  InputService();
  ~InputService() override;

  void OnFrameStart() override;

  // Adds a backend, owned by the service, polled every frame in the order added (the injection
  // backend, present from the start, is polled first). Transient reference.
  InputBackend& AddBackend(std::unique_ptr<InputBackend> backend);
  template <class T, class... Args>
  T& EmplaceBackend(Args&&... args) {
    auto backend = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *backend;
    AddBackend(std::move(backend));
    return ref;
  }
  // Removes and destroys a backend added with AddBackend (a finished replay, a closed window).
  void RemoveBackend(InputBackend& backend);
  // Events injected here (the autoplay bot, tests) are applied at the next frame start.
  InjectedInput& injection() { return *_injection; }

  // This frame's touches, ordered by finger id; includes fingers that lifted this frame.
  // Transient: do not keep the reference past the current call.
  const std::vector<Touch>& touches() const { return _touches; }
  // The touch of `fingerId` this frame, or nullptr. Transient.
  const Touch* FindTouch(int fingerId) const;

  // The primary pointer is finger 0 (the mouse in the window, the first finger on a phone).
  bool pointerDownThisFrame() const;
  // True from the frame it went down up to the frame before it went up.
  bool pointerHeld() const;
  bool pointerUpThisFrame() const;
  // Pixels, origin bottom left; the last known position, kept after the pointer lifted.
  Vector2 pointerPosition() const { return _pointerPosition; }

  bool GetKey(Key key) const { return _keysHeld.test(Index(key)); }
  bool GetKeyDown(Key key) const { return _keysDown.test(Index(key)); }
  bool GetKeyUp(Key key) const { return _keysUp.test(Index(key)); }

  // Raised during the input stage, after every touch of the frame has been updated, in finger
  // id order: down for fingers that began, move for fingers that reported a move (their phase
  // is Moved, or Stationary when they came back to where they were), up for fingers that ended
  // or were cancelled. The Touch reference is transient.
  // Raised in the input stage with the events the backends reported this frame, before they
  // are applied (events held back from the frame before are not repeated): what a recorder
  // keeps. Transient reference.
  Event<const InputFrame&> onEventsPolled;

  Event<const Touch&> onFingerDown;
  Event<const Touch&> onFingerMove;
  Event<const Touch&> onFingerUp;

 private:
  struct Finger;
  struct Report;
  static size_t Index(Key key) { return static_cast<size_t>(key); }
  void BeginFrame();
  void ApplyTouchEvents(std::vector<TouchEvent>& events, float frameTime);
  void ApplyKeyEvents(std::vector<KeyEvent>& events);
  void CancelEverything(float frameTime);
  void Dispatch();
  Finger* FindFinger(int fingerId);

  std::vector<std::unique_ptr<InputBackend>> _backends;
  InjectedInput* _injection;
  std::vector<Finger> _fingers;  // ordered by finger id
  std::vector<Touch> _touches;   // the public view of _fingers
  // Events held back to the next frame so that a press and a release reported in the same
  // frame are still seen as two frames (a down frame, then an up frame).
  std::vector<TouchEvent> _pendingTouches;
  std::vector<KeyEvent> _pendingKeys;
  // Kept for their capacity: the frame's polled events, and the touches Dispatch raises.
  InputFrame _frame;
  std::vector<Report> _spareReports;
  Vector2 _pointerPosition;
  std::bitset<static_cast<size_t>(Key::Count)> _keysHeld, _keysDown, _keysUp;
};

}  // namespace engine

/*
 * Turns raw backend events into touches with phases, pointer state and key state, once per frame.
 * OnFrameStart fixes the order: retire the last frame's transitions, poll the backends, put
 * held-back events in front, apply them all, handle focus loss, rebuild the public touches, then
 * raise the finger events. _fingers carries the state from frame to frame, and _touches is a copy
 * of it for readers. Opposite transitions of one finger or key within a frame are spread over
 * several frames through the pending lists.
 */
#include "engine/input/InputService.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InjectedInput.h"

namespace engine {

// Pairs an event with its own copy of the touch, so raising it does not read _fingers while
// handlers run.
struct InputService::Report {
  const Event<const Touch&>* event;
  Touch touch;
};

// A touch plus what is needed to judge its frame: the start position decides between Moved and
// Stationary, and moveReported remembers a move even when the finger returned to its start.
struct InputService::Finger {
  Touch touch;
  Vector2 frameStartPosition;
  bool moveReported = false;
};

namespace {
void WarnStray(const TouchEvent& e, const char* why) {
  Log::Warning("Input: ignored '" + std::string(TouchPhaseName(e.phase)) + "' of finger " +
               std::to_string(e.finger) + ": " + why);
}
}  // namespace

InputService::InputService() {
  auto injection = std::make_unique<InjectedInput>();
  // The raw pointer stays valid when _backends grows, since only the owning unique_ptr moves, and
  // RemoveBackend refuses to remove this backend.
  _injection = injection.get();
  _backends.push_back(std::move(injection));
}

// Defined here because Finger, Report and InjectedInput are incomplete types in the header, and
// destroying the containers needs them complete.
InputService::~InputService() = default;

InputBackend& InputService::AddBackend(std::unique_ptr<InputBackend> backend) {
  _backends.push_back(std::move(backend));
  return *_backends.back();
}

void InputService::RemoveBackend(InputBackend& backend) {
  if (&backend == _injection) return;
  std::erase_if(_backends, [&](const auto& b) { return b.get() == &backend; });
}

const Touch* InputService::FindTouch(int fingerId) const {
  for (const Touch& t : _touches) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

bool InputService::pointerDownThisFrame() const {
  const Touch* t = FindTouch(0);
  return t != nullptr && t->phase == TouchPhase::Began;
}

bool InputService::pointerHeld() const {
  const Touch* t = FindTouch(0);
  return t != nullptr && t->isDown();
}

bool InputService::pointerUpThisFrame() const {
  const Touch* t = FindTouch(0);
  return t != nullptr && !t->isDown();
}

// Searches the live state, not the public copy. An insertion into _fingers invalidates the
// returned pointer.
InputService::Finger* InputService::FindFinger(int fingerId) {
  for (Finger& f : _fingers) {
    if (f.touch.fingerId == fingerId) return &f;
  }
  return nullptr;
}

void InputService::OnFrameStart() {
  BeginFrame();
  // One frame record reused: a dragging finger reports a move nearly every frame.
  InputFrame& frame = _frame;
  frame.touches.clear();
  frame.keys.clear();
  frame.focusLost = false;
  frame.time = Time::unscaledTime();
  for (const auto& backend : _backends) backend->Poll(frame);
  onEventsPolled.Raise(frame);
  // Events held back from the last frame come first, as they happened first.
  frame.touches.insert(frame.touches.begin(), _pendingTouches.begin(), _pendingTouches.end());
  frame.keys.insert(frame.keys.begin(), _pendingKeys.begin(), _pendingKeys.end());
  // Must be emptied before the events are applied, because applying them refills these lists for
  // the next frame.
  _pendingTouches.clear();
  _pendingKeys.clear();

  ApplyTouchEvents(frame.touches, frame.time);
  ApplyKeyEvents(frame.keys);
  // Runs after the normal events so that it also cancels fingers that went down in this same
  // frame.
  if (frame.focusLost) CancelEverything(frame.time);

  _touches.clear();
  for (Finger& f : _fingers) {
    if (f.touch.phase == TouchPhase::Moved || f.touch.phase == TouchPhase::Stationary) {
      // Judged by net movement: a finger going from x 10 to 14 and back to 10 in one frame ends up
      // Stationary. Began, Ended and Cancelled are left as they are.
      f.touch.phase = f.touch.position == f.frameStartPosition ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    _touches.push_back(f.touch);
  }
  if (const Touch* primary = FindTouch(0)) _pointerPosition = primary->position;
  Dispatch();
}

void InputService::BeginFrame() {
  // Lifted fingers stay for the frame in which they lift, so readers can see the release, and are
  // dropped here at the start of the next one.
  std::erase_if(_fingers, [](const Finger& f) { return !f.touch.isDown(); });
  for (Finger& f : _fingers) {
    f.touch.phase = TouchPhase::Stationary;
    f.touch.deltaPosition = Vector2::zero();
    f.frameStartPosition = f.touch.position;
    f.moveReported = false;
  }
  _keysDown.reset();
  _keysUp.reset();
}

void InputService::ApplyTouchEvents(std::vector<TouchEvent>& events, float frameTime) {
  // Once one event of a finger is held back, its later ones must follow, or they would overtake
  // it.
  std::set<int> heldBack;  // fingers whose remaining events wait for the next frame
  for (const TouchEvent& e : events) {
    if (heldBack.contains(e.finger)) {
      _pendingTouches.push_back(e);
      continue;
    }
    const float time = e.time >= 0.0f ? e.time : frameTime;
    Finger* f = FindFinger(e.finger);
    if (e.phase == TouchPhase::Began) {
      if (f != nullptr && f->touch.isDown()) {
        WarnStray(e, "the finger is already down");
      } else if (f != nullptr) {  // lifted earlier this frame: the new touch starts next frame
        heldBack.insert(e.finger);
        _pendingTouches.push_back(e);
      } else {
        Finger added;
        added.touch.fingerId = e.finger;
        added.touch.phase = TouchPhase::Began;
        added.touch.position = added.touch.startPosition = e.position;
        added.touch.time = time;
        added.frameStartPosition = e.position;
        // Inserting at the lower bound keeps the id order: finger 1 lands between 0 and 2.
        auto at = std::lower_bound(_fingers.begin(), _fingers.end(), e.finger,
                                   [](const Finger& x, int id) { return x.touch.fingerId < id; });
        _fingers.insert(at, added);
      }
      continue;
    }
    if (f == nullptr || !f->touch.isDown()) {
      WarnStray(e, "the finger is not down");
      continue;
    }
    const bool began = f->touch.phase == TouchPhase::Began;
    // In a tap, Began applies now and Ended waits. By the next frame BeginFrame has turned the
    // phase to Stationary, so Ended goes through.
    if ((e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) && began) {
      heldBack.insert(e.finger);
      _pendingTouches.push_back(e);
      continue;
    }
    if (e.phase == TouchPhase::Stationary) continue;
    // Accumulates over the frame and needs the old position: moves from x 10 to 14 and then 20 add
    // 4 and 6, giving 10.
    f->touch.deltaPosition += e.position - f->touch.position;
    f->touch.position = e.position;
    f->touch.time = time;
    if (e.phase == TouchPhase::Moved) {
      // The phase is left alone, so a finger that began this frame stays Began; OnFrameStart
      // settles the others.
      f->moveReported = true;
    } else {
      f->touch.phase = e.phase;
    }
  }
}

void InputService::ApplyKeyEvents(std::vector<KeyEvent>& events) {
  std::bitset<static_cast<size_t>(Key::Count)> heldBack;
  for (const KeyEvent& e : events) {
    const size_t k = Index(e.key);
    // Skips Key::Count and above, for which the bitset's test would throw.
    if (k >= heldBack.size()) continue;
    if (heldBack.test(k)) {
      _pendingKeys.push_back(e);
    } else if (e.down) {
      if (_keysHeld.test(k)) continue;  // auto-repeat
      // For a free key, down, up, down in one frame takes three: the first down applies now, the
      // up in the next frame, and the second down in the one after.
      if (_keysUp.test(k)) {
        heldBack.set(k);
        _pendingKeys.push_back(e);
        continue;
      }
      _keysHeld.set(k);
      _keysDown.set(k);
    } else {
      if (!_keysHeld.test(k)) continue;
      if (_keysDown.test(k)) {
        heldBack.set(k);
        _pendingKeys.push_back(e);
        continue;
      }
      _keysHeld.reset(k);
      _keysUp.set(k);
    }
  }
}

void InputService::CancelEverything(float frameTime) {
  // Nothing held back survives a focus loss: those fingers and keys are gone with the window.
  _pendingTouches.clear();
  _pendingKeys.clear();
  for (Finger& f : _fingers) {
    if (!f.touch.isDown()) continue;
    f.touch.phase = TouchPhase::Cancelled;
    f.touch.time = frameTime;
  }
  // Marks held keys as released before clearing them, and keeps releases already recorded this
  // frame.
  _keysUp |= _keysHeld;
  _keysHeld.reset();
}

void InputService::Dispatch() {
  // Collected first: a handler may add or remove backends or read the service while the
  // others are still to be raised. The list is taken out of its spare while it is raised.
  std::vector<Report> reports = std::move(_spareReports);
  // A moved-from vector has unspecified contents, so both it and the list taken over start from a
  // known empty state.
  reports.clear();
  for (const Finger& f : _fingers) {
    // Tested first, so a finger that began and moved in the same frame raises only the down event,
    // with its latest position.
    if (f.touch.phase == TouchPhase::Began) {
      reports.push_back({&onFingerDown, f.touch});
    } else if (!f.touch.isDown()) {
      reports.push_back({&onFingerUp, f.touch});
    } else if (f.moveReported) {
      reports.push_back({&onFingerMove, f.touch});
    }
  }
  for (const Report& r : reports) r.event->Raise(r.touch);
  reports.clear();
  _spareReports = std::move(reports);
}

}  // namespace engine

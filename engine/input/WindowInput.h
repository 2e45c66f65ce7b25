#pragma once
// Adapter from a desktop or browser window to the input service. The app forwards the window
// library's callbacks (mouse, cursor, keys, focus, touches) to these functions; nothing here
// knows the window library. The left mouse button is finger 0; while `secondFingerKey` is held a
// second finger rests where the cursor was when the key went down, so two-finger rules can be
// tried without a touch screen. Game thread only (window callbacks run inside event polling).
#include <cstdint>
#include <vector>

#include "engine/input/InputBackend.h"

namespace engine {

class WindowInput final : public InputBackend {
 public:
  struct Settings {
    Key secondFingerKey = Key::LeftAlt;
  };
  WindowInput() : WindowInput(Settings{}) {}
  explicit WindowInput(const Settings& settings) : _settings(settings) {}

  // Window size in the units of cursor positions and framebuffer size in pixels (they differ on
  // high-density screens). Call before the first event and after every resize.
  void SetWindowSize(Vector2 windowSize, Vector2 framebufferSize);
  // Cursor in window coordinates, origin at the top left.
  void OnCursorPosition(double x, double y);
  // `button` 0 is the left (primary) button; other buttons are ignored.
  void OnMouseButton(int button, bool pressed);
  void OnKey(Key key, bool pressed);
  // Losing focus cancels every finger and releases every key.
  void OnFocus(bool focused);
  // A real touch; `touchId` is the platform's identifier, mapped to the lowest free finger index
  // while it lasts. Window coordinates, origin at the top left.
  void OnTouch(int64_t touchId, TouchPhase phase, double x, double y);

  void Poll(InputFrame& frame) override;

 private:
  struct Contact {
    int64_t touchId;
    int finger;
  };
  Vector2 ToPixels(double x, double y) const;
  bool FingerTaken(int finger) const;
  int AcquireFinger(int from) const;
  void Push(int finger, TouchPhase phase, Vector2 position);

  Settings _settings;
  Vector2 _scale{1.0f, 1.0f};
  float _framebufferHeight = 0.0f;
  Vector2 _cursor;
  bool _mouseDown = false;
  int _simulatedFinger = -1;
  std::vector<Contact> _contacts;
  InputFrame _queued;
};

}  // namespace engine

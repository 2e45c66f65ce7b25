#pragma once
// Click handlers that a component attaches to buttons it does not own, removed together when
// the component goes (the buttons may outlive it). A handler that throws is logged by the event
// system and the press is still consumed.
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace engine::ui {

class ButtonConnections {
 public:
  ButtonConnections() = default;
  ButtonConnections(const ButtonConnections&) = delete;
  ButtonConnections& operator=(const ButtonConnections&) = delete;
  ~ButtonConnections() { Clear(); }

  // Does nothing for an empty button reference.
  void Connect(const Ref<Button>& button, std::function<void()> onClick) {
    Button* target = button.get();
    if (target == nullptr) return;
    _entries.push_back(Entry{button, target->onClick.Subscribe(std::move(onClick))});
  }
  // Unsubscribes every handler from the buttons that still exist.
  void Clear() {
    for (const Entry& e : _entries) {
      if (Button* b = e.button.get()) b->onClick.Unsubscribe(e.subscription);
    }
    _entries.clear();
  }

 private:
  struct Entry {
    Ref<Button> button;
    Subscription subscription;
  };
  std::vector<Entry> _entries;
};

}  // namespace engine::ui

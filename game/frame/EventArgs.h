#pragma once
// The notification convention of the game: a notification is an engine::Event owned by the object
// that raises it. Most pass the raising object and an argument record, EventHandler<TArgs>; a
// record that carries nothing is EventArgs::Empty. Handlers run in subscription order.
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace KelvorCore::Scripts {

// The base of every argument record; on its own, the record of a notification with no payload.
class EventArgs {
 public:
  virtual ~EventArgs() = default;
  static const EventArgs Empty;
};

inline const EventArgs EventArgs::Empty{};

// (sender, arguments). The references are transient: a handler that needs them later keeps a
// copy or an engine::Ref.
template <class TArgs = EventArgs>
using EventHandler = engine::Event<engine::Object&, const TArgs&>;

}  // namespace KelvorCore::Scripts

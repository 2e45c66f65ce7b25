#pragma once
// The registered interaction detectors and the notification that makes all of them check at
// once. Subscribing and unsubscribing replace the handler list as a whole, so a detector that
// registers or leaves during a check changes the next check only. Main thread.
#include <cstdint>
#include <unordered_map>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/frame/EventArgs.h"
#include "game/modules/IInteractionDetector.h"

namespace KelvorCore::GenericSystems {

class InteractionDetectionHelper {
 public:
  InteractionDetectionHelper() = delete;

  using CheckEvent = engine::Event<engine::Object*, const Scripts::EventArgs&>;

  // Registers the detector under its id and subscribes its CheckInteraction; nothing when the id
  // is already registered.
  static void AddDetector(IInteractionDetector& detector);
  // Unsubscribes and forgets the detector; nothing when its id is not registered.
  static void RemoveDetector(IInteractionDetector& detector);
  // Raises OnCheckInteraction: every registered detector checks, in registration order.
  static void FireOnCheckInteraction(engine::Object* manager);

  static CheckEvent& OnCheckInteraction();
  static bool Contains(int32_t id);
  static size_t DetectorCount();
  // Forgets every detector (tests).
  static void Clear();

 private:
  struct Registration {
    IInteractionDetector* detector;
    engine::Subscription subscription;
  };
  static std::unordered_map<int32_t, Registration>& InteractionDetectorDict();
};

}  // namespace KelvorCore::GenericSystems

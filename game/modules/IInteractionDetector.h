#pragma once
// A box that checks registered actors when the interaction manager asks it to.
#include <cstdint>

#include "engine/core/Object.h"
#include "game/frame/EventArgs.h"

namespace KelvorCore::GenericSystems {

class IInteractionDetector {
 public:
  virtual ~IInteractionDetector() = default;
  virtual int32_t InstanceID() const = 0;
  // `sender` is the manager that fired the check, or nullptr.
  virtual void CheckInteraction(engine::Object* sender, const Scripts::EventArgs& arguments) = 0;
};

}  // namespace KelvorCore::GenericSystems

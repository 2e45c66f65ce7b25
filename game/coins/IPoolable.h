#pragma once

namespace KelvorCore::GenericSystems {

// A component the pool manager hands out and takes back. The pooled object's component must
// also be an engine component (the pool keeps it by its run-time type).
class IPoolable {
 public:
  virtual ~IPoolable() = default;
  // Called when the object is handed out (already active).
  virtual void Pool() = 0;
  // Called when the object is given back.
  virtual void Drop() = 0;
};

}  // namespace KelvorCore::GenericSystems

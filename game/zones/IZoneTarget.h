#pragma once
// A character that can fill zones by standing in them. It pays only while it stands still.
#include <cstdint>

namespace KelvorCore::GenericSystems {

// Marks what a zone target hands over when asked for something to spend.
class IZoneMoney {
 public:
  virtual ~IZoneMoney() = default;
};

class IZoneTarget {
 public:
  virtual ~IZoneTarget() = default;
  // The instance id of the target's scene object: its colliders are recognised by it.
  virtual int32_t InstanceID() const = 0;
  virtual bool IsStationary() const = 0;
  virtual int32_t GetSpendableAmount() const = 0;
  // Something to spend, or nullptr when the target has nothing. Owned by the target.
  virtual IZoneMoney* RequestSpendable() = 0;
};

}  // namespace KelvorCore::GenericSystems

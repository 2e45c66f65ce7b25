#pragma once
// Something a cooldown popup can count down: a name, an image and a duration in seconds.
#include <cstdint>
#include <string>

namespace KelvorCore::GenericSystems {

class ICooldownTarget {
 public:
  virtual ~ICooldownTarget() = default;
  virtual std::string GetName() = 0;
  virtual std::string GetSprite() = 0;
  virtual int32_t GetDuration() = 0;
};

}  // namespace KelvorCore::GenericSystems

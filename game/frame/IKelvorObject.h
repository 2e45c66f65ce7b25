#pragma once
#include <cstdint>

namespace KelvorCore::Scripts {

// An object that KelvorObjectHelper can file under a number.
class IKelvorObject {
 public:
  virtual ~IKelvorObject() = default;
  virtual int32_t InstanceID() const = 0;
  virtual void SetInstanceID(int32_t id) = 0;
};

}  // namespace KelvorCore::Scripts

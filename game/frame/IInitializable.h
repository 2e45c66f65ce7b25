#pragma once

namespace KelvorCore::Scripts {

// Implemented by managers that prepare themselves when the registry first hands them out. The
// registry calls Initialize() each time it registers an instance; implementations that must run
// once guard themselves.
class IInitializable {
 public:
  virtual ~IInitializable() = default;
  virtual void Initialize() = 0;
};

}  // namespace KelvorCore::Scripts

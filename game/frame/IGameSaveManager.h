#pragma once
#include <optional>

namespace KelvorCore::Scripts {

// Keeps one progress record of type T across runs of the app.
template <class T>
class IGameSaveManager {
 public:
  virtual ~IGameSaveManager() = default;
  // Replaces the stored record with `data`.
  virtual void Save(const T& data) = 0;
  // The stored record, or nothing when there is none to use.
  virtual std::optional<T> Load() = 0;
};

}  // namespace KelvorCore::Scripts

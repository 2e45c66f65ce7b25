#pragma once
// The engine service that plays tweens: normal tweens in the frame's tween phase (after Update,
// routines and delayed calls, before LateUpdate), fixed tweens in every fixed step after
// FixedUpdate. It is added to the running engine by the first tween made; the engine owns it.
// When the engine shuts down, tweens still alive are dropped without callbacks.
#include <cstddef>
#include <memory>

#include "engine/core/EngineService.h"

namespace engine::tween {

namespace detail {
class TweenStore;
}

class TweenManager final : public EngineService {
 public:
  TweenManager();
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The running engine's tween service, added on first use. Transient: do not keep.
  static TweenManager& Get();
  // The same, or nullptr when the running engine has none (or no engine runs).
  static TweenManager* TryGet();

  void OnFixedTweens() override;
  void OnTweens() override;

  // Live tweens, nested ones included.
  size_t activeCount() const;
  // Kills every top-level tween (OnKill runs); with complete they first jump to their end.
  // Returns how many were killed.
  int KillAll(bool complete = false);

  // Engine-internal: the pool that handles and factories work on.
  detail::TweenStore& store() { return *_store; }

 private:
  std::unique_ptr<detail::TweenStore> _store;
};

}  // namespace engine::tween

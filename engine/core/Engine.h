#pragma once
// The engine: scenes, services, time, routines and delayed calls. One instance drives the game;
// Tick(dt) runs one frame in the fixed order:
//   1. services' OnFrameStart (input)
//   2. fixed steps at fixedDeltaTime for the accumulated scaled time: pending Starts,
//      FixedUpdate, fixed tweens, physics and triggers, routines waiting for the fixed update
//   3. pending Starts, Update, routines (frames, seconds, predicates), delayed calls, tweens,
//      LateUpdate
//   4. render, end-of-frame routines, destruction of marked objects, queued scene loads
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/EngineService.h"

namespace engine {

class Scene;

struct EngineSettings {
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int targetFrameRate = 60;
  uint32_t randomSeed = 0;  // 0 leaves the shared random generator as it is
};

namespace detail {
class EngineState;
}

class Engine {
 public:
  explicit Engine(const EngineSettings& settings = {});
  // Tears down every scene (OnDisable, OnDestroy), then the services.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine. There is at most one at a time.
  static Engine& Instance();
  static Engine* TryInstance();

  // Runs one frame of `deltaSeconds` (unscaled).
  void Tick(float deltaSeconds);

  int targetFrameRate() const;
  void SetTargetFrameRate(int fps);

  // Adds a service; the engine owns it. Transient reference.
  template <class T>
  T& AddService(std::unique_ptr<T> service) {
    T& ref = *service;
    AddServiceImpl(typeid(T), std::move(service));
    return ref;
  }
  template <class T, class... Args>
  T& EmplaceService(Args&&... args) {
    return AddService(std::make_unique<T>(std::forward<Args>(args)...));
  }
  template <class T>
  T* GetService() const {
    return static_cast<T*>(GetServiceImpl(typeid(T)));
  }
  template <class T>
  T& GetOrAddService() {
    if (T* s = GetService<T>()) return *s;
    return EmplaceService<T>();
  }

  // Application notifications, forwarded to every active behaviour.
  void SendApplicationFocus(bool hasFocus);
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  detail::EngineState& state() { return *_state; }

 private:
  void AddServiceImpl(std::type_index type, std::unique_ptr<EngineService> service);
  EngineService* GetServiceImpl(std::type_index type) const;
  std::unique_ptr<detail::EngineState> _state;
};

}  // namespace engine

#pragma once
// Internal state of the running engine, shared by the core's translation units only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/EngineService.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/detail/ScratchVectors.h"
#include "engine/core/SceneManager.h"
#include "engine/core/detail/LifecycleAccess.h"
#include "engine/core/detail/RoutineScheduler.h"

namespace engine {
class Engine;
class Scene;
class GameObject;
namespace detail {

// A list of behaviours receiving one per-frame call, with O(1) removal while it is iterated.
class CallbackList {
 public:
  explicit CallbackList(int slot) : _slot(slot) {}
  void Add(Behaviour& b);
  void Remove(Behaviour& b);
  // Calls every behaviour present when the pass began; drops those that turn out not to
  // override `step`.
  template <class F>
  void ForEach(F call, uint8_t step);
  size_t size() const { return _items.size() - _holes; }

 private:
  void Compact();
  int _slot;
  std::vector<Behaviour*> _items;
  size_t _holes = 0;
  int _iterating = 0;
};

struct InvokeEntry {
  Behaviour* owner;
  Behaviour::InvokeKey key;
  Behaviour::InvokeThunk call;
  double due;
  float repeat;
  uint64_t sequence;
  bool cancelled = false;
};

struct DelayedDestroy {
  uint32_t handleIndex;
  uint32_t handleGeneration;
  double due;
};

class EngineState {
 public:
  EngineState();
  ~EngineState();

  Engine* owner = nullptr;

  // Time.
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  float timeScale = 1.0f;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  double accumulator = 0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
  int targetFrameRate = 60;

  // Scenes, in load order; the persistent scene (if any) is one of them.
  std::vector<std::unique_ptr<Scene>> scenes;
  Scene* activeScene = nullptr;
  Scene* persistentScene = nullptr;
  Scene& EnsureActiveScene();
  Scene& EnsurePersistentScene();
  std::vector<Scene*> scenesToUnload;
  struct PendingLoad {
    SceneManager::LoadRequest request;
    LoadSceneMode mode;
  };
  std::vector<PendingLoad> pendingLoads;
  SceneManager::Loader loader;
  SceneManager::Resolver resolver;
  Event<Scene&> sceneLoaded;
  Event<Scene&> sceneUnloaded;

  // Behaviours.
  CallbackList fixedUpdates{0};
  CallbackList updates{1};
  CallbackList lateUpdates{2};
  std::vector<Behaviour*> pendingStarts;
  void AddPendingStart(Behaviour& b);
  void RemovePendingStart(Behaviour& b);
  void RunPendingStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();

  RoutineScheduler routines;

  std::vector<InvokeEntry> invokes;
  uint64_t invokeSequence = 0;
  std::vector<size_t> invokeScratch;
  void RunInvokes();
  void CancelInvokes(const Behaviour& owner);

  // Destruction at the end of the frame.
  std::vector<Ref<Object>> destroyQueue;
  std::vector<DelayedDestroy> delayedDestroys;
  ScratchVectors<DelayedDestroy> dueScratch;
  ScratchVectors<Ref<Object>> destroyBatches;
  void RunDestruction();
  void UnloadNow(Scene& scene);
  void RunPendingLoads();

  // Services.
  std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>> services;
};

EngineState& CurrentState();
EngineState* TryCurrentState();


}  // namespace detail
}  // namespace engine

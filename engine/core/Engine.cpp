/*
 * Drives the game one frame at a time and owns the lifetime of scenes and services through a
 * single EngineState. The Engine constructor publishes that state in a file-level pointer, which
 * CurrentState hands to the rest of the engine, so an Engine must exist before such calls are
 * made. Tick turns the frame time into scaled time, spends it in fixed steps, then runs updates,
 * rendering, destruction and queued scene loads. Scenes leave through UnloadNow, whether a load
 * replaces them or the engine shuts down.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/detail/EngineState.h"
#include "engine/math/Random.h"

namespace engine {
namespace detail {
namespace {
// Does not own the state. It stays set until the end of the Engine destructor, so teardown
// callbacks can still reach the engine.
EngineState* g_state = nullptr;

template <class F>
void ForEachService(EngineState& state, F call) {
  // Index loop: a service may add another service while it runs. A service that throws (game
  // callbacks it raises, such as input events) is logged and the frame goes on.
  for (size_t i = 0; i < state.services.size(); ++i) {
    // The try sits inside the loop so that the services after a throwing one still get their call.
    try {
      call(*state.services[i].second);
    } catch (const std::exception& e) {
      Log::Error(std::string("Engine service: ") + e.what());
    }
  }
}

// Depth first, parents before children. An inactive object ends the descent, since nothing below
// it can be active in the hierarchy.
void CollectBehaviours(GameObject& object, std::vector<Ref<Behaviour>>& out) {
  if (!object.activeInHierarchy()) return;
  for (const auto& c : object.components()) {
    if (auto* b = ComponentCast<Behaviour>(c.get()); b != nullptr && b->isActiveAndEnabled()) out.emplace_back(*b);
  }
  Transform& t = object.transform();
  for (size_t i = 0; i < t.childCount(); ++i) CollectBehaviours(t.GetChild(i).gameObject(), out);
}

template <class F>
void ForEachActiveBehaviour(EngineState& state, F call) {
  // All behaviours are gathered before the first call, because a callback may change the hierarchy
  // being walked. The Ref and the second activity check below skip those that earlier callbacks
  // destroyed or disabled.
  std::vector<Ref<Behaviour>> behaviours;
  for (auto& scene : state.scenes) {
    for (GameObject* root : scene->GetRootGameObjects()) CollectBehaviours(*root, behaviours);
  }
  for (const Ref<Behaviour>& ref : behaviours) {
    if (Behaviour* b = ref.get(); b != nullptr && b->isActiveAndEnabled()) {
      try {
        call(*b);
      } catch (const std::exception& e) {
        Log::Error(std::string("Application callback: ") + e.what(), b);
      }
    }
  }
}
}  // namespace

EngineState& CurrentState() {
  KV_ASSERT(g_state != nullptr, "no engine is running");
  return *g_state;
}
EngineState* TryCurrentState() { return g_state; }

EngineState::EngineState() = default;
EngineState::~EngineState() = default;

// Creates a scene on demand, so GameObject::Create without a parent works before any scene is
// loaded.
Scene& EngineState::EnsureActiveScene() {
  if (activeScene == nullptr) {
    scenes.push_back(std::make_unique<Scene>("Untitled"));
    activeScene = scenes.back().get();
  }
  return *activeScene;
}

// This scene sits in the same list as the others, but a Single load spares it and UnloadNow does
// not pick it as the next active scene.
Scene& EngineState::EnsurePersistentScene() {
  if (persistentScene == nullptr) {
    scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad"));
    persistentScene = scenes.back().get();
  }
  return *persistentScene;
}

void EngineState::UnloadNow(Scene& scene) {
  auto it = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == &scene; });
  if (it == scenes.end()) return;
  // Raised before anything is destroyed, so handlers still find the scene's objects in place.
  sceneUnloaded.Raise(scene);
  // Roots may be added by teardown callbacks; keep going until the scene is empty.
  while (!scene.GetRootGameObjects().empty()) {
    LifecycleAccess::DestroyGameObjectNow(*scene.GetRootGameObjects().front());
  }
  scene._loaded = false;
  // Searched again because teardown callbacks may have created scenes, and a vector that grows
  // invalidates the earlier iterator.
  it = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == &scene; });
  // Keeps the Scene alive until the function returns, since its address is still compared below
  // while the pointers to it are cleared.
  std::unique_ptr<Scene> owned = std::move(*it);
  scenes.erase(it);
  if (activeScene == &scene) activeScene = nullptr;
  if (persistentScene == &scene) persistentScene = nullptr;
  // A scene queued twice for unloading would otherwise be reached again by RunDestruction through
  // a dangling pointer.
  std::erase(scenesToUnload, &scene);
  // The first remaining scene that is not the persistent one takes over. If there is none,
  // activeScene stays null until EnsureActiveScene makes a new one.
  if (activeScene == nullptr) {
    for (auto& s : scenes) {
      if (s.get() != persistentScene) {
        activeScene = s.get();
        break;
      }
    }
  }
}

void EngineState::RunPendingLoads() {
  while (!pendingLoads.empty()) {
    // The entry leaves the queue before it is processed, so callbacks may queue more loads. Those
    // are handled by this same loop.
    PendingLoad load = std::move(pendingLoads.front());
    pendingLoads.erase(pendingLoads.begin());
    if (load.mode == LoadSceneMode::Single) {
      // Copied to a separate list because UnloadNow erases from scenes.
      std::vector<Scene*> old;
      for (auto& s : scenes) {
        if (s.get() != persistentScene) old.push_back(s.get());
      }
      for (Scene* s : old) UnloadNow(*s);
    }
    scenes.push_back(std::make_unique<Scene>(load.request.name, load.request.buildIndex));
    Scene& scene = *scenes.back();
    Scene* previousActive = activeScene;
    // Active before the loader runs, so objects created without a parent during the load land in
    // this scene.
    activeScene = &scene;
    const std::string error = loader(load.request, scene);
    if (!error.empty()) {
      Log::Error("Scene '" + load.request.name + "' failed to load: " + error);
      UnloadNow(scene);
      // After a Single load previousActive is normally null, because the old scenes were unloaded
      // before it was read. The search covers a scene that went away during the load; the pointer
      // is only compared, not followed.
      if (previousActive != nullptr &&
          std::any_of(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == previousActive; })) {
        activeScene = previousActive;
      }
      continue;
    }
    sceneLoaded.Raise(scene);
  }
}

}  // namespace detail

Engine::Engine(const EngineSettings& settings) : _state(std::make_unique<detail::EngineState>()) {
  KV_ASSERT(detail::g_state == nullptr, "only one engine may run at a time");
  detail::g_state = _state.get();
  _state->owner = this;
  _state->fixedDeltaTime = settings.fixedDeltaTime;
  _state->maximumDeltaTime = settings.maximumDeltaTime;
  _state->targetFrameRate = settings.targetFrameRate;
  if (settings.randomSeed != 0) Random::InitState(settings.randomSeed);
}

Engine::~Engine() {
  detail::EngineState& state = *_state;
  // Loads still queued at shutdown are dropped, not run.
  state.pendingLoads.clear();
  // Scenes go first, newest first, so services (physics, rendering) still exist for callbacks.
  while (!state.scenes.empty()) state.UnloadNow(*state.scenes.back());
  // Teardown callbacks may have queued more objects, but every scene is gone by now, so the
  // entries have nothing left to destroy.
  state.destroyQueue.clear();
  while (!state.services.empty()) state.services.pop_back();
  // Cleared after the services, so their destructors can still call CurrentState.
  detail::g_state = nullptr;
}

Engine& Engine::Instance() {
  KV_ASSERT(detail::g_state != nullptr, "no engine is running");
  return *detail::g_state->owner;
}

Engine* Engine::TryInstance() { return detail::g_state ? detail::g_state->owner : nullptr; }

int Engine::targetFrameRate() const { return _state->targetFrameRate; }
// Only stores the value: Tick does no waiting of its own.
void Engine::SetTargetFrameRate(int fps) { _state->targetFrameRate = fps; }

void Engine::AddServiceImpl(std::type_index type, std::unique_ptr<EngineService> service) {
  _state->services.emplace_back(type, std::move(service));
}

// Matches the exact type the service was added under, so asking for a base class does not find it.
// With two of the same type, the first added wins.
EngineService* Engine::GetServiceImpl(std::type_index type) const {
  for (const auto& [t, s] : _state->services) {
    if (t == type) return s.get();
  }
  return nullptr;
}

void Engine::Tick(float deltaSeconds) {
  detail::EngineState& s = *_state;
  const float dt = std::max(0.0f, deltaSeconds);
  s.unscaledDeltaTime = dt;
  // The cap applies before the scale, and only to scaled time. With a maximum of 0.25 and a scale
  // of 2, a 1 second frame adds 0.5 to time but 1 to unscaledTime.
  s.deltaTime = std::min(dt, s.maximumDeltaTime) * s.timeScale;
  s.unscaledTime += dt;
  s.time += s.deltaTime;

  // 1. Input and other frame-start work.
  detail::ForEachService(s, [](EngineService& service) { service.OnFrameStart(); });

  // 2. Fixed steps for the accumulated scaled time.
  s.accumulator += s.deltaTime;
  const double step = s.fixedDeltaTime;
  // Time left over carries into the next frame: 0.05 seconds with a step of 0.02 runs two steps
  // and keeps 0.01. The tolerance runs a step that rounding left just short, and a step of zero or
  // less would never end the loop.
  while (step > 0 && s.accumulator + 1e-9 >= step) {
    s.accumulator -= step;
    s.fixedTime += step;
    s.inFixedStep = true;
    // Routines see fixed time during the step; the clock is set back to frame time before the
    // updates.
    s.routines.SetClock(s.frameCount, s.fixedTime, s.unscaledTime);
    s.RunPendingStarts();
    s.RunFixedUpdates();
    detail::ForEachService(s, [](EngineService& service) { service.OnFixedTweens(); });
    detail::ForEachService(s, [](EngineService& service) { service.OnPhysicsStep(); });
    s.routines.ResumeFixedUpdateWaits();
    s.inFixedStep = false;
  }
  // The tolerance above can leave a tiny negative remainder.
  if (s.accumulator < 0) s.accumulator = 0;

  // 3. The frame's updates.
  s.routines.SetClock(s.frameCount, s.time, s.unscaledTime);
  // Needed again here, since a short frame may run no fixed step and a step may have enabled new
  // behaviours.
  s.RunPendingStarts();
  s.RunUpdates();
  s.routines.ResumeFrameWaits();
  s.RunInvokes();
  detail::ForEachService(s, [](EngineService& service) { service.OnTweens(); });
  s.RunLateUpdates();

  // 4. Render, end of frame, destruction, scene loads.
  detail::ForEachService(s, [](EngineService& service) { service.OnRender(); });
  s.routines.ResumeEndOfFrameWaits();
  s.RunDestruction();
  s.RunPendingLoads();
  detail::ForEachService(s, [](EngineService& service) { service.OnFrameEnd(); });
  // Raised last, so the whole frame sees one number.
  ++s.frameCount;
}

void Engine::SendApplicationFocus(bool hasFocus) {
  detail::ForEachActiveBehaviour(*_state, [&](Behaviour& b) { detail::LifecycleAccess::OnApplicationFocus(b, hasFocus); });
}

void Engine::SendApplicationPause(bool paused) {
  detail::ForEachActiveBehaviour(*_state, [&](Behaviour& b) { detail::LifecycleAccess::OnApplicationPause(b, paused); });
}

void Engine::SendApplicationQuit() {
  detail::ForEachActiveBehaviour(*_state, [](Behaviour& b) { detail::LifecycleAccess::OnApplicationQuit(b); });
}

}  // namespace engine

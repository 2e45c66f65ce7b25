/*
 * Static front end to the scene data in the current EngineState. Unloads and loads are only queued
 * here, so the scenes stay as they are when the call returns, whereas creating a scene or moving
 * objects between scenes takes effect at once. A load request must pass the resolver before it
 * enters the queue.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/detail/EngineState.h"

namespace engine {

using detail::CurrentState;

void SceneManager::SetLoader(Loader loader, Resolver resolver) {
  CurrentState().loader = std::move(loader);
  CurrentState().resolver = std::move(resolver);
}

Scene& SceneManager::CreateScene(std::string name) {
  detail::EngineState& state = CurrentState();
  state.scenes.push_back(std::make_unique<Scene>(std::move(name)));
  Scene& scene = *state.scenes.back();
  // The first scene created becomes the active one; later ones leave the choice alone.
  if (state.activeScene == nullptr) state.activeScene = &scene;
  return scene;
}

Scene& SceneManager::GetActiveScene() { return CurrentState().EnsureActiveScene(); }

void SceneManager::SetActiveScene(Scene& scene) { CurrentState().activeScene = &scene; }

Scene* SceneManager::GetSceneByName(std::string_view name) {
  for (auto& scene : CurrentState().scenes) {
    if (scene->name() == name) return scene.get();
  }
  return nullptr;
}

size_t SceneManager::sceneCount() {
  detail::EngineState* state = detail::TryCurrentState();
  return state ? state->scenes.size() : 0;
}

Scene& SceneManager::GetSceneAt(size_t index) {
  detail::EngineState& state = CurrentState();
  KV_ASSERT(index < state.scenes.size(), "scene index out of range");
  return *state.scenes[index];
}

// Repeated requests for the same scene are dropped, so it is queued once.
void SceneManager::UnloadScene(Scene& scene) {
  detail::EngineState& state = CurrentState();
  if (std::find(state.scenesToUnload.begin(), state.scenesToUnload.end(), &scene) == state.scenesToUnload.end()) {
    state.scenesToUnload.push_back(&scene);
  }
}

// Ownership moves object by object, because a scene owns children directly and not through their
// parent. Transform links stay untouched; only the top object may be listed as a root, so the
// recursion passes false.
void SceneManager::MoveSubtree(GameObject& object, Scene& from, Scene& to, bool asRoot) {
  std::unique_ptr<GameObject> owned = from.Release(object);
  to.Adopt(std::move(owned), asRoot);
  Transform& t = object.transform();
  for (size_t i = 0; i < t.childCount(); ++i) MoveSubtree(t.GetChild(i).gameObject(), from, to, false);
}

void SceneManager::MoveGameObjectToScene(GameObject& object, Scene& scene) {
  if (&object.scene() == &scene) return;
  // A child is first detached with its world pose kept, as it cannot stay under a parent in
  // another scene. SetParent calls this function only after unlinking the object, so the two do
  // not call each other endlessly.
  if (object.transform().parent() != nullptr) object.transform().SetParent(nullptr, true);
  MoveSubtree(object, object.scene(), scene, true);
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
  // The whole hierarchy moves, starting from its root, even when a child is passed.
  Transform& root = object.transform().root();
  MoveGameObjectToScene(root.gameObject(), CurrentState().EnsurePersistentScene());
}

bool SceneManager::QueueLoad(LoadRequest request, LoadSceneMode mode) {
  detail::EngineState& state = CurrentState();
  // Built before the resolver runs, since that may rewrite the request; errors then name what the
  // caller asked for.
  const std::string what = request.name.empty() ? "with build index " + std::to_string(request.buildIndex)
                                                : "'" + request.name + "'";
  if (!state.loader || !state.resolver) {
    Log::Error("Scene " + what + " cannot be loaded: no scene loader is installed");
    return false;
  }
  if (const std::string error = state.resolver(request); !error.empty()) {
    Log::Error("Scene " + what + " couldn't be loaded: " + error);
    return false;
  }
  state.pendingLoads.push_back({std::move(request), mode});
  return true;
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  return QueueLoad(LoadRequest{std::string(name), -1}, mode);
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  return QueueLoad(LoadRequest{std::string(), buildIndex}, mode);
}

Event<Scene&>& SceneManager::sceneLoaded() { return CurrentState().sceneLoaded; }
Event<Scene&>& SceneManager::sceneUnloaded() { return CurrentState().sceneUnloaded; }

}  // namespace engine

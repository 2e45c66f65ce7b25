#pragma once
// The loaded scenes of the running engine. Loading scenes from files is provided by a loader that
// the data layer installs; without one, LoadScene reports an error.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

class GameObject;
class Scene;

enum class LoadSceneMode { Single, Additive };

class SceneManager {
 public:
  // Builds the content of `scene` from the scene named (or numbered) by the request. Returns an
  // error text, empty on success; on failure the scene must be left empty.
  struct LoadRequest {
    std::string name;  // empty when loading by build index
    int buildIndex = -1;
  };
  using Loader = std::function<std::string(const LoadRequest& request, Scene& scene)>;
  // Resolves a build index or a name to the scene's name and build index, and checks that the
  // scene can be built: returns why not (unknown scene, bad data), empty when it can. Runs when
  // LoadScene is called, so a scene that cannot load never unloads the current ones.
  using Resolver = std::function<std::string(LoadRequest& request)>;
  static void SetLoader(Loader loader, Resolver resolver);

  static Scene& CreateScene(std::string name);
  // The scene new objects go to. Transient reference.
  static Scene& GetActiveScene();
  static void SetActiveScene(Scene& scene);
  static Scene* GetSceneByName(std::string_view name);
  static size_t sceneCount();
  static Scene& GetSceneAt(size_t index);
  // Destroys every object of the scene (OnDisable, OnDestroy) at the end of the frame.
  static void UnloadScene(Scene& scene);
  static void MoveGameObjectToScene(GameObject& object, Scene& scene);
  // Keeps a root object alive across single-mode scene loads.
  static void DontDestroyOnLoad(GameObject& object);

  // Loads at the end of the current frame: in single mode every scene but the persistent one is
  // unloaded first. Returns false (and logs, changing nothing) when the scene is unknown, its
  // data is bad or no loader is set.
  static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

  // Raised after a scene has been loaded from data / before a scene is unloaded.
  static Event<Scene&>& sceneLoaded();
  static Event<Scene&>& sceneUnloaded();

 private:
  static void MoveSubtree(GameObject& object, Scene& from, Scene& to, bool asRoot);
  static bool QueueLoad(LoadRequest request, LoadSceneMode mode);
};

// The first active component of type T over the loaded scenes (roots in order, depth first).
// Transient pointer: keep a Ref<T>.
template <class T>
T* FindObjectOfType();
template <class T>
std::vector<T*> FindObjectsOfType();

}  // namespace engine

#include "engine/core/detail/FindObjects.h"

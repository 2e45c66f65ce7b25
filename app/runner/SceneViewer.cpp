#include "app/runner/SceneViewer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Json.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

namespace kelvor::app {
namespace {

// Circles the viewed content at a fixed height, always looking at its centre.
class OrbitCamera final : public engine::Behaviour {
 public:
  engine::Vector3 center;
  float distance = 12.0f;
  float degreesPerSecond = 20.0f;

 protected:
  void Update() override {
    _angle += degreesPerSecond * engine::Time::deltaTime();
    const float radians = _angle * engine::Mathf::Deg2Rad;
    const engine::Vector3 offset(std::sin(radians) * distance, distance * 0.6f, -std::cos(radians) * distance);
    transform().SetPosition(center + offset);
    transform().LookAt(center);
  }

 private:
  float _angle = 0;
};

void Encapsulate(engine::Transform& t, engine::Bounds& bounds, bool& any) {
  if (!any) {
    bounds = engine::Bounds(t.position(), engine::Vector3::zero());
    any = true;
  } else {
    bounds.Encapsulate(t.position());
  }
  for (size_t i = 0; i < t.childCount(); ++i) Encapsulate(t.GetChild(i), bounds, any);
}

}  // namespace

bool BuildSceneViewer(engine::AssetDatabase& database, const std::string& path) {
  // A scene holds "roots", a prefab or level does not. Loading by what the file holds, once,
  // keeps the errors those of the right loader (a second try as the other kind would bury a
  // prefab's cycle under "unknown key" errors of the scene loader).
  engine::DataResult<std::string> text = database.ReadText(path);
  if (!text) {
    engine::Log::Error(text.ErrorText());
    return false;
  }
  engine::DataResult<engine::JsonValue> json = engine::ParseJson(text.value(), path);
  if (!json) {
    engine::Log::Error(json.ErrorText());
    return false;
  }
  const bool looksLikeScene = json.value().isObject() && json.value().Find("roots") != nullptr;
  auto loaded = looksLikeScene ? database.LoadScene(path) : database.LoadPrefab(path);
  if (!loaded) {
    engine::Log::Error(loaded.ErrorText());
    return false;
  }
  engine::Scene& scene = engine::SceneManager::CreateScene("View");
  engine::SceneManager::SetActiveScene(scene);
  std::vector<engine::Ref<engine::GameObject>> roots;
  if (looksLikeScene) {
    engine::detail::BuildScene(*loaded.value(), scene);
    for (engine::GameObject* root : scene.GetRootGameObjects()) roots.emplace_back(*root);
  } else {
    roots.emplace_back(engine::Instantiate(*loaded.value(), engine::Vector3::zero(), engine::Quaternion::identity()));
  }

  engine::Bounds bounds;
  bool any = false;
  for (auto& root : roots) {
    if (root) Encapsulate(root->transform(), bounds, any);
  }

  engine::GameObject& light = engine::GameObject::Create("Viewer Light");
  light.transform().SetEulerAngles({50, -30, 0});
  light.AddComponent<engine::render::Light>();

  engine::GameObject& cameraObject = engine::GameObject::Create("Viewer Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<engine::render::Camera>();
  auto& orbit = cameraObject.AddComponent<OrbitCamera>();
  orbit.center = bounds.center;
  const engine::Vector3 size = bounds.size();
  orbit.distance = std::max(8.0f, std::max(size.x, std::max(size.y, size.z)) * 0.9f);
  engine::Log::Info("Viewing " + path);
  return true;
}

}  // namespace kelvor::app

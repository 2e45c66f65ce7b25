/*
 * Loads one JSON content file, tells from its top-level keys whether it is a prefab or a scene,
 * builds it into a new active scene and adds a light and a camera. The framing follows from the
 * content: its world box is measured first, then the box's shape and the camera's field of view
 * decide the angle, the distance and whether the camera turns. From then on OrbitCamera places the
 * camera in its Update.
 */
#include "app/runner/SceneViewer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentPath.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Json.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"

namespace kelvor::app {
namespace {

namespace fs = std::filesystem;

// Circles the viewed content at a fixed elevation and distance, always looking at its centre.
class OrbitCamera final : public engine::Behaviour {
 public:
  engine::Vector3 center;
  float distance = 12.0f;
  float elevationDegrees = 30.0f;
  float degreesPerSecond = 20.0f;

 protected:
  void Update() override {
    // Angle 0 puts the camera on the -z side, the side FitDistance measures from, and at 0 degrees
    // per second it stays there. With distance 12 and elevation 30 the offset at angle 0 is about
    // (0, 6, -10.4); 20 degrees per second make a full turn in 18 seconds.
    _angle += degreesPerSecond * engine::Time::deltaTime();
    const float around = _angle * engine::Mathf::Deg2Rad;
    const float up = elevationDegrees * engine::Mathf::Deg2Rad;
    const float flat = std::cos(up) * distance;
    const engine::Vector3 offset(std::sin(around) * flat, std::sin(up) * distance, -std::cos(around) * flat);
    transform().SetPosition(center + offset);
    transform().LookAt(center);
  }

 private:
  float _angle = 0;
};

enum class FileKind { Prefab, Scene, SceneList, Other };

// The first matching key decides, so the order matters: a document with both "roots" and
// "children" counts as a scene.
FileKind KindOf(const engine::JsonValue& doc) {
  if (!doc.isObject()) return FileKind::Other;
  if (doc.Find("scenes") != nullptr) return FileKind::SceneList;
  if (doc.Find("roots") != nullptr) return FileKind::Scene;
  if (doc.Find("components") != nullptr || doc.Find("children") != nullptr || doc.Find("prefab") != nullptr) {
    return FileKind::Prefab;
  }
  return FileKind::Other;
}

FileKind KindOf(const engine::AssetDatabase& database, const std::string& path) {
  auto text = database.ReadText(path);
  if (!text) return FileKind::Other;
  auto json = engine::ParseJson(text.value(), path);
  return json ? KindOf(json.value()) : FileKind::Other;
}

// Every file of the content folder --view can show, as content-relative paths.
std::vector<std::string> ViewableFiles(const engine::AssetDatabase& database) {
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(database.contentRoot(), ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    const std::string path = it->path().lexically_relative(database.contentRoot()).generic_string();
    const FileKind kind = KindOf(database, path);
    if (kind == FileKind::Prefab || kind == FileKind::Scene) files.push_back(path);
  }
  std::sort(files.begin(), files.end());
  return files;
}

void LogWhatCanBeShown(const engine::AssetDatabase& database) {
  std::string list;
  for (const std::string& file : ViewableFiles(database)) list += "\n  " + file;
  engine::Log::Info("--view shows a prefab, scene or level file of " + database.contentRoot().string() +
                    " (the content/ prefix and absolute paths inside it work too):" + list);
}

// The world box around what the objects draw, or around their positions when nothing draws.
engine::Bounds BoundsOf(const std::vector<engine::Ref<engine::GameObject>>& roots) {
  engine::Bounds bounds;
  bool any = false;
  // The first box replaces the default one; growing the default would count its own place as
  // content.
  auto add = [&](const engine::Bounds& b) {
    if (any) {
      bounds.Encapsulate(b);
    } else {
      bounds = b;
      any = true;
    }
  };
  for (const auto& root : roots) {
    if (!root) continue;
    for (auto* renderer : root->GetComponentsInChildren<engine::render::Renderer>()) add(renderer->bounds());
  }
  if (any) return bounds;
  // Nothing draws, so every transform under the roots adds a box of zero size at its position.
  std::vector<engine::Transform*> open;
  for (const auto& root : roots) {
    if (root) open.push_back(&root->transform());
  }
  while (!open.empty()) {
    engine::Transform* t = open.back();
    open.pop_back();
    add(engine::Bounds(t->position(), engine::Vector3::zero()));
    for (size_t i = 0; i < t->childCount(); ++i) open.push_back(&t->GetChild(i));
  }
  return bounds;
}

// The distance at which a camera behind `bounds` (on -z), `elevation` degrees up and looking at
// its centre, sees all eight corners inside its field of view with a small margin.
float FitDistance(const engine::Bounds& bounds, float elevationDegrees, float halfVertical, float halfHorizontal) {
  const float up = elevationDegrees * engine::Mathf::Deg2Rad;
  const engine::Vector3 back(0.0f, std::sin(up), -std::cos(up));  // from the centre to the camera
  const engine::Vector3 forward = back * -1.0f;
  // This would have no length if the camera looked straight down, so the elevation must stay below
  // 90 degrees.
  const engine::Vector3 right = engine::Vector3::Cross(engine::Vector3(0, 1, 0), forward).normalized();
  const engine::Vector3 cameraUp = engine::Vector3::Cross(forward, right).normalized();
  const float tanV = std::tan(halfVertical) * 0.92f, tanH = std::tan(halfHorizontal) * 0.92f;
  // Tries one distance. The three low bits of `corner` pick the sign on each axis, and a corner
  // passes when its sideways and vertical offsets stay within 92 % of what the view covers at its
  // depth. One level with the eye or behind it fails.
  auto fits = [&](float distance) {
    const engine::Vector3 eye = bounds.center + back * distance;
    for (int corner = 0; corner < 8; ++corner) {
      const engine::Vector3 p = bounds.center + engine::Vector3((corner & 1 ? 1.0f : -1.0f) * bounds.extents.x,
                                                                (corner & 2 ? 1.0f : -1.0f) * bounds.extents.y,
                                                                (corner & 4 ? 1.0f : -1.0f) * bounds.extents.z);
      const engine::Vector3 v = p - eye;
      const float depth = engine::Vector3::Dot(v, forward);
      if (depth <= 0.0f) return false;
      if (std::abs(engine::Vector3::Dot(v, right)) > depth * tanH) return false;
      if (std::abs(engine::Vector3::Dot(v, cameraUp)) > depth * tanV) return false;
    }
    return true;
  };
  // Doubling finds an upper end that fits, or stops at 131072, the first power of two past 1e5.
  float low = 0.5f, high = 1.0f;
  while (!fits(high) && high < 1e5f) high *= 2.0f;
  // `high` moves just to distances that fit, so returning it rather than `low` errs on the far
  // side.
  for (int i = 0; i < 40; ++i) {
    const float mid = (low + high) * 0.5f;
    (fits(mid) ? high : low) = mid;
  }
  return high;
}

}  // namespace

// Every failure returns before CreateScene, so a false result leaves the active scene unchanged.
bool BuildSceneViewer(engine::AssetDatabase& database, const std::string& argument) {
  auto resolved = engine::ContentPathOf(database, argument);
  if (!resolved) {
    engine::Log::Error("--view: " + resolved.ErrorText());
    LogWhatCanBeShown(database);
    return false;
  }
  const std::string path = resolved.value();
  auto text = database.ReadText(path);
  // A failed read passes its problems on as a failed parse, so the one check below covers both.
  auto json = text ? engine::ParseJson(text.value(), path) : engine::DataResult<engine::JsonValue>(text.problems());
  if (!json) {
    engine::Log::Error("--view: " + json.ErrorText());
    return false;
  }
  const FileKind kind = KindOf(json.value());
  if (kind == FileKind::SceneList || kind == FileKind::Other) {
    engine::Log::Error("--view: " + path + (kind == FileKind::SceneList ? " is the scene list, not a scene" :
                                            " is neither a prefab nor a scene"));
    LogWhatCanBeShown(database);
    return false;
  }
  const bool isScene = kind == FileKind::Scene;
  auto loaded = isScene ? database.LoadScene(path) : database.LoadPrefab(path);
  if (!loaded) {
    // The loader's own account of what is wrong, for the kind of file it is.
    engine::Log::Error("--view: " + loaded.ErrorText());
    return false;
  }
  engine::Scene& scene = engine::SceneManager::CreateScene("View");
  // Instantiate and GameObject::Create below are given no scene, so the new one is made active
  // first.
  engine::SceneManager::SetActiveScene(scene);
  std::vector<engine::Ref<engine::GameObject>> roots;
  if (isScene) {
    engine::detail::BuildScene(*loaded.value(), scene);
    for (engine::GameObject* root : scene.GetRootGameObjects()) roots.emplace_back(*root);
  } else {
    roots.emplace_back(engine::Instantiate(*loaded.value(), engine::Vector3::zero(), engine::Quaternion::identity()));
  }
  // Measured from the content's own roots, gathered before the light and camera exist, so those
  // two do not widen the box.
  const engine::Bounds bounds = BoundsOf(roots);

  engine::GameObject& light = engine::GameObject::Create("Viewer Light");
  light.transform().SetEulerAngles({50, -30, 0});
  light.AddComponent<engine::render::Light>();

  engine::GameObject& cameraObject = engine::GameObject::Create("Viewer Camera");
  cameraObject.SetTag("MainCamera");
  auto& camera = cameraObject.AddComponent<engine::render::Camera>();
  auto& orbit = cameraObject.AddComponent<OrbitCamera>();
  orbit.center = bounds.center;
  // Flat and long things (a level, a row of tiles) are seen from high behind their start, held
  // still so the whole length fills the picture; anything else orbits at a lower angle with its
  // whole bounding sphere inside the narrower field of view, so no turn cuts it off.
  const engine::Vector3 size = bounds.size();
  const float halfVertical = camera.fieldOfView * 0.5f * engine::Mathf::Deg2Rad;
  // The horizontal half angle comes from the vertical one and the aspect: a field of view of 60
  // degrees at aspect 0.5 gives atan(0.577 * 0.5), about 16 degrees. The floor of 0.1 keeps the
  // angle above zero.
  const float halfHorizontal = std::atan(std::tan(halfVertical) * std::max(0.1f, camera.aspect()));
  const float radius = std::max(0.5f, bounds.extents.magnitude());
  // A level of 10 x 1 x 100 is flat (1 < 25) and long (100 > 30), so it is held still at 60
  // degrees; a 20 x 1 x 20 field is flat but not long and still turns.
  const bool flat = size.y < 0.25f * std::max(size.x, size.z);
  const bool longTrack = flat && size.z > 3.0f * size.x;
  orbit.elevationDegrees = flat ? 60.0f : 25.0f;
  if (longTrack) {
    orbit.degreesPerSecond = 0.0f;
    orbit.distance = FitDistance(bounds, orbit.elevationDegrees, halfVertical, halfHorizontal);
  } else {
    // The sphere touches the edge of the view at radius / sin(half angle). A 2 x 2 x 2 cube has
    // radius 1.73; at a half angle of 16.1 degrees that gives 6.2, or 6.6 with the 5 % margin.
    orbit.distance = radius / std::sin(std::min(halfVertical, halfHorizontal)) * 1.05f;
  }
  // Reaches past the back of the sphere at distance + radius, with one more radius to spare; a
  // larger existing value is kept.
  camera.farClipPlane = std::max(camera.farClipPlane, orbit.distance + radius * 2.0f);
  char line[200];
  std::snprintf(line, sizeof line, ": bounds %.1f x %.1f x %.1f around (%.1f, %.1f, %.1f), camera %.1f away at %.0f degrees",
                size.x, size.y, size.z, bounds.center.x, bounds.center.y, bounds.center.z, orbit.distance,
                orbit.elevationDegrees);
  engine::Log::Info("Viewing " + path + line);
  return true;
}

}  // namespace kelvor::app

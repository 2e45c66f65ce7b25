#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"

using engine::Vector3;
using engine::render::Camera;
using engine::render::RenderService;
using engine::render::RenderSettings;

namespace {

class CameraTest : public ::testing::Test {
 protected:
  engine::Engine engine;

  void Screen(int width, int height) {
    RenderSettings s;
    s.width = width;
    s.height = height;
    engine.EmplaceService<RenderService>(s);
  }
  Camera& MakeCamera(Vector3 position, Vector3 euler, float fov = 90.0f, const char* tag = "MainCamera") {
    engine::GameObject& go = engine::GameObject::Create("Camera");
    go.SetTag(tag);
    go.transform().SetPosition(position);
    go.transform().SetEulerAngles(euler);
    Camera& c = go.AddComponent<Camera>();
    c.fieldOfView = fov;
    return c;
  }
};

// Worked by hand: with a 90 degree field of view the half height of the view at depth d is d, so
// a point (x, y, d) in front of the camera lands at (x / d, y / d) in normalised coordinates.
TEST_F(CameraTest, WorldToScreenMatchesHandComputedPoints) {
  Screen(200, 200);
  Camera& ahead = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera& down = MakeCamera({0, 10, 0}, {90, 0, 0}, 90.0f, "Untagged");  // looks down, +z up on screen
  Camera& ortho = MakeCamera({0, 0, 0}, {0, 0, 0}, 60.0f, "Untagged");
  ortho.orthographic = true;
  ortho.orthographicSize = 5;
  struct Case {
    Camera* camera;
    Vector3 world;
    Vector3 screen;
  };
  const Case cases[] = {
      {&ahead, {0, 0, 5}, {100, 100, 5}},
      {&ahead, {1, 0, 2}, {150, 100, 2}},
      {&ahead, {0, 1, 1}, {100, 200, 1}},
      {&ahead, {-2, -1, 4}, {50, 75, 4}},
      {&down, {0, 0, 0}, {100, 100, 10}},
      {&down, {1, 0, 0}, {110, 100, 10}},
      {&down, {0, 0, 1}, {100, 110, 10}},
      {&down, {0, 5, 0}, {100, 100, 5}},
      {&ortho, {1, 2, 10}, {120, 140, 10}},
      {&ortho, {-5, -5, 3}, {0, 0, 3}},
  };
  for (const Case& c : cases) {
    const Vector3 s = c.camera->WorldToScreenPoint(c.world);
    EXPECT_TRUE(Vector3::Approximately(s, c.screen, 1e-3f))
        << c.world.x << "," << c.world.y << "," << c.world.z << " -> " << s.x << "," << s.y << "," << s.z;
    EXPECT_TRUE(Vector3::Approximately(c.camera->ScreenToWorldPoint(s), c.world, 1e-3f));
    const Vector3 viewport = c.camera->WorldToViewportPoint(c.world);
    EXPECT_NEAR(viewport.x, c.screen.x / 200.0f, 1e-5f);
    EXPECT_NEAR(viewport.y, c.screen.y / 200.0f, 1e-5f);
  }
  EXPECT_LT(ahead.WorldToScreenPoint({0, 0, -3}).z, 0.0f);  // behind
}

TEST_F(CameraTest, NonSquareScreenAndTheGameCamera) {
  Screen(540, 960);
  // The follow camera of the game view: (0, 7, -8) looking at the runner 8 ahead.
  Camera& cam = MakeCamera({0, 7, -8}, {}, 60.0f);
  cam.transform().LookAt({0, 0, 8});
  // The point looked at is the screen centre, at its distance.
  const Vector3 centre = cam.WorldToScreenPoint({0, 0, 8});
  EXPECT_TRUE(Vector3::Approximately(centre, {270, 480, std::sqrt(49.0f + 256.0f)}, 1e-2f));
  // Right in the world is right on the screen; nearer the camera is lower on the screen.
  EXPECT_GT(cam.WorldToScreenPoint({2, 0, 8}).x, 270.0f);
  EXPECT_LT(cam.WorldToScreenPoint({0, 0, 4}).y, 480.0f);
  EXPECT_FLOAT_EQ(cam.aspect(), 540.0f / 960.0f);
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlane) {
  Screen(200, 200);
  Camera& cam = MakeCamera({1, 2, 3}, {0, 0, 0});
  cam.nearClipPlane = 0.5f;
  const engine::render::Ray centre = cam.ScreenPointToRay({100, 100, 0});
  EXPECT_TRUE(Vector3::Approximately(centre.origin, {1, 2, 3.5f}, 1e-5f));
  EXPECT_TRUE(Vector3::Approximately(centre.direction, {0, 0, 1}, 1e-5f));
  const engine::render::Ray side = cam.ScreenPointToRay({150, 100, 0});
  EXPECT_TRUE(Vector3::Approximately(side.direction, Vector3(0.5f, 0, 1).normalized(), 1e-5f));
  EXPECT_TRUE(Vector3::Approximately(side.GetPoint(std::sqrt(1.25f) * 2), {2.25f, 2, 5.5f}, 1e-4f));

  cam.orthographic = true;
  const engine::render::Ray flat = cam.ScreenPointToRay({150, 100, 0});
  EXPECT_TRUE(Vector3::Approximately(flat.direction, {0, 0, 1}, 1e-5f));
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraElseTheFirst) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = MakeCamera({}, {}, 60, "Untagged");
  EXPECT_EQ(Camera::main(), &first);
  Camera& tagged = MakeCamera({}, {}, 60, "MainCamera");
  Camera& secondTagged = MakeCamera({}, {}, 60, "MainCamera");
  EXPECT_EQ(Camera::main(), &tagged);
  tagged.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &secondTagged);
  secondTagged.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), &first);
  engine::DestroyImmediate(first.gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace

/*
 * Converts points between world, viewport and screen space, using the transform, the camera's
 * fields and the render service's framebuffer size. Nothing is cached, so a changed field or a
 * resized framebuffer counts from the next call. WorldToScreenPoint scales the result of
 * WorldToViewportPoint, and ScreenPointToRay builds on ScreenToWorldPoint. Enabling a camera
 * registers it with the render service, whose list main() searches.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderService.h"
#include "engine/data/ComponentRegistry.h"

namespace engine::render {

Camera* Camera::main() {
  Engine* engine = Engine::TryInstance();
  if (engine == nullptr) return nullptr;
  RenderService* service = engine->GetService<RenderService>();
  if (service == nullptr || service->_cameras.empty()) return nullptr;
  for (Camera* c : service->_cameras) {
    if (c->CompareTag("MainCamera")) return c;
  }
  return service->_cameras.front();
}

int Camera::pixelWidth() const { return RenderService::Get().screenWidth(); }
int Camera::pixelHeight() const { return RenderService::Get().screenHeight(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  return Matrix4x4::WorldToCameraMatrix(t.position(), t.rotation());
}

Matrix4x4 Camera::projectionMatrix() const {
  const float a = aspect();
  if (orthographic) {
    // Size 5 on a 1920 x 1080 framebuffer shows 10 units vertically and about 17.8 horizontally.
    return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                            nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector4 clip = projectionMatrix() * (worldToCameraMatrix() * Vector4(world, 1.0f));
  const Transform& t = transform();
  // Measured along forward instead of taken from clip z, so it is linear, in world units and the
  // same for both projections. ScreenToWorldPoint expects this same depth.
  const float depth = Vector3::Dot(world - t.position(), t.forward());
  // Behind the camera w is negative; dividing still mirrors the point as the projection does,
  // and z tells the caller it is behind.
  const float w = clip.w != 0.0f ? clip.w : 1e-20f;
  // Maps -1..1 to 0..1: a point on the view axis has clip.x = 0 and lands at 0.5.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, depth};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Transform& t = transform();
  const float nx = screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
  const float ny = screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
  Vector3 local;
  if (orthographic) {
    local = {nx * orthographicSize * aspect(), ny * orthographicSize, screen.z};
  } else {
    // Half the view's height at this depth: with 60 degrees and z = 10 it is tan(30°) * 10, about
    // 5.77 units.
    const float halfHeight = std::tan(fieldOfView * 0.5f * 3.14159265358979f / 180.0f) * screen.z;
    local = {nx * halfHeight * aspect(), ny * halfHeight, screen.z};
  }
  // Uses position and rotation only, as worldToCameraMatrix does, so the transform's scale affects
  // neither direction.
  return t.position() + t.rotation() * local;
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  const Transform& t = transform();
  const Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  // Orthographic rays are parallel and differ only in origin. Perspective rays fan out from the
  // camera's position, so their direction needs a near plane away from zero: at 0 the two points
  // would coincide.
  if (orthographic) return {nearPoint, t.forward()};
  return {nearPoint, (nearPoint - t.position()).normalized()};
}

void Camera::OnEnable() { RenderService::Get().Register(*this); }
void Camera::OnDisable() { RenderService::Get().Unregister(*this); }

KV_COMPONENT(Camera, "Camera", KV_FIELD(fieldOfView), KV_FIELD(orthographic), KV_FIELD(orthographicSize),
             KV_FIELD(nearClipPlane), KV_FIELD(farClipPlane), KV_FIELD(clearMode), KV_FIELD(backgroundColor),
             KV_FIELD(skyTopColor), KV_FIELD(skyBottomColor))

}  // namespace engine::render

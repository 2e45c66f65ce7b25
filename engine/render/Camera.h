#pragma once
// The view the scene is drawn from: the camera looks down its transform's forward (+z) with its
// up (+y) on top of the screen. Screen points are framebuffer pixels with the origin at the
// bottom left; their z is the distance in world units in front of the camera (along forward).
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/data/Registration.h"
#include "engine/data/EnumNames.h"

namespace engine::render {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClear : unsigned char {
  SkyGradient,  // vertical gradient from skyTopColor (top of the screen) to skyBottomColor
  SolidColor,   // backgroundColor
};
KV_ENUM_NAMES(CameraClear, SkyGradient, SolidColor)

class Camera final : public Behaviour {
 public:
  KV_COMPONENT_TYPE(Camera);

  Camera() = default;

  float fieldOfView = 60.0f;      // vertical, degrees (perspective)
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units (orthographic)
  float nearClipPlane = 0.3f;     // world units
  float farClipPlane = 1000.0f;
  CameraClear clearMode = CameraClear::SkyGradient;
  Color backgroundColor{0.910f, 0.965f, 1.0f, 1.0f};
  Color skyTopColor{0.561f, 0.827f, 1.0f, 1.0f};     // #8FD3FF
  Color skyBottomColor{0.910f, 0.965f, 1.0f, 1.0f};  // #E8F6FF

  // The first enabled camera tagged "MainCamera", else the first enabled camera; nullptr when
  // there is none. Transient pointer.
  static Camera* main();

  // Framebuffer size in pixels (of the running render service).
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;

  // World point to screen pixels; z is the depth in front of the camera (negative behind it).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // World point to viewport coordinates: (0, 0) bottom left, (1, 1) top right; z as above.
  Vector3 WorldToViewportPoint(Vector3 world) const;
  // Screen pixels plus a depth z in front of the camera to a world point.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // The ray from the camera through a screen point (z ignored); it starts on the near plane.
  Ray ScreenPointToRay(Vector3 screen) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine::render

#pragma once
// Turns the camera to a point of the zone for a while (a gate that opens, say), then back to
// the state it was in.
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneEvent.h"
#include "game/services/CameraStateHelper.h"
#include "game/zones/ZoneComponentBase.h"

namespace KelvorCore::GenericSystems {

class ZoneCameraFocus : public ZoneComponentBase {
 public:
  KV_COMPONENT_TYPE(ZoneCameraFocus);

  engine::Ref<engine::Transform> focusTransform;
  Scripts::CameraStateHelper state = Scripts::CameraStateHelper::Special1;
  float betweenTime = 1.2f;
  float easeInOutTime = 1.0f;
  float focusEndTime = 0.65f;
  engine::SceneEvent<> onFocusEnd;

  // Nothing without a camera manager in the scene.
  void Focus();
  void OnFocusEnd() { onFocusEnd.Invoke(); }
};

}  // namespace KelvorCore::GenericSystems

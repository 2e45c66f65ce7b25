#pragma once
// A camera rig whose child virtual cameras each frame one state. The state comes from an
// animator's current state (animatedTarget) or from SelectState; a change blends from the camera
// that was live to the new one over the default blend time. Every frame (LateUpdate) it moves
// its children and writes the blended pose and lens into the output camera.
//
// State names map to children by `states` (entry i names the state of child camera i; an empty
// or missing entry falls back to the child's object name).
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/CameraPose.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Registration.h"
#include "engine/math/Ease.h"
#include "engine/render/Camera.h"

namespace engine::camera {

class StateDrivenCamera final : public Behaviour {
 public:
  KV_COMPONENT_TYPE(StateDrivenCamera);

  Ref<Transform> follow;  // for the children that name none
  Ref<Transform> lookAt;
  Ref<Animator> animatedTarget;  // empty: states come from SelectState only
  int32_t layerIndex = 0;
  std::vector<std::string> states;
  float defaultBlendTime = 0.5f;  // seconds; 0 cuts
  Ease defaultBlendEase = Ease::InOutQuad;
  Ref<render::Camera> outputCamera;  // empty: the scene's main camera

  // The direct children that carry a VirtualCamera, in child order. Transient pointers.
  std::vector<VirtualCamera*> ChildCameras() const;
  // The child that frames `state`, or nullptr.
  VirtualCamera* CameraForState(std::string_view state) const;

  // Makes `state` the live one (blending unless it is the first); an unknown state is logged and
  // changes nothing. With an animated target, the animator's state wins again next frame.
  void SelectState(std::string_view state);
  const std::string& selectedState() const { return _selectedState; }

  // The camera being blended to or held. Transient.
  VirtualCamera* LiveCamera() const { return _live.get(); }
  bool IsBlending() const { return _blending; }
  // 0..1 through the current blend (1 when none).
  float BlendProgress() const;
  // The pose last written to the output camera.
  const CameraPose& OutputPose() const { return _output; }

  // Moves the children and the output camera `dt` seconds on; LateUpdate does it every frame.
  void UpdateRig(float dt);

 protected:
  void LateUpdate() override;

 private:
  void StartBlend(VirtualCamera* next);

  std::string _selectedState;
  Ref<VirtualCamera> _live;
  Ref<VirtualCamera> _from;
  bool _snapLive = true;
  bool _blending = false;
  bool _blendFromSnapshot = false;
  CameraPose _fromSnapshot;
  float _blendElapsed = 0.0f;
  float _blendDuration = 0.0f;
  Ease _blendEase = Ease::InOutQuad;
  CameraPose _output;
};

}  // namespace engine::camera

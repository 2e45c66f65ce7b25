/*
 * Picks one live child camera per state and works out the view pose for each frame. SelectState
 * finds a child through CameraForState and hands it to StartBlend, which only records the blend;
 * UpdateRig then advances it after the children have moved, so the camera poses it mixes belong to
 * the same frame. The last result stays in _output, where an interrupted blend picks it up.
 */
#include "engine/camera/StateDrivenCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"

namespace engine::camera {

KV_COMPONENT(StateDrivenCamera, "StateDrivenCamera", KV_FIELD(follow), KV_FIELD(lookAt), KV_FIELD(animatedTarget),
             KV_FIELD(layerIndex), KV_FIELD(states), KV_FIELD(defaultBlendTime), KV_FIELD(defaultBlendEase),
             KV_FIELD(outputCamera))

std::vector<VirtualCamera*> StateDrivenCamera::ChildCameras() const {
  std::vector<VirtualCamera*> children;
  const Transform& self = transform();
  for (size_t i = 0; i < self.childCount(); ++i) {
    if (auto* camera = self.GetChild(i).gameObject().GetComponent<VirtualCamera>()) children.push_back(camera);
  }
  return children;
}

// The first match in child order wins. With states {"Run", ""} and child cameras A and B, "Run"
// gives A, "B" gives B by its object name, and "A" gives nothing, since a filled entry replaces
// the name.
VirtualCamera* StateDrivenCamera::CameraForState(std::string_view state) const {
  // Walked in place: the state changes in the middle of a run (the finish line, the ladder), and
  // a list of the children would be a heap allocation each time.
  const Transform& self = transform();
  size_t index = 0;  // among the child cameras
  for (size_t i = 0; i < self.childCount(); ++i) {
    VirtualCamera* camera = self.GetChild(i).gameObject().GetComponent<VirtualCamera>();
    if (camera == nullptr) continue;
    const bool named = index < states.size() && !states[index].empty();
    if (named ? states[index] == state : camera->gameObject().name() == state) return camera;
    // Counts only children that have a VirtualCamera, so other child objects do not shift the
    // entries of `states`.
    ++index;
  }
  return nullptr;
}

void StateDrivenCamera::SelectState(std::string_view state) {
  if (state == _selectedState && _live) return;
  VirtualCamera* next = CameraForState(state);
  if (next == nullptr) {
    Log::Warning("StateDrivenCamera: no child camera for the state \"" + std::string(state) + "\"", this);
    return;
  }
  _selectedState.assign(state);
  StartBlend(next);
}

void StateDrivenCamera::StartBlend(VirtualCamera* next) {
  VirtualCamera* current = _live.get();
  if (current == next) return;
  _live = Ref<VirtualCamera>(next);
  _snapLive = true;
  if (current == nullptr || defaultBlendTime <= 0.0f) {
    _blending = false;
    return;
  }
  // A blend cut short starts the next one from where the view is, not from either camera.
  _blendFromSnapshot = _blending;
  _fromSnapshot = _output;
  _from = Ref<VirtualCamera>(current);
  // Set after _blendFromSnapshot has read the old value; the other way round, every blend would
  // start from the snapshot.
  _blending = true;
  _blendElapsed = 0.0f;
  _blendDuration = defaultBlendTime;
  _blendEase = defaultBlendEase;
}

float StateDrivenCamera::BlendProgress() const {
  if (!_blending || _blendDuration <= 0.0f) return 1.0f;
  return std::min(1.0f, _blendElapsed / _blendDuration);
}

void StateDrivenCamera::LateUpdate() { UpdateRig(Time::deltaTime()); }

void StateDrivenCamera::UpdateRig(float dt) {
  if (Animator* animator = animatedTarget.get()) {
    const std::string& state = animator->currentStateName(layerIndex);
    if (!state.empty() && state != _selectedState) SelectState(state);
  }
  // With no live camera, SelectState does not return early on an equal state, so the same state
  // looks up its child again.
  if (!_live && !_selectedState.empty()) SelectState(std::string(_selectedState));
  if (!_live) {
    std::vector<VirtualCamera*> children = ChildCameras();
    if (children.empty()) return;
    _live = Ref<VirtualCamera>(children.front());
  }

  // Walked in place: this runs every frame, and a list of the children would be a heap
  // allocation each time.
  const Transform& self = transform();
  for (size_t i = 0; i < self.childCount(); ++i) {
    VirtualCamera* child = self.GetChild(i).gameObject().GetComponent<VirtualCamera>();
    if (child == nullptr) continue;
    const bool snap = child == _live.get() && _snapLive;
    child->UpdatePose(dt, snap);
  }
  _snapLive = false;

  CameraPose pose = _live->Pose();
  if (_blending) {
    _blendElapsed += dt;
    VirtualCamera* from = _from.get();
    // Without a snapshot the start pose needs the outgoing camera; if that is gone, the view cuts
    // to the live one.
    if (_blendElapsed >= _blendDuration || (from == nullptr && !_blendFromSnapshot)) {
      _blending = false;
    } else {
      // The outgoing camera was updated above too, so the blend starts from a moving pose, while a
      // snapshot stands still.
      const CameraPose start = _blendFromSnapshot ? _fromSnapshot : from->Pose();
      pose = CameraPose::Lerp(start, pose, EvaluateEase(_blendEase, _blendElapsed / _blendDuration));
    }
  }
  _output = pose;

  render::Camera* output = outputCamera.get();
  if (output == nullptr) output = render::Camera::main();
  if (output == nullptr) return;
  output->transform().SetPositionAndRotation(pose.position, pose.rotation);
  output->fieldOfView = pose.fieldOfView;
  output->orthographicSize = pose.orthographicSize;
}

}  // namespace engine::camera

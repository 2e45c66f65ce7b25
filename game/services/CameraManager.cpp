/*
 * Drives a rig of virtual cameras from one current state. Initialize gives the AI controller one
 * condition per state, tested against _currentCameraState; the state graph answers through the
 * StateEnter methods, which pass the state's name to the animator and the rig. Initialize has to
 * come first, since the setters and lookups use the references and the camera list it gathers.
 * Timed moves run as coroutines on top of this: excursions that put the rig's blend time back, and
 * a two-state sequence that leaves its own in place.
 */
#include "game/services/CameraManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/RenderService.h"
#include "game/ai/AIClassRegistry.h"

namespace KelvorCore::Scripts {

KV_COMPONENT(CameraManager, "CameraManager", KV_FIELD(baseFOVValue), KV_FIELD(baseOrthographicSizeValue),
             KV_FIELD(zoomFactor), KV_FIELD(orthographicZoomFactor))

KV_AI_CLASS(CameraManager, "KelvorCore.Scripts.CameraManager", "KelvorCore", KV_AI_METHOD(PreparingStateEnter),
            KV_AI_METHOD(StartStateEnter), KV_AI_METHOD(GameStateEnter), KV_AI_METHOD(BeforeBonusStateEnter),
            KV_AI_METHOD(BonusStateEnter), KV_AI_METHOD(FinishStateEnter), KV_AI_METHOD(Special1StateEnter),
            KV_AI_METHOD(Special2StateEnter), KV_AI_METHOD(Special3StateEnter))

namespace {

// The angles in the fields are degrees, while std::tan and std::atan work in radians.
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

// Searching backwards from position 0 can only match at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

void CameraManager::Initialize() {
  if (_isInitialized) return;
  _isInitialized = true;
  _cameraAnimator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
  _cameraStateController = engine::Ref<AIController>(GetComponent<AIController>());
  _stateDrivenCamera = engine::Ref<engine::camera::StateDrivenCamera>(GetComponent<engine::camera::StateDrivenCamera>());

  if (AIController* controller = _cameraStateController.get()) {
    engine::Ref<CameraManager> self(this);
    for (CameraStateHelper state : kCameraStates) {
      // Each condition holds only while its own state is the current one. It captures a Ref
      // instead of the bare pointer, so a controller that outlives the manager gets false.
      controller->SetConditionParameter(std::string(CameraStateName(state)), [self, state] {
        const CameraManager* manager = self.get();
        return manager != nullptr && manager->_currentCameraState == state;
      });
    }
    // The conditions are in place before the graph is initialized and enabled, so it has them from
    // its first evaluation.
    controller->InitAI();
    controller->SetAIEnabled(true);
  } else {
    engine::Log::Error("CameraManager: no AIController on the camera rig; camera states will not change", this);
  }

  // The order of the rig's children matters: GetCameraByState uses the state's numeric value as an
  // index into this list, so state 2 means the third child. Reordering the children reassigns the
  // cameras.
  VirtualCameraList.clear();
  if (engine::camera::StateDrivenCamera* rig = _stateDrivenCamera.get()) {
    for (engine::camera::VirtualCamera* child : rig->ChildCameras()) VirtualCameraList.emplace_back(child);
  }
  // Looked up once and kept; SetCameraStateWithAutoFOV reads it to choose between orthographic
  // size and field of view.
  _mainCamera = engine::Ref<engine::render::Camera>(engine::render::Camera::main());
}

// One name selects both the animator state and the rig state, so the two must be named alike in
// the data. An animator without a controller is passed over, and the rig still switches.
void CameraManager::EnterCameraState(CameraStateHelper state) {
  const std::string name(CameraStateName(state));
  if (engine::Animator* animator = _cameraAnimator.get(); animator != nullptr && animator->controller() != nullptr) {
    animator->CrossFade(name, 0.0f, 0);
  }
  if (engine::camera::StateDrivenCamera* rig = _stateDrivenCamera.get()) rig->SelectState(name);
}

void CameraManager::PreparingStateEnter() { EnterCameraState(CameraStateHelper::Preparing); }
void CameraManager::StartStateEnter() { EnterCameraState(CameraStateHelper::Start); }
void CameraManager::GameStateEnter() { EnterCameraState(CameraStateHelper::Game); }
void CameraManager::BeforeBonusStateEnter() { EnterCameraState(CameraStateHelper::BeforeBonus); }
void CameraManager::BonusStateEnter() { EnterCameraState(CameraStateHelper::Bonus); }
void CameraManager::FinishStateEnter() { EnterCameraState(CameraStateHelper::Finish); }
void CameraManager::Special1StateEnter() { EnterCameraState(CameraStateHelper::Special1); }
void CameraManager::Special2StateEnter() { EnterCameraState(CameraStateHelper::Special2); }
void CameraManager::Special3StateEnter() { EnterCameraState(CameraStateHelper::Special3); }

void CameraManager::SetAllFollowTarget(engine::Transform* target) {
  if (auto* rig = _stateDrivenCamera.get()) rig->follow = engine::Ref<engine::Transform>(target);
}

void CameraManager::SetAllLookAtTarget(engine::Transform* target) {
  if (auto* rig = _stateDrivenCamera.get()) rig->lookAt = engine::Ref<engine::Transform>(target);
}

engine::camera::VirtualCamera* CameraManager::GetCameraByState(CameraStateHelper state) const {
  const auto index = static_cast<int32_t>(state);
  // A state without a camera gives null here, and the callers log it; FindCamera throws for a bad
  // index instead.
  if (index < 0 || static_cast<size_t>(index) >= VirtualCameraList.size()) return nullptr;
  return VirtualCameraList[static_cast<size_t>(index)].get();
}

// A null target is assigned too and leaves the camera with an empty aim reference. The follow and
// combined setters below treat null the same way.
void CameraManager::SetAimForSingleCamera(CameraStateHelper state, engine::Transform* target) {
  engine::camera::VirtualCamera* camera = GetCameraByState(state);
  if (camera == nullptr) {
    engine::Log::Error("Camera did not found", this);
    return;
  }
  camera->lookAt = engine::Ref<engine::Transform>(target);
}

void CameraManager::SetFollowForSingleCamera(CameraStateHelper state, engine::Transform* target) {
  engine::camera::VirtualCamera* camera = GetCameraByState(state);
  if (camera == nullptr) {
    engine::Log::Error("Camera did not found", this);
    return;
  }
  camera->follow = engine::Ref<engine::Transform>(target);
}

void CameraManager::SetBothForSingleCamera(CameraStateHelper state, engine::Transform* target) {
  engine::camera::VirtualCamera* camera = GetCameraByState(state);
  if (camera == nullptr) {
    engine::Log::Error("Camera did not found", this);
    return;
  }
  camera->follow = engine::Ref<engine::Transform>(target);
  camera->lookAt = engine::Ref<engine::Transform>(target);
}

void CameraManager::ChangeEaseInOutTime(float time) {
  if (auto* rig = _stateDrivenCamera.get()) rig->defaultBlendTime = time;
}

float CameraManager::EaseInOutTime() const {
  const auto* rig = _stateDrivenCamera.get();
  // Without a rig the blend time reads as 0.
  return rig == nullptr ? 0.0f : rig->defaultBlendTime;
}

void CameraManager::SetCameraStateWithAutoFOV(CameraStateHelper state, engine::Transform* target) {
  // The state changes before the camera is looked up, so the graph moves on even when that state
  // has no camera to size.
  _currentCameraState = state;
  engine::camera::VirtualCamera* camera = GetCameraByState(state);
  if (camera == nullptr) {
    engine::Log::Error("Camera did not found", this);
    return;
  }
  const engine::render::Camera* main = _mainCamera.get();
  // With no main camera the view is treated as perspective.
  if (main != nullptr && main->orthographic) {
    camera->orthographicSize = static_cast<float>(CalculateOrthographicSize());
  } else {
    camera->fieldOfView = static_cast<float>(CalculateFOV());
  }
  // Here null means keep the present follow target, unlike in SetFollowForSingleCamera, where it
  // replaces the target.
  if (target != nullptr) camera->follow = engine::Ref<engine::Transform>(target);
}

float CameraManager::RememberBlendTime() {
  // An excursion cut short never reached its restore step; the time it would have restored is
  // still the one to come back to, not its own ease time.
  if (!_excursionBlendTime) _excursionBlendTime = EaseInOutTime();
  // If the rig's normal time is 2 s and an excursion set it to 0.5 s, a second one that interrupts
  // the first still gets 2 here.
  return *_excursionBlendTime;
}

// An open excursion has put its own ease time on the rig. Restoring it here and emptying the
// memory lets the next excursion read the rig's time afresh.
void CameraManager::OnDisable() {
  if (!_excursionBlendTime) return;
  ChangeEaseInOutTime(*_excursionBlendTime);
  _excursionBlendTime.reset();
}

void CameraManager::ChangeCameraFollowForAWhile(CameraStateHelper state, engine::Transform* target, float betweenTime,
                                                float easeInOutTime, CameraStateHelper returnState) {
  // A new excursion ends the one in progress, whose remaining events are then not raised. It also
  // ends a sequence begun by ChangeCameraStateInTime, because both run on this component.
  StopAllCoroutines();
  StartCoroutine(ForAWhileRoutine(true, state, engine::Ref<engine::Transform>(target), betweenTime, easeInOutTime,
                                  returnState));
}

void CameraManager::ChangeCameraAimForAWhile(CameraStateHelper state, engine::Transform* target, float betweenTime,
                                             float easeInOutTime, CameraStateHelper returnState) {
  StopAllCoroutines();
  StartCoroutine(ForAWhileRoutine(false, state, engine::Ref<engine::Transform>(target), betweenTime, easeInOutTime,
                                  returnState));
}

// Runs one excursion there and back. With an ease time of 1 s and a between time of 2 s, the
// arrival events come at 1 s, the return state is set at 3 s, and the closing events and the old
// blend time follow at 4 s.
engine::Routine CameraManager::ForAWhileRoutine(bool follow, CameraStateHelper state,
                                                engine::Ref<engine::Transform> target, float betweenTime,
                                                float easeInOutTime, CameraStateHelper returnState) {
  // Read before the ease time is overwritten below, or the excursion would restore its own value.
  const float remembered = RememberBlendTime();
  if (follow) {
    SetFollowForSingleCamera(state, target.get());
  } else {
    SetAimForSingleCamera(state, target.get());
  }
  // Target and blend time are set before the state, so both are in place when the graph reacts to
  // the change.
  ChangeEaseInOutTime(easeInOutTime);
  ChangeCameraState(state);

  co_await engine::WaitSeconds(easeInOutTime);
  // The order of the events depends on the kind: a follow excursion reports the target before the
  // state, an aim excursion the state before the target. The return leg keeps the same order.
  if (follow) {
    Raise(OnCameraAtNewFollowTarget);
    Raise(OnCameraAtNewState);
  } else {
    Raise(OnCameraAtNewState);
    Raise(OnCameraAtNewAimTarget);
  }

  co_await engine::WaitSeconds(betweenTime);
  ChangeCameraState(returnState);

  co_await engine::WaitSeconds(easeInOutTime);
  if (follow) {
    Raise(OnCameraAtOldFollowTarget);
    Raise(OnCameraAtOldState);
  } else {
    Raise(OnCameraAtOldState);
    Raise(OnCameraAtOldAimTarget);
  }
  // The old time comes back only after the closing events, so their listeners still see the
  // excursion's ease time on the rig.
  ChangeEaseInOutTime(remembered);
  _excursionBlendTime.reset();
}

void CameraManager::ChangeCameraStateInTime(CameraStateHelper firstState, CameraStateHelper secondState,
                                            float betweenTime, engine::Transform* target, float initialEaseInOutTime,
                                            float initialWaitTime, bool setSecondStateTarget,
                                            engine::Transform* secondStateTarget) {
  // The second target is used only after two waits, so it travels as a Ref and is resolved at that
  // moment. Nothing is stopped here, so coroutines already running continue.
  StartCoroutine(StateInTimeRoutine(firstState, secondState, betweenTime, engine::Ref<engine::Transform>(target),
                                    initialEaseInOutTime, initialWaitTime, setSecondStateTarget,
                                    engine::Ref<engine::Transform>(secondStateTarget)));
}

// With an initial wait of 1 s, an ease of 0.5 s and a between time of 2 s, the first state is set
// at 1 s and reported at 1.5 s, the second is set at 3.5 s, and the final event comes at 4.5 s,
// after the ease and a fixed half second.
engine::Routine CameraManager::StateInTimeRoutine(CameraStateHelper firstState, CameraStateHelper secondState,
                                                  float betweenTime, engine::Ref<engine::Transform> target,
                                                  float initialEaseInOutTime, float initialWaitTime,
                                                  bool setSecondStateTarget,
                                                  engine::Ref<engine::Transform> secondStateTarget) {
  SetBothForSingleCamera(firstState, target.get());
  ChangeEaseInOutTime(initialEaseInOutTime);
  co_await engine::WaitSeconds(initialWaitTime);

  ChangeCameraState(firstState);
  co_await engine::WaitSeconds(initialEaseInOutTime);

  // The flag decides, not a null test, so a null second target can be assigned on purpose. This
  // comes before the second state is set, so that camera has its targets when the switch begins.
  if (setSecondStateTarget) SetBothForSingleCamera(secondState, secondStateTarget.get());
  Raise(OnCameraAtNewState);
  co_await engine::WaitSeconds(betweenTime);

  ChangeCameraState(secondState);
  co_await engine::WaitSeconds(initialEaseInOutTime);
  co_await engine::WaitSeconds(0.5f);
  Raise(OnCameraAtOldState);
}

engine::camera::VirtualCamera* CameraManager::FindCamera(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= VirtualCameraList.size()) {
    throw engine::IndexOutOfRangeException("Camera list doesn't contain an item with this index: " +
                                           std::to_string(index) + " !");
  }
  return VirtualCameraList[static_cast<size_t>(index)].get();
}

engine::camera::VirtualCamera* CameraManager::FindCamera(const std::string& name) const {
  for (const auto& camera : VirtualCameraList) {
    // Entries whose camera is gone are skipped, and the first match wins when names repeat.
    if (camera && camera->gameObject().name() == name) return camera.get();
  }
  throw engine::ArgumentException("Camera list doesn't contain an item with this name: " + name + " !");
}

int CameraManager::CalculateFOV() const {
  const engine::render::RenderService& render = engine::render::RenderService::Get();
  return CalculateFOV(render.screenWidth(), render.screenHeight());
}

// Scales the tangent of half the base angle by height over width. With base 60 and zoom 1, a
// 1080x1920 screen gives r of about 1.03 and 45.7 degrees, cut to 45. At 1080x1440, r is about
// 0.77 and the angle 37, and the wide-screen bonus makes it 47.
int CameraManager::CalculateFOV(int width, int height) const {
  const float t = std::tan(static_cast<float>(baseFOVValue) / 2.0f * kDegToRad);
  const float r = t * static_cast<float>(height) / static_cast<float>(width);
  const float angle = std::atan(r) * kRadToDeg * zoomFactor;
  int result = std::clamp(static_cast<int>(angle), 30, 100);
  // Added after the clamp, so the lowest result on such a screen is 40, not 30.
  if (r < 0.95f) result += 10;
  return result;
}

int CameraManager::CalculateOrthographicSize() {
  const engine::render::RenderService& render = engine::render::RenderService::Get();
  return CalculateOrthographicSize(render.screenWidth(), render.screenHeight(), engine::Application::deviceModel());
}

int CameraManager::CalculateOrthographicSize(int width, int height, const std::string& deviceModel) {
  // The factor is a member and is not set back, so later calls on the same object use 1.4 as well;
  // this assignment is why the method is not const.
  if (!StartsWith(deviceModel, "iPhone") && StartsWith(deviceModel, "iPad")) orthographicZoomFactor = 1.4f;
  const float t = std::tan(static_cast<float>(baseOrthographicSizeValue) / 2.0f * kDegToRad);
  const float angle = std::atan(t * static_cast<float>(height) / static_cast<float>(width)) * kRadToDeg *
                      orthographicZoomFactor;
  // With base 10 on a 1536x2048 screen the angle is about 6.65 degrees; a factor of 1.4 makes it
  // 9.3, which is cut to 9. Results below 5 are raised to 5.
  return std::clamp(static_cast<int>(angle), 5, 100);
}

}  // namespace KelvorCore::Scripts

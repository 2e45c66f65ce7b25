#pragma once
// The game's camera framing. The rig object carries this manager, an AIController running the
// camera's state graph, the state-driven camera (and optionally an animator whose states select
// its children). Gameplay sets the camera state it wants; the graph's condition for that state
// fires and its enter method switches the rig, which blends to the state's child camera. Also:
// follow and aim targets, the blend time, timed excursions, and lenses fitted to the screen.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/StateDrivenCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/data/Registration.h"
#include "engine/render/Camera.h"
#include "game/ai/AIController.h"
#include "game/ai/AIMethod.h"
#include "game/frame/EventArgs.h"
#include "game/frame/IInitializable.h"
#include "game/services/CameraStateHelper.h"

namespace KelvorCore::Scripts {

class CameraManager : public engine::Behaviour, public IInitializable {
 public:
  KV_COMPONENT_TYPE(CameraManager);
  KV_AI_CLASS_TYPE(CameraManager);

  int32_t baseFOVValue = 65;               // degrees
  int32_t baseOrthographicSizeValue = 10;
  float zoomFactor = 1.2f;
  float orthographicZoomFactor = 0.6f;     // 1.4 on an iPad, from the first orthographic fit on

  std::vector<engine::Ref<engine::camera::VirtualCamera>> VirtualCameraList;

  // Once: finds the rig's parts on this object, registers one condition per camera state,
  // starts the state graph and takes the scene's main camera.
  void Initialize() override;
  bool IsInitialized() const { return _isInitialized; }

  CameraStateHelper CurrentCameraState() const { return _currentCameraState; }
  void ChangeCameraState(CameraStateHelper cameraState) { _currentCameraState = cameraState; }

  // Targets of the state-driven camera, used by every child that names none. nullptr clears.
  void SetAllFollowTarget(engine::Transform* target);
  void SetAllLookAtTarget(engine::Transform* target);
  // The child camera of a state, or nullptr past the last child. Transient.
  engine::camera::VirtualCamera* GetCameraByState(CameraStateHelper state) const;
  // On that state's child only; "Camera did not found" (error log) without one.
  void SetAimForSingleCamera(CameraStateHelper state, engine::Transform* target);
  void SetFollowForSingleCamera(CameraStateHelper state, engine::Transform* target);
  void SetBothForSingleCamera(CameraStateHelper state, engine::Transform* target);

  // The default blend of later state changes, in seconds.
  void ChangeEaseInOutTime(float time);
  float EaseInOutTime() const;

  // Sets the state and fits its camera's lens to the screen (orthographic size when the main
  // camera is orthographic, else field of view); follows `target` when given.
  void SetCameraStateWithAutoFOV(CameraStateHelper state, engine::Transform* target = nullptr);

  // Timed excursions: go to `state` looking at / following `target` over `easeInOutTime`,
  // stay `betweenTime` seconds, go to `returnState`, then restore the blend time. Starting one
  // stops every timed camera routine still running.
  void ChangeCameraFollowForAWhile(CameraStateHelper state, engine::Transform* target, float betweenTime,
                                   float easeInOutTime, CameraStateHelper returnState);
  void ChangeCameraAimForAWhile(CameraStateHelper state, engine::Transform* target, float betweenTime,
                                float easeInOutTime, CameraStateHelper returnState);
  // Two steps: `firstState` framing `target` after `initialWaitTime`, then `secondState` after
  // `betweenTime`. Leaves other routines running.
  void ChangeCameraStateInTime(CameraStateHelper firstState, CameraStateHelper secondState, float betweenTime,
                               engine::Transform* target, float initialEaseInOutTime, float initialWaitTime,
                               bool setSecondStateTarget, engine::Transform* secondStateTarget);

  // Throw engine::IndexOutOfRangeException / engine::ArgumentException when there is no such
  // camera. Transient.
  engine::camera::VirtualCamera* FindCamera(int index) const;
  engine::camera::VirtualCamera* FindCamera(const std::string& name) const;

  // Lens values fitted to the screen (pixels of the running render service, or given).
  int CalculateFOV() const;
  int CalculateFOV(int width, int height) const;
  int CalculateOrthographicSize();
  int CalculateOrthographicSize(int width, int height, const std::string& deviceModel);

  // The rig's parts found by Initialize (nullptr when absent). Transient.
  AIController* CameraStateController() const { return _cameraStateController.get(); }
  engine::Animator* CameraAnimator() const { return _cameraAnimator.get(); }
  engine::camera::StateDrivenCamera* StateDrivenCamera() const { return _stateDrivenCamera.get(); }
  engine::render::Camera* MainCamera() const { return _mainCamera.get(); }

  // The graph's enter methods: switch the rig to the state of the same name.
  void PreparingStateEnter();
  void StartStateEnter();
  void GameStateEnter();
  void BeforeBonusStateEnter();
  void BonusStateEnter();
  void FinishStateEnter();
  void Special1StateEnter();
  void Special2StateEnter();
  void Special3StateEnter();

  EventHandler<> OnCameraAtNewFollowTarget;
  EventHandler<> OnCameraAtOldFollowTarget;
  EventHandler<> OnCameraAtNewAimTarget;
  EventHandler<> OnCameraAtOldAimTarget;
  EventHandler<> OnCameraAtNewState;
  EventHandler<> OnCameraAtOldState;

 protected:
  // Deactivation stops an excursion before its restore step: the blend time goes back now.
  void OnDisable() override;

 private:
  void EnterCameraState(CameraStateHelper state);
  void Raise(EventHandler<>& notification) { notification.Raise(*this, EventArgs::Empty); }
  // The blend time to restore after an excursion: the one from before the first of a chain of
  // excursions that cut each other short.
  float RememberBlendTime();
  engine::Routine ForAWhileRoutine(bool follow, CameraStateHelper state, engine::Ref<engine::Transform> target,
                                   float betweenTime, float easeInOutTime, CameraStateHelper returnState);
  engine::Routine StateInTimeRoutine(CameraStateHelper firstState, CameraStateHelper secondState, float betweenTime,
                                     engine::Ref<engine::Transform> target, float initialEaseInOutTime,
                                     float initialWaitTime, bool setSecondStateTarget,
                                     engine::Ref<engine::Transform> secondStateTarget);

  engine::Ref<AIController> _cameraStateController;
  engine::Ref<engine::Animator> _cameraAnimator;
  engine::Ref<engine::camera::StateDrivenCamera> _stateDrivenCamera;
  engine::Ref<engine::render::Camera> _mainCamera;
  bool _isInitialized = false;
  CameraStateHelper _currentCameraState = CameraStateHelper::Preparing;
  std::optional<float> _excursionBlendTime;
};

}  // namespace KelvorCore::Scripts

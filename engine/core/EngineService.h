#pragma once
// A subsystem that the engine drives at fixed points of each frame (input, physics, tweens,
// rendering, ...). Services are owned by the engine, called in the order they were added, and
// destroyed after every scene has been torn down.
namespace engine {

class EngineService {
 public:
  virtual ~EngineService() = default;
  // Before anything else in the frame: poll input, deliver finished web requests.
  virtual void OnFrameStart() {}
  // Inside each fixed step, after every FixedUpdate: fixed-step tweens.
  virtual void OnFixedTweens() {}
  // Inside each fixed step: the physics step and its trigger callbacks.
  virtual void OnPhysicsStep() {}
  // After Update, routines and delayed calls, before LateUpdate: tweens.
  virtual void OnTweens() {}
  // After LateUpdate.
  virtual void OnRender() {}
  // After the end-of-frame routines and the destruction of marked objects.
  virtual void OnFrameEnd() {}
};

}  // namespace engine

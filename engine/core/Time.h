#pragma once
// Frame time of the running engine. All values in seconds. Inside FixedUpdate and physics
// callbacks, deltaTime() is the fixed step.
#include <cstdint>

namespace engine {

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  // Scaled seconds since the engine started (at the start of the current frame or fixed step).
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static float fixedTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float realtimeSinceStartup();
  // Frames completed since start; 0 during the first frame.
  static int64_t frameCount();
  static float timeScale();
  // 0 pauses scaled time (fixed steps, WaitSeconds, Invoke, tweens); negative values are clamped.
  static void SetTimeScale(float scale);
  static bool inFixedTimeStep();
  // Longest scaled time one frame may feed to fixed steps (avoids a spiral after a stall).
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
};

}  // namespace engine

#pragma once
// A number that rises from a point and fades (pick-up values, machine points). Put it with a
// world TextLabel; Show() sets the text, places it and plays once, after which the object is
// deactivated (or destroyed) so pooled templates can be shown again.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Registration.h"
#include "engine/math/Color.h"
#include "engine/math/Ease.h"
#include "engine/math/Vector3.h"

namespace engine::camera {

class FloatingNumber final : public Behaviour {
 public:
  KV_COMPONENT_TYPE(FloatingNumber);

  float riseDistance = 1.5f;   // world units over the whole show
  float duration = 0.8f;       // seconds
  Ease riseEase = Ease::OutQuad;
  float fadeStart = 0.5f;      // share of the duration after which the alpha falls to 0
  std::string prefix = "+";    // before positive numbers; negatives show their own sign
  Color color = Color::white();
  bool destroyWhenDone = false;  // else the object is deactivated

  // Shows `value` rising from `worldPosition`; with `follow`, the start point moves with it
  // (the number trails a moving runner). Restarts a show in progress. Activates the object.
  void Show(int32_t value, Vector3 worldPosition, Transform* follow = nullptr);
  // The text a value shows as ("+3", "-2").
  std::string TextFor(int32_t value) const;

  bool playing() const { return _playing; }
  // Seconds since Show.
  float elapsed() const { return _elapsed; }
  // The alpha at a share `t` of the duration (1 until fadeStart, then linear to 0).
  float AlphaAt(float t) const;

 protected:
  void Update() override;

 private:
  void Apply();

  bool _playing = false;
  float _elapsed = 0.0f;
  Vector3 _start;
  Ref<Transform> _follow;
  Vector3 _followStart;
};

}  // namespace engine::camera

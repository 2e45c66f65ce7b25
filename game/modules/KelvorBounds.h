#pragma once
// A box carried by a component, relative to its object's position: the shape interaction
// detectors and actors test against each other without the physics engine. The box follows
// the object's world position only; it neither rotates nor scales with it.
#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"

namespace KelvorCore::GenericSystems {

class KelvorBounds : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(KelvorBounds);

  // How the box is drawn in the debug overlay; no effect on detection.
  engine::Color boundColor = engine::Color(1.0f, 0.92f, 0.016f, 1.0f);
  // Centre (relative to the object's position) and size, in world units.
  engine::Bounds m_Bounds{engine::Vector3::zero(), engine::Vector3::one()};

  engine::Color BoundColor() const { return boundColor; }
  const engine::Bounds& bounds() const { return m_Bounds; }
  void SetBounds(const engine::Bounds& box) { m_Bounds = box; }

  // The box in the world: centre = world position + the box's centre, same size.
  const engine::Bounds& CorrectBounds();

 private:
  engine::Bounds _correctBounds;
};

}  // namespace KelvorCore::GenericSystems

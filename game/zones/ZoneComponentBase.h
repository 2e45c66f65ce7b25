#pragma once
// Base of the components that a zone's scene events drive (camera focus, fills, objects switched
// on and off): it finds the zone on its own object at creation.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "game/zones/BaseZone.h"

namespace KelvorCore::GenericSystems {

class ZoneComponentBase : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(ZoneComponentBase);

  // The zone on this object, or nullptr. Transient.
  virtual BaseZone* MyZone() const { return _myZone.get(); }

  void DestroyObject();
  // Activates this component's object.
  void EnableObject();
  // Deactivates this component's object.
  void DisableObject();

 protected:
  // Finds the zone; derived components that need more at creation extend it.
  virtual void FindZone();
  void Awake() override { FindZone(); }

 private:
  engine::Ref<BaseZone> _myZone;
};

}  // namespace KelvorCore::GenericSystems

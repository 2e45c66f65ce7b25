#pragma once
// The zone layouts place: a BaseZone as it is.
#include "game/zones/BaseZone.h"

namespace KelvorCore::GenericSystems {

class DefaultZone : public BaseZone {
 public:
  KV_COMPONENT_TYPE(DefaultZone);
};

}  // namespace KelvorCore::GenericSystems

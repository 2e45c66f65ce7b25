#pragma once
// Tag of the components whose objects set off an ad trigger point when they pass it.
namespace Game::GenericSystems::MonetizationSystems {

class IInterAdTriggerTarget {
 public:
  virtual ~IInterAdTriggerTarget() = default;
};

}  // namespace Game::GenericSystems::MonetizationSystems

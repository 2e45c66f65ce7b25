#pragma once
// Asks the phone's store for the in-app review over a few frames: request the review flow, then,
// unless the store answered with an error, launch it and wait until it has ended. The reviewer
// object stays in the scene afterwards.
#include <optional>

#include "engine/core/Behaviour.h"
#include "sdk/review/StoreReview.h"

namespace Game::GenericSystems::MonetizationSystems {

class AndroidReviewer : public engine::Behaviour {
 public:
  // Starts the review routine (the object must be active).
  void StartReview();

 private:
  engine::Routine Review();

  // The store's review service of the running Sdk, and the information of the flow being shown.
  static inline sdk::StoreReview* _reviewManager = nullptr;
  static inline std::optional<sdk::ReviewInfo> _reviewInfo;
};

}  // namespace Game::GenericSystems::MonetizationSystems

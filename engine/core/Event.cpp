/*
 * Issues subscription ids, starting at 1 because zero means no subscription.
 */
#include "engine/core/Event.h"

namespace engine::detail {

uint64_t NextSubscriptionId() {
  static std::atomic<uint64_t> next{0};
  return ++next;
}

}  // namespace engine::detail

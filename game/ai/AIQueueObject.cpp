/*
 * Tells when a line of spots is full and where a given spot lies in the world.
 */
#include "game/ai/AIQueueObject.h"

#include "engine/core/Errors.h"
#include "engine/data/ComponentRegistry.h"

namespace KelvorCore::Scripts {

KV_COMPONENT(AIQueueObject, "AIQueueObject", KV_FIELD(interactionTime), KV_FIELD(targetTransform),
             KV_FIELD(interactionTransform), KV_FIELD(queuePoints), KV_PROPERTY(QueueCount, QueueCount, SetQueueCount))

bool AIQueueObject::HasReachedQueueLimit() const {
  // The cast keeps the subtraction signed. Five spots give 4, so a count of 4 is already full; no
  // spots give -1, so even a count of 0 is full.
  return _queueCount >= static_cast<int32_t>(queuePoints.size()) - 1;
}

engine::Vector3 AIQueueObject::QueuePointPosition(int32_t index) const {
  const engine::Transform* point =
      index >= 0 && index < static_cast<int32_t>(queuePoints.size()) ? queuePoints[static_cast<size_t>(index)].get()
                                                                     : nullptr;
  // A bad index and an empty reference both end here, so a caller gets a real position or an
  // exception.
  if (point == nullptr) {
    throw engine::ArgumentOutOfRangeException(
        "Index was out of range. Must be non-negative and less than the size of the collection. (Parameter 'index')");
  }
  return point->position();
}

}  // namespace KelvorCore::Scripts

/*
 * Works out a component's world box afresh at each call.
 */
#include "game/modules/KelvorBounds.h"

#include "engine/data/ComponentRegistry.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(KelvorBounds, "KelvorBounds", KV_FIELD(boundColor), KV_FIELD(m_Bounds))

const engine::Bounds& KelvorBounds::CorrectBounds() {
  // The returned reference shows later calls' results too; copy the box to keep it.
  _correctBounds.center = transform().position() + m_Bounds.center;
  _correctBounds.extents = m_Bounds.extents;
  return _correctBounds;
}

}  // namespace KelvorCore::GenericSystems

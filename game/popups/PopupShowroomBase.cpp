/*
 * Puts a copy of a model on the popup's stage and moves the whole copy to the popup layer.
 * SpawnedShowRoomObject remembers the copy, so the next SetShowroom call can destroy it before
 * placing another.
 */
#include "game/popups/PopupShowroomBase.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/LayerMask.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(PopupShowroomBase, "PopupShowroomBase", KV_BASE(PopupClaimBase), KV_FIELD(showRoomObjectSpawnParent))

namespace {
void SetLayerRecursively(engine::GameObject& object, int layer) {
  // Children carry their own layer, so setting only the root would leave them behind.
  object.SetLayer(layer);
  engine::Transform& transform = object.transform();
  for (size_t i = 0; i < transform.childCount(); ++i) SetLayerRecursively(transform.GetChild(i).gameObject(), layer);
}
}  // namespace

void PopupShowroomBase::SetShowroom(const engine::GameObject& model) {
  if (auto* previous = SpawnedShowRoomObject.get()) engine::Destroy(*previous);
  engine::Transform* parent = showRoomObjectSpawnParent ? &showRoomObjectSpawnParent->transform() : &transform();
  engine::GameObject& copy = engine::Instantiate(model, parent);
  copy.transform().SetLocalPositionAndRotation(engine::Vector3::zero(), engine::Quaternion::identity());
  // The source may be an inactive object, and its copy would then be inactive too.
  copy.SetActive(true);
  // Stored before the layer check, so that a copy left on its old layers can still be replaced.
  SpawnedShowRoomObject = engine::Ref<engine::GameObject>(&copy);
  const int layer = engine::LayerMask::NameToLayer(PopupLayerKey);
  if (layer < 0) {
    engine::Log::Error("PopupShowroomBase: no layer named \"" + std::string(PopupLayerKey) + "\"", this);
    return;
  }
  SetLayerRecursively(copy, layer);
}

}  // namespace KelvorCore::GenericSystems

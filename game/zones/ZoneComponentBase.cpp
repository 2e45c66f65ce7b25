/*
 * Looks up the BaseZone on the same object in Awake and gives scene events methods to destroy,
 * activate or deactivate that object, which affect the whole game object and not this component
 * alone.
 */
#include "game/zones/ZoneComponentBase.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(ZoneComponentBase, "ZoneComponentBase", KV_METHOD(DestroyObject), KV_METHOD(EnableObject),
             KV_METHOD(DisableObject))

void ZoneComponentBase::FindZone() { _myZone = GetComponent<BaseZone>(); }

void ZoneComponentBase::DestroyObject() { engine::Destroy(gameObject()); }

void ZoneComponentBase::EnableObject() { gameObject().SetActive(true); }

void ZoneComponentBase::DisableObject() { gameObject().SetActive(false); }

}  // namespace KelvorCore::GenericSystems

#pragma once
// A claim window that shows what is handed over: a copy of a model under its showroom parent, on
// the popup's own layer ("PopupItem"), which the popup's view draws on its stage.
#include "engine/core/GameObject.h"
#include "game/popups/PopupClaimBase.h"

namespace KelvorCore::GenericSystems {

class PopupShowroomBase : public PopupClaimBase {
 public:
  KV_COMPONENT_TYPE(PopupShowroomBase);

  engine::Ref<engine::GameObject> showRoomObjectSpawnParent;
  engine::Ref<engine::GameObject> SpawnedShowRoomObject;

  // Replaces the shown model with an (active) copy of `model`.
  virtual void SetShowroom(const engine::GameObject& model);
};

}  // namespace KelvorCore::GenericSystems

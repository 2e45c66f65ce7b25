#pragma once
// One UI element under a screen point, as found by a UI raycast.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

struct UIHit {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
};

}  // namespace engine::ui

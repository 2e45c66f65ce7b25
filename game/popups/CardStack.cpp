/*
 * Places the active children one below another by adding up their heights and the spacing.
 */
#include "game/popups/CardStack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(CardStack, "CardStack", KV_FIELD(spacing))

void CardStack::Arrange() {
  float y = 0.0f;
  const engine::Transform& own = transform();
  for (size_t i = 0; i < own.childCount(); ++i) {
    engine::GameObject& child = own.GetChild(i).gameObject();
    if (!child.activeSelf()) continue;
    auto* rect = child.GetComponent<engine::ui::RectTransform>();
    if (rect == nullptr) continue;
    // Heights 100 and 80 with spacing 24 give 0, -124 and -228 for three children; skipped
    // children leave no gap.
    rect->anchoredPosition.y = -y;
    y += rect->sizeDelta.y + spacing;
  }
}

}  // namespace KelvorCore::GenericSystems

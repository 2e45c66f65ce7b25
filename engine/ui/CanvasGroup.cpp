/*
 * Registers the canvas group's settings as data fields; the code here has no behaviour.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/data/ComponentRegistry.h"

namespace engine::ui {

KV_COMPONENT(CanvasGroup, "CanvasGroup", KV_FIELD(alpha), KV_FIELD(interactable), KV_FIELD(blocksRaycasts),
             KV_FIELD(ignoreParentGroups))

}  // namespace engine::ui

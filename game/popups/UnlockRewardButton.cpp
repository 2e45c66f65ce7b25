/*
 * Writes the counter text of the button as given, without clamping either number; with no text
 * field set it does nothing.
 */
#include "game/popups/UnlockRewardButton.h"

#include <string>

#include "engine/data/ComponentRegistry.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(UnlockRewardButton, "UnlockRewardButton", KV_BASE(PopupButtonBase), KV_FIELD(counterTextField))

void UnlockRewardButton::ChangeCounter(int currentCount, int maxCount) {
  if (auto* text = counterTextField.get()) text->text = std::to_string(currentCount) + "/" + std::to_string(maxCount);
}

}  // namespace KelvorCore::GenericSystems

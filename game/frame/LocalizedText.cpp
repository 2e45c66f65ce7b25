/*
 * Runs one chain of lookups in Awake: the Text, the loaded table, the entry for the key. The first
 * step that fails logs and ends the chain, so `label->text` is written only when all three
 * succeed.
 */
#include "game/frame/LocalizedText.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Text.h"

namespace KelvorCore::Scripts {

KV_COMPONENT(LocalizedText, "LocalizedText", KV_FIELD(strings), KV_FIELD(key))

void LocalizedText::Awake() {
  auto* label = GetComponent<engine::ui::Text>();
  if (label == nullptr) {
    engine::Log::Error("LocalizedText: no Text on " + name(), this);
    return;
  }
  engine::DataResult<std::shared_ptr<const StringTable>> table = StringTable::Load(strings);
  if (!table) {
    engine::Log::Error("LocalizedText: " + table.ErrorText(), this);
    return;
  }
  if (std::optional<std::string> text = table.value()->Find(key)) {
    label->text = std::move(*text);
  } else {
    engine::Log::Warning("LocalizedText: " + strings.path() + " has no text \"" + key + "\"", this);
  }
}

}  // namespace KelvorCore::Scripts

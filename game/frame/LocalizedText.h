#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Registration.h"
#include "game/frame/StringTable.h"

namespace KelvorCore::Scripts {

// Fills the Text on its object with the string table's text for `key` when the object first
// becomes active. A missing table or key is logged and leaves the text as it is.
class LocalizedText : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(LocalizedText);

  engine::AssetRef<StringTable> strings;  // "strings/zh.json"
  std::string key;

 protected:
  void Awake() override;
};

}  // namespace KelvorCore::Scripts

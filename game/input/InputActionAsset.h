#pragma once
// A set of input action maps read from data (content/input/*.json):
//   {"name": "TouchControls", "controlSchemes": [],
//    "maps": [{"name": "Touch",
//              "actions": [{"name": "TouchPress", "type": "Button", "expectedControlType": "Button",
//                           "initialStateCheck": false}, ...],
//              "bindings": [{"action": "TouchPress", "path": "<Touchscreen>/primaryTouch/press",
//                            "interactions": "Press(behavior=2)", "groups": "", "processors": ""},
//                           ...]}]}
// Action types are "Value", "Button" and "PassThrough"; the control paths and interactions are
// those of InputAction. Groups and processors are kept as written; none is applied.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/AssetRef.h"
#include "engine/data/Diagnostics.h"
#include "game/input/InputActionMap.h"

namespace KelvorCore::Scripts {

class InputActionAsset {
 public:
  // Every problem is reported with `source` and its JSON pointer; any problem gives no asset.
  static engine::DataResult<std::unique_ptr<InputActionAsset>> Parse(std::string_view json, std::string_view source);
  // Reads the file the reference names through its asset database.
  static engine::DataResult<std::unique_ptr<InputActionAsset>> Load(const engine::AssetRef<InputActionAsset>& asset);

  const std::string& name() const { return _name; }
  // The map of that name, or nullptr. Transient.
  InputActionMap* FindActionMap(std::string_view name) const;
  const std::vector<std::unique_ptr<InputActionMap>>& maps() const { return _maps; }
  const std::vector<std::string>& controlSchemes() const { return _controlSchemes; }

  void Enable();
  void Disable();

 private:
  std::string _name;
  std::vector<std::string> _controlSchemes;
  std::vector<std::unique_ptr<InputActionMap>> _maps;
};

}  // namespace KelvorCore::Scripts

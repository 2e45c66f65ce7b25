/*
 * Builds maps, actions and bindings from JSON text and checks them on the way. Load fetches the
 * text through the asset database and hands it to Parse, which walks the scheme names, then each
 * map's actions, then its bindings. A Reader gathers problems along the walk, so one pass can
 * report several; if there is even one, the half-built asset is dropped. Enable and Disable pass
 * the call on to each map in file order.
 */
#include "game/input/InputActionAsset.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/Json.h"

namespace KelvorCore::Scripts {
namespace {

// Reads typed members and turns a missing or mistyped one into a diagnostic plus a neutral
// fallback ("", false or nullptr), which lets Parse carry on to the next problem.
class Reader {
 public:
  explicit Reader(std::string_view source) : _source(source) {}

  void Error(const std::string& pointer, std::string message) {
    _problems.push_back(engine::Diagnostic{_source, pointer, 0, 0, std::move(message)});
  }

  // A string member, "" when absent; reported when present with another type.
  std::string String(const engine::JsonValue& object, std::string_view key, const std::string& pointer,
                     bool required = false) {
    const engine::JsonValue* value = object.Find(key);
    if (value == nullptr) {
      // A missing member has no place of its own, so the pointer names the object around it: a
      // first map without a name is reported at /maps/0, one whose name is a number at
      // /maps/0/name.
      if (required) Error(pointer, "missing \"" + std::string(key) + "\"");
      return {};
    }
    if (!value->isString()) {
      Error(pointer + "/" + std::string(key), "expected a string, found " + engine::DescribeJson(*value));
      return {};
    }
    return value->AsString();
  }

  bool Bool(const engine::JsonValue& object, std::string_view key, const std::string& pointer) {
    const engine::JsonValue* value = object.Find(key);
    // Absence counts as false and is not reported; a value of another type is.
    if (value == nullptr) return false;
    if (!value->isBool()) {
      Error(pointer + "/" + std::string(key), "expected true or false, found " + engine::DescribeJson(*value));
      return false;
    }
    return value->AsBool();
  }

  // The items of an array member; nullptr (reported unless optional) when absent or not an array.
  const std::vector<engine::JsonValue>* Array(const engine::JsonValue& object, std::string_view key,
                                              const std::string& pointer, bool optional = false) {
    const engine::JsonValue* value = object.Find(key);
    if (value == nullptr) {
      if (!optional) Error(pointer, "missing \"" + std::string(key) + "\"");
      return nullptr;
    }
    if (!value->isArray()) {
      Error(pointer + "/" + std::string(key), "expected an array, found " + engine::DescribeJson(*value));
      return nullptr;
    }
    // Points into the parsed document, so it may be used only while that document lives; Parse
    // holds it until it returns.
    return &value->items();
  }

  std::vector<engine::Diagnostic>& problems() { return _problems; }

 private:
  std::string _source;
  std::vector<engine::Diagnostic> _problems;
};

// The match is exact and case-sensitive; on failure type keeps the value the caller gave it.
bool ParseType(const std::string& text, InputActionType& type) {
  if (text == "Value") {
    type = InputActionType::Value;
  } else if (text == "Button") {
    type = InputActionType::Button;
  } else if (text == "PassThrough") {
    type = InputActionType::PassThrough;
  } else {
    return false;
  }
  return true;
}

// "" -> -1; "Press" -> 0; "Press(behavior=N)" with N in 0..2 -> N; anything else false.
bool ParsePressBehavior(const std::string& text, int& behavior) {
  behavior = -1;
  if (text.empty()) return true;
  if (text == "Press") {
    behavior = 0;
    return true;
  }
  constexpr std::string_view prefix = "Press(behavior=";
  // The prefix has 15 characters, so a valid text has 17: "Press(behavior=2)" passes, its
  // character at index 15 is '2' and behavior becomes 2. The length test comes first, which rules
  // out two-digit numbers and makes that index valid.
  if (text.size() != prefix.size() + 2 || text.compare(0, prefix.size(), prefix) != 0 || text.back() != ')') {
    return false;
  }
  const char digit = text[prefix.size()];
  if (digit < '0' || digit > '2') return false;
  behavior = digit - '0';
  return true;
}

}  // namespace

engine::DataResult<std::unique_ptr<InputActionAsset>> InputActionAsset::Parse(std::string_view json,
                                                                              std::string_view source) {
  engine::DataResult<engine::JsonValue> parsed = engine::ParseJson(json, source);
  if (!parsed) return parsed.problems();
  const engine::JsonValue& root = parsed.value();
  Reader reader(source);
  if (!root.isObject()) {
    reader.Error("", "expected an object, found " + engine::DescribeJson(root));
    return reader.problems();
  }
  auto asset = std::make_unique<InputActionAsset>();
  asset->_name = reader.String(root, "name", "", true);
  if (const auto* schemes = reader.Array(root, "controlSchemes", "", true)) {
    for (size_t i = 0; i < schemes->size(); ++i) {
      const engine::JsonValue& scheme = (*schemes)[i];
      if (scheme.isString()) {
        asset->_controlSchemes.push_back(scheme.AsString());
      } else {
        reader.Error("/controlSchemes/" + std::to_string(i), "expected a scheme name");
      }
    }
  }
  const auto* maps = reader.Array(root, "maps", "");
  // A missing or mistyped maps member has already been reported by Array; the null test then just
  // skips the walk.
  for (size_t m = 0; maps != nullptr && m < maps->size(); ++m) {
    const std::string mapPointer = "/maps/" + std::to_string(m);
    const engine::JsonValue& mapJson = (*maps)[m];
    if (!mapJson.isObject()) {
      reader.Error(mapPointer, "expected an action map object");
      continue;
    }
    const std::string mapName = reader.String(mapJson, "name", mapPointer, true);
    // A repeated map is reported but still read, so problems inside it show up in the same pass.
    if (asset->FindActionMap(mapName) != nullptr) reader.Error(mapPointer + "/name", "a second map named \"" + mapName + "\"");
    auto map = std::make_unique<InputActionMap>(mapName);
    const auto* actions = reader.Array(mapJson, "actions", mapPointer);
    for (size_t a = 0; actions != nullptr && a < actions->size(); ++a) {
      const std::string actionPointer = mapPointer + "/actions/" + std::to_string(a);
      const engine::JsonValue& actionJson = (*actions)[a];
      if (!actionJson.isObject()) {
        reader.Error(actionPointer, "expected an action object");
        continue;
      }
      const std::string actionName = reader.String(actionJson, "name", actionPointer, true);
      const std::string typeText = reader.String(actionJson, "type", actionPointer, true);
      InputActionType type = InputActionType::Value;
      // An unknown type is reported and the action is still added as Value, so that bindings
      // naming it do not fail as well. A missing type is reported twice, as missing and as unknown
      // "".
      if (!ParseType(typeText, type)) {
        reader.Error(actionPointer + "/type", "unknown action type \"" + typeText +
                                                  "\" (Value, Button or PassThrough)");
      }
      // AddAction does not check names, so uniqueness is enforced here. Skipping the repeat leaves
      // the first action of that name as the one bindings attach to.
      if (map->FindAction(actionName) != nullptr) {
        reader.Error(actionPointer + "/name", "a second action named \"" + actionName + "\" in map \"" + mapName + "\"");
        continue;
      }
      map->AddAction(std::make_unique<InputAction>(actionName, type,
                                                   reader.String(actionJson, "expectedControlType", actionPointer),
                                                   reader.Bool(actionJson, "initialStateCheck", actionPointer)));
    }
    // Bindings come after all actions of the map, because each is resolved by action name; the
    // order of the two arrays in the JSON does not matter.
    const auto* bindings = reader.Array(mapJson, "bindings", mapPointer);
    for (size_t b = 0; bindings != nullptr && b < bindings->size(); ++b) {
      const std::string bindingPointer = mapPointer + "/bindings/" + std::to_string(b);
      const engine::JsonValue& bindingJson = (*bindings)[b];
      if (!bindingJson.isObject()) {
        reader.Error(bindingPointer, "expected a binding object");
        continue;
      }
      const std::string actionName = reader.String(bindingJson, "action", bindingPointer, true);
      InputBinding binding{reader.String(bindingJson, "path", bindingPointer, true),
                           reader.String(bindingJson, "interactions", bindingPointer),
                           reader.String(bindingJson, "groups", bindingPointer),
                           reader.String(bindingJson, "processors", bindingPointer)};
      InputAction* action = map->FindAction(actionName);
      if (action == nullptr) {
        reader.Error(bindingPointer + "/action", "no action \"" + actionName + "\" in map \"" + mapName + "\"");
        continue;
      }
      InputAction::Control control{};
      // Path and interaction are resolved while loading, so InputAction gets a ready control and
      // press number and parses no text when touches arrive.
      if (!InputAction::ControlFromPath(binding.path, control)) {
        reader.Error(bindingPointer + "/path", "unknown control path \"" + binding.path + "\"");
        continue;
      }
      int pressBehavior = -1;
      if (!ParsePressBehavior(binding.interactions, pressBehavior)) {
        reader.Error(bindingPointer + "/interactions",
                     "unknown interaction \"" + binding.interactions + "\" (none, Press or Press(behavior=0..2))");
        continue;
      }
      action->AddBinding(std::move(binding), control, pressBehavior);
    }
    asset->_maps.push_back(std::move(map));
  }
  // All or nothing: fallback values from failed reads may sit in the asset, and this keeps it from
  // reaching a caller.
  if (!reader.problems().empty()) return std::move(reader.problems());
  return asset;
}

engine::DataResult<std::unique_ptr<InputActionAsset>> InputActionAsset::Load(
    const engine::AssetRef<InputActionAsset>& asset) {
  // Both tests come before the database pointer is used below; an unset reference becomes a
  // diagnostic, not a crash.
  if (asset.empty() || asset.database() == nullptr) {
    return std::vector<engine::Diagnostic>{engine::Diagnostic{"", "", 0, 0, "no input action asset is set"}};
  }
  engine::DataResult<std::string> text = asset.database()->ReadText(asset.path());
  if (!text) return text.problems();
  // The path doubles as the source name, so each problem names the file it came from.
  return Parse(text.value(), asset.path());
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view name) const {
  for (const auto& map : _maps) {
    if (map->name() == name) return map.get();
  }
  return nullptr;
}

void InputActionAsset::Enable() {
  for (const auto& map : _maps) map->Enable();
}

void InputActionAsset::Disable() {
  for (const auto& map : _maps) map->Disable();
}

}  // namespace KelvorCore::Scripts

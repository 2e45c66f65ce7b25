/*
 * Builds the typed view of the touch action maps from an input action asset. Load reads the asset
 * and hands it to FromAsset, which looks up both maps and their actions by name. Every missing
 * name is gathered before the result is decided, so one failed load reports them all.
 */
#include "game/input/TouchControls.h"

#include <string>
#include <vector>

namespace KelvorCore::Scripts {
namespace {

InputAction* Require(InputActionMap* map, const char* action, const std::string& source,
                     std::vector<engine::Diagnostic>& problems) {
  InputAction* found = map == nullptr ? nullptr : map->FindAction(action);
  // A null map was already reported by RequireMap, so it adds nothing here: an asset without
  // "Swipe" yields one problem, not five.
  if (map != nullptr && found == nullptr) {
    problems.push_back(engine::Diagnostic{source, "", 0, 0,
                                          "the map \"" + map->name() + "\" has no action \"" + action + "\""});
  }
  return found;
}

InputActionMap* RequireMap(const InputActionAsset& asset, const char* name, const std::string& source,
                           std::vector<engine::Diagnostic>& problems) {
  InputActionMap* map = asset.FindActionMap(name);
  if (map == nullptr) {
    problems.push_back(engine::Diagnostic{source, "", 0, 0, std::string("no action map \"") + name + "\""});
  }
  return map;
}

}  // namespace

engine::DataResult<std::unique_ptr<TouchControls>> TouchControls::Load(const engine::AssetRef<InputActionAsset>& asset) {
  engine::DataResult<std::unique_ptr<InputActionAsset>> loaded = InputActionAsset::Load(asset);
  if (!loaded) return loaded.problems();
  return FromAsset(std::move(loaded.value()));
}

// Takes ownership of the asset, which must not be null as its name is read at once.
engine::DataResult<std::unique_ptr<TouchControls>> TouchControls::FromAsset(std::unique_ptr<InputActionAsset> asset) {
  const std::string source = asset->name();
  std::vector<engine::Diagnostic> problems;
  std::unique_ptr<TouchControls> controls(new TouchControls());
  InputActionMap* touch = RequireMap(*asset, "Touch", source, problems);
  InputActionMap* swipe = RequireMap(*asset, "Swipe", source, problems);
  controls->_touch._map = touch;
  controls->_touch._touchInput = Require(touch, "TouchInput", source, problems);
  controls->_touch._touchPress = Require(touch, "TouchPress", source, problems);
  controls->_touch._touchPosition = Require(touch, "TouchPosition", source, problems);
  controls->_swipe._map = swipe;
  controls->_swipe._touchInput = Require(swipe, "TouchInput", source, problems);
  controls->_swipe._touchPress = Require(swipe, "TouchPress", source, problems);
  controls->_swipe._touchPosition = Require(swipe, "TouchPosition", source, problems);
  controls->_swipe._touchDelta = Require(swipe, "TouchDelta", source, problems);
  // The accessors dereference these pointers unchecked, so an object with a gap in it must not get
  // out of here.
  if (!problems.empty()) return problems;
  // Moving the unique_ptr leaves the asset itself where it is, so the map and action pointers
  // taken above stay valid.
  controls->_asset = std::move(asset);
  return controls;
}

}  // namespace KelvorCore::Scripts

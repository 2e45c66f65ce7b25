#pragma once
// The "TouchControls" input actions (content/input/TouchControls.json) with typed access to its
// two maps: "Touch" (TouchInput, TouchPress, TouchPosition) and "Swipe" (TouchInput, TouchPress,
// TouchPosition, TouchDelta).
#include <memory>

#include "engine/data/AssetRef.h"
#include "engine/data/Diagnostics.h"
#include "game/input/InputActionAsset.h"

namespace KelvorCore::Scripts {

class TouchControls {
 public:
  // The actions of one map. Valid as long as its TouchControls.
  class TouchActions {
   public:
    InputAction& TouchInput() const { return *_touchInput; }
    InputAction& TouchPress() const { return *_touchPress; }
    InputAction& TouchPosition() const { return *_touchPosition; }
    void Enable() const { _map->Enable(); }
    void Disable() const { _map->Disable(); }
    bool enabled() const { return _map->enabled(); }
    InputActionMap& Get() const { return *_map; }

   private:
    friend class TouchControls;
    InputActionMap* _map = nullptr;
    InputAction* _touchInput = nullptr;
    InputAction* _touchPress = nullptr;
    InputAction* _touchPosition = nullptr;
  };

  class SwipeActions : public TouchActions {
   public:
    InputAction& TouchDelta() const { return *_touchDelta; }

   private:
    friend class TouchControls;
    InputAction* _touchDelta = nullptr;
  };

  // Fails when the asset cannot be read or lacks one of the maps or actions above.
  static engine::DataResult<std::unique_ptr<TouchControls>> Load(const engine::AssetRef<InputActionAsset>& asset);
  static engine::DataResult<std::unique_ptr<TouchControls>> FromAsset(std::unique_ptr<InputActionAsset> asset);

  const TouchActions& Touch() const { return _touch; }
  const SwipeActions& Swipe() const { return _swipe; }
  InputActionAsset& asset() const { return *_asset; }

  void Enable() { _asset->Enable(); }
  void Disable() { _asset->Disable(); }

 private:
  TouchControls() = default;

  std::unique_ptr<InputActionAsset> _asset;
  TouchActions _touch;
  SwipeActions _swipe;
};

}  // namespace KelvorCore::Scripts

#pragma once
// The state-graph asset an AIController holds: the owner class and the graph. Files:
//
//   ai/CameraStateMachine.json
//     {"classRef": "KelvorCore.Scripts.CameraManager, KelvorCore", "transitions": "ai/CameraStates.json"}
//   ai/CameraStates.json (a BaseVisualTransitions asset)
//     {"states": [{"name": "Preparing", "kind": "AIState", "hasEnterMethod": true, "enterMethod": 0,
//                  "methodNames": ["PreparingStateEnter"], "currentEnterName": "PreparingStateEnter"}, ...],
//      "conditions": ["Preparing", ...], "defaultState": 0,
//      "context": "KelvorCore.Scripts.CameraManager, KelvorCore",
//      "definedTransitions": [{"name": "", "isToggle": false, "fromState": 0, "toState": 1, "condition": 1}],
//      "anyDefinedTransitions": [{"name": "", "isToggle": false, "toState": 0, "condition": 0}]}
//
// A state's "kind" is "BaseState" (the default), "AIState" (adds "lockMethods" and "classRef")
// or "FsmState" (adds "classRef"). Unknown keys are errors; every problem names its file and
// JSON pointer. Both types load through an AssetDatabase once InstallLoaders has taught it.
#include <memory>
#include <string_view>

#include "engine/data/AssetRef.h"
#include "engine/data/Diagnostics.h"
#include "game/ai/VisualStateMachine.h"

namespace engine {
class AssetDatabase;
}

namespace KelvorCore::Scripts {

class AIStateMachine : public VisualStateMachine {
 public:
  // A new machine with this one's designer fields (the shared graph, the class, the
  // predicates), and nothing built yet.
  std::unique_ptr<AIStateMachine> CloneAsset() const;

  // Teaches `database` to load AIStateMachine and BaseVisualTransitions files (idempotent).
  static void InstallLoaders(engine::AssetDatabase& database);
  // Loads the asset through the reference's database, installing the loaders first.
  static engine::DataResult<std::shared_ptr<const AIStateMachine>> Load(const engine::AssetRef<AIStateMachine>& asset);

  // From text in memory; `path` names it in messages and `database` (with the loaders installed)
  // loads the graph file it names.
  static engine::DataResult<std::shared_ptr<const AIStateMachine>> Parse(std::string_view text, std::string_view path,
                                                                          engine::AssetDatabase& database);
  static engine::DataResult<std::shared_ptr<const BaseVisualTransitions>> ParseGraph(std::string_view text,
                                                                                     std::string_view path);
};

}  // namespace KelvorCore::Scripts

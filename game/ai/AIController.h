#pragma once
// Binds one state-graph asset to one owner component on the same object: it takes private
// copies of the graph and its states, wires each state's enter, exit and tick notifications to
// the owner's AI methods named by the state, registers the transitions (InitAI) and ticks the
// machine every frame while AIEnabled. Several controllers can share one graph asset.
//
// The owner registers its conditions (SetConditionParameter) and then calls InitAI; the
// creation step (wiring) runs in Awake, or first thing in InitAI when the owner asks before this
// controller has woken, so the default state's enter method is always wired when it is entered.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Registration.h"
#include "game/ai/AIMethod.h"
#include "game/ai/AIStateMachine.h"
#include "game/ai/ClassTypeReference.h"

namespace KelvorCore::Scripts {

class AIClassInfo;

class AIController : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(AIController);
  using Predicate = VisualStateMachine::Predicate;
  using MethodTable = std::unordered_map<std::string, const AIMethod*>;

  // Designer graph asset.
  engine::AssetRef<AIStateMachine> stateMachine;

  // The graph asset in place of `stateMachine` (tests, code-built owners); before Awake.
  void SetStateMachineAsset(std::shared_ptr<const AIStateMachine> asset) { _asset = std::move(asset); }

  bool AIEnabled() const { return _aiEnabled; }
  void SetAIEnabled(bool enabled) { _aiEnabled = enabled; }
  bool AIInitialized() const { return _aiInitialized; }

  // The private copy of the machine (made on first need); nullptr when there is no asset.
  // Transient.
  AIStateMachine* StateMachine();

  // Registers the transitions and enters the default state, once. Errors of the graph's rows
  // propagate to the caller.
  void InitAI();
  // Registers (or replaces) a condition's predicate. Before InitAI it decides the transitions;
  // after it, transitions already built keep the predicate they captured.
  void SetConditionParameter(const std::string& key, Predicate predicate);
  void SetCondition(const std::string& key, Predicate predicate);
  void CloneStateMachine();

  // The marked AI method names of the component's class (none for nullptr or an unregistered
  // class).
  static std::vector<std::string> GetMethodNames(const engine::Component* component);
  // Throws engine::Exception "Component:<object name> does not have the method: <name>".
  static const AIMethod& GetMethodFromComponent(const engine::Component& component, const std::string& name);
  // Cached per component instance for the process, built on first use. Transient references.
  static const AIClassInfo* GetComponentType(const engine::Component& component);
  static const MethodTable& GetComponentMethods(const engine::Component& component);

  // Handlers that look the method up by name when the state raises and call it on `component`
  // (nothing once the component is destroyed).
  static void SubscribeMethodToStateEnterEvent(BaseState& state, engine::Component& component, const std::string& name);
  static void SubscribeMethodToStateExitEvent(BaseState& state, engine::Component& component, const std::string& name);
  static void SubscribeMethodToStateTickEvent(BaseState& state, engine::Component& component, const std::string& name);

  bool IsStateMachineNull();
  bool IsComponentNull() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  // The creation step; once.
  void Create();
  engine::Component* FindOwner() const;
  void SetStateMethods();

  bool _aiEnabled = false;
  bool _aiInitialized = false;
  bool _created = false;
  bool _loadTried = false;
  ClassTypeReference _classRef;
  std::shared_ptr<const AIStateMachine> _asset;
  std::unique_ptr<AIStateMachine> cloneStateMachine;

  static std::unordered_map<int32_t, const AIClassInfo*> componentTypes;
  static std::unordered_map<int32_t, MethodTable> componentMethods;
};

}  // namespace KelvorCore::Scripts

/*
 * Gives one object its own running copy of a state graph and connects it to a sibling component.
 * Create does the one-time work: clone the machine, find the owner by class name, then subscribe
 * the owner's methods to the states. InitAI registers the states after that, and Update ticks only
 * once initialization is done and the controller is enabled. Two static tables, shared by all
 * controllers and keyed by instance id, cache each component's class and methods.
 */
#include "game/ai/AIController.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ComponentRegistry.h"
#include "game/ai/AIClassRegistry.h"

namespace KelvorCore::Scripts {

KV_COMPONENT(AIController, "AIController", KV_FIELD(stateMachine))

std::unordered_map<int32_t, const AIClassInfo*> AIController::componentTypes;
std::unordered_map<int32_t, AIController::MethodTable> AIController::componentMethods;

namespace {

using StateEvent = BaseState::StateEvent;

// The handler keeps its own copy of the name and a checked reference, so it depends neither on the
// caller's string nor on the component still being there.
void SubscribeByName(StateEvent& event, engine::Component& component, const std::string& name) {
  engine::Ref<engine::Component> owner(&component);
  event.Subscribe([owner, name](BaseState&, const EventArgs&) {
    engine::Component* target = owner.get();
    if (target == nullptr) return;
    AIController::GetMethodFromComponent(*target, name).invoke(*target);
  });
}

// The class name of a live component, as graphs name owner classes.
std::string ClassNameOf(const engine::Component& component) {
  // The AI class name comes first. The component registry's name is a fallback, so a component
  // without an AI class can still be found as owner, but it offers no marked methods and any state
  // that names one is refused.
  if (const AIClassInfo* info = AIClassRegistry::Of(component)) return info->name();
  if (const engine::ComponentTypeInfo* type = engine::ComponentRegistry::Global().TypeOf(component)) return type->name();
  return {};
}

}  // namespace

AIStateMachine* AIController::StateMachine() {
  CloneStateMachine();
  return cloneStateMachine.get();
}

void AIController::CloneStateMachine() {
  if (cloneStateMachine) return;
  // One load attempt is made, so a broken asset is reported once and not at every call of
  // StateMachine. An asset handed in through SetStateMachineAsset skips the load.
  if (!_asset && !_loadTried && !stateMachine.empty()) {
    _loadTried = true;
    auto loaded = AIStateMachine::Load(stateMachine);
    if (loaded) {
      _asset = loaded.value();
    } else {
      engine::Log::Error("AIController: the state machine " + stateMachine.path() + " cannot be loaded:\n" +
                             loaded.ErrorText(),
                         this);
    }
  }
  if (!_asset) return;
  cloneStateMachine = _asset->CloneAsset();
  cloneStateMachine->CloneTransitions();
}

bool AIController::IsStateMachineNull() { return StateMachine() == nullptr; }

bool AIController::IsComponentNull() const { return FindOwner() == nullptr; }

void AIController::Awake() { Create(); }

void AIController::Create() {
  if (_created) return;
  // Set before the work starts, so a failed creation is neither repeated nor logged again when
  // InitAI follows Awake.
  _created = true;
  CloneStateMachine();
  if (IsStateMachineNull()) {
    engine::Log::Error("State Machine is Null", this);
    return;
  }
  // Must come before the owner check, because FindOwner compares against this name and returns
  // nullptr while it is empty.
  _classRef = StateMachine()->ClassRef();
  if (IsComponentNull()) {
    engine::Log::Error("AI Controller is missing AI State Machine class: " + _classRef.Name(), this);
    return;
  }
  StateMachine()->SetConditionsFromTransitions();
  SetStateMethods();
}

// The first match in component order wins when the object carries two components of the same
// class.
engine::Component* AIController::FindOwner() const {
  const std::string className = _classRef.Name();
  if (className.empty()) return nullptr;
  for (const auto& component : gameObject().components()) {
    if (ClassNameOf(*component) == className) return component.get();
  }
  return nullptr;
}

void AIController::SetStateMethods() {
  engine::Component* owner = FindOwner();
  const std::vector<std::string> names = GetMethodNames(owner);
  auto known = [&names](const std::string& name) { return std::find(names.begin(), names.end(), name) != names.end(); };
  for (const std::shared_ptr<BaseState>& state : StateMachine()->CloneTransitions().States()) {
    // A negative index means the state names no method for that moment. With enter 2, exit -1 and
    // tick 0, two names are checked and two handlers subscribed.
    const bool enter = state->enterMethod >= 0;
    const bool exit = state->exitMethod >= 0;
    const bool tick = state->tickMethod >= 0;
    if ((enter && !known(state->currentEnterName)) || (exit && !known(state->currentExitName)) ||
        (tick && !known(state->currentTickName))) {
      // All names of a state are checked before any is subscribed, so a refused state gets no
      // handlers. The states before it stay wired and those after it are not reached.
      engine::Log::Error(state->name + " state doesn't have same method with class: " + _classRef.Name(), this);
      return;
    }
    if (enter) SubscribeMethodToStateEnterEvent(*state, *owner, state->currentEnterName);
    if (exit) SubscribeMethodToStateExitEvent(*state, *owner, state->currentExitName);
    if (tick) SubscribeMethodToStateTickEvent(*state, *owner, state->currentTickName);
  }
}

void AIController::InitAI() {
  Create();
  if (_aiInitialized) return;
  AIStateMachine* machine = StateMachine();
  if (machine == nullptr) return;
  machine->RegisterStates();
  // Set last, so a missing machine or an exception from RegisterStates leaves the flag false and a
  // later call tries again.
  _aiInitialized = true;
}

void AIController::SetConditionParameter(const std::string& key, Predicate predicate) {
  CloneStateMachine();
  if (AIStateMachine* machine = StateMachine()) machine->SetConditionParameter(key, std::move(predicate));
}

void AIController::SetCondition(const std::string& key, Predicate predicate) {
  if (AIStateMachine* machine = StateMachine()) machine->SetCondition(key, std::move(predicate));
}

void AIController::Update() {
  // No null check is needed: InitAI sets its flag only after it has obtained a machine, and the
  // clone is never released before the controller itself.
  if (_aiEnabled && _aiInitialized) StateMachine()->Tick();
}

std::vector<std::string> AIController::GetMethodNames(const engine::Component* component) {
  if (component == nullptr) return {};
  const AIClassInfo* type = GetComponentType(*component);
  return type == nullptr ? std::vector<std::string>{} : type->MarkedMethodNames();
}

const AIClassInfo* AIController::GetComponentType(const engine::Component& component) {
  const int32_t id = component.GetInstanceID();
  auto it = componentTypes.find(id);
  // A null result is cached as well, so a class has to be registered before one of its components
  // is first looked up here.
  if (it == componentTypes.end()) it = componentTypes.emplace(id, AIClassRegistry::Of(component)).first;
  return it->second;
}

const AIController::MethodTable& AIController::GetComponentMethods(const engine::Component& component) {
  const int32_t id = component.GetInstanceID();
  auto it = componentMethods.find(id);
  if (it != componentMethods.end()) return it->second;
  MethodTable table;
  // Unmarked methods go in too, which lets code call them by name; the filter for states is in
  // GetMethodNames. The stored pointers refer to the registry's entry, which lives for the
  // process.
  if (const AIClassInfo* type = GetComponentType(component)) {
    // The first method of a name wins, as overloads resolve by declaration order.
    for (const AIMethod& method : type->methods()) table.try_emplace(method.name, &method);
  }
  return componentMethods.emplace(id, std::move(table)).first->second;
}

const AIMethod& AIController::GetMethodFromComponent(const engine::Component& component, const std::string& name) {
  const MethodTable& table = GetComponentMethods(component);
  auto it = table.find(name);
  if (it == table.end()) {
    throw engine::Exception("Component:" + component.gameObject().name() + " does not have the method: " + name);
  }
  return *it->second;
}

void AIController::SubscribeMethodToStateEnterEvent(BaseState& state, engine::Component& component,
                                                    const std::string& name) {
  SubscribeByName(state.EnterEvent, component, name);
}

void AIController::SubscribeMethodToStateExitEvent(BaseState& state, engine::Component& component,
                                                   const std::string& name) {
  SubscribeByName(state.ExitEvent, component, name);
}

void AIController::SubscribeMethodToStateTickEvent(BaseState& state, engine::Component& component,
                                                   const std::string& name) {
  SubscribeByName(state.TickEvent, component, name);
}

}  // namespace KelvorCore::Scripts

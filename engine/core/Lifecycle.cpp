// The engine's side of the behaviour lifecycle: activation, enabling, starting, the per-frame
// lists and destruction.
#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/detail/EngineState.h"

namespace engine::detail {
namespace {

// An exception thrown by one behaviour's callback is logged and does not stop the frame, as a
// player would expect from a game that keeps running.
template <class F>
void Guarded(Behaviour& b, const char* what, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + ": " + e.what(), &b);
  } catch (...) {
    Log::Error(std::string(what) + ": unknown exception", &b);
  }
}

// Each bit of the mask selects one list, so a behaviour costs nothing for callbacks it lacks. A
// mask of 6 joins updates and lateUpdates but not fixedUpdates.
void AddToLists(EngineState& state, Behaviour& b, uint8_t overrides) {
  if (overrides & 1) state.fixedUpdates.Add(b);
  if (overrides & 2) state.updates.Add(b);
  if (overrides & 4) state.lateUpdates.Add(b);
}

// Tries every list without checking first, because each removal ignores a behaviour that is not in
// it.
void RemoveFromLists(EngineState& state, Behaviour& b) {
  state.fixedUpdates.Remove(b);
  state.updates.Remove(b);
  state.lateUpdates.Remove(b);
  state.RemovePendingStart(b);
}

}  // namespace

void LifecycleAccess::Activate(Behaviour& b) {
  if (b.IsDestroyPending()) return;
  if (!b._awoken) {
    // Set before the call, so an activation nested inside Awake does not run Awake twice.
    b._awoken = true;
    Guarded(b, "Awake", [&] { Awake(b); });
  }
  // Checked after Awake, which may have disabled, deactivated, destroyed or already enabled the
  // behaviour.
  if (b._enabled && !b._enabledCalled && b.gameObject().activeInHierarchy() && !b.IsDestroyPending()) Enable(b);
}

void LifecycleAccess::Deactivate(Behaviour& b) {
  if (b._enabledCalled) Disable(b);
  // Routines stop even when the component was already disabled. Disable alone leaves them running,
  // and delayed calls survive both; only Suppress and TearDown cancel those.
  CurrentState().routines.StopAll(b);
}

void LifecycleAccess::Enable(Behaviour& b) {
  EngineState& state = CurrentState();
  b._enabledCalled = true;
  Guarded(b, "OnEnable", [&] { OnEnable(b); });
  // OnEnable may have disabled or destroyed its own behaviour, which must then not enter any list.
  if (!b._enabledCalled || b.IsDestroyPending()) return;
  // The first time, the behaviour waits for Start before it joins the update lists. Later enables
  // join them directly.
  if (b._started) {
    AddToLists(state, b, b._overrides);
  } else {
    state.AddPendingStart(b);
  }
}

void LifecycleAccess::Disable(Behaviour& b) {
  if (!b._enabledCalled) return;
  b._enabledCalled = false;
  // Leaves the lists before OnDisable runs, and the flag is already clear, so disabling again
  // inside the callback does nothing.
  RemoveFromLists(CurrentState(), b);
  Guarded(b, "OnDisable", [&] { OnDisable(b); });
}

// Silences a behaviour that is marked for destruction. _enabledCalled stays as it is, so TearDown
// still knows to run OnDisable.
void LifecycleAccess::Suppress(Behaviour& b) {
  EngineState& state = CurrentState();
  RemoveFromLists(state, b);
  state.routines.StopAll(b);
  state.CancelInvokes(b);
}

void LifecycleAccess::TearDown(Behaviour& b) {
  EngineState& state = CurrentState();
  RemoveFromLists(state, b);
  if (b._enabledCalled) {
    b._enabledCalled = false;
    Guarded(b, "OnDisable", [&] { OnDisable(b); });
  }
  // A behaviour that was never woken gets no OnDestroy, just as one without OnEnable gets no
  // OnDisable.
  if (b._awoken) Guarded(b, "OnDestroy", [&] { OnDestroy(b); });
  // Comes after the callbacks, because they may start routines or schedule calls that must not
  // outlive the behaviour.
  state.routines.StopAll(b);
  state.CancelInvokes(b);
}

void CallbackList::Add(Behaviour& b) {
  // The stored position doubles as the membership test, so adding twice has no effect.
  if (b._listIndex[_slot] >= 0) return;
  b._listIndex[_slot] = static_cast<int32_t>(_items.size());
  _items.push_back(&b);
}

void CallbackList::Remove(Behaviour& b) {
  const int32_t index = b._listIndex[_slot];
  if (index < 0) return;
  // Leaves a hole instead of shifting the items, so a pass in progress keeps its positions. The
  // list is compacted once no pass is running.
  _items[static_cast<size_t>(index)] = nullptr;
  b._listIndex[_slot] = -1;
  ++_holes;
  if (_iterating == 0) Compact();
}

void CallbackList::Compact() {
  if (_holes == 0) return;
  size_t out = 0;
  for (Behaviour* b : _items) {
    if (b == nullptr) continue;
    // Closes the holes in place, keeps the order and updates the stored positions: in A, hole, C
    // the index of C goes from 2 to 1.
    b->_listIndex[_slot] = static_cast<int32_t>(out);
    _items[out++] = b;
  }
  _items.resize(out);
  _holes = 0;
}

template <class F>
void CallbackList::ForEach(F call, uint8_t step) {
  // A counter, so a nested pass does not compact the list under the outer one. The calls passed in
  // are wrapped in Guarded, so an exception does not skip the decrement.
  ++_iterating;
  const size_t count = _items.size();  // behaviours added during the pass wait for the next one
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = _items[i];
    if (b == nullptr) continue;
    call(*b);
    // A behaviour destroyed (even immediately) or disabled by its own call has left its slot; do
    // not touch it again.
    if (_items[i] == b && !(b->_overrides & step)) Remove(*b);
  }
  if (--_iterating == 0) Compact();
}

void EngineState::AddPendingStart(Behaviour& b) {
  if (b._pendingStart) return;
  b._pendingStart = true;
  b._startListIndex = static_cast<int32_t>(pendingStarts.size());
  pendingStarts.push_back(&b);
}

void EngineState::RemovePendingStart(Behaviour& b) {
  if (!b._pendingStart) return;
  b._pendingStart = false;
  // The index is -1 while RunPendingStarts holds the behaviour in its batch. Clearing the flag is
  // then enough, since the batch checks it.
  if (b._startListIndex >= 0) pendingStarts[static_cast<size_t>(b._startListIndex)] = nullptr;
  b._startListIndex = -1;
}

void EngineState::RunPendingStarts() {
  // Starts may enable further behaviours; they start in this same pass.
  while (!pendingStarts.empty()) {
    std::vector<Behaviour*> batch;
    batch.swap(pendingStarts);
    for (Behaviour* b : batch) {
      // The old positions belong to the batch now. Left in place, they would make
      // RemovePendingStart write into the new pendingStarts.
      if (b != nullptr) b->_startListIndex = -1;
    }
    for (Behaviour* b : batch) {
      if (b == nullptr || !b->_pendingStart) continue;
      b->_pendingStart = false;
      if (!b->_enabledCalled || b->IsDestroyPending() || b->_started) continue;
      // Set before the call, so a disable and enable inside Start goes straight to the update
      // lists. The add below then finds the behaviour present and does nothing.
      b->_started = true;
      Guarded(*b, "Start", [&] { LifecycleAccess::Start(*b); });
      if (b->_enabledCalled && !b->IsDestroyPending()) AddToLists(*this, *b, b->_overrides);
    }
  }
}

void EngineState::RunFixedUpdates() {
  fixedUpdates.ForEach([](Behaviour& b) { Guarded(b, "FixedUpdate", [&] { LifecycleAccess::FixedUpdate(b); }); },
               Behaviour::kFixedUpdate);
}

void EngineState::RunUpdates() {
  updates.ForEach([](Behaviour& b) { Guarded(b, "Update", [&] { LifecycleAccess::Update(b); }); },
               Behaviour::kUpdate);
}

void EngineState::RunLateUpdates() {
  lateUpdates.ForEach([](Behaviour& b) { Guarded(b, "LateUpdate", [&] { LifecycleAccess::LateUpdate(b); }); },
               Behaviour::kLateUpdate);
}

void EngineState::RunInvokes() {
  if (invokes.empty()) return;
  invokeScratch.clear();
  // Due entries are picked before any call runs, so calls scheduled during this pass wait for a
  // later one. Indexes are kept because the vector may reallocate.
  for (size_t i = 0; i < invokes.size(); ++i) {
    if (!invokes[i].cancelled && time + kTimeEpsilon >= invokes[i].due) invokeScratch.push_back(i);
  }
  std::sort(invokeScratch.begin(), invokeScratch.end(), [&](size_t a, size_t b) {
    // Earliest due first; equal times fall back to the sequence number, so the order is the same
    // on each run.
    if (invokes[a].due != invokes[b].due) return invokes[a].due < invokes[b].due;
    return invokes[a].sequence < invokes[b].sequence;
  });
  for (size_t index : invokeScratch) {
    InvokeEntry& entry = invokes[index];
    // A call made earlier in this pass may have cancelled this one.
    if (entry.cancelled) continue;
    Behaviour* owner = entry.owner;
    const Behaviour::InvokeThunk call = entry.call;
    const Behaviour::InvokeKey key = entry.key;
    if (entry.repeat > 0) {
      // Advances from the due time, not from the current time, so late frames do not shift the
      // rhythm. An entry runs once per pass: due at 1 with a repeat of 0.5, at time 2.2 it runs
      // once, moves to 1.5 and runs again next frame.
      entry.due += entry.repeat;
    } else {
      // Marked instead of erased, because the remaining indexes in invokeScratch must stay valid
      // until the pass ends.
      entry.cancelled = true;
      --owner->_invokeCount;
    }
    // `entry` may move while the call schedules new invokes; only the copies are used from here on.
    Guarded(*owner, "Invoke", [&] { call(*owner, key); });
  }
  std::erase_if(invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

void EngineState::CancelInvokes(const Behaviour& owner) {
  // The count spares owners without delayed calls a scan of the whole list.
  if (owner._invokeCount == 0) return;
  for (InvokeEntry& e : invokes) {
    if (e.owner == &owner) e.cancelled = true;
  }
  const_cast<Behaviour&>(owner)._invokeCount = 0;
}

void LifecycleAccess::MarkSubtreeForDestroy(GameObject& object) {
  object.MarkDestroyPending();
  for (const auto& c : object.components()) {
    c->MarkDestroyPending();
    if (auto* b = ComponentCast<Behaviour>(c.get())) LifecycleAccess::Suppress(*b);
  }
  Transform& t = object.transform();
  for (size_t i = 0; i < t.childCount(); ++i) MarkSubtreeForDestroy(t.GetChild(i).gameObject());
}

namespace {
void CollectPreOrder(GameObject& object, std::vector<Ref<GameObject>>& out) {
  out.emplace_back(object);
  Transform& t = object.transform();
  for (size_t i = 0; i < t.childCount(); ++i) CollectPreOrder(t.GetChild(i).gameObject(), out);
}
}  // namespace

void LifecycleAccess::DestroyGameObjectNow(GameObject& object) {
  // Teardown callbacks may destroy other objects at once, which nests another pass.
  thread_local ScratchVectors<Ref<GameObject>> scratch;
  auto lease = scratch.Take();
  std::vector<Ref<GameObject>>& refs = *lease;
  CollectPreOrder(object, refs);
  // The whole subtree is marked before the first callback, so a Destroy call on one of its objects
  // from a callback returns early.
  for (const Ref<GameObject>& ref : refs) ref.get()->MarkDestroyPending();
  // Callbacks run for the entire subtree before any of it is released, so OnDestroy on a parent
  // can still reach its children.
  for (const Ref<GameObject>& ref : refs) {
    GameObject* o = ref.get();
    if (o == nullptr) continue;
    // Index loop: a teardown callback may add components to its own object.
    for (size_t i = 0; i < o->components().size(); ++i) {
      Component* c = o->components()[i].get();
      c->MarkDestroyPending();
      if (auto* b = ComponentCast<Behaviour>(c)) LifecycleAccess::TearDown(*b);
    }
  }
  GameObject* root = refs.front().get();
  // A callback may have destroyed the root itself, in which case the nested pass did the work.
  if (root == nullptr) return;
  // The parent survives, so it must drop its link before the node goes.
  root->transform().DetachFromParent();
  // Children first, so no node outlives its parent's bookkeeping.
  for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
    if (GameObject* o = it->get()) {
      o->transform()._children.clear();
      o->transform()._parent = nullptr;
      o->scene().Release(*o);
    }
  }
}

void LifecycleAccess::DestroyComponentNow(Component& component) {
  component.MarkDestroyPending();
  // Runs while the component is still attached, so its callbacks can use the game object.
  if (auto* b = ComponentCast<Behaviour>(&component)) LifecycleAccess::TearDown(*b);
  component.gameObject().RemoveComponent(component);
}

void EngineState::RunDestruction() {
  if (!delayedDestroys.empty()) {
    auto lease = dueScratch.Take();
    std::vector<DelayedDestroy>& due = *lease;
    std::erase_if(delayedDestroys, [&](const DelayedDestroy& d) {
      if (time + kTimeEpsilon < d.due) return false;
      // Moved out first and handled after the scan. Destroy without a delay only marks and queues,
      // so these objects go in the loop below, in this same frame.
      due.push_back(d);
      return true;
    });
    for (const DelayedDestroy& d : due) {
      // An object that died before its time no longer resolves and is skipped.
      if (Object* o = ResolveHandle(d.handleIndex, d.handleGeneration)) Destroy(*o);
    }
  }
  // Teardown callbacks may destroy more objects; those go in the same frame.
  // The queue and the batch trade buffers, so both keep their capacity from frame to frame.
  while (!destroyQueue.empty()) {
    auto lease = destroyBatches.Take();
    std::vector<Ref<Object>>& batch = *lease;
    batch.swap(destroyQueue);
    for (const Ref<Object>& ref : batch) {
      Object* o = ref.get();
      // Happens when a parent and its child were both queued and the parent went first.
      if (o == nullptr) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        LifecycleAccess::DestroyGameObjectNow(*go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        LifecycleAccess::DestroyComponentNow(*c);
      }
    }
  }
  while (!scenesToUnload.empty()) {
    Scene* scene = scenesToUnload.back();
    // Popped before the unload, which erases any other entry for the same scene from this list.
    scenesToUnload.pop_back();
    UnloadNow(*scene);
  }
}

}  // namespace engine::detail

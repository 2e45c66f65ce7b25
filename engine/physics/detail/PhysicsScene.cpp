#include "engine/physics/detail/PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <typeinfo>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/LifecycleAccess.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::detail {
namespace {

uint64_t Ancestry(const Transform& t) {
  uint64_t h = 0;
  for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) {
    h = h * 0x9E3779B97F4A7C15ull + reinterpret_cast<uintptr_t>(p);
  }
  return h;
}

LocalShape LocalOf(ShapeKind kind, Vector3 center, Vector3 size, float radius, float height, int direction) {
  return LocalShape{kind, center, size, radius, height, direction};
}

void Encapsulate(Aabb& into, const Aabb& box) {
  into.min = Vector3::Min(into.min, box.min);
  into.max = Vector3::Max(into.max, box.max);
}

void CheckLayer(int layer) {
  if (layer < 0 || layer >= LayerMask::kLayerCount) {
    throw ArgumentOutOfRangeException("Layer index must be between 0 and 31");
  }
}

}  // namespace

PhysicsScene::PhysicsScene() : _broad(_settings.cellSize) {
  Transform::SetChangeWatcher(&OnTransformChanged);
  GameObject::SetLayerWatcher(&OnLayerChanged);
}

PhysicsScene::~PhysicsScene() {
  Transform::SetChangeWatcher(nullptr);
  GameObject::SetLayerWatcher(nullptr);
  for (const Watched& w : _watched) {
    if (w.transform != nullptr) w.transform->SetChangeWatchTag(0);
  }
}

void PhysicsScene::OnTransformChanged(uint32_t tag) {
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->scene().Queue(tag - 1);
}

void PhysicsScene::OnLayerChanged(GameObject& object) {
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->scene().RefileLayer(object);
}

// Queries read the layer from the broadphase's entries, so those follow the object's layer.
void PhysicsScene::RefileLayer(GameObject& object) {
  _pairsStale = true;
  const uint32_t layers = Broadphase::LayerBit(object.layer());
  for (const auto& c : object.components()) {
    const auto* collider = ComponentCast<Collider>(c.get());
    if (collider != nullptr && collider->_proxy != Collider::kNoProxy) _broad.SetLayers(collider->_proxy, layers);
  }
}

void PhysicsScene::Queue(uint32_t watched) {
  Watched& w = _watched[watched];
  if (w.queued) return;
  w.queued = true;
  _moved.push_back(watched);
}

void PhysicsScene::Watch(uint32_t slot) {
  Transform& t = *_data[slot].transform;
  uint32_t index;
  if (t.changeWatchTag() != 0) {
    index = t.changeWatchTag() - 1;
  } else {
    if (!_freeWatched.empty()) {
      index = _freeWatched.back();
      _freeWatched.pop_back();
    } else {
      index = static_cast<uint32_t>(_watched.size());
      _watched.emplace_back();
    }
    _watched[index].transform = &t;
    t.SetChangeWatchTag(index + 1);
  }
  _watched[index].slots.push_back(slot);
  _data[slot].watched = index;
}

void PhysicsScene::Unwatch(uint32_t slot) {
  const uint32_t index = _data[slot].watched;
  Watched& w = _watched[index];
  std::erase(w.slots, slot);
  if (!w.slots.empty()) return;
  w.transform->SetChangeWatchTag(0);
  w.transform = nullptr;
  w.queued = false;  // a stale entry in _moved is skipped
  _freeWatched.push_back(index);
}

void PhysicsScene::SetSettings(const PhysicsSettings& settings) {
  const bool regrid = settings.cellSize != _settings.cellSize;
  _settings = settings;
  if (!regrid) return;
  _broad.Reset(_settings.cellSize);
  _pairsStale = true;
  for (uint32_t slot = 0; slot < _proxies.size(); ++slot) {
    if (_proxies[slot].flags & kAlive) {
      const uint32_t layers = Broadphase::LayerBit(_data[slot].object->layer());
      const bool trigger = (_proxies[slot].flags & kTrigger) != 0;
      _broad.Add(slot, _proxies[slot].aabb, layers, trigger);
    }
  }
}

uint32_t PhysicsScene::NextStamp() {
  if (++_stamp == 0) {
    for (Proxy& p : _proxies) p.stamp = 0;
    _stamp = 1;
  }
  return _stamp;
}

bool PhysicsScene::Valid(uint32_t slot, uint32_t serial) const {
  if (slot >= _data.size()) return false;
  const ProxyData& d = _data[slot];
  return d.serial == serial && d.collider != nullptr && !d.collider->IsDestroyPending();
}

// ---- Registration -------------------------------------------------------------------------

void PhysicsScene::Reset(ProxyData& d) {
  // A slot is reused by the next collider registered: its receiver lists keep their capacity,
  // so colliders made during play (pick-ups, effects) deliver their first events without
  // allocating.
  std::vector<Ref<Behaviour>> own = std::move(d.own.behaviours);
  std::vector<Ref<Behaviour>> ofBody = std::move(d.ofBody.behaviours);
  own.clear();
  ofBody.clear();
  d = ProxyData{};
  d.own.behaviours = std::move(own);
  d.ofBody.behaviours = std::move(ofBody);
}

void PhysicsScene::Register(Collider& collider) {
  if (collider._proxy != Collider::kNoProxy) return;
  uint32_t slot;
  if (!_freeSlots.empty()) {
    slot = _freeSlots.back();
    _freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(_proxies.size());
    _proxies.emplace_back();
    _data.emplace_back();
  }
  collider._proxy = slot;
  ProxyData& d = _data[slot];
  Reset(d);
  d.collider = &collider;
  d.object = &collider.gameObject();
  d.serial = ++_serial == 0 ? ++_serial : _serial;
  d.instanceId = collider.GetInstanceID();
  d.transform = &collider.transform();
  // Filled now, at load, rather than at the first contact in play.
  d.own.Refresh(*d.object);
  Proxy& p = _proxies[slot];
  p.flags = static_cast<uint8_t>(kAlive | (collider.isTrigger() ? kTrigger : 0));
  p.stamp = 0;
  d.ancestry = Ancestry(collider.transform());
  Watch(slot);
  Place(slot);
  _broad.Add(slot, p.aabb, Broadphase::LayerBit(d.object->layer()), collider.isTrigger());
  _pairsStale = true;
  ResolveBody(slot);
}

void PhysicsScene::Unregister(Collider& collider) {
  const uint32_t slot = collider._proxy;
  if (slot == Collider::kNoProxy || slot >= _data.size() || _data[slot].collider != &collider) return;
  SetBody(slot, nullptr);
  Unwatch(slot);
  _broad.Remove(slot);
  _pairsStale = true;
  _proxies[slot].flags = 0;
  Reset(_data[slot]);
  _freeSlots.push_back(slot);
  collider._proxy = Collider::kNoProxy;
}

void PhysicsScene::MarkShapeDirty(const Collider& collider) {
  if (collider._proxy == Collider::kNoProxy) return;
  _data[collider._proxy].shapeDirty = true;
  Queue(_data[collider._proxy].watched);
}

void PhysicsScene::SetTrigger(const Collider& collider, bool trigger) {
  if (collider._proxy == Collider::kNoProxy) return;
  uint8_t& flags = _proxies[collider._proxy].flags;
  flags = static_cast<uint8_t>(trigger ? (flags | kTrigger) : (flags & ~kTrigger));
  _broad.SetTrigger(collider._proxy, trigger);
  _pairsStale = true;
}

Rigidbody* PhysicsScene::BodyOf(const Collider& collider) const {
  return collider._proxy == Collider::kNoProxy ? nullptr : _data[collider._proxy].body;
}

void PhysicsScene::AddBody(Rigidbody& body) {
  if (body._bodyIndex >= 0) return;
  body._bodyIndex = static_cast<int32_t>(_bodies.size());
  body._writtenVersion = 0;
  body._sleeping = false;
  _bodies.push_back(&body);
  // Colliders below now belong to this body unless a nearer one claims them.
  _colliderScratch.clear();
  body.gameObject().GetComponentsInChildren<Collider>(_colliderScratch, true);
  for (Collider* c : _colliderScratch) {
    if (c->_proxy != Collider::kNoProxy) ResolveBody(c->_proxy);
  }
}

void PhysicsScene::RemoveBody(Rigidbody& body) {
  const int32_t index = body._bodyIndex;
  if (index < 0) return;
  _bodies[static_cast<size_t>(index)] = _bodies.back();
  _bodies[static_cast<size_t>(index)]->_bodyIndex = index;
  _bodies.pop_back();
  body._bodyIndex = -1;
  std::erase(_movedBodies, &body);
  const std::vector<uint32_t> attached = body._proxies;
  for (uint32_t slot : attached) ResolveBody(slot);
}

void PhysicsScene::ResolveBody(uint32_t slot) {
  Rigidbody* found = nullptr;
  for (Transform* t = _data[slot].transform; t != nullptr && found == nullptr; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      auto* rb = ComponentCast<Rigidbody>(c.get());
      if (rb != nullptr && rb->_bodyIndex >= 0) {
        found = rb;
        break;
      }
    }
  }
  SetBody(slot, found);
}

void PhysicsScene::SetBody(uint32_t slot, Rigidbody* body) {
  ProxyData& d = _data[slot];
  if (d.body == body) return;
  _pairsStale = true;
  if (d.body != nullptr) {
    std::erase(d.body->_proxies, slot);
    std::erase(_movers, slot);
  }
  d.body = body;
  Proxy& p = _proxies[slot];
  if (body != nullptr) {
    body->_proxies.push_back(slot);
    _movers.push_back(slot);
    p.flags |= kHasBody;
  } else {
    p.flags = static_cast<uint8_t>(p.flags & ~kHasBody);
  }
}

// ---- Tracking transforms ------------------------------------------------------------------

void PhysicsScene::Place(uint32_t slot) {
  ProxyData& d = _data[slot];
  const Collider& c = *d.collider;
  Transform& t = *d.transform;
  const Matrix4x4& m = t.localToWorldMatrix();
  const float basis[9] = {m.m[0], m.m[1], m.m[2], m.m[4], m.m[5], m.m[6], m.m[8], m.m[9], m.m[10]};
  const Vector3 origin(m.m[12], m.m[13], m.m[14]);
  Proxy& p = _proxies[slot];
  if (!d.shapeDirty && (p.flags & kPlaced) && std::equal(basis, basis + 9, d.basis)) {
    // Only moved, as a carried tray column is: the same shape at a new place. Computed from the
    // transform, not added up step by step, so it is exactly what a full rebuild would give.
    d.shape.center = origin + d.offset;
  } else {
    const LocalShape local =
        LocalOf(static_cast<ShapeKind>(c.shape()), c.center(), c._size, c._radius, c._height, c._direction);
    d.shape = MakeWorldShape(local, m, t.rotation());
    d.offset = d.shape.center - origin;
    d.extent = ComputeExtent(d.shape);
    std::copy(basis, basis + 9, d.basis);
    p.flags |= kPlaced;
  }
  p.aabb = {d.shape.center - d.extent, d.shape.center + d.extent};
  d.shapeDirty = false;
  if (_hasOccupied) {
    Encapsulate(_occupied, p.aabb);
  } else {
    _occupied = p.aabb;
    _hasOccupied = true;
  }
}

void PhysicsScene::Refresh(uint32_t slot) {
  ProxyData& d = _data[slot];
  const uint64_t ancestry = Ancestry(*d.transform);
  if (ancestry != d.ancestry) {
    d.ancestry = ancestry;
    ResolveBody(slot);
  }
  Place(slot);
  _broad.Update(slot, _proxies[slot].aabb);
  NoteMoved(slot);
}

void PhysicsScene::SyncProxies() {
  // Only colliders whose transforms reported a change are rebuilt; the others are not touched.
  for (size_t k = 0; k < _moved.size(); ++k) {
    Watched& w = _watched[_moved[k]];
    if (!w.queued) continue;
    w.queued = false;
    for (const uint32_t slot : w.slots) Refresh(slot);
  }
  _moved.clear();
}

void PhysicsScene::SyncTransforms() { SyncProxies(); }

// ---- Bodies -------------------------------------------------------------------------------

void PhysicsScene::IntegrateBodies(float dt) {
  _movedBodies.clear();
  const Vector3 gravity = _settings.gravity;
  for (Rigidbody* rb : _bodies) {
    if (rb->_isKinematic) {
      rb->_force = rb->_impulse = Vector3::zero();
      continue;
    }
    Transform& t = rb->transform();
    if (rb->_sleeping) {
      if (t.changeVersion() == rb->_writtenVersion) continue;
      rb->_sleeping = false;
    }
    Vector3 v = rb->_velocity;
    if (rb->_useGravity) v += gravity * dt;
    v += (rb->_force * dt + rb->_impulse) / rb->_mass;
    rb->_force = rb->_impulse = Vector3::zero();
    v *= std::max(0.0f, 1.0f - rb->_drag * dt);
    const uint32_t k = rb->_constraints;
    if (k & kFreezePositionX) v.x = 0.0f;
    if (k & kFreezePositionY) v.y = 0.0f;
    if (k & kFreezePositionZ) v.z = 0.0f;
    Vector3 w = rb->_angularVelocity * std::max(0.0f, 1.0f - rb->_angularDrag * dt);
    if (k & kFreezeRotationX) w.x = 0.0f;
    if (k & kFreezeRotationY) w.y = 0.0f;
    if (k & kFreezeRotationZ) w.z = 0.0f;
    rb->_velocity = v;
    rb->_angularVelocity = w;
    const float spin = w.magnitude();
    if (spin > 1e-6f) {
      const Quaternion turn = Quaternion::AngleAxis(spin * dt * Mathf::Rad2Deg, w / spin);
      t.SetPositionAndRotation(t.position() + v * dt, turn * t.rotation());
    } else if (v.sqrMagnitude() > 0.0f) {
      t.SetPosition(t.position() + v * dt);
    }
    rb->_writtenVersion = t.changeVersion();
    _movedBodies.push_back(rb);
  }
}

void PhysicsScene::ResolveGround(float dt) {
  if (!_settings.groundEnabled) return;
  const float ground = _settings.groundHeight;
  const float restSpeed = 2.0f * _settings.gravity.magnitude() * dt;
  for (Rigidbody* rb : _movedBodies) {
    Transform& t = rb->transform();
    float lowest = Mathf::Infinity;
    for (uint32_t slot : rb->_proxies) {
      if (!(_proxies[slot].flags & kTrigger)) lowest = std::min(lowest, _proxies[slot].aabb.min.y);
    }
    const Vector3 position = t.position();
    if (lowest == Mathf::Infinity) lowest = position.y;
    if (lowest > ground) continue;
    const float lift = ground - lowest;
    if (lift > 0.0f) {
      t.SetPosition(position + Vector3(0.0f, lift, 0.0f));
      for (uint32_t slot : rb->_proxies) {
        Place(slot);
        _broad.Update(slot, _proxies[slot].aabb);
        NoteMoved(slot);
      }
      rb->_writtenVersion = t.changeVersion();
    }
    Vector3 v = rb->_velocity;
    if (v.y < 0.0f) {
      const float fall = -v.y;
      v.y = fall * _settings.groundBounciness;
      if (v.y < restSpeed) v.y = 0.0f;
      // Sliding loses speed in proportion to how hard the body hit the ground.
      const float slideLoss = _settings.groundFriction * (fall + v.y);
      const float slide = std::sqrt(v.x * v.x + v.z * v.z);
      const float keep = slide > slideLoss ? (slide - slideLoss) / slide : 0.0f;
      v.x *= keep;
      v.z *= keep;
    }
    rb->_velocity = v;
    if (v.magnitude() < _settings.sleepSpeed && rb->_angularVelocity.magnitude() < _settings.sleepSpeed) {
      rb->_velocity = rb->_angularVelocity = Vector3::zero();
      rb->_sleeping = true;
    }
  }
}

// ---- Trigger pairs ------------------------------------------------------------------------

// A collider's box changed: its pairs are looked for again. A still collider has no body to look
// for its pairs from, so every body looks again.
void PhysicsScene::NoteMoved(uint32_t slot) {
  Proxy& p = _proxies[slot];
  if (!(p.flags & kHasBody)) _pairsStale = true;
  if (p.flags & kMoved) return;
  p.flags |= kMoved;
  _movedSlots.push_back(slot);
}

void PhysicsScene::FindPairs() {
  _found.clear();
  // Two colliders that both kept still since the last step, with nothing else changed, pair as
  // they did: the loose trays resting along the track keep their pairs without a query, and
  // only the bodies that moved (the carried column) look again. A moved body then also records
  // its pairs with resting bodies of a lower slot, which do not look from their side.
  const bool carry = !_pairsStale;
  if (carry) {
    for (const Pair& p : _pairs) {
      if (((_proxies[p.a].flags | _proxies[p.b].flags) & kMoved) == 0 && Valid(p.a, p.serialA) &&
          Valid(p.b, p.serialB)) {
        _found.push_back(p);
      }
    }
  }
  // The flag of the bodies that look for their pairs in this step.
  const uint8_t looking = carry ? kMoved : kHasBody;
  for (const uint32_t a : _movers) {
    if (!(_proxies[a].flags & looking)) continue;
    const ProxyData& da = _data[a];
    if (da.collider->IsDestroyPending()) continue;
    const uint32_t stamp = NextStamp();
    _proxies[a].stamp = stamp;
    // Read in place rather than copied: a copy goes through memory, and the cells wait on it.
    const Aabb& box = _proxies[a].aabb;
    const bool triggerA = (_proxies[a].flags & kTrigger) != 0;
    const uint32_t ignoreA = _ignoreLayers[da.object->layer() & 31];
    // The broadphase turns away the ignored layers, unless some collider sits on a layer
    // outside 0..31 (which pairs as its layer modulo 32).
    const bool masked = _broad.unlayered() == 0;
    _broad.Query(box, masked ? ~ignoreA : ~0u, masked ? 0u : ~0u, !triggerA, [&](uint32_t b) {
      Proxy& pb = _proxies[b];
      if (pb.stamp == stamp) return;
      pb.stamp = stamp;
      if (!triggerA && !(pb.flags & kTrigger)) return;
      const ProxyData& db = _data[b];
      if (pb.flags & kHasBody) {
        // Same body, or found from b's side.
        if (db.body == da.body || (b < a && (pb.flags & looking))) return;
      }
      if (!masked && (ignoreA & (1u << (db.object->layer() & 31)))) return;
      if (!detail::Overlap(da.shape, db.shape) || db.collider->IsDestroyPending()) return;
      const bool aOlder = da.instanceId < db.instanceId;
      const ProxyData& older = aOlder ? da : db;
      const ProxyData& newer = aOlder ? db : da;
      Pair pair;
      pair.a = aOlder ? a : b;
      pair.b = aOlder ? b : a;
      pair.serialA = older.serial;
      pair.serialB = newer.serial;
      pair.key = (static_cast<uint64_t>(static_cast<uint32_t>(older.instanceId)) << 32) |
                 static_cast<uint32_t>(newer.instanceId);
      _found.push_back(pair);
    });
  }
  std::sort(_found.begin(), _found.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
  for (const uint32_t slot : _movedSlots) _proxies[slot].flags = static_cast<uint8_t>(_proxies[slot].flags & ~kMoved);
  _movedSlots.clear();
  _pairsStale = false;
}

void PhysicsScene::DiffPairs() {
  _events.clear();
  size_t i = 0;
  size_t j = 0;
  auto exit = [&](const Pair& old) {
    // A pair whose collider left the world ended silently when it left.
    if (Valid(old.a, old.serialA) && Valid(old.b, old.serialB)) _events.push_back({EventKind::Exit, old});
  };
  while (i < _pairs.size() || j < _found.size()) {
    if (j == _found.size() || (i < _pairs.size() && _pairs[i].key < _found[j].key)) {
      exit(_pairs[i++]);
    } else if (i == _pairs.size() || _found[j].key < _pairs[i].key) {
      _events.push_back({EventKind::Enter, _found[j++]});
    } else {
      const Pair& old = _pairs[i++];
      const Pair& now = _found[j++];
      const bool same = old.serialA == now.serialA && old.serialB == now.serialB;
      _events.push_back({same ? EventKind::Stay : EventKind::Enter, now});
    }
  }
  _pairs.swap(_found);
}

void PhysicsScene::Receivers::Refresh(const GameObject& object) {
  if (object.componentsVersion() == version) return;
  version = object.componentsVersion();
  behaviours.clear();
  behaviours.reserve(object.components().size());
  for (const auto& c : object.components()) {
    auto* b = ComponentCast<Behaviour>(c.get());
    // The colliders and bodies themselves (final classes) have nothing to do with a trigger
    // message: left out, a tray that only carries them costs its events no calls at all.
    if (b == nullptr || typeid(*b) == typeid(BoxCollider) || typeid(*b) == typeid(SphereCollider) ||
        typeid(*b) == typeid(CapsuleCollider) || typeid(*b) == typeid(Rigidbody)) {
      continue;
    }
    behaviours.emplace_back(*b);
  }
}

void PhysicsScene::SendTo(bool ofBody, GameObject& object, EventKind kind, uint32_t self, uint32_t selfSerial,
                          uint32_t other, uint32_t otherSerial) {
  auto receivers = [&]() -> Receivers& { return ofBody ? _data[self].ofBody : _data[self].own; };
  receivers().Refresh(object);
  // The list is looked up again for each call, and the pair checked: a callback may register
  // colliders (growing the slot table), destroy behaviours, or end the pair by switching a
  // collider off. Behaviours added meanwhile hear from the next event on.
  // (The count first: the checks need not run once the list is done.)
  for (size_t i = 0; i < receivers().behaviours.size() && Valid(self, selfSerial) && Valid(other, otherSerial); ++i) {
    Behaviour* behaviour = receivers().behaviours[i].get();
    if (behaviour == nullptr || behaviour->IsDestroyPending()) continue;
    Collider& otherCollider = *_data[other].collider;
    try {
      switch (kind) {
        case EventKind::Enter:
          LifecycleAccess::OnTriggerEnter(*behaviour, otherCollider);
          break;
        case EventKind::Stay:
          LifecycleAccess::OnTriggerStay(*behaviour, otherCollider);
          break;
        case EventKind::Exit:
          LifecycleAccess::OnTriggerExit(*behaviour, otherCollider);
          break;
      }
    } catch (const std::exception& e) {
      Log::Error(std::string("Trigger callback: ") + e.what(), behaviour);
    } catch (...) {
      Log::Error("Trigger callback: unknown exception", behaviour);
    }
  }
}

bool PhysicsScene::DeliverSide(EventKind kind, uint32_t self, uint32_t selfSerial, uint32_t other,
                               uint32_t otherSerial) {
  if (!Valid(self, selfSerial) || !Valid(other, otherSerial)) return false;
  GameObject& object = *_data[self].object;
  SendTo(false, object, kind, self, selfSerial, other, otherSerial);
  if (!Valid(self, selfSerial)) return false;
  Rigidbody* body = _data[self].body;
  if (body != nullptr && &body->gameObject() != &object) {
    SendTo(true, body->gameObject(), kind, self, selfSerial, other, otherSerial);
  }
  return true;
}

void PhysicsScene::Deliver() {
  // Callbacks cannot add events (steps do not nest), so the list is stable while it is walked.
  for (size_t i = 0; i < _events.size(); ++i) {
    const Event e = _events[i];
    if (DeliverSide(e.kind, e.pair.a, e.pair.serialA, e.pair.b, e.pair.serialB)) {
      DeliverSide(e.kind, e.pair.b, e.pair.serialB, e.pair.a, e.pair.serialA);
    }
  }
}

void PhysicsScene::Step(float dt) {
  if (_inStep) {
    Log::Error("Physics step requested from inside a physics callback; ignored");
    return;
  }
  _inStep = true;
  IntegrateBodies(dt);
  SyncProxies();
  ResolveGround(dt);
  _broad.Tick();
  FindPairs();
  DiffPairs();
  Deliver();
  _inStep = false;
}

// ---- Queries ------------------------------------------------------------------------------

// The exact tests, out of line: the cheap rejections stay inlined in the broadphase's loop,
// which then need not save registers for every candidate.
__attribute__((noinline)) void PhysicsScene::Consider(CastState& s, uint32_t slot) {
  const CastQuery& q = *s.query;
  // The box the broadphase filed, read where it already sits (the broadphase's copy is the same).
  const Aabb& box = _proxies[slot].aabb;
  // Most queries meet no candidate at all: the divisions wait for the first one.
  if (!s.haveRay) {
    s.ray = RayInverse(q.dir);
    s.haveRay = true;
  }
  float enter;
  if (!RayAabb(box, q.origin, s.ray, q.radius, s.best, enter)) return;
  if (s.skipDestroyed && _data[slot].collider->IsDestroyPending()) return;
  CastHit hit;
  if (!detail::Cast(_data[slot].shape, q.origin, q.dir, q.radius, s.best, hit)) return;
  if (s.found &&
      (hit.distance > s.best || (hit.distance == s.best && _data[slot].instanceId > _data[s.slot].instanceId))) {
    return;
  }
  s.found = true;
  s.best = hit.distance;
  s.slot = slot;
  s.collider = _data[slot].collider;
  s.hit = hit;
}

// The box swept by the cast from s0 to s1 along its path.
[[gnu::always_inline]] inline Aabb PhysicsScene::Swept(Vector3 origin, Vector3 dir, float r, float s0, float s1) {
  const Vector3 p0 = origin + dir * s0;
  const Vector3 p1 = origin + dir * s1;
  return {Vector3(std::min(p0.x, p1.x) - r, std::min(p0.y, p1.y) - r, std::min(p0.z, p1.z) - r),
          Vector3(std::max(p0.x, p1.x) + r, std::max(p0.y, p1.y) + r, std::max(p0.z, p1.z) + r)};
}

// One piece of the path, the box it sweeps given: the broadphase has tested the boxes and the
// layers.
[[gnu::always_inline]] inline void PhysicsScene::SearchPiece(CastState& s, uint32_t stamp, const Aabb& swept) {
  const CastQuery& q = *s.query;
  const uint8_t rejected = q.includeTriggers ? 0 : kTrigger;
  _broad.Query(swept, q.mask.value, 0u, false, [&](uint32_t slot) {
    // Outside this piece of the path a proxy may still be met by a later piece: it is only
    // met once it meets this one, and stamped once it is tested for real.
    Proxy& p = _proxies[slot];
    if (p.stamp == stamp) return;
    p.stamp = stamp;
    if (p.flags & rejected) return;
    Consider(s, slot);
  });
}

// The whole path: one piece, or a long path piece by piece until the nearest hit so far lies
// before the next piece. Out of line, so that the common single piece stays small.
[[gnu::noinline]] void PhysicsScene::SearchPieces(CastState& s) {
  const CastQuery& q = *s.query;
  const uint32_t stamp = NextStamp();
  const float step = (q.tEnd - q.tStart) / static_cast<float>(q.segments);
  for (int k = 0; k < q.segments; ++k) {
    const float s0 = q.tStart + step * static_cast<float>(k);
    if (s.found && s.best < s0) break;
    SearchPiece(s, stamp, Swept(q.origin, q.dir, q.radius, s0, k + 1 == q.segments ? q.tEnd : s0 + step));
  }
}

// The nearest collider was being destroyed: the search is repeated without such colliders.
[[gnu::noinline]] std::optional<RaycastHit> PhysicsScene::SearchPastDestroyed(const CastQuery& q) {
  CastState s;
  s.query = &q;
  s.best = q.tEnd;
  s.skipDestroyed = true;
  SearchPieces(s);
  if (!s.found) return std::nullopt;
  return RaycastHit{s.collider, s.hit.point, s.hit.normal, s.hit.distance};
}

std::optional<RaycastHit> PhysicsScene::Cast(Vector3 origin, Vector3 direction, float radius, float maxDistance,
                                             LayerMask mask, QueryTriggerInteraction triggers) {
  const float length2 = Vector3::Dot(direction, direction);
  if (!_hasOccupied || !(maxDistance >= 0.0f) || !(length2 > 1e-24f) || !(radius >= 0.0f)) return std::nullopt;
  CastQuery q;
  q.origin = origin;
  // Most directions are the unit axes: they skip the square root and the division, which would
  // give them back unchanged.
  const Vector3 dir = length2 == 1.0f ? direction : direction * (1.0f / std::sqrt(length2));
  q.dir = dir;
  q.radius = radius;
  q.mask = mask;
  q.includeTriggers = triggers == QueryTriggerInteraction::Collide ||
                      (triggers == QueryTriggerInteraction::UseGlobal && _settings.queriesHitTriggers);
  q.tEnd = maxDistance;
  const float cell = _broad.cellSize();
  const float flat2 = dir.x * dir.x + dir.z * dir.z;  // squared length across the ground per unit
  // The path is cut into pieces only so that a long ray can stop at its first hit; a piece
  // spans several cells, as reading cells is cheap next to starting a query.
  const float piece = cell * 4.0f;
  CastState s;
  s.query = &q;
  if (flat2 * maxDistance * maxDistance < piece * piece) [[likely]] {
    // The common short cast: its box comes straight from the arguments, which are still in
    // registers, rather than back from the query in memory; the cells wait on it.
    s.best = maxDistance;
    SearchPiece(s, NextStamp(), Swept(origin, dir, radius, 0.0f, maxDistance));
  } else {
    const float flatPerUnit = std::sqrt(flat2);
    // A long path is cut to the part inside the occupied region, the only part that can touch.
    if (!RayAabb(_occupied, origin, RayInverse(dir), radius, maxDistance, q.tStart, &q.tEnd) || q.tEnd < q.tStart) {
      return std::nullopt;
    }
    const float flat = flatPerUnit * (q.tEnd - q.tStart);
    q.segments = flat < piece ? 1 : static_cast<int>(std::min(flat / piece, 65535.0f)) + 1;
    s.best = q.tEnd;
    SearchPieces(s);
  }
  if (!s.found) return std::nullopt;
  // Colliders being destroyed are rare; only when one is the nearest is the search repeated
  // without them.
  if (s.collider->IsDestroyPending()) [[unlikely]] return SearchPastDestroyed(q);
  return RaycastHit{s.collider, s.hit.point, s.hit.normal, s.hit.distance};
}

void PhysicsScene::Overlap(const WorldShape& query, LayerMask mask, QueryTriggerInteraction triggers,
                           std::vector<Collider*>& out) {
  out.clear();
  if (!_hasOccupied) return;
  const bool includeTriggers = triggers == QueryTriggerInteraction::Collide ||
                               (triggers == QueryTriggerInteraction::UseGlobal && _settings.queriesHitTriggers);
  const Aabb box = ComputeAabb(query);
  const uint32_t stamp = NextStamp();
  _broad.Query(box, mask.value, 0u, false, [&](uint32_t slot) {
    Proxy& p = _proxies[slot];
    if (p.stamp == stamp) return;
    p.stamp = stamp;
    if ((!includeTriggers && (p.flags & kTrigger)) || _data[slot].collider->IsDestroyPending()) return;
    if (detail::Overlap(query, _data[slot].shape)) out.push_back(_data[slot].collider);
  });
  std::sort(out.begin(), out.end(),
            [](const Collider* x, const Collider* y) { return x->GetInstanceID() < y->GetInstanceID(); });
}

// ---- Settings and debugging ---------------------------------------------------------------

void PhysicsScene::IgnoreLayerCollision(int a, int b, bool ignore) {
  CheckLayer(a);
  CheckLayer(b);
  _pairsStale = true;
  if (ignore) {
    _ignoreLayers[a] |= 1u << b;
    _ignoreLayers[b] |= 1u << a;
  } else {
    _ignoreLayers[a] &= ~(1u << b);
    _ignoreLayers[b] &= ~(1u << a);
  }
}

bool PhysicsScene::GetIgnoreLayerCollision(int a, int b) const {
  CheckLayer(a);
  CheckLayer(b);
  return (_ignoreLayers[a] & (1u << b)) != 0;
}

void PhysicsScene::DebugDraw(PhysicsDebugSink& sink) const {
  std::vector<bool> inPair(_data.size(), false);
  for (const Pair& p : _pairs) {
    if (!Valid(p.a, p.serialA) || !Valid(p.b, p.serialB)) continue;
    inPair[p.a] = inPair[p.b] = true;
  }
  for (uint32_t slot = 0; slot < _data.size(); ++slot) {
    const ProxyData& d = _data[slot];
    if (d.collider == nullptr) continue;
    PhysicsDebugCollider info;
    info.collider = d.collider;
    info.shape = static_cast<uint8_t>(d.shape.kind);
    info.center = d.shape.center;
    info.rotation = d.transform->rotation();
    info.halfExtents = d.shape.half;
    info.radius = d.shape.radius;
    info.halfSegment = d.shape.halfSegment;
    info.axis = d.shape.axis[0];
    const Aabb& box = _proxies[slot].aabb;
    info.bounds.SetMinMax(box.min, box.max);
    info.isTrigger = (_proxies[slot].flags & kTrigger) != 0;
    info.hasBody = d.body != nullptr;
    info.inPair = inPair[slot];
    sink.OnCollider(info);
  }
  for (const Pair& p : _pairs) {
    if (Valid(p.a, p.serialA) && Valid(p.b, p.serialB)) sink.OnPair(*_data[p.a].collider, *_data[p.b].collider);
  }
}

}  // namespace engine::detail

#pragma once
// Engine-internal: the data and the step of one physics world. Colliders are proxies in a slot
// table (stable indices, a serial per registration so stale references are recognised), bodies
// are a list, trigger pairs a sorted list keyed by the two colliders' instance ids.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/Shapes.h"
#include "engine/physics/detail/Broadphase.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::detail {

class PhysicsScene {
 public:
  PhysicsScene();
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  const PhysicsSettings& settings() const { return _settings; }
  void SetSettings(const PhysicsSettings& settings);

  // Colliders and bodies (from their OnEnable/OnDisable and setters).
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void MarkShapeDirty(const Collider& collider);
  void SetTrigger(const Collider& collider, bool trigger);
  Rigidbody* BodyOf(const Collider& collider) const;
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);

  void Step(float dt);
  void SyncTransforms();

  std::optional<RaycastHit> Cast(Vector3 origin, Vector3 direction, float radius, float maxDistance, LayerMask mask,
                                 QueryTriggerInteraction triggers);
  void Overlap(const WorldShape& query, LayerMask mask, QueryTriggerInteraction triggers,
               std::vector<Collider*>& out);

  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;

  void DebugDraw(PhysicsDebugSink& sink) const;
  size_t colliderCount() const { return _proxies.size() - _freeSlots.size(); }
  size_t pairCount() const { return _pairs.size(); }

 private:
  enum : uint8_t { kAlive = 1, kTrigger = 2, kHasBody = 4, kPlaced = 8, kMoved = 16 };
  // Read for every candidate of every query: kept small and together.
  struct Proxy {
    Aabb aabb;
    uint32_t stamp = 0;
    uint8_t flags = 0;
  };
  // A transform that colliders follow; its tag in the transform is its index here plus one.
  struct Watched {
    Transform* transform = nullptr;
    std::vector<uint32_t> slots;
    bool queued = false;
  };
  // The behaviours of one object that trigger messages go to, kept while its component list is
  // unchanged (its version says so without walking the list).
  struct Receivers {
    uint64_t version = 0;  // 0: never filled
    std::vector<Ref<Behaviour>> behaviours;
    void Refresh(const GameObject& object);
  };
  // What pairing, delivering and validity checks read comes first, in the first cache line;
  // the shape next, for the exact tests; what only moving it needs last.
  struct ProxyData {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    Rigidbody* body = nullptr;
    uint32_t serial = 0;  // 0 when the slot is free
    int32_t instanceId = 0;
    Receivers own;
    Receivers ofBody;
    WorldShape shape;
    Transform* transform = nullptr;
    uint32_t watched = 0;  // index into _watched
    bool shapeDirty = false;
    float basis[9] = {};  // rotation and scale part of the transform the shape was built from
    Vector3 offset;       // the shape's centre relative to the transform's origin, in world axes
    Vector3 extent;       // half the size of the shape's box, which moving alone does not change
    uint64_t ancestry = 0;
  };
  struct Pair {
    uint64_t key;  // older collider's instance id in the high half
    uint32_t a;    // the older collider's slot
    uint32_t b;
    uint32_t serialA;
    uint32_t serialB;
  };
  enum class EventKind : uint8_t { Enter, Stay, Exit };
  struct CastQuery {
    Vector3 origin;
    Vector3 dir;
    float radius = 0.0f;
    LayerMask mask;
    bool includeTriggers = true;
    float tStart = 0.0f;
    float tEnd = 0.0f;
    int segments = 1;
  };
  struct Event {
    EventKind kind;
    Pair pair;
  };
  // The nearest hit so far of one cast, while the broadphase is walked.
  struct CastState {
    const CastQuery* query = nullptr;
    float best = 0.0f;
    bool skipDestroyed = false;
    bool found = false;
    bool haveRay = false;
    uint32_t slot = 0;
    Collider* collider = nullptr;  // the slot's
    CastHit hit;
    RayInverse ray;
  };

  uint32_t NextStamp();
  bool Valid(uint32_t slot, uint32_t serial) const;
  void Refresh(uint32_t slot);
  void Place(uint32_t slot);
  void ResolveBody(uint32_t slot);
  void SetBody(uint32_t slot, Rigidbody* body);
  void IntegrateBodies(float dt);
  void SyncProxies();
  void Watch(uint32_t slot);
  void Unwatch(uint32_t slot);
  void Queue(uint32_t watched);
  static void OnTransformChanged(uint32_t tag);
  void ResolveGround(float dt);
  void NoteMoved(uint32_t slot);
  void FindPairs();
  void DiffPairs();
  void Deliver();
  bool DeliverSide(EventKind kind, uint32_t self, uint32_t selfSerial, uint32_t other, uint32_t otherSerial);
  static void Reset(ProxyData& d);
  void SendTo(bool ofBody, GameObject& object, EventKind kind, uint32_t self, uint32_t selfSerial, uint32_t other,
              uint32_t otherSerial);
  static void OnLayerChanged(GameObject& object);
  void RefileLayer(GameObject& object);
  static Aabb Swept(Vector3 origin, Vector3 dir, float r, float s0, float s1);
  void SearchPiece(CastState& s, uint32_t stamp, const Aabb& swept);
  void SearchPieces(CastState& s);
  std::optional<RaycastHit> SearchPastDestroyed(const CastQuery& q);
  void Consider(CastState& s, uint32_t slot);

  PhysicsSettings _settings;
  Broadphase _broad;
  std::vector<Proxy> _proxies;
  std::vector<Watched> _watched;
  std::vector<uint32_t> _freeWatched;
  std::vector<uint32_t> _moved;  // _watched entries whose transform changed since the last sync
  std::vector<ProxyData> _data;
  std::vector<uint32_t> _freeSlots;
  std::vector<uint32_t> _movers;  // slots of colliders that belong to a body
  std::vector<Rigidbody*> _bodies;
  std::vector<Rigidbody*> _movedBodies;
  std::vector<Pair> _pairs;  // current pairs, sorted by key
  std::vector<Pair> _found;  // scratch for the step
  std::vector<uint32_t> _movedSlots;  // colliders flagged kMoved since the last pairing
  // Something besides bodies' boxes changed since the last pairing (a collider came or went,
  // changed trigger, layer or body, a still collider moved, the layer matrix changed): every
  // body looks for its pairs again.
  bool _pairsStale = true;
  std::vector<Event> _events;
  std::vector<Collider*> _colliderScratch;
  Aabb _occupied{{0, 0, 0}, {0, 0, 0}};
  bool _hasOccupied = false;
  uint32_t _stamp = 0;
  uint32_t _serial = 0;
  uint32_t _ignoreLayers[LayerMask::kLayerCount] = {};
  bool _inStep = false;
};

}  // namespace engine::detail

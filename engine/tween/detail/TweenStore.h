#pragma once
// Engine-internal storage and playback of tweens. Tweens live in one pooled vector of small
// structs walked once per tween phase; what few tweens need (callbacks, setters, sequence
// timelines) lives in a separate pool of extras that the walk touches only for them, and shake
// paths in a pool of their own.
// Nothing here allocates while tweens play: freed slots and extras keep their capacity for reuse.
//
// Callbacks may make, kill or complete any tween, their own included, so playback holds slot
// indices, never references, across a callback and re-checks the generation afterwards.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Ease.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTypes.h"

namespace engine {
class Transform;
}

namespace engine::tween::detail {

inline constexpr uint32_t kNone = 0xFFFFFFFFu;

enum class Kind : uint8_t {
  Move,
  LocalMove,
  RotateFast,
  RotateEuler,
  Scale,
  Jump,
  ShakePosition,
  ShakeScale,
  Float,
  Color,
  Callback,
  Sequence,
};

// Tweens of these kinds animate the Transform they target.
inline bool IsTransformKind(Kind kind) { return kind <= Kind::ShakeScale; }

// A tween placed on a sequence's timeline; span covers its delay and all its loops.
struct SequenceItem {
  uint32_t index;
  uint32_t generation;
  float start;
  float span;
};

struct Extras {
  Callback onUpdate;
  Callback onComplete;
  Callback onKill;
  FloatSetter setFloat;
  SmallFunction<void(engine::Color), kCallbackCapacity> setColor;
  std::vector<SequenceItem> items;    // sorted by start time
  float lastStart = 0.0f;             // where Join places the next tween
  float prevTime = -1.0f;             // sequence time rendered last; -1 before a loop's first
  int busy = 0;                       // callbacks of this entry running right now
  bool pendingRelease = false;        // freed while busy: released when the last call returns
};

struct TweenData {
  Ref<Object> target;
  uint32_t generation = 0;  // 0: free slot
  uint32_t extras = kNone;
  uint32_t parent = kNone;  // the sequence driving this tween
  float duration = 0.0f;
  float delayLeft = 0.0f;
  float delay = 0.0f;
  float position = 0.0f;    // seconds into the current loop
  int32_t loop = 0;         // loops completed
  int32_t loops = 1;        // -1: endless
  Kind kind = Kind::Callback;
  Ease ease = Ease::Unset;
  UpdateType updateType = UpdateType::Normal;
  LoopType loopType = LoopType::Restart;
  bool hasTarget = false;
  bool ignoreTimeScale = false;
  bool autoKill = true;
  bool relative = false;
  bool touched = false;     // has been stepped (delay included)
  bool started = false;     // start values captured
  bool complete = false;
  bool hasOnUpdate = false;
  bool hasOnComplete = false;
  bool hasOnKill = false;
  // Only the member for `kind` is meaningful. Fast rotations keep their end Euler angles in
  // vec.to until they start, then the shortest turn from the start as an axis and an angle.
  union Payload {
    float raw[8];
    struct {
      Vector3 from;
      Vector3 to;
      float power;   // jump height
      int32_t hops;  // jump count
    } vec;
    struct {
      Quaternion from;
      Vector3 axis;  // unit
      float angle;   // radians, 0..pi
    } turn;
    struct {
      Vector3 from;
      const Vector3* path;  // segments + 1 offsets in the path pool, first and last zero
      uint32_t segments;
      uint32_t slot;        // in the path pool
    } shake;
    struct {
      engine::Color from;
      engine::Color to;
    } color;
    struct {
      float from;
      float to;
    } num;
    Payload() : raw{} {}
  } v;
};

// Builds and reads handles, whose (index, generation) form is private to the tween module.
struct HandleAccess {
  static TweenHandle Make(uint32_t index, uint32_t generation) { return {index, generation}; }
  static SequenceHandle MakeSequence(uint32_t index, uint32_t generation) {
    return SequenceHandle(index, generation);
  }
  static uint32_t Index(const TweenHandle& h) { return h._index; }
  static uint32_t Generation(const TweenHandle& h) { return h._generation; }
};

class TweenStore {
 public:
  // A fresh tween in a free slot; its generation is in tweens()[index].generation.
  uint32_t Create(Kind kind, float duration, Object* target);
  // The live tween with that generation, or nullptr. Transient.
  TweenData* Find(uint32_t index, uint32_t generation);
  TweenData& At(uint32_t index) { return _tweens[index]; }
  Extras& ExtrasOf(uint32_t index);
  // An empty path for a fresh shake tween to fill; the tween keeps the slot until it is freed.
  std::vector<Vector3>& NewShakePath(uint32_t index);

  // One tween phase of `type`: advances every top-level tween of that type.
  void Update(UpdateType type, float deltaTime, float unscaledDeltaTime);

  void Kill(uint32_t index, bool complete);
  void Complete(uint32_t index);
  void Restart(uint32_t index);
  bool AddToSequence(uint32_t sequence, uint32_t child, float start);

  int KillTarget(const Object& target, bool complete);
  bool IsTweening(const Object& target) const;
  int KillAll(bool complete);
  size_t activeCount() const { return _active; }

 private:
  bool Alive(uint32_t index, uint32_t generation) const {
    return index < _tweens.size() && _tweens[index].generation == generation;
  }
  void Step(uint32_t index, float dt);
  // The live target (nullptr for none), or false when the target is gone.
  bool ResolveTarget(const TweenData& t, Object*& object) const;
  void Start(TweenData& t, Object* object);
  // Moves the tween to `loop` (loops completed) and `position` (seconds into that loop) and
  // applies its value. False if the tween died meanwhile.
  bool Render(uint32_t index, Object* object, int32_t loop, float position);
  bool ApplyLeaf(uint32_t index, Object* object);
  bool MoveSequence(uint32_t index, int32_t loop, float position);
  bool RenderSequenceTime(uint32_t index, float time);
  bool RenderChild(uint32_t sequence, const SequenceItem& item, float local, bool forward);
  void Rewind(uint32_t index);
  void ResetForReplay(uint32_t index);
  // Marks the tween complete and calls OnComplete. False if the tween died meanwhile.
  bool FinishLoops(uint32_t index);
  void Free(uint32_t index, bool callOnKill);
  void ReleaseExtras(uint32_t extras);
  template <class Member, class... Args>
  void Call(uint32_t extras, Member member, Args... args);

  std::vector<TweenData> _tweens;
  std::vector<uint32_t> _freeTweens;
  // A deque so that a callback running from one entry survives others being added.
  std::deque<Extras> _extras;
  std::vector<uint32_t> _freeExtras;
  // Shakes only, so a path slot always comes back with room for the next shake.
  std::vector<std::vector<Vector3>> _paths;
  std::vector<uint32_t> _freePaths;
  // Every tween in the order it was made: a pass applies them in this order, so of two tweens
  // on one value the newer shows. Stale and nested entries are dropped after each pass.
  struct Made {
    uint32_t index;
    uint32_t generation;
  };
  std::vector<Made> _order;
  size_t _active = 0;
};

}  // namespace engine::tween::detail

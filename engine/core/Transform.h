#pragma once
// Position, rotation and scale of a game object, relative to its parent. World values are
// derived on demand and cached until this node or an ancestor changes.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  Vector3 localPosition() const { return _localPosition; }
  void SetLocalPosition(const Vector3& p);
  Quaternion localRotation() const { return _localRotation; }
  void SetLocalRotation(const Quaternion& q);
  // Degrees.
  Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
  Vector3 localScale() const { return _localScale; }
  void SetLocalScale(const Vector3& s);
  void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

  // Exactly the translation of localToWorldMatrix(), without building the rest of a stale one.
  Vector3 position() const {
    if (!_dirty) return _localToWorld.GetPosition();
    if (_positionDirty) UpdatePosition();
    return _worldPosition;
  }
  void SetPosition(const Vector3& p);
  // Kept apart from the matrix: a stale node asked only how it is turned does not build it.
  Quaternion rotation() const {
    if (_rotationDirty) UpdateRotation();
    return _worldRotation;
  }
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  // World scale, exact only without skew (rotated parents with non-uniform scale).
  Vector3 lossyScale() const;

  // Both are kept until this node or an ancestor changes: reading them again is a flag test.
  const Matrix4x4& localToWorldMatrix() const {
    if (_dirty) UpdateWorld();
    return _localToWorld;
  }
  // Computed on the first read after a change (most nodes never need it).
  const Matrix4x4& worldToLocalMatrix() const {
    if (_inverseDirty) UpdateInverse();
    return _worldToLocal;
  }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void SetForward(const Vector3& forward) { SetRotation(Quaternion::LookRotation(forward)); }

  Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
  Vector3 InverseTransformVector(const Vector3& v) const { return worldToLocalMatrix().MultiplyVector(v); }

  void Translate(const Vector3& delta, Space space = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());

  // Hierarchy. Pointers are transient: do not keep them past the current call.
  Transform* parent() const { return _parent; }
  // Moves this object under `parent` (nullptr: to the root of its scene). With
  // worldPositionStays the world position, rotation and scale are kept; otherwise the local
  // values are kept. A parent in another scene moves the object to that scene.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  size_t childCount() const { return _children.size(); }
  // Makes room for `count` children, so a node that is handed children during play takes them
  // without allocating.
  void ReserveChildren(size_t count) { _children.reserve(count); }
  Transform& GetChild(size_t index) const;
  // Finds a descendant by a '/'-separated path of child names ("Canvas/Panel/Text").
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();

  // Set whenever the world transform may have changed; cleared by whoever consumes it.
  bool hasChanged = false;
  // Increases every time the world transform of this node may have changed (own change or an
  // ancestor's). Lets systems such as physics skip nodes that did not move.
  uint64_t changeVersion() const { return _changeVersion; }

  // Engine-internal: one system that follows many nodes (physics) can be called whenever the
  // world transform of a node it tagged may have changed, instead of polling changeVersion() on
  // all of them every step. Tags are the watcher's own; 0 means not watched.
  using ChangeWatcher = void (*)(uint32_t tag);
  static void SetChangeWatcher(ChangeWatcher watcher) { s_changeWatcher = watcher; }
  uint32_t changeWatchTag() const { return _changeWatchTag; }
  void SetChangeWatchTag(uint32_t tag) { _changeWatchTag = tag; }

 private:
  friend class GameObject;
  friend class Scene;
  friend struct detail::LifecycleAccess;
  void MarkDirty();
  void UpdateWorld() const;
  void UpdateInverse() const;
  void UpdatePosition() const;
  void UpdateRotation() const;
  void AttachTo(Transform* parent, size_t index);
  void DetachFromParent();

  Vector3 _localPosition = Vector3::zero();
  Quaternion _localRotation = Quaternion::identity();
  Vector3 _localScale = Vector3::one();
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  uint64_t _changeVersion = 1;
  uint32_t _changeWatchTag = 0;
  static inline ChangeWatcher s_changeWatcher = nullptr;
  mutable bool _dirty = true;
  mutable bool _inverseDirty = true;
  mutable bool _localDirty = true;
  mutable bool _positionDirty = true;
  mutable bool _rotationDirty = true;
  mutable Vector3 _worldPosition = Vector3::zero();
  mutable Matrix4x4 _localMatrix = Matrix4x4::identity();
  mutable Matrix4x4 _localToWorld = Matrix4x4::identity();
  mutable Quaternion _worldRotation = Quaternion::identity();
  mutable Matrix4x4 _worldToLocal = Matrix4x4::identity();
};

}  // namespace engine

/*
 * Maintains the transform hierarchy and its cached world values. Setters store local values and
 * mark the whole subtree dirty; the const Update functions later rebuild a matrix, position,
 * rotation or inverse separately, pulling what they need from the parent. World-space setters
 * convert into the parent's space and then go through the local setters. Reparenting also keeps
 * scene ownership, root lists and activity in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

Transform::~Transform() = default;

// Descends even into nodes that are already dirty, so that every change raises _changeVersion
// across the subtree. _localDirty is left to the callers, because a child's own local matrix stays
// valid when its parent moves.
void Transform::MarkDirty() {
  _dirty = true;
  _inverseDirty = true;
  _positionDirty = true;
  _rotationDirty = true;
  hasChanged = true;
  ++_changeVersion;
  // A tag of 0 means unwatched. The watcher runs before the children are marked, so their caches
  // may still look valid at that moment.
  if (_changeWatchTag != 0 && s_changeWatcher != nullptr) s_changeWatcher(_changeWatchTag);
  for (Transform* child : _children) child->MarkDirty();
}

void Transform::UpdateWorld() const {
  // Under a moving parent the local values usually stay as they were: their matrix is kept.
  if (_localDirty) {
    _localMatrix = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    _localDirty = false;
  }
  _localToWorld = _parent != nullptr ? _parent->localToWorldMatrix() * _localMatrix : _localMatrix;
  _dirty = false;
}

void Transform::UpdateRotation() const {
  // Composed from quaternions and not taken from the matrix, so scale plays no part. Normalizing
  // stops rounding errors from building up along deep chains.
  _worldRotation = _parent != nullptr ? (_parent->rotation() * _localRotation).normalized() : _localRotation;
  _rotationDirty = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
  _localPosition = p;
  _localDirty = true;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
  _localRotation = q.normalized();
  _localDirty = true;
  MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
  _localScale = s;
  _localDirty = true;
  MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
  _localPosition = p;
  _localRotation = q.normalized();
  _localDirty = true;
  MarkDirty();
}

void Transform::UpdatePosition() const {
  // Column 3 of parent * TRS(local): the local translation with w = 1, summed in the order the
  // matrix product sums, so a stale node that is only asked where it is gives the same bits as
  // its full world matrix would.
  if (_parent == nullptr) {
    _worldPosition = _localPosition;
  } else {
    const Matrix4x4& a = _parent->localToWorldMatrix();
    const Vector3 p = _localPosition;
    _worldPosition = Vector3(a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3) * 1.0f,
                             a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3) * 1.0f,
                             a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3) * 1.0f);
  }
  _positionDirty = false;
}

void Transform::UpdateInverse() const {
  _worldToLocal = localToWorldMatrix().inverse();
  _inverseDirty = false;
}

void Transform::SetPosition(const Vector3& p) {
  SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
  SetLocalRotation(_parent ? Quaternion::Inverse(_parent->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  if (_parent) {
    SetLocalPositionAndRotation(_parent->InverseTransformPoint(p), Quaternion::Inverse(_parent->rotation()) * q);
  } else {
    SetLocalPositionAndRotation(p, q);
  }
}

// A per-axis product up the chain that ignores rotation: a parent scale of (2, 1, 1) and a local
// scale of (3, 1, 1) give (6, 1, 1).
Vector3 Transform::lossyScale() const {
  if (_parent == nullptr) return _localScale;
  const Vector3 p = _parent->lossyScale();
  return Vector3(p.x * _localScale.x, p.y * _localScale.y, p.z * _localScale.z);
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }


void Transform::Translate(const Vector3& delta, Space space) {
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
  const Quaternion r = Quaternion::Euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world axes.
  if (space == Space::Self) {
    SetLocalRotation(_localRotation * r);
  } else {
    SetRotation(r * rotation());
  }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  const Quaternion r = Quaternion::AngleAxis(degrees, axis);
  // The offset from the pivot is rotated, then added back. With the pivot at (1, 0, 0), an object
  // at (3, 0, 0) turned 180 degrees about Y has its offset (2, 0, 0) become (-2, 0, 0) and lands
  // at (-1, 0, 0).
  SetPositionAndRotation(point + r * (position() - point), r * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  const Vector3 direction = worldPosition - position();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation is kept.
  if (direction.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->_parent != nullptr) t = t->_parent;
  return *t;
}

Transform& Transform::GetChild(size_t index) const {
  KV_ASSERT(index < _children.size(), "Transform child index out of range");
  return *_children[index];
}

// Walks one name per level, skipping empty segments, so "a//b/" equals "a/b" and an empty path
// returns this transform. The first child with a matching name is taken without backtracking: a
// later sibling of the same name is not searched.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (segment.empty()) continue;
    const Transform* next = nullptr;
    for (const Transform* child : current->_children) {
      if (child->gameObject().name() == segment) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->_parent) {
    if (t == &ancestor) return true;
  }
  return false;
}

size_t Transform::GetSiblingIndex() const {
  if (_parent != nullptr) {
    auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return static_cast<size_t>(it - _parent->_children.begin());
  }
  const auto& roots = gameObject().scene().GetRootGameObjects();
  auto it = std::find(roots.begin(), roots.end(), &gameObject());
  return static_cast<size_t>(it - roots.begin());
}

void Transform::SetSiblingIndex(size_t index) {
  if (_parent != nullptr) {
    auto& siblings = _parent->_children;
    // Removal comes first, so the index counts positions without this object: in A, B, C, moving A
    // to index 1 gives B, A, C.
    std::erase(siblings, this);
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), this);
  } else {
    Scene& scene = gameObject().scene();
    scene.RemoveRoot(gameObject());
    scene.AddRoot(gameObject(), index);
  }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(SIZE_MAX); }

// Each SetParent call removes the child from the list, which ends the loop. Working from the back,
// children A, B join the scene roots as B, A.
void Transform::DetachChildren() {
  while (!_children.empty()) _children.back()->SetParent(nullptr, true);
}

// Leaves the object in neither a child list nor the root list; the caller must attach it again.
void Transform::DetachFromParent() {
  if (_parent != nullptr) {
    std::erase(_parent->_children, this);
    _parent = nullptr;
  } else {
    gameObject().scene().RemoveRoot(gameObject());
  }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == _parent) return;
  if (newParent != nullptr && newParent->IsChildOf(*this)) {
    Log::Error("SetParent: an object cannot become a child of itself or of its own descendant", this);
    return;
  }
  // The world values must be read while the old parent is still linked, as they are computed
  // through it.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();

  GameObject& object = gameObject();
  DetachFromParent();
  if (newParent != nullptr) {
    Scene& targetScene = newParent->gameObject().scene();
    // Needs the parent link already cleared; otherwise the move would call back into SetParent.
    if (&targetScene != &object.scene()) SceneManager::MoveGameObjectToScene(object, targetScene);
    object.scene().RemoveRoot(object);  // moving may have made it a root of the target scene
    _parent = newParent;
    newParent->_children.push_back(this);
  } else {
    object.scene().AddRoot(object, SIZE_MAX);
  }

  if (worldPositionStays) {
    _localDirty = true;
    if (_parent != nullptr) {
      _localPosition = _parent->InverseTransformPoint(worldPosition);
      _localRotation = (Quaternion::Inverse(_parent->rotation()) * worldRotation).normalized();
      const Vector3 ps = _parent->lossyScale();
      // An axis the parent flattens to zero has no inverse, so the local scale becomes 0 there.
      // Otherwise a world scale of 6 under a parent scale of 2 gives 3.
      auto divide = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; };
      _localScale = Vector3(divide(worldScale.x, ps.x), divide(worldScale.y, ps.y), divide(worldScale.z, ps.z));
    } else {
      _localPosition = worldPosition;
      _localRotation = worldRotation;
      _localScale = worldScale;
    }
  }
  // Needed even when the local values are kept, because the new parent changes the world values of
  // the whole subtree.
  MarkDirty();
  object.RefreshHierarchyActivity();
}

}  // namespace engine

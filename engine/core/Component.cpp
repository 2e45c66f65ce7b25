/*
 * Forwards transform, name and tag to the owning game object, so SetName on one component renames
 * the object for all of them; _gameObject must be set first.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return _gameObject->transform(); }
const std::string& Component::name() const { return _gameObject->name(); }
void Component::SetName(std::string name) { _gameObject->SetName(std::move(name)); }
const std::string& Component::tag() const { return _gameObject->tag(); }
bool Component::CompareTag(const std::string& tag) const { return _gameObject->CompareTag(tag); }

}  // namespace engine

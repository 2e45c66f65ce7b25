#pragma once
// Writes a live object tree as a prefab file that reads back (AssetDatabase::ParsePrefab) into an
// equal tree: the same names, flags, transforms, components and designer field values, with
// references inside the tree written as paths. Nested prefab instances are written out in full.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Diagnostics.h"
#include "engine/data/Json.h"

namespace engine {

// Fails for components of unregistered types, references to objects outside the tree and paths
// that would not name one object (siblings sharing a name).
DataResult<JsonValue> WritePrefabJson(const GameObject& root, const ComponentRegistry& registry = ComponentRegistry::Global());
DataResult<std::string> WritePrefab(const GameObject& root, const ComponentRegistry& registry = ComponentRegistry::Global());

}  // namespace engine

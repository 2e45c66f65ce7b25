#pragma once
// The compact form of a loaded prefab or scene: flat arrays of nodes and components (nested
// prefab instances already baked in, overrides applied), field values decoded once. Building
// objects from it is a walk over the arrays with no JSON and no name lookups.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/FieldContext.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class ComponentTypeInfo;
class FieldInfo;
}  // namespace engine

namespace engine::detail {

struct FieldAssignment {
  const FieldInfo* field;
  std::shared_ptr<const FieldValue> value;  // shared between templates when it holds no references
};

struct TemplateComponent {
  const ComponentTypeInfo* type = nullptr;  // nullptr only while a failing file is being read
  bool enabled = true;
  std::vector<FieldAssignment> fields;
};

// Nodes are in depth-first order, so a parent always precedes its children; a node's
// components are contiguous.
struct TemplateNode {
  std::string name = "GameObject";
  int32_t parent = -1;  // -1: a root
  bool active = true;
  int32_t layer = 0;
  std::string tag = "Untagged";
  Vector3 position = Vector3::zero();
  Quaternion rotation = Quaternion::identity();
  Vector3 scale = Vector3::one();
  uint32_t firstComponent = 0;
  uint32_t componentCount = 0;
  bool dontDestroyOnLoad = false;
};

struct PrefabData {
  bool scene = false;
  std::vector<TemplateNode> nodes;
  std::vector<TemplateComponent> components;
  std::vector<int32_t> roots;  // one for a prefab, any number for a scene
};

}  // namespace engine::detail

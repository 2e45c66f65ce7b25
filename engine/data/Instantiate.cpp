/*
 * Builds live object trees from two kinds of source: the flat node and component arrays of a
 * template, and an existing object with its subtree. Both routes run in the same phases: create
 * everything under an inactive root, fill the fields once every possible reference target exists,
 * set the root's world pose if one was given, then switch the root on. Indices into parallel
 * arrays tie template entries to built objects, while a pointer map ties originals to copies. The
 * public overloads only choose the route and the pose.
 */
#include "engine/data/Instantiate.h"

#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/detail/PrefabData.h"

namespace engine {
namespace detail {
namespace {

// Both arrays run parallel to the template's: nodes[i] was built from data.nodes[i] and
// components[c] from data.components[c]. They are plain pointers, so dropping a BuiltTree destroys
// nothing.
struct BuiltTree {
  std::vector<GameObject*> nodes;
  std::vector<Component*> components;
};

// Every node and component of the template, roots inactive so that nothing wakes before the
// whole tree has its fields.
void BuildInactive(const PrefabData& data, Scene* scene, Transform* parent, BuiltTree& out) {
  // Sized up front because the loop stores by template index, and ApplyContext later looks targets
  // up by the same indices.
  out.nodes.resize(data.nodes.size());
  out.components.resize(data.components.size());
  for (size_t i = 0; i < data.nodes.size(); ++i) {
    const TemplateNode& node = data.nodes[i];
    GameObject* object;
    // A parent must come before its children in the template, since its slot is read here and is
    // still null until its own turn has passed.
    if (node.parent >= 0) {
      object = &GameObject::Create(node.name, &out.nodes[static_cast<size_t>(node.parent)]->transform());
      // A child's own flag can be set at once, because the inactive root above already keeps it
      // from waking.
      if (!node.active) object->SetActive(false);
    } else {
      // With a scene given, roots go into that scene and `parent` is not used.
      object = scene != nullptr ? &GameObject::CreateIn(*scene, node.name) : &GameObject::Create(node.name, parent);
      // Must come before the components are created below. The template's own flag for a root is
      // left to Activate.
      object->SetActive(false);
    }
    object->SetLayer(node.layer);
    if (node.tag != object->tag()) object->SetTag(node.tag);
    Transform& t = object->transform();
    t.SetLocalPositionAndRotation(node.position, node.rotation);
    t.SetLocalScale(node.scale);
    for (uint32_t c = 0; c < node.componentCount; ++c) {
      const TemplateComponent& tc = data.components[node.firstComponent + c];
      Component& component = tc.type->Create(*object);
      // The cast is unchecked: only a Behaviour can be switched off, so the template must mark no
      // other component type as disabled.
      if (!tc.enabled) static_cast<Behaviour&>(component).SetEnabled(false);
      out.components[node.firstComponent + c] = &component;
    }
    out.nodes[i] = object;
  }
  // A separate pass, because a field may refer to a node or component that comes later in the
  // template than its owner.
  const ApplyContext context(out.nodes, out.components);
  for (size_t c = 0; c < data.components.size(); ++c) {
    for (const FieldAssignment& f : data.components[c].fields) f.field->codec().Apply(*f.value, *out.components[c], context);
  }
}

// Last step of a template build. Roots wake one after another in the order of data.roots, and a
// root marked inactive in the template stays as BuildInactive left it.
void Activate(const PrefabData& data, const BuiltTree& built) {
  for (int32_t root : data.roots) {
    if (data.nodes[static_cast<size_t>(root)].active) built.nodes[static_cast<size_t>(root)]->SetActive(true);
  }
}

// One object to copy. `parent` is an index into the same list, or -1 for the top object.
struct CloneSource {
  const GameObject* object;
  int32_t parent;
};

// Lists the subtree depth first, parents before children. A root with children A and B, where A
// has a child A1, gives root, A, A1, B with parents -1, 0, 1, 0. The list is complete before any
// copy exists, so copying an object under itself does not pick up the new copy.
void CollectSubtree(const GameObject& object, int32_t parent, std::vector<CloneSource>& out) {
  const auto index = static_cast<int32_t>(out.size());
  out.push_back({&object, parent});
  const Transform& t = object.transform();
  for (size_t i = 0; i < t.childCount(); ++i) CollectSubtree(t.GetChild(i).gameObject(), index, out);
}

GameObject& Clone(const GameObject& original, Transform* parent, const Vector3* position, const Quaternion* rotation) {
  const ComponentRegistry& registry = ComponentRegistry::Global();
  std::vector<CloneSource> sources;
  CollectSubtree(original, -1, sources);
  // Checked first, so that a failing copy builds nothing.
  for (const CloneSource& s : sources) {
    const auto& components = s.object->components();
    // Slot 0 is the transform, which each new object already has, so it needs no registered type.
    for (size_t c = 1; c < components.size(); ++c) {
      const Component& component = *components[c];
      const ComponentTypeInfo* type = registry.TypeOf(component);
      if (type == nullptr || !type->canCreate()) {
        throw NotSupportedException("Instantiate: a component of '" + s.object->name() + "' (" +
                                    registry.DisplayName(typeid(component)) +
                                    ") is not a registered component type, so it cannot be copied");
      }
    }
  }

  // Holds objects, transforms and other components alike, since a reference field may point to any
  // of them.
  std::unordered_map<const Object*, Object*> copies;
  std::vector<GameObject*> built(sources.size());
  std::vector<std::pair<const Component*, Component*>> components;
  for (size_t i = 0; i < sources.size(); ++i) {
    const GameObject& source = *sources[i].object;
    GameObject* copy;
    if (i == 0) {
      copy = &GameObject::Create(source.name(), parent);
      copy->SetActive(false);
    } else {
      copy = &GameObject::Create(source.name(), &built[static_cast<size_t>(sources[i].parent)]->transform());
      if (!source.activeSelf()) copy->SetActive(false);
    }
    copy->SetLayer(source.layer());
    copy->SetTag(source.tag());
    const Transform& from = source.transform();
    // Without a new parent the copy is a root, so it takes the original's world pose and appears
    // in the same place. An original at local x = 1 under an unrotated, unscaled parent at x = 10
    // gives a copy at x = 11. Under a new parent the local values are kept instead.
    if (i == 0 && parent == nullptr) {
      copy->transform().SetLocalPositionAndRotation(from.position(), from.rotation());
    } else {
      copy->transform().SetLocalPositionAndRotation(from.localPosition(), from.localRotation());
    }
    copy->transform().SetLocalScale(from.localScale());
    copies[&source] = copy;
    copies[&source.transform()] = &copy->transform();
    const auto& sourceComponents = source.components();
    for (size_t c = 1; c < sourceComponents.size(); ++c) {
      const Component& original = *sourceComponents[c];
      Component& made = registry.TypeOf(original)->Create(*copy);
      if (const auto* b = dynamic_cast<const Behaviour*>(&original); b != nullptr && !b->enabled()) {
        static_cast<Behaviour&>(made).SetEnabled(false);
      }
      copies[&original] = &made;
      components.emplace_back(&original, &made);
    }
    built[i] = copy;
  }
  // Fields are copied only when the map is full; an earlier copy would miss references to objects
  // further down the list.
  const RemapContext remap(copies);
  for (const auto& [from, to] : components) {
    for (const auto& field : registry.TypeOf(*from)->fields()) field->codec().Copy(*from, *to, remap);
  }
  GameObject& root = *built.front();
  // `position` and `rotation` are given together or not at all, so one test covers both. The pose
  // is set before activation, so waking scripts already see it.
  if (position != nullptr) root.transform().SetPositionAndRotation(*position, *rotation);
  // The copy of an inactive original stays inactive.
  if (original.activeSelf()) root.SetActive(true);
  return root;
}

}  // namespace

void BuildScene(const Prefab& scene, Scene& into) {
  KV_ASSERT(scene.isScene(), "BuildScene needs a scene template");
  const PrefabData& data = scene.data();
  BuiltTree built;
  BuildInactive(data, &into, nullptr, built);
  for (int32_t root : data.roots) {
    // Done before Activate, so that scripts on these roots wake with the object already moved.
    if (data.nodes[static_cast<size_t>(root)].dontDestroyOnLoad) {
      SceneManager::DontDestroyOnLoad(*built.nodes[static_cast<size_t>(root)]);
    }
  }
  Activate(data, built);
}

// Clone creates components in the order of the original, after the transform, so the same index
// finds the counterpart. Index 0 works too and gives the copy's transform.
Component& MatchingComponent(const Component& original, GameObject& copy) {
  const auto& components = original.gameObject().components();
  for (size_t i = 0; i < components.size(); ++i) {
    if (components[i].get() == &original) return *copy.components()[i];
  }
  KV_ASSERT(false, "a component is missing from its own game object");
  return copy.transform();
}

void LogProblems(const std::vector<Diagnostic>& problems) {
  for (const Diagnostic& d : problems) Log::Error(d.ToString());
}

}  // namespace detail

// kNode and kTransform are markers, not indices, so they are tested before `component` is used to
// index the array.
Object* ApplyContext::Resolve(const TemplateRef& ref) const {
  if (ref.empty()) return nullptr;
  GameObject* node = _nodes[static_cast<size_t>(ref.node)];
  if (ref.component == TemplateRef::kNode) return node;
  if (ref.component == TemplateRef::kTransform) return &node->transform();
  return _components[static_cast<size_t>(ref.component)];
}

GameObject& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  KV_ASSERT(!prefab.isScene(), "Instantiate needs a prefab, not a scene");
  detail::BuiltTree built;
  detail::BuildInactive(prefab.data(), nullptr, parent, built);
  // The first template node is taken as the root. It is placed between building and activation, so
  // Awake does not see the prefab's stored pose.
  built.nodes.front()->transform().SetPositionAndRotation(position, rotation);
  detail::Activate(prefab.data(), built);
  return *built.nodes.front();
}

GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
  KV_ASSERT(!prefab.isScene(), "Instantiate needs a prefab, not a scene");
  detail::BuiltTree built;
  detail::BuildInactive(prefab.data(), nullptr, parent, built);
  detail::Activate(prefab.data(), built);
  return *built.nodes.front();
}

DataResult<Ref<GameObject>> Instantiate(const AssetRef<Prefab>& prefab, const Vector3& position,
                                        const Quaternion& rotation, Transform* parent) {
  DataResult<std::shared_ptr<const Prefab>> loaded = prefab.Load();
  if (!loaded) {
    detail::LogProblems(loaded.problems());
    return loaded.problems();
  }
  // `loaded` holds a shared pointer to the template for the whole build, including the scripts
  // that run on activation.
  return Ref<GameObject>(Instantiate(*loaded.value(), position, rotation, parent));
}

GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return detail::Clone(original, parent, &position, &rotation);
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
  return detail::Clone(original, parent, nullptr, nullptr);
}

}  // namespace engine

/*
 * Walks a live GameObject tree depth first and builds its JSON, leaving out name-level and
 * transform values that equal their defaults. One WriteContext is shared by the whole walk: it
 * holds the pointer to the place being written and collects the problems found there. Scope
 * objects extend and restore that pointer as the walk enters and leaves components, fields and
 * children. A problem does not stop the walk, so one run can report several, but a single one
 * makes the result the problem list instead of JSON.
 */
#include "engine/data/PrefabWriter.h"

#include "engine/core/Behaviour.h"
#include "engine/physics/LayerMask.h"

namespace engine {
namespace {

JsonValue WriteNode(const GameObject& object, WriteContext& context, const ComponentRegistry& registry) {
  JsonValue node = JsonValue::MakeObject();
  node.Add("name", JsonValue(object.name()));
  if (!object.activeSelf()) node.Add("active", JsonValue(false));
  if (object.layer() != 0) {
    const std::string name = LayerMask::LayerToName(object.layer());
    // A layer without a name is written as its number, so it is not lost.
    node.Add("layer", name.empty() ? JsonValue(object.layer()) : JsonValue(name));
  }
  if (object.tag() != "Untagged") node.Add("tag", JsonValue(object.tag()));

  const Transform& t = object.transform();
  JsonValue transform = JsonValue::MakeObject();
  if (!(t.localPosition() == Vector3::zero())) {
    const Vector3 p = t.localPosition();
    transform.Add("position", detail::WriteFloats(&p.x, 3));
  }
  const Quaternion q = t.localRotation();
  // An exact test, so (0, 0, 0, -1) is written out although it turns nothing.
  if (!(q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f)) transform.Add("rotation", detail::WriteRotation(q));
  if (!(t.localScale() == Vector3::one())) {
    const Vector3 s = t.localScale();
    transform.Add("scale", detail::WriteFloats(&s.x, 3));
  }
  if (transform.size() > 0) node.Add("transform", std::move(transform));

  const auto& components = object.components();
  if (components.size() > 1) {
    WriteContext::Scope scope(context, "components");
    JsonValue list = JsonValue::MakeArray();
    // Starts at 1 because slot 0 is taken to be the transform, written above under its own key.
    // The pointer uses i - 1 to match the array: slot 1 is reported as components/0.
    for (size_t i = 1; i < components.size(); ++i) {
      WriteContext::Scope item(context, i - 1);
      const Component& c = *components[i];
      const ComponentTypeInfo* type = registry.TypeOf(c);
      if (type == nullptr) {
        context.Error("component " + registry.DisplayName(typeid(c)) + " of " + Quote(object.name()) +
                      " is not a registered type");
        // Skipping leaves the list short, which does no harm: the recorded error makes
        // WritePrefabJson drop the whole tree.
        continue;
      }
      JsonValue entry = JsonValue::MakeObject();
      entry.Add("type", JsonValue(type->name()));
      if (const auto* b = dynamic_cast<const Behaviour*>(&c); b != nullptr && !b->enabled()) {
        entry.Add("enabled", JsonValue(false));
      }
      for (const auto& field : type->fields()) {
        WriteContext::Scope fieldScope(context, field->name());
        // Unlike the values above, a field is written even when it holds its default. The codec
        // receives the context, so its errors carry this field's pointer.
        entry.Add(field->name(), field->codec().Write(c, context));
      }
      list.Push(std::move(entry));
    }
    node.Add("components", std::move(list));
  }
  if (t.childCount() > 0) {
    WriteContext::Scope scope(context, "children");
    JsonValue children = JsonValue::MakeArray();
    for (size_t i = 0; i < t.childCount(); ++i) {
      WriteContext::Scope item(context, i);
      children.Push(WriteNode(t.GetChild(i).gameObject(), context, registry));
    }
    node.Add("children", std::move(children));
  }
  return node;
}

}  // namespace

DataResult<JsonValue> WritePrefabJson(const GameObject& root, const ComponentRegistry& registry) {
  std::vector<Diagnostic> problems;
  WriteContext context(root, registry, problems);
  JsonValue json = WriteNode(root, context, registry);
  // Must follow the whole walk; until then the JSON may hold nulls or gaps where something failed.
  if (!problems.empty()) return problems;
  return json;
}

DataResult<std::string> WritePrefab(const GameObject& root, const ComponentRegistry& registry) {
  DataResult<JsonValue> json = WritePrefabJson(root, registry);
  if (!json) return json.problems();
  return WriteJson(json.value()) + "\n";
}

// ---------------------------------------------------------------------------------------------
// WriteContext

WriteContext::WriteContext(const GameObject& root, const ComponentRegistry& registry, std::vector<Diagnostic>& problems)
    : _root(root), _registry(registry), _problems(problems) {}

// Only records the message at the current pointer. The caller must still return something, usually
// a null value.
void WriteContext::Error(std::string message) { _problems.push_back(Diagnostic{"", _pointer, 0, 0, std::move(message)}); }

// Remembers the pointer's length before appending the key, so the destructor can cut it back.
// Scopes must therefore end in reverse order of creation, as nested locals do.
WriteContext::Scope::Scope(WriteContext& context, std::string_view key) : _context(context), _length(context._pointer.size()) {
  AppendPointerToken(context._pointer, key);
}

WriteContext::Scope::Scope(WriteContext& context, size_t index) : _context(context), _length(context._pointer.size()) {
  AppendPointerToken(context._pointer, std::to_string(index));
}

WriteContext::Scope::~Scope() { _context._pointer.resize(_length); }

// Builds the path from the object up to the root, putting each name in front. The root's own name
// is left out: for Turret under the root and Barrel under Turret, Barrel gives "Turret/Barrel",
// and the root itself gives ".". On failure it records the error and returns nullopt, so callers
// need not report again.
std::optional<std::string> WriteContext::PathOf(const GameObject& object) {
  if (&object == &_root) return std::string(".");
  std::string path;
  // The step dereferences the parent, so the null check in the body has to come first. Running out
  // of parents means the root is not an ancestor.
  for (const GameObject* o = &object; o != &_root; o = &o->transform().parent()->gameObject()) {
    const Transform* parent = o->transform().parent();
    if (parent == nullptr) {
      Error("reference to " + Quote(object.name()) + ", which is outside the written objects");
      return std::nullopt;
    }
    // A slash inside a name would read as two path steps, and an empty name as none.
    if (o->name().empty() || o->name().find('/') != std::string::npos) {
      Error("object " + Quote(o->name()) + " cannot be named in a path");
      return std::nullopt;
    }
    // The count includes the object itself, so 1 means unique. It is repeated at each level, since
    // an ambiguous ancestor makes the path just as ambiguous.
    int sameName = 0;
    for (size_t i = 0; i < parent->childCount(); ++i) {
      if (parent->GetChild(i).gameObject().name() == o->name()) ++sameName;
    }
    if (sameName > 1) {
      Error("reference to " + Quote(o->name()) + " cannot be written: " + std::to_string(sameName) +
            " siblings share that name");
      return std::nullopt;
    }
    path = path.empty() ? o->name() : o->name() + "/" + path;
  }
  return path;
}

// Gives null for no target, a plain path string, or an object with path, type and perhaps index. A
// failure also gives null, but with an error recorded.
JsonValue WriteContext::WriteRef(const Object* target, const RefSpec& refSpec) {
  if (target == nullptr) return JsonValue();
  const auto* asObject = dynamic_cast<const GameObject*>(target);
  const auto* asComponent = dynamic_cast<const Component*>(target);
  if (asObject == nullptr && asComponent == nullptr) {
    Error("only game objects and components can be referenced in a prefab");
    return JsonValue();
  }
  const GameObject& owner = asObject != nullptr ? *asObject : asComponent->gameObject();
  std::optional<std::string> path = PathOf(owner);
  if (!path) return JsonValue();
  if (asObject != nullptr) return JsonValue(*path);

  // The first component on the node that the field's type accepts: the plain path reads back
  // as that one.
  const auto& components = owner.components();
  const Component* first = nullptr;
  for (const auto& c : components) {
    // A transform is judged by the flag in refSpec, other components by calling instanceIsA.
    if (dynamic_cast<const Transform*>(c.get()) != nullptr ? refSpec.transformIsA : refSpec.instanceIsA(*c)) {
      first = c.get();
      break;
    }
  }
  if (first == asComponent && refSpec.kind == RefSpec::Kind::Component) return JsonValue(*path);

  JsonValue ref = JsonValue::MakeObject();
  ref.Add("path", JsonValue(*path));
  // Handled before the registry lookup, so a transform needs no registration here.
  if (dynamic_cast<const Transform*>(asComponent) != nullptr) {
    ref.Add("type", JsonValue("Transform"));
    return ref;
  }
  const ComponentTypeInfo* type = _registry.TypeOf(*asComponent);
  if (type == nullptr) {
    Error("reference to a component of unregistered type " + _registry.DisplayName(typeid(*asComponent)));
    return JsonValue();
  }
  ref.Add("type", JsonValue(type->name()));
  // Counts earlier components of exactly the same type. With two Spinners on one object, the
  // second gets index 1; the first gets no index key.
  int32_t index = 0;
  for (const auto& c : components) {
    if (c.get() == asComponent) break;
    if (_registry.TypeOf(*c) == type) ++index;
  }
  if (index > 0) ref.Add("index", JsonValue(index));
  return ref;
}

JsonValue WriteContext::WriteBinding(const SceneEventBinding& binding) {
  const Object* target = binding.target.get();
  if (target == nullptr || binding.method == nullptr) {
    Error("a binding whose target is gone cannot be written");
    return JsonValue();
  }
  JsonValue out = JsonValue::MakeObject();
  if (const auto* object = dynamic_cast<const GameObject*>(target)) {
    std::optional<std::string> path = PathOf(*object);
    if (!path) return JsonValue();
    out.Add("target", JsonValue(*path));
    out.Add("method", JsonValue("GameObject." + binding.method->name()));
  } else {
    // A reference cast: a target that is neither a game object nor a component throws
    // std::bad_cast.
    const auto& component = dynamic_cast<const Component&>(*target);
    const ComponentTypeInfo* type = _registry.TypeOf(component);
    if (type == nullptr) {
      Error("a binding to a component of unregistered type " + _registry.DisplayName(typeid(component)));
      return JsonValue();
    }
    std::optional<std::string> path = PathOf(component.gameObject());
    if (!path) return JsonValue();
    out.Add("target", JsonValue(*path));
    // The prefix is the component's own registered type, even where the method was inherited from
    // a base.
    out.Add("method", JsonValue(type->name() + "." + binding.method->name()));
    int32_t index = 0;
    for (const auto& c : component.gameObject().components()) {
      if (c.get() == &component) break;
      const ComponentTypeInfo* t = _registry.TypeOf(*c);
      // Derived types count here too: a Spinner placed after a component derived from Spinner gets
      // index 1. Unregistered ones are passed over.
      if (t != nullptr && t->IsA(*type)) ++index;
    }
    if (index > 0) out.Add("index", JsonValue(index));
  }
  const BindingArgument& a = binding.argument;
  switch (a.kind) {
    // Neither kind adds an argument key: None means the event's own argument is passed, and
    // BindingArgument has no member to hold an object.
    case MethodParam::None:
    case MethodParam::Object: break;
    case MethodParam::Int: out.Add("argument", JsonValue(a.intValue)); break;
    case MethodParam::Float: out.Add("argument", JsonValue(a.floatValue)); break;
    case MethodParam::Bool: out.Add("argument", JsonValue(a.boolValue)); break;
    case MethodParam::String: out.Add("argument", JsonValue(a.stringValue)); break;
  }
  return out;
}

}  // namespace engine

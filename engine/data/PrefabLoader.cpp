// Reading prefab and scene files into templates. Two passes: the first builds the node tree
// (nested prefab instances baked in) so that the second can resolve every object path, whatever
// the order of the file, while it reads component fields and instance overrides. Every problem is
// reported and the file keeps being read, so one run shows them all; a file with any problem
// gives no template.
#include <algorithm>
#include <set>

#include "engine/data/AssetDatabase.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Json.h"
#include "engine/data/detail/PrefabData.h"

namespace engine {
namespace detail {

// Turns the JSON text of one prefab or scene into a flat template: an array of nodes linked by
// parent index, and an array of components in which a node's own form one contiguous run. A
// builder serves for a single Build, since nodes, components and postponed JSON gather in its
// members and are moved out at the end. ReadContext carries the current JSON pointer and the
// shared problem list, and calls back into the builder to turn object paths into node indices.
// Nested prefabs come finished from the asset database, whose stack of files being built catches
// cycles.
class TemplateBuilder {
 public:
  TemplateBuilder(AssetDatabase& db, std::string file, bool scene)
      : _db(db), _file(std::move(file)), _context(_file, _problems, &db, this) {
    _data.scene = scene;
  }

  DataResult<std::shared_ptr<const Prefab>> Build(std::string_view text);

  // The node at `path` below `base` (-1: the roots of a scene), or nullopt (reported).
  std::optional<int32_t> ResolvePath(std::string_view path, int32_t base, ReadContext& context) const;
  // Start node for the reference paths of this file. With -1 a scene path begins with a root's
  // name, as in "Player/Body"; with 0 a prefab path begins below the root, as in "Body", and "."
  // is the root itself.
  int32_t fileRoot() const { return _data.scene ? -1 : 0; }
  const PrefabData& data() const { return _data; }
  const ComponentRegistry& registry() const { return _db.registry(); }

 private:
  // Component JSON whose fields wait for the second pass. The component is held by index because
  // the array still grows during the first pass. The JSON is borrowed from the document parsed in
  // Build, which outlives both passes, and the pointer text is saved because the scopes that
  // spelled it out are closed by then.
  struct PendingComponent {
    uint32_t component;
    const JsonValue* json;
    std::string pointer;
  };
  // Queued like a component. Paths in the override keys start at instanceRoot, the index Bake
  // returned, and not at the root of the file.
  struct PendingOverrides {
    int32_t instanceRoot;
    const JsonValue* json;
    std::string pointer;
  };

  int32_t AddNode(int32_t parent);
  void ParseNode(const JsonValue& json, int32_t parent, bool sceneRoot);
  void ParseInstance(const JsonValue& json, int32_t parent, bool sceneRoot);
  void ParseComponents(const JsonValue& json, int32_t node);
  void ParseTransform(const JsonValue& json, int32_t node);
  void ParseLayer(const JsonValue& json, int32_t& layer);
  int32_t Bake(const Prefab& prefab, int32_t parent);
  void ReadFields(const PendingComponent& pending);
  void ReadOverrides(const PendingOverrides& pending);
  void ReadFieldInto(TemplateComponent& component, const FieldInfo& field, const JsonValue& json);
  std::string PathBelow(int32_t node, int32_t base) const;

  AssetDatabase& _db;
  std::string _file;
  std::vector<Diagnostic> _problems;
  // Must stay declared after _file and _problems: members are initialized in declaration order and
  // the context is constructed from both.
  ReadContext _context;
  PrefabData _data;
  std::vector<PendingComponent> _pendingComponents;
  std::vector<PendingOverrides> _pendingOverrides;
  // Child indices for each node, parallel to _data.nodes and filled between the passes.
  // ResolvePath indexes it directly, so it cannot run while nodes are still being added.
  std::vector<std::vector<int32_t>> _children;
  std::vector<int32_t> _roots;
};

int32_t TemplateBuilder::AddNode(int32_t parent) {
  _data.nodes.emplace_back();
  _data.nodes.back().parent = parent;
  // The node's run begins at the current end of the array. That stays true only if its components
  // are appended before those of another node.
  _data.nodes.back().firstComponent = static_cast<uint32_t>(_data.components.size());
  return static_cast<int32_t>(_data.nodes.size() - 1);
}

// Takes a layer name or a whole number from 0 to kLayerCount - 1. On bad input `layer` keeps the
// value it had, which for an instance is the one baked from its prefab.
void TemplateBuilder::ParseLayer(const JsonValue& json, int32_t& layer) {
  if (json.isString()) {
    const int found = LayerMask::NameToLayer(json.AsString());
    if (found >= 0) {
      layer = found;
    } else {
      _context.Error("unknown layer " + Quote(json.AsString()));
    }
  } else if (json.isInteger() && json.AsInteger() >= 0 && json.AsInteger() < LayerMask::kLayerCount) {
    layer = static_cast<int32_t>(json.AsInteger());
  } else {
    _context.Expected("a layer name", json);
  }
}

void TemplateBuilder::ParseTransform(const JsonValue& json, int32_t node) {
  if (!json.isObject()) {
    _context.Expected("an object with \"position\", \"rotation\" and \"scale\"", json);
    return;
  }
  for (const JsonMember& m : json.members()) {
    ReadContext::Scope scope(_context, m.key);
    TemplateNode& n = _data.nodes[static_cast<size_t>(node)];
    if (m.key == "position") {
      // The reader gets the address of x and a count of 3, so the coordinates of a vector have to
      // lie next to each other in memory.
      ReadFloats(m.value, _context, &n.position.x, 3);
    } else if (m.key == "rotation") {
      ReadRotation(m.value, _context, n.rotation);
    } else if (m.key == "scale") {
      ReadFloats(m.value, _context, &n.scale.x, 3);
    } else {
      _context.Error("unknown key " + Quote(m.key) + " of a transform");
    }
  }
}

void TemplateBuilder::ParseNode(const JsonValue& json, int32_t parent, bool sceneRoot) {
  if (!json.isObject()) {
    _context.Expected("an object", json);
    return;
  }
  // The mere presence of "prefab", even with a wrong value, makes this an instance. Instances have
  // their own set of keys, in which "transform", "components" and "children" are errors.
  if (json.Find("prefab") != nullptr) {
    ParseInstance(json, parent, sceneRoot);
    return;
  }
  const int32_t node = AddNode(parent);
  for (const JsonMember& m : json.members()) {
    ReadContext::Scope scope(_context, m.key);
    // Fetched by index and dropped before the children are read: adding a node can reallocate the
    // vector and would leave an older reference dangling.
    TemplateNode& n = _data.nodes[static_cast<size_t>(node)];
    if (m.key == "name") {
      ReadString(m.value, _context, n.name);
    } else if (m.key == "active") {
      ReadBool(m.value, _context, n.active);
    } else if (m.key == "layer") {
      ParseLayer(m.value, n.layer);
    } else if (m.key == "tag") {
      ReadString(m.value, _context, n.tag);
    } else if (m.key == "transform") {
      ParseTransform(m.value, node);
    } else if (m.key == "dontDestroyOnLoad" && sceneRoot) {
      ReadBool(m.value, _context, n.dontDestroyOnLoad);
    } else if (m.key == "dontDestroyOnLoad") {
      _context.Error("only root objects of a scene can be kept across scene loads");
    } else if (m.key != "components" && m.key != "children") {
      _context.Error("unknown key " + Quote(m.key));
    }
  }
  // Components before children, whatever the key order, so that a node's components stay
  // contiguous in the template.
  if (const JsonValue* components = json.Find("components")) {
    ReadContext::Scope scope(_context, "components");
    ParseComponents(*components, node);
  }
  if (const JsonValue* children = json.Find("children")) {
    ReadContext::Scope scope(_context, "children");
    if (ExpectArray(*children, _context)) {
      for (size_t i = 0; i < children->items().size(); ++i) {
        ReadContext::Scope item(_context, i);
        // The recursion cannot go deeper than the JSON itself, which the parser limits to
        // kMaxJsonDepth. Passing false means that a child can never carry "dontDestroyOnLoad".
        ParseNode(children->items()[i], node, false);
      }
    }
  }
}

void TemplateBuilder::ParseComponents(const JsonValue& json, int32_t node) {
  if (!ExpectArray(json, _context)) return;
  for (size_t i = 0; i < json.items().size(); ++i) {
    ReadContext::Scope scope(_context, i);
    const JsonValue& item = json.items()[i];
    if (!item.isObject()) {
      _context.Expected("a component ({\"type\": ...})", item);
      continue;
    }
    // Appended below even if its type turns out missing or unknown; `type` is then null, and the
    // later searches and ReadFields step over it. The reported problem already rules out a
    // template, so such an entry never leaves the builder.
    TemplateComponent component;
    const JsonValue* type = item.Find("type");
    if (type == nullptr) {
      _context.Error("a component needs a \"type\"");
    } else {
      ReadContext::Scope typeScope(_context, "type");
      if (!type->isString()) {
        _context.Expected("a component type name", *type);
      } else if (const ComponentTypeInfo* info = registry().Find(type->AsString()); info == nullptr) {
        _context.Error("unknown component type " + Quote(type->AsString()));
      } else if (!info->canCreate()) {
        _context.Error("component type " + Quote(type->AsString()) + " cannot be created from data");
      } else {
        component.type = info;
      }
    }
    if (const JsonValue* enabled = item.Find("enabled")) {
      ReadContext::Scope enabledScope(_context, "enabled");
      // With an unknown type the flag is still read, so that a bad value is reported in the same
      // run.
      if (component.type != nullptr && !component.type->isBehaviour()) {
        _context.Error(component.type->name() + " has no enabled flag");
      } else {
        ReadBool(*enabled, _context, component.enabled);
      }
    }
    const auto index = static_cast<uint32_t>(_data.components.size());
    _data.components.push_back(std::move(component));
    ++_data.nodes[static_cast<size_t>(node)].componentCount;
    // Only the type and the enabled flag are settled now. Other members may refer to objects
    // further down the file, so they wait until the whole tree exists.
    _pendingComponents.push_back({index, &item, _context.pointer()});
  }
}

// Appends a copy of a finished template below `parent` and returns the index of its first node.
// Indices shift by the sizes before the copy: with 3 nodes and 4 components present, source nodes
// 0 and 1 become 3 and 4, a parent of 0 becomes 3 and a firstComponent of 1 becomes 5. A source
// root, whose parent is negative, is attached to `parent` instead, which is -1 at the top level.
int32_t TemplateBuilder::Bake(const Prefab& prefab, int32_t parent) {
  const PrefabData& source = prefab.data();
  const auto nodeOffset = static_cast<int32_t>(_data.nodes.size());
  const auto componentOffset = static_cast<int32_t>(_data.components.size());
  for (const TemplateNode& n : source.nodes) {
    TemplateNode copy = n;
    copy.parent = n.parent < 0 ? parent : n.parent + nodeOffset;
    copy.firstComponent += static_cast<uint32_t>(componentOffset);
    _data.nodes.push_back(std::move(copy));
  }
  for (const TemplateComponent& c : source.components) {
    TemplateComponent copy;
    copy.type = c.type;
    copy.enabled = c.enabled;
    copy.fields.reserve(c.fields.size());
    for (const FieldAssignment& f : c.fields) {
      // Values holding references need a copy with shifted indices, or they would point at
      // unrelated nodes of this template. Other values are shared with the source prefab, which
      // works because they are const.
      copy.fields.push_back(
          {f.field, f.field->codec().hasRefs() ? f.value->Rebased(nodeOffset, componentOffset) : f.value});
    }
    _data.components.push_back(std::move(copy));
  }
  return nodeOffset;
}

void TemplateBuilder::ParseInstance(const JsonValue& json, int32_t parent, bool sceneRoot) {
  std::string path;
  std::shared_ptr<const Prefab> prefab;
  {
    ReadContext::Scope scope(_context, "prefab");
    const JsonValue& prefabJson = *json.Find("prefab");
    if (!prefabJson.isString()) {
      _context.Expected("a prefab path", prefabJson);
      return;
    }
    // An empty result means success, and `path` then holds the asset's path. The cycle check and
    // the load both use this form rather than the text in the file.
    if (std::string error = _db.CheckAsset(prefabJson.AsString(), path); !error.empty()) {
      _context.Error(error);
      return;
    }
    const std::vector<std::string>& building = _db.building();
    // Has to come before LoadPrefab, because a file on this stack has no finished template yet.
    // The chain starts at the repeated file: with s, a and b being built and b asking for a, the
    // message reads "a -> b -> a".
    if (auto it = std::find(building.begin(), building.end(), path); it != building.end()) {
      std::string chain;
      for (; it != building.end(); ++it) chain += *it + " -> ";
      _context.Error("nested prefab cycle: " + chain + path);
      return;
    }
    DataResult<std::shared_ptr<const Prefab>> loaded = _db.LoadPrefab(path);
    if (!loaded) {
      // One problem marks the place of the instance in this file; the ones added after it keep the
      // nested prefab's own file and pointer.
      _context.Error("prefab " + Quote(path) + " failed to load");
      _context.AddProblems(loaded.problems());
      return;
    }
    prefab = loaded.value();
  }
  // Baking comes first so that the instance's keys overwrite the copied root. A key that is absent
  // leaves the prefab's value in place.
  const int32_t root = Bake(*prefab, parent);
  for (const JsonMember& m : json.members()) {
    ReadContext::Scope scope(_context, m.key);
    TemplateNode& n = _data.nodes[static_cast<size_t>(root)];
    if (m.key == "prefab") {
      continue;
    } else if (m.key == "name") {
      ReadString(m.value, _context, n.name);
    } else if (m.key == "active") {
      ReadBool(m.value, _context, n.active);
    } else if (m.key == "layer") {
      ParseLayer(m.value, n.layer);
    } else if (m.key == "tag") {
      ReadString(m.value, _context, n.tag);
    } else if (m.key == "position") {
      // An instance places its root with flat "position", "rotation" and "scale" keys, where an
      // ordinary node wraps them in "transform".
      ReadFloats(m.value, _context, &n.position.x, 3);
    } else if (m.key == "rotation") {
      ReadRotation(m.value, _context, n.rotation);
    } else if (m.key == "scale") {
      ReadFloats(m.value, _context, &n.scale.x, 3);
    } else if (m.key == "overrides") {
      // Postponed like component fields, since an override may hold a reference to any object in
      // the file. The address stays valid because the parsed document is not changed.
      _pendingOverrides.push_back({root, &m.value, _context.pointer()});
    } else if (m.key == "dontDestroyOnLoad" && sceneRoot) {
      ReadBool(m.value, _context, n.dontDestroyOnLoad);
    } else if (m.key == "dontDestroyOnLoad") {
      _context.Error("only root objects of a scene can be kept across scene loads");
    } else {
      _context.Error("unknown key " + Quote(m.key) + " of a prefab instance");
    }
  }
}

// Walks the path one name at a time from `base` and gives up at the first step that does not match
// exactly one object. Names are compared as they stand after the first pass, so an instance
// renamed in this file is found under its new name only.
std::optional<int32_t> TemplateBuilder::ResolvePath(std::string_view path, int32_t base, ReadContext& context) const {
  if (path == ".") {
    if (base < 0) {
      context.Error("\".\" names no object in a scene; paths there start with a root's name");
      return std::nullopt;
    }
    return base;
  }
  if (path.empty()) {
    context.Error("empty object path (null is none, \".\" the root)");
    return std::nullopt;
  }
  int32_t current = base;
  size_t start = 0;
  while (true) {
    // For "Body/Arm" the first turn has slash 4 and segment "Body", the second starts at 5 and
    // takes "Arm". A leading, doubled or trailing slash yields an empty segment and is refused as
    // malformed.
    const size_t slash = path.find('/', start);
    const size_t end = slash == std::string_view::npos ? path.size() : slash;
    const std::string_view segment = path.substr(start, end - start);
    const std::string_view soFar = path.substr(0, end);
    if (segment.empty()) {
      context.Error("malformed object path " + Quote(path));
      return std::nullopt;
    }
    // A negative index stands for the level above a scene's roots, which occurs only on the first
    // step of a path.
    const std::vector<int32_t>& candidates = current < 0 ? _roots : _children[static_cast<size_t>(current)];
    int32_t found = -1;
    int count = 0;
    for (int32_t c : candidates) {
      if (_data.nodes[static_cast<size_t>(c)].name == segment) {
        // Counting goes on after the first match so that siblings sharing a name are reported as
        // ambiguous, with their number, instead of the first one being chosen silently.
        if (found < 0) found = c;
        ++count;
      }
    }
    if (count == 0) {
      context.Error("no object at path " + Quote(soFar));
      return std::nullopt;
    }
    if (count > 1) {
      context.Error("object path " + Quote(soFar) + " is ambiguous: " + std::to_string(count) + " objects are named " +
                    Quote(segment));
      return std::nullopt;
    }
    current = found;
    if (slash == std::string_view::npos) return current;
    start = slash + 1;
  }
}

// Rebuilds for messages the path that ResolvePath would take, by climbing the parent links and
// putting each name in front. An Arm inside a Body below `base` gives "Body/Arm".
std::string TemplateBuilder::PathBelow(int32_t node, int32_t base) const {
  if (node == base) return ".";
  std::string path;
  for (int32_t n = node; n != base && n >= 0; n = _data.nodes[static_cast<size_t>(n)].parent) {
    path = path.empty() ? _data.nodes[static_cast<size_t>(n)].name : _data.nodes[static_cast<size_t>(n)].name + "/" + path;
  }
  return path;
}

void TemplateBuilder::ReadFieldInto(TemplateComponent& component, const FieldInfo& field, const JsonValue& json) {
  std::shared_ptr<const FieldValue> value = field.codec().Read(json, _context);
  if (!value) return;
  for (FieldAssignment& existing : component.fields) {
    // Fields are matched by the identity of their FieldInfo. An override thus replaces the baked
    // assignment, and since only the pointer is swapped, the source prefab that may share the old
    // value is left as it was.
    if (existing.field == &field) {
      existing.value = std::move(value);
      return;
    }
  }
  component.fields.push_back({&field, std::move(value)});
}

void TemplateBuilder::ReadFields(const PendingComponent& pending) {
  // The reference holds for the whole call, because the second pass adds no components.
  TemplateComponent& component = _data.components[pending.component];
  if (component.type == nullptr) return;  // its type was already reported
  // Puts back the location saved in the first pass, such as "/components/0", so that problems and
  // nested scopes build on it. Between pending items no scope is open, so nothing has to be
  // restored afterwards.
  _context._pointer = pending.pointer;
  for (const JsonMember& m : pending.json->members()) {
    // Both were handled in ParseComponents and would otherwise be reported as unknown fields.
    if (m.key == "type" || m.key == "enabled") continue;
    ReadContext::Scope scope(_context, m.key);
    const FieldInfo* field = component.type->FindField(m.key);
    if (field == nullptr) {
      _context.Error("unknown field " + Quote(m.key) + " of " + component.type->name());
      continue;
    }
    ReadFieldInto(component, *field, m.value);
  }
  component.type->CheckData(*pending.json, _context, true);
}

void TemplateBuilder::ReadOverrides(const PendingOverrides& pending) {
  _context._pointer = pending.pointer;
  const JsonValue& json = *pending.json;
  if (!json.isObject()) {
    _context.Expected("an object of component overrides ({\"Type\": {...}} or {\"Child/Path/Type\": {...}})", json);
    return;
  }
  for (const JsonMember& m : json.members()) {
    ReadContext::Scope scope(_context, m.key);
    // The last slash separates the object path from the type: "Body/Arm/Health" means type Health
    // on the object "Body/Arm". A key without a slash addresses the root of the instance.
    const size_t slash = m.key.rfind('/');
    const std::string_view key = m.key;
    const std::string_view typeName = slash == std::string::npos ? key : key.substr(slash + 1);
    int32_t node = pending.instanceRoot;
    if (slash != std::string::npos) {
      std::optional<int32_t> found = ResolvePath(key.substr(0, slash), pending.instanceRoot, _context);
      if (!found) continue;
      node = *found;
    }
    const ComponentTypeInfo* type = registry().Find(typeName);
    if (type == nullptr) {
      _context.Error("unknown component type " + Quote(typeName));
      continue;
    }
    const TemplateNode& n = _data.nodes[static_cast<size_t>(node)];
    TemplateComponent* target = nullptr;
    for (uint32_t i = 0; i < n.componentCount && target == nullptr; ++i) {
      TemplateComponent& c = _data.components[n.firstComponent + i];
      // The first component that is of the named type or derives from it is taken, so an override
      // may name a base type. Fields are then looked up in the component's actual type, which
      // makes those of the derived type available as well.
      if (c.type != nullptr && c.type->IsA(*type)) target = &c;
    }
    if (target == nullptr) {
      _context.Error("no component " + type->name() + " on " +
                     (node == pending.instanceRoot ? std::string("the instance's root")
                                                   : Quote(PathBelow(node, pending.instanceRoot))));
      continue;
    }
    if (!m.value.isObject()) {
      _context.Expected("an object of field values", m.value);
      continue;
    }
    for (const JsonMember& f : m.value.members()) {
      ReadContext::Scope fieldScope(_context, f.key);
      // On a type that is not a behaviour, "enabled" gets no special treatment and goes through
      // the field lookup like any other key.
      if (f.key == "enabled" && target->type->isBehaviour()) {
        ReadBool(f.value, _context, target->enabled);
        continue;
      }
      const FieldInfo* field = target->type->FindField(f.key);
      if (field == nullptr) {
        _context.Error("unknown field " + Quote(f.key) + " of " + target->type->name());
        continue;
      }
      ReadFieldInto(*target, *field, f.value);
    }
    target->type->CheckData(m.value, _context, false);
  }
}

DataResult<std::shared_ptr<const Prefab>> TemplateBuilder::Build(std::string_view text) {
  DataResult<JsonValue> parsed = ParseJson(text, _file);
  // Without a document there is nothing to walk, so syntax problems return at once. Later problems
  // are collected to the end.
  if (!parsed) return parsed.problems();
  const JsonValue& doc = parsed.value();

  if (_data.scene) {
    if (!doc.isObject()) {
      _context.Expected("a scene ({\"roots\": [...]})", doc);
    } else {
      for (const JsonMember& m : doc.members()) {
        ReadContext::Scope scope(_context, m.key);
        if (m.key != "roots") {
          _context.Error("unknown key " + Quote(m.key) + " of a scene");
        } else if (ExpectArray(m.value, _context)) {
          for (size_t i = 0; i < m.value.items().size(); ++i) {
            ReadContext::Scope item(_context, i);
            ParseNode(m.value.items()[i], -1, true);
          }
        }
      }
    }
  } else {
    ParseNode(doc, -1, false);
  }

  // The first pass is over and node indices are final. Going through the nodes in ascending order
  // keeps roots and children in the order in which they were added, and ResolvePath works from
  // here on.
  _children.assign(_data.nodes.size(), {});
  for (size_t i = 0; i < _data.nodes.size(); ++i) {
    const int32_t parent = _data.nodes[i].parent;
    if (parent < 0) {
      _roots.push_back(static_cast<int32_t>(i));
    } else {
      _children[static_cast<size_t>(parent)].push_back(static_cast<int32_t>(i));
    }
  }
  for (const PendingComponent& p : _pendingComponents) ReadFields(p);
  for (const PendingOverrides& p : _pendingOverrides) ReadOverrides(p);

  if (!_problems.empty()) {
    // A broken nested prefab used many times is reported once.
    std::set<std::string> seen;
    std::vector<Diagnostic> unique;
    for (Diagnostic& d : _problems) {
      // Problems count as equal when their printed text is equal, and the first of each keeps its
      // place in the order.
      if (seen.insert(d.ToString()).second) unique.push_back(std::move(d));
    }
    return unique;
  }
  _data.roots = _roots;
  // Moves the template out of the builder, which must not be used again after this.
  return std::make_shared<const Prefab>(_file, std::make_unique<const PrefabData>(std::move(_data)));
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// ReadContext

ReadContext::ReadContext(std::string file, std::vector<Diagnostic>& problems, AssetDatabase* assets,
                         detail::TemplateBuilder* builder)
    : _file(std::move(file)), _problems(problems), _assets(assets), _builder(builder) {}

// Records the problem at the current pointer and returns; it does not stop the reading. Callers
// choose whether to skip the value or carry on, but a single entry is enough for Build to give no
// template.
void ReadContext::Error(std::string message) {
  _problems.push_back(Diagnostic{_file, _pointer, 0, 0, std::move(message)});
}

void ReadContext::Expected(std::string_view what, const JsonValue& found) {
  Error("expected " + std::string(what) + ", found " + DescribeJson(found));
}

// The entries are copied unchanged, so they keep the file and pointer they were reported with and
// ignore the current scope.
void ReadContext::AddProblems(const std::vector<Diagnostic>& problems) {
  _problems.insert(_problems.end(), problems.begin(), problems.end());
}

// Remembers the pointer's length and appends one token. Inside "/roots", length 6, index 2 gives
// "/roots/2", and leaving the scope cuts it back to 6. Scopes must therefore close in reverse
// order of opening, as local variables do.
ReadContext::Scope::Scope(ReadContext& context, std::string_view key) : _context(context), _length(context._pointer.size()) {
  AppendPointerToken(context._pointer, key);
}

ReadContext::Scope::Scope(ReadContext& context, size_t index) : _context(context), _length(context._pointer.size()) {
  AppendPointerToken(context._pointer, std::to_string(index));
}

ReadContext::Scope::~Scope() { _context._pointer.resize(_length); }

const ComponentRegistry& ReadContext::registry() const {
  KV_ASSERT(_assets != nullptr, "a read context without an asset database has no registry");
  return _assets->registry();
}

// Turns a JSON reference into template indices. Null is a valid "none" and gives a default
// TemplateRef, while nullopt means the reference was refused and reported. References are accepted
// only while a builder is present, since paths have no meaning without a tree.
std::optional<TemplateRef> ReadContext::ReadRef(const JsonValue& json, const RefSpec& refSpec) {
  if (json.isNull()) return TemplateRef{};
  if (_builder == nullptr) {
    Error("object references are not allowed here");
    return std::nullopt;
  }
  std::string path;
  std::string typeName;
  bool hasType = false;
  int64_t index = 0;
  if (json.isString()) {
    path = json.AsString();
  } else if (json.isObject() && refSpec.kind != RefSpec::Kind::GameObject) {
    // A bad member clears this instead of returning, so that the remaining members are checked and
    // reported too.
    bool ok = true;
    bool hasPath = false;
    for (const JsonMember& m : json.members()) {
      Scope scope(*this, m.key);
      if (m.key == "path" && m.value.isString()) {
        path = m.value.AsString();
        hasPath = true;
      } else if (m.key == "type" && m.value.isString()) {
        typeName = m.value.AsString();
        hasType = true;
      } else if (m.key == "index" && m.value.isInteger() && m.value.AsInteger() >= 0) {
        index = m.value.AsInteger();
      } else if (m.key == "path" || m.key == "type") {
        Expected("a string", m.value);
        ok = false;
      } else if (m.key == "index") {
        Expected("a component index (0, 1, ...)", m.value);
        ok = false;
      } else {
        Error("unknown key " + Quote(m.key) + " of a reference");
        ok = false;
      }
    }
    if (!hasPath) {
      Error("a reference needs a \"path\"");
      return std::nullopt;
    }
    if (!ok) return std::nullopt;
  } else {
    Expected(refSpec.kind == RefSpec::Kind::GameObject ? "an object path" : "an object path or {\"path\", \"type\"}", json);
    return std::nullopt;
  }

  // Paths start at the file's root even when the reference sits in an instance's override, whose
  // key is resolved from the instance instead.
  std::optional<int32_t> node = _builder->ResolvePath(path, _builder->fileRoot(), *this);
  if (!node) return std::nullopt;
  // A reference that accepts any object means the GameObject itself unless a "type" asks for one
  // of its components.
  if (refSpec.kind == RefSpec::Kind::GameObject || (refSpec.kind == RefSpec::Kind::Object && !hasType)) {
    return TemplateRef{*node, TemplateRef::kNode};
  }
  const std::string wanted = registry().DisplayName(refSpec.type);
  const detail::TemplateNode& n = _builder->data().nodes[static_cast<size_t>(*node)];
  if (hasType) {
    // Handled ahead of the registry lookup because a Transform has no entry in the component
    // array; kTransform stands in for a component index.
    if (typeName == "Transform") {
      if (!refSpec.transformIsA) {
        Error("a Transform is not a " + wanted);
        return std::nullopt;
      }
      if (index != 0) {
        Error("an object has one Transform");
        return std::nullopt;
      }
      return TemplateRef{*node, TemplateRef::kTransform};
    }
    const ComponentTypeInfo* type = registry().Find(typeName);
    if (type == nullptr) {
      Error("unknown component type " + Quote(typeName));
      return std::nullopt;
    }
    if (!refSpec.componentIsA(*type)) {
      Error("component type " + Quote(typeName) + " is not a " + wanted);
      return std::nullopt;
    }
    int64_t seen = 0;
    for (uint32_t i = 0; i < n.componentCount; ++i) {
      const uint32_t c = n.firstComponent + i;
      // Matches the exact type, not derived ones, and `seen` rises only on a match. For index 1
      // among Light, Health, Health, the first Health compares 0 with 1 and the second compares 1
      // with 1 and is returned.
      if (_builder->data().components[c].type == type && seen++ == index) {
        return TemplateRef{*node, static_cast<int32_t>(c)};
      }
    }
    Error("no component " + type->name() + (index > 0 ? " #" + std::to_string(index) : std::string()) + " on " +
          Quote(path));
    return std::nullopt;
  }
  // Without a "type", a reference that a Transform satisfies always gets the Transform, and the
  // components are not searched.
  if (refSpec.transformIsA) return TemplateRef{*node, TemplateRef::kTransform};
  for (uint32_t i = 0; i < n.componentCount; ++i) {
    const uint32_t c = n.firstComponent + i;
    const ComponentTypeInfo* type = _builder->data().components[c].type;
    // The first fitting component in file order wins. Reordering the components in a file can thus
    // change what a bare path refers to.
    if (type != nullptr && refSpec.componentIsA(*type)) return TemplateRef{*node, static_cast<int32_t>(c)};
  }
  Error("no component " + wanted + " on " + Quote(path));
  return std::nullopt;
}

std::optional<std::string> ReadContext::ReadAssetPath(const JsonValue& json) {
  // Null is an accepted "no asset" and comes back as an empty path, which callers must tell apart
  // from nullopt, a problem already reported.
  if (json.isNull()) return std::string();
  if (!json.isString()) {
    Expected("an asset path", json);
    return std::nullopt;
  }
  if (_assets == nullptr) {
    Error("asset references are not allowed here");
    return std::nullopt;
  }
  std::string normalized;
  if (std::string error = _assets->CheckAsset(json.AsString(), normalized); !error.empty()) {
    Error(std::move(error));
    return std::nullopt;
  }
  return normalized;
}

// Checks a binding completely at load: the target object, the method, the component that has it
// and the source of its argument. `param` describes what the event passes and matters only when
// the binding gives no argument of its own.
std::optional<detail::StoredBinding> ReadContext::ReadBinding(const JsonValue& json, const detail::EventParam& param) {
  if (_builder == nullptr) {
    Error("scene event bindings are not allowed here");
    return std::nullopt;
  }
  if (!json.isObject()) {
    Expected("a binding ({\"target\", \"method\"})", json);
    return std::nullopt;
  }
  const JsonValue* target = nullptr;
  const JsonValue* method = nullptr;
  const JsonValue* argument = nullptr;
  int64_t index = 0;
  bool ok = true;
  for (const JsonMember& m : json.members()) {
    Scope scope(*this, m.key);
    if (m.key == "target" && m.value.isString()) {
      target = &m.value;
    } else if (m.key == "method" && m.value.isString()) {
      method = &m.value;
    } else if (m.key == "argument") {
      // Taken whatever its JSON type, because the type it must have is known only once the method
      // has been found.
      argument = &m.value;
    } else if (m.key == "index" && m.value.isInteger() && m.value.AsInteger() >= 0) {
      index = m.value.AsInteger();
    } else if (m.key == "target" || m.key == "method") {
      Expected("a string", m.value);
      ok = false;
    } else if (m.key == "index") {
      Expected("a component index (0, 1, ...)", m.value);
      ok = false;
    } else {
      Error("unknown key " + Quote(m.key) + " of a binding");
      ok = false;
    }
  }
  if (target == nullptr || method == nullptr) {
    Error("a binding needs a \"target\" and a \"method\"");
    return std::nullopt;
  }
  if (!ok) return std::nullopt;

  detail::StoredBinding binding;
  std::optional<int32_t> node;
  {
    Scope scope(*this, "target");
    node = _builder->ResolvePath(target->AsString(), _builder->fileRoot(), *this);
  }
  if (!node) return std::nullopt;
  const std::string& full = method->AsString();
  {
    Scope methodScope(*this, "method");
    // Splits at the last dot, so "A.B.Do" is method "Do" of type "A.B". A dot at either end, as in
    // ".Do" or "Health.", leaves one half empty and is refused.
    const size_t dot = full.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == full.size()) {
      Expected("a method written \"Type.Method\"", *method);
      return std::nullopt;
    }
    const std::string typeName = full.substr(0, dot);
    const std::string methodName = full.substr(dot + 1);
    if (typeName == "GameObject") {
      binding.method = ComponentRegistry::FindGameObjectMethod(methodName);
      if (binding.method == nullptr) {
        Error("GameObject has no method " + Quote(methodName) + " for bindings");
        return std::nullopt;
      }
      binding.target = TemplateRef{*node, TemplateRef::kNode};
    } else {
      const ComponentTypeInfo* type = registry().Find(typeName);
      if (type == nullptr) {
        Error("unknown component type " + Quote(typeName));
        return std::nullopt;
      }
      binding.method = type->FindMethod(methodName);
      if (binding.method == nullptr) {
        Error(type->name() + " has no method " + Quote(methodName));
        return std::nullopt;
      }
      const detail::TemplateNode& n = _builder->data().nodes[static_cast<size_t>(*node)];
      int64_t seen = 0;
      for (uint32_t i = 0; i < n.componentCount && binding.target.empty(); ++i) {
        const uint32_t c = n.firstComponent + i;
        const ComponentTypeInfo* t = _builder->data().components[c].type;
        // Derived types count here, unlike in ReadRef with a "type", so `index` numbers every
        // component that can receive the call. The loop ends as soon as the target is set.
        if (t != nullptr && t->IsA(*type) && seen++ == index) binding.target = TemplateRef{*node, static_cast<int32_t>(c)};
      }
      if (binding.target.empty()) {
        Error("no component " + type->name() + (index > 0 ? " #" + std::to_string(index) : std::string()) + " on " +
              Quote(target->AsString()));
        return std::nullopt;
      }
    }
  }

  const MethodInfo& m = *binding.method;
  if (argument != nullptr) {
    Scope scope(*this, "argument");
    BindingArgument& a = binding.argument;
    a.kind = m.param();
    bool read = false;
    switch (m.param()) {
      // For None and Object `read` stays false, so the binding is dropped below after its message.
      case MethodParam::None: Error(full + " takes no argument"); break;
      case MethodParam::Object: Error(full + " takes its argument from the event; data cannot give one"); break;
      case MethodParam::Int: read = detail::ReadInt(*argument, *this, a.intValue); break;
      case MethodParam::Float: read = detail::ReadFloat(*argument, *this, a.floatValue); break;
      case MethodParam::Bool: read = detail::ReadBool(*argument, *this, a.boolValue); break;
      case MethodParam::String: read = detail::ReadString(*argument, *this, a.stringValue); break;
    }
    if (!read) return std::nullopt;
  } else if (m.param() != MethodParam::None) {
    // With no argument in the data, the event's value is passed on, and the kinds must be equal:
    // an Int event does not feed a Float method. For objects the class must be the very same, not
    // a derived one. Methods without a parameter skip this and fit any event.
    const bool fromEvent =
        m.param() == param.kind && (m.param() != MethodParam::Object || m.objectType() == param.objectType);
    if (!fromEvent) {
      Scope scope(*this, "method");
      Error(full + " needs an argument (" + std::string(DescribeParam(m.param())) + ")");
      return std::nullopt;
    }
  }
  return binding;
}

// ---------------------------------------------------------------------------------------------

DataResult<std::shared_ptr<const Prefab>> AssetDatabase::BuildTemplate(std::string_view text, const std::string& path,
                                                                      bool scene) {
  // Takes the path off the stack on every way out, exceptions included. A path left behind would
  // make later uses of that prefab look like cycles.
  struct Building {
    std::vector<std::string>& stack;
    ~Building() { stack.pop_back(); }
  } guard{building()};
  // Pushed before the build starts, so that a prefab that contains itself, directly or through
  // others, finds its own path on the stack.
  guard.stack.push_back(path);
  detail::TemplateBuilder builder(*this, path, scene);
  return builder.Build(text);
}

}  // namespace engine

#pragma once
// What a designer field needs from the loader and the writer while it reads, builds, writes or
// copies its value: error reporting at the current JSON pointer, references resolved inside the
// same prefab, asset paths checked against the content folder. Used by FieldTraits.h; component
// code never touches these directly.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/data/Diagnostics.h"
#include "engine/data/Json.h"
#include "engine/data/MethodInfo.h"
#include "engine/data/SceneEvent.h"

namespace engine {

class AssetDatabase;
class Component;
class ComponentRegistry;
class ComponentTypeInfo;
class GameObject;
class Object;

// An object of a template, by index: a node itself, its Transform, or one of its components.
struct TemplateRef {
  static constexpr int32_t kNode = -1;
  static constexpr int32_t kTransform = -2;
  int32_t node = -1;  // -1: an empty reference
  int32_t component = kNode;
  bool empty() const { return node < 0; }
};

// What a Ref<T> field may point at.
struct RefSpec {
  enum class Kind : uint8_t {
    GameObject,  // Ref<GameObject>: a node
    Object,      // Ref<Object>: a node, or a component named with its type
    Component,   // Ref<T> for a component type T
  };
  Kind kind;
  std::type_index type;                             // T
  bool transformIsA;                                // a Transform is a T
  bool (*componentIsA)(const ComponentTypeInfo&);  // a registered component type is a T
  bool (*instanceIsA)(const Object&);               // a live object is a T
};

namespace detail {
class TemplateBuilder;

// A designer binding as loaded, before the objects exist.
struct StoredBinding {
  TemplateRef target;
  const MethodInfo* method = nullptr;
  BindingArgument argument;
};

// The parameter a scene event passes to its bindings.
struct EventParam {
  MethodParam kind = MethodParam::None;
  std::type_index objectType = typeid(void);
};
}  // namespace detail

class ReadContext {
 public:
  // Problems go to `problems`, tagged with `file`. `builder` resolves object paths; without one
  // (a curve file, say) references are an error.
  ReadContext(std::string file, std::vector<Diagnostic>& problems, AssetDatabase* assets,
              detail::TemplateBuilder* builder = nullptr);

  // Reports a problem at the current JSON pointer.
  void Error(std::string message);
  // "expected <what>, found <value>".
  void Expected(std::string_view what, const JsonValue& found);
  void AddProblems(const std::vector<Diagnostic>& problems);

  // Moves the current JSON pointer into a member or an item for the scope's lifetime.
  class Scope {
   public:
    Scope(ReadContext& context, std::string_view key);
    Scope(ReadContext& context, size_t index);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ReadContext& _context;
    size_t _length;
  };
  const std::string& pointer() const { return _pointer; }
  const std::string& file() const { return _file; }

  // A reference: null, a path ("Body/Slot3", "." for the root) or {"path", "type", "index"}.
  std::optional<TemplateRef> ReadRef(const JsonValue& json, const RefSpec& refSpec);
  // An asset path that must name an existing file under the content folder; null reads as "".
  std::optional<std::string> ReadAssetPath(const JsonValue& json);
  // {"target", "method": "Type.Method", "argument", "index"}.
  std::optional<detail::StoredBinding> ReadBinding(const JsonValue& json, const detail::EventParam& param);

  AssetDatabase* assets() const { return _assets; }
  const ComponentRegistry& registry() const;

 private:
  friend class detail::TemplateBuilder;
  std::string _file;
  std::string _pointer;
  std::vector<Diagnostic>& _problems;
  AssetDatabase* _assets;
  detail::TemplateBuilder* _builder;
};

class WriteContext {
 public:
  // Paths are written relative to `root`; references to objects outside it cannot be written.
  WriteContext(const GameObject& root, const ComponentRegistry& registry, std::vector<Diagnostic>& problems);

  void Error(std::string message);
  class Scope {
   public:
    Scope(WriteContext& context, std::string_view key);
    Scope(WriteContext& context, size_t index);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    WriteContext& _context;
    size_t _length;
  };

  // The written form of a reference (null for none).
  JsonValue WriteRef(const Object* target, const RefSpec& refSpec);
  JsonValue WriteBinding(const SceneEventBinding& binding);
  // The path of `object` below the root ("." for the root); nullopt (reported) when it is outside
  // the root or cannot be named uniquely.
  std::optional<std::string> PathOf(const GameObject& object);
  const ComponentRegistry& registry() const { return _registry; }

 private:
  const GameObject& _root;
  const ComponentRegistry& _registry;
  std::vector<Diagnostic>& _problems;
  std::string _pointer;
};

// Objects built from a template, by template index.
class ApplyContext {
 public:
  ApplyContext(const std::vector<GameObject*>& nodes, const std::vector<Component*>& components)
      : _nodes(nodes), _components(components) {}
  Object* Resolve(const TemplateRef& ref) const;

 private:
  const std::vector<GameObject*>& _nodes;
  const std::vector<Component*>& _components;
};

// A live clone: originals inside the cloned tree map to their copies, everything else to itself.
class RemapContext {
 public:
  explicit RemapContext(const std::unordered_map<const Object*, Object*>& copies) : _copies(copies) {}
  Object* Map(Object* original) const {
    auto it = _copies.find(original);
    return it == _copies.end() ? original : it->second;
  }

 private:
  const std::unordered_map<const Object*, Object*>& _copies;
};

namespace detail {

// A field value read from data, kept in a prefab template until objects are built.
class FieldValue {
 public:
  virtual ~FieldValue() = default;
  // The same value with template indices shifted (a nested prefab baked into another one).
  virtual std::shared_ptr<const FieldValue> Rebased(int32_t nodeOffset, int32_t componentOffset) const = 0;
};

// Reads, builds, writes and copies one designer field of one component type.
class FieldCodec {
 public:
  virtual ~FieldCodec() = default;
  // False when values never hold template references (they can then be shared, not rebased).
  virtual bool hasRefs() const = 0;
  // nullptr when the JSON was unusable (the problem is reported).
  virtual std::shared_ptr<const FieldValue> Read(const JsonValue& json, ReadContext& context) const = 0;
  virtual void Apply(const FieldValue& value, Component& component, const ApplyContext& context) const = 0;
  virtual JsonValue Write(const Component& component, WriteContext& context) const = 0;
  virtual void Copy(const Component& from, Component& to, const RemapContext& context) const = 0;
};

}  // namespace detail
}  // namespace engine

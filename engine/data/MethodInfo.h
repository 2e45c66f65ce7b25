#pragma once
// A method of a component type that data may call by name (scene event bindings, state graphs):
// no parameter, or one int, float, bool, string or object parameter.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace engine {

class Object;

enum class MethodParam : uint8_t { None, Int, Float, Bool, String, Object };

// A value passed to a registered method. `object` is used for Object parameters and is valid
// only for the call.
struct MethodArgument {
  MethodParam kind = MethodParam::None;
  int32_t intValue = 0;
  float floatValue = 0.0f;
  bool boolValue = false;
  std::string_view stringValue;
  void* object = nullptr;
  std::type_index objectType = typeid(void);
};

class MethodInfo {
 public:
  using Call = std::function<void(Object& target, const MethodArgument& argument)>;
  MethodInfo(std::string name, MethodParam param, std::type_index objectType, Call call)
      : _name(std::move(name)), _param(param), _objectType(objectType), _call(std::move(call)) {}

  const std::string& name() const { return _name; }
  MethodParam param() const { return _param; }
  // The parameter's class for Object parameters.
  std::type_index objectType() const { return _objectType; }
  // `target` must be an object of the type the method was registered with; the argument must
  // match param().
  void Invoke(Object& target, const MethodArgument& argument) const { _call(target, argument); }

 private:
  std::string _name;
  MethodParam _param;
  std::type_index _objectType;
  Call _call;
};

// "an integer", "a number", ... for messages.
std::string_view DescribeParam(MethodParam param);

namespace detail {

template <class P>
constexpr MethodParam ParamKindOf() {
  using D = std::remove_cvref_t<std::remove_pointer_t<std::remove_cvref_t<P>>>;
  if constexpr (std::is_same_v<D, int32_t>) {
    return MethodParam::Int;
  } else if constexpr (std::is_same_v<D, float>) {
    return MethodParam::Float;
  } else if constexpr (std::is_same_v<D, bool>) {
    return MethodParam::Bool;
  } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
    return MethodParam::String;
  } else {
    static_assert(std::is_class_v<D>, "a registered method takes an int32_t, float, bool, string or object");
    return MethodParam::Object;
  }
}

template <class P>
decltype(auto) ArgumentAs(const MethodArgument& a) {
  using D = std::remove_cvref_t<std::remove_pointer_t<std::remove_cvref_t<P>>>;
  constexpr MethodParam kind = ParamKindOf<P>();
  if constexpr (kind == MethodParam::Int) {
    return a.intValue;
  } else if constexpr (kind == MethodParam::Float) {
    return a.floatValue;
  } else if constexpr (kind == MethodParam::Bool) {
    return a.boolValue;
  } else if constexpr (kind == MethodParam::String) {
    return D(a.stringValue);
  } else if constexpr (std::is_pointer_v<std::remove_cvref_t<P>>) {
    return static_cast<D*>(a.object);
  } else {
    return *static_cast<D*>(a.object);
  }
}

// T: the registered type (the target is cast to it); C: the class that declares the method.
template <class T, class Method, class... P>
MethodInfo MakeMethodInfoFor(std::string name, Method method) {
  static_assert(sizeof...(P) <= 1, "a registered method takes at most one parameter");
  if constexpr (sizeof...(P) == 0) {
    return MethodInfo(std::move(name), MethodParam::None, typeid(void),
                      [method](Object& target, const MethodArgument&) { (static_cast<T&>(target).*method)(); });
  } else {
    using P0 = std::tuple_element_t<0, std::tuple<P...>>;
    using D = std::remove_cvref_t<std::remove_pointer_t<std::remove_cvref_t<P0>>>;
    return MethodInfo(std::move(name), ParamKindOf<P0>(), typeid(D), [method](Object& target, const MethodArgument& a) {
      (static_cast<T&>(target).*method)(ArgumentAs<P0>(a));
    });
  }
}

template <class T, class C, class R, class... P>
MethodInfo MakeMethodInfo(std::string name, R (C::*method)(P...)) {
  return MakeMethodInfoFor<T, decltype(method), P...>(std::move(name), method);
}
template <class T, class C, class R, class... P>
MethodInfo MakeMethodInfo(std::string name, R (C::*method)(P...) const) {
  return MakeMethodInfoFor<T, decltype(method), P...>(std::move(name), method);
}

}  // namespace detail
}  // namespace engine

/*
 * Delivers one binding of a scene event: picks the argument, checks it against the method's
 * parameter, and calls the method only if they match.
 */
#include "engine/data/SceneEvent.h"

#include "engine/core/Log.h"

namespace engine::detail {

void InvokeBinding(const SceneEventBinding& binding, const MethodArgument& dynamic) {
  Object* target = binding.target.get();
  if (target == nullptr || binding.method == nullptr) return;
  const MethodInfo& method = *binding.method;
  MethodArgument argument;
  const BindingArgument& fixed = binding.argument;
  // A fixed argument wins over the event's own, which is dropped when the method takes no
  // parameter.
  if (fixed.kind != MethodParam::None) {
    argument.kind = fixed.kind;
    argument.intValue = fixed.intValue;
    argument.floatValue = fixed.floatValue;
    argument.boolValue = fixed.boolValue;
    argument.stringValue = fixed.stringValue;
  } else if (method.param() != MethodParam::None) {
    argument = dynamic;
  }
  // Nothing is converted: an int for a float parameter is refused, and objects must agree in exact
  // type.
  const bool matches = argument.kind == method.param() &&
                       (method.param() != MethodParam::Object || argument.objectType == method.objectType());
  if (!matches) {
    // Data bindings are checked when loaded; this is a binding made in code.
    Log::Error("Scene event binding to '" + method.name() + "' does not match the method's parameter", target);
    return;
  }
  method.Invoke(*target, argument);
}

}  // namespace engine::detail

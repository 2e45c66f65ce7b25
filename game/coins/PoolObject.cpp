/*
 * Converts a pool entry between its JSON form and PoolObject, covering just the two designer
 * fields; the copy lists and the template type are run-time state and are not written.
 */
#include "game/coins/PoolObject.h"

#include "engine/data/FieldContext.h"

namespace engine {

using KelvorCore::GenericSystems::PoolObject;

bool FieldTraits<PoolObject>::Read(const JsonValue& json, ReadContext& context, PoolObject& out) {
  if (!json.isObject()) {
    context.Expected("a pool {\"objectTemplate\", \"poolSize\"}", json);
    return false;
  }
  bool ok = true;
  // An absent key leaves its field alone: without poolSize a new entry keeps 0, makes no copies up
  // front and grows at the first hand-out.
  for (const JsonMember& member : json.members()) {
    ReadContext::Scope scope(context, member.key);
    if (member.key == "objectTemplate") {
      // The read stands before `&& ok`, so it still runs, and reports, after an earlier field has
      // failed.
      ok = FieldTraits<PrefabRef<KelvorCore::GenericSystems::IPoolable>>::Read(member.value, context,
                                                                                out.objectTemplate) && ok;
    } else if (member.key == "poolSize") {
      ok = FieldTraits<int32_t>::Read(member.value, context, out.poolSize) && ok;
    } else {
      context.Error("unknown field \"" + member.key + "\" of a pool");
      ok = false;
    }
  }
  return ok;
}

JsonValue FieldTraits<PoolObject>::Write(const PoolObject& value, WriteContext& context) {
  JsonValue out = JsonValue::MakeObject();
  out.Add("objectTemplate", FieldTraits<PrefabRef<KelvorCore::GenericSystems::IPoolable>>::Write(value.objectTemplate, context));
  out.Add("poolSize", JsonValue(value.poolSize));
  return out;
}

}  // namespace engine

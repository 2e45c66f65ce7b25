/*
 * Converts a zone's save record to and from a JSON object with five keys. Read collects the values
 * in a local record, reports problems through the context and hands the result over only if every
 * member was valid. Write puts out all five keys, defaults included, and uses the same names that
 * Read accepts.
 */
#include "game/zones/ZoneSaveDataTraits.h"

#include "engine/data/FieldContext.h"
#include "engine/data/Json.h"

namespace engine {

bool FieldTraits<KelvorCore::Scripts::ZoneSaveData>::Read(const JsonValue& json, ReadContext& context,
                                                          KelvorCore::Scripts::ZoneSaveData& out) {
  if (!json.isObject()) {
    context.Expected("a zone record ({\"ID\", \"OldID\", \"IsPurchased\", \"currentCost\", \"IsOpen\"})", json);
    return false;
  }
  // Keys left out keep the defaults of a new ZoneSaveData, not what out held before: {"ID":
  // "GateZone"} replaces the whole record.
  KelvorCore::Scripts::ZoneSaveData data;
  bool ok = true;
  for (const JsonMember& member : json.members()) {
    ReadContext::Scope scope(context, member.key);
    if (member.key == "ID") {
      // The read stands left of && so that it runs even after an earlier failure, and one pass
      // reports each bad member.
      ok = detail::ReadString(member.value, context, data.ID) && ok;
    } else if (member.key == "OldID") {
      ok = detail::ReadString(member.value, context, data.OldID) && ok;
    } else if (member.key == "IsPurchased") {
      ok = detail::ReadBool(member.value, context, data.IsPurchased) && ok;
    } else if (member.key == "currentCost") {
      ok = detail::ReadInt(member.value, context, data.currentCost) && ok;
    } else if (member.key == "IsOpen") {
      ok = detail::ReadBool(member.value, context, data.IsOpen) && ok;
    } else {
      // An unknown key fails the whole read, so a misspelt one is not silently dropped.
      context.Error("unknown field \"" + member.key + "\" of a zone record");
      ok = false;
    }
  }
  // On failure out stays as the caller had it.
  if (ok) out = std::move(data);
  return ok;
}

JsonValue FieldTraits<KelvorCore::Scripts::ZoneSaveData>::Write(const KelvorCore::Scripts::ZoneSaveData& value,
                                                                WriteContext& /*context*/) {
  JsonValue out = JsonValue::MakeObject();
  out.Add("ID", JsonValue(value.ID));
  out.Add("OldID", JsonValue(value.OldID));
  out.Add("IsPurchased", JsonValue(value.IsPurchased));
  out.Add("currentCost", JsonValue(value.currentCost));
  out.Add("IsOpen", JsonValue(value.IsOpen));
  return out;
}

}  // namespace engine

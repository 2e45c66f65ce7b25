/*
 * Defines the single set of tables and the two events that all instantiations of the header's
 * templates share.
 */
#include "game/frame/KelvorObjectHelper.h"

namespace KelvorCore::Scripts {

std::unordered_map<std::type_index, KelvorObjectHelper::Table> KelvorObjectHelper::ObjTypeIdDict;
engine::Event<std::type_index, int32_t> KelvorObjectHelper::OnAddObject;
engine::Event<std::type_index, int32_t> KelvorObjectHelper::OnRemoveObject;

void KelvorObjectHelper::ClearAll() { ObjTypeIdDict.clear(); }

}  // namespace KelvorCore::Scripts

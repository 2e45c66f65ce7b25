/*
 * Holds one process-wide pair of callbacks, through which zones reach the record without knowing
 * its owner; each SetAccess replaces the whole pair.
 */
#include "game/zones/ZoneProgress.h"

#include <utility>

namespace KelvorCore::GenericSystems {
namespace {
ZoneProgress::Access g_access;
}  // namespace

void ZoneProgress::SetAccess(Access access) { g_access = std::move(access); }

// Tells only that a record callback is set; Record can still return nullptr.
bool ZoneProgress::HasAccess() { return static_cast<bool>(g_access.record); }

Scripts::ActiveSaveData* ZoneProgress::Record() { return g_access.record ? g_access.record() : nullptr; }

void ZoneProgress::Save() {
  if (g_access.save) g_access.save();
}

}  // namespace KelvorCore::GenericSystems

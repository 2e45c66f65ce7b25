/*
 * Translates between layer names and indices and builds masks from names. The functions share one
 * table for the whole process, in which only layer 0 starts with a name, so SetLayerName must run
 * before lookups of other names.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Errors.h"

namespace engine {
namespace {

std::array<std::string, LayerMask::kLayerCount>& Names() {
  static std::array<std::string, LayerMask::kLayerCount> names = [] {
    std::array<std::string, LayerMask::kLayerCount> n;
    n[0] = "Default";
    return n;
  }();
  return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so without this check an empty name would match the first
  // of them.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < kLayerCount; ++i) {
    // If two layers share a name, the lower index wins.
    if (names[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Names()[static_cast<size_t>(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t bits = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    // Skipping -1 avoids an invalid shift. Names on layers 0 and 3 give 1 | 8 = 9.
    if (layer >= 0) bits |= 1u << layer;
  }
  return FromBits(bits);
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) {
    throw ArgumentOutOfRangeException("Layer index must be between 0 and 31");
  }
  Names()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace engine

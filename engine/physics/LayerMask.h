#pragma once
// Layers and layer masks. A game object sits on one of 32 layers (GameObject::layer()); a mask is
// a set of layers as bits. Layer names are project data: "Default" is layer 0, the others are
// named by the game at start-up (SetLayerName) and looked up by name from designer data.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
  static constexpr int kLayerCount = 32;

  uint32_t value = 0;

  constexpr LayerMask() = default;
  // From the bit set itself (-1 is every layer), as designer data stores masks.
  constexpr LayerMask(int32_t bits) : value(static_cast<uint32_t>(bits)) {}  // NOLINT: masks read as ints
  static constexpr LayerMask FromBits(uint32_t bits) {
    LayerMask m;
    m.value = bits;
    return m;
  }
  static constexpr LayerMask Everything() { return FromBits(0xffffffffu); }
  static constexpr LayerMask Nothing() { return FromBits(0u); }

  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < kLayerCount && (value & (1u << layer)) != 0;
  }

  // The layer index of a name, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // The name of a layer; empty for an unnamed layer or an index outside 0..31.
  static std::string LayerToName(int layer);
  // The mask of the named layers; unknown names add nothing.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  template <class... Names>
  static LayerMask GetMask(const Names&... names) {
    return GetMask({std::string_view(names)...});
  }
  // Names a layer for the whole process (project data; layer 0 stays "Default" unless renamed).
  // An index outside 0..31 throws engine::ArgumentOutOfRangeException.
  static void SetLayerName(int layer, std::string name);
};

}  // namespace engine

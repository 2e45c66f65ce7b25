/*
 * Resolves property names to storage, then reads, writes or blends the values found there. The
 * names the shader uses map to dedicated members; other names are searched for in one list per
 * type. An undeclared name resolves to null, which the setters take as a request to declare it and
 * the getters turn into a default.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine::render {

Material::Material(std::string name, Color baseColor) : _name(std::move(name)), _baseColor(baseColor) {}

// The pointer goes into the vector, so it is valid only until the next property is added to that
// list.
template <class T>
T* Material::Find(std::vector<Property<T>>& list, std::string_view name) {
  for (auto& p : list) {
    if (p.name == name) return &p.value;
  }
  return nullptr;
}

Color* Material::FindColor(std::string_view name) {
  if (name == kBaseColor) return &_baseColor;
  if (name == kEmissionColor) return &_emissionColor;
  return Find(_colors, name);
}

float* Material::FindFloat(std::string_view name) {
  if (name == kFillAmount) return _hasFill ? &_fillAmount : nullptr;
  return Find(_floats, name);
}

void Material::SetColor(std::string_view property, Color value) {
  if (Color* existing = FindColor(property)) {
    *existing = value;
    return;
  }
  _colors.push_back({std::string(property), value});
}

Color Material::GetColor(std::string_view property) const {
  const Color* c = FindColor(property);
  return c != nullptr ? *c : Color::black();
}

void Material::SetFloat(std::string_view property, float value) {
  // FindFloat hides the fill amount until _hasFill is set, so this comes before the lookup.
  // Otherwise the first set would add a list entry that fillAmount() never reads.
  if (property == kFillAmount) {
    _fillAmount = value;
    _hasFill = true;
    return;
  }
  if (float* existing = FindFloat(property)) {
    *existing = value;
    return;
  }
  _floats.push_back({std::string(property), value});
}

float Material::GetFloat(std::string_view property) const {
  const float* f = FindFloat(property);
  return f != nullptr ? *f : 0.0f;
}

bool Material::HasProperty(std::string_view property) const {
  return FindColor(property) != nullptr || FindFloat(property) != nullptr;
}

void Material::Lerp(const Material& from, const Material& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  auto lerpColor = [&](std::string_view name) {
    Color* own = FindColor(name);
    const Color* a = from.FindColor(name);
    const Color* b = to.FindColor(name);
    if (own != nullptr && a != nullptr && b != nullptr) *own = Color::LerpUnclamped(*a, *b, t);
  };
  auto lerpFloat = [&](std::string_view name) {
    float* own = FindFloat(name);
    const float* a = from.FindFloat(name);
    const float* b = to.FindFloat(name);
    // From 0.2 to 0.6 at t = 0.25 gives 0.3.
    if (own != nullptr && a != nullptr && b != nullptr) *own = *a + (*b - *a) * t;
  };
  lerpColor(kBaseColor);
  lerpColor(kEmissionColor);
  lerpFloat(kFillAmount);
  for (auto& p : _colors) lerpColor(p.name);
  for (auto& p : _floats) lerpFloat(p.name);
}

}  // namespace engine::render

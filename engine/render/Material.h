#pragma once
// The look of one renderer: a set of named colour and float properties. The lit shader reads
// "_BaseColor" (sRGB, alpha below 1 draws the object blended), "_EmissionColor" (added after
// lighting) and "_fillAmount" (0..1 along the mesh's height; the part above the level is drawn
// pale). Any other name is stored for the game to read back, as a prefab declares it.
// A Material is a value: a renderer owns its own copy, and assigning one copies it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine::render {

class Material {
 public:
  static constexpr std::string_view kBaseColor = "_BaseColor";
  static constexpr std::string_view kEmissionColor = "_EmissionColor";
  static constexpr std::string_view kFillAmount = "_fillAmount";

  // Declares "_BaseColor" (white) and "_EmissionColor" (black), the properties of the lit shader.
  Material() = default;
  explicit Material(std::string name, Color baseColor = Color::white());

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  // Colour and float properties live in separate namespaces, as shader properties do. Setting an
  // undeclared property declares it; getting one that is not declared gives black / 0.
  void SetColor(std::string_view property, Color value);
  Color GetColor(std::string_view property) const;
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property) const;
  // True when a colour or a float of that name is declared.
  bool HasProperty(std::string_view property) const;

  // Shorthands for "_BaseColor".
  Color color() const { return _baseColor; }
  void SetColor(Color value) { _baseColor = value; }

  // Every property of this material that `from` and `to` also declare takes the value between
  // them at t (clamped to 0..1); the others keep their current value.
  void Lerp(const Material& from, const Material& to, float t);

  // What the shader reads, without name lookups.
  Color baseColor() const { return _baseColor; }
  Color emissionColor() const { return _emissionColor; }
  bool hasFill() const { return _hasFill; }
  float fillAmount() const { return _fillAmount; }

 private:
  template <class T>
  struct Property {
    std::string name;
    T value;
  };
  template <class T>
  static T* Find(std::vector<Property<T>>& list, std::string_view name);
  Color* FindColor(std::string_view name);
  float* FindFloat(std::string_view name);
  const Color* FindColor(std::string_view name) const { return const_cast<Material*>(this)->FindColor(name); }
  const float* FindFloat(std::string_view name) const { return const_cast<Material*>(this)->FindFloat(name); }

  std::string _name;
  Color _baseColor = Color::white();
  Color _emissionColor = Color::black();
  float _fillAmount = 1.0f;
  bool _hasFill = false;
  std::vector<Property<Color>> _colors;  // beyond the two shader colours
  std::vector<Property<float>> _floats;  // beyond "_fillAmount"
};

}  // namespace engine::render

#pragma once
// Designer-set numbers the game cannot survive out of range: a logo, loading or fade time of
// hours keeps the player in front of a still screen, a negative one reads as none. Each is held
// to its range, with one warning per field naming the component and the field.
#include <cstdint>
#include <string_view>

namespace engine {
class Object;
}

namespace KelvorCore::Scripts {

class DesignerValue {
 public:
  DesignerValue() = delete;

  // The longest wait a screen of the start-up or a fade may hold the game.
  static constexpr float kMaxScreenSeconds = 10.0f;

  // `value` held to 0 to kMaxScreenSeconds (NaN reads as 0). `field` is "Component.field".
  static float ScreenSeconds(float value, std::string_view field, const engine::Object* context = nullptr);
  // A count of things to make (copies in a pool): held to 0 to `maximum`, which is far beyond
  // any design but keeps a typo of 2000000000 from taking all the memory there is.
  static int32_t Count(int32_t value, int32_t maximum, std::string_view field, const engine::Object* context = nullptr);

  // Forgets which fields were warned about.
  static void ResetForTests();
};

}  // namespace KelvorCore::Scripts

#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/ui/Text.h"

namespace KelvorCore::Scripts {

// The animated loading text: every 0.3 s the label shows the next of its texts, starting with the
// second and wrapping around. A designer list, when given, replaces the built-in texts.
class LoadingScreenAnimation : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(LoadingScreenAnimation);

  static constexpr float kStepSeconds = 0.3f;

  engine::Ref<engine::ui::Text> loadingText;
  std::vector<std::string> stringPatternList;
  std::vector<std::string> texts = {"加载中", "加载中.", "加载中..", "加载中..."};

 protected:
  void Start() override;
  void Update() override;

 private:
  float _timer = 0.0f;
  int _textIndex = 1;
};

}  // namespace KelvorCore::Scripts

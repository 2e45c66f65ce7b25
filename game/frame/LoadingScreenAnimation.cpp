#include "game/frame/LoadingScreenAnimation.h"

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Text.h"

namespace KelvorCore::Scripts {

KV_COMPONENT(LoadingScreenAnimation, "LoadingScreenAnimation", KV_FIELD(loadingText), KV_FIELD(stringPatternList),
             KV_FIELD(texts))

void LoadingScreenAnimation::Start() {
  if (!stringPatternList.empty()) texts = stringPatternList;
}

void LoadingScreenAnimation::Update() {
  _timer += engine::Time::deltaTime();
  if (_timer < kStepSeconds) return;
  _timer = 0.0f;
  if (texts.empty()) return;
  // The first text shown is the second entry; a one-entry list has only its first to show.
  if (_textIndex >= static_cast<int>(texts.size())) _textIndex = 0;
  if (auto* label = loadingText.get()) label->text = texts[static_cast<size_t>(_textIndex)];
  _textIndex = _textIndex + 1 == static_cast<int>(texts.size()) ? 0 : _textIndex + 1;
}

}  // namespace KelvorCore::Scripts

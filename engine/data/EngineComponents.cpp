#include "engine/data/EngineComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
  // ui
  registry.Register<ui::Canvas>();
  registry.Register<ui::RectTransform>();
  registry.Register<ui::Image>();
  registry.Register<ui::Text>();
  registry.Register<ui::Button>();
  registry.Register<ui::CanvasGroup>();
  // audio
  registry.Register<AudioSource>();
}

}  // namespace engine

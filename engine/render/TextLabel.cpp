#include "engine/render/TextLabel.h"

#include "engine/render/RenderService.h"

namespace engine::render {

void TextLabel::OnEnable() { RenderService::Get().Register(*this); }
void TextLabel::OnDisable() { RenderService::Get().Unregister(*this); }

}  // namespace engine::render

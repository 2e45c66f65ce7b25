#include "engine/render/Light.h"

#include "engine/render/RenderService.h"

namespace engine::render {

void Light::OnEnable() { RenderService::Get().Register(*this); }
void Light::OnDisable() { RenderService::Get().Unregister(*this); }

}  // namespace engine::render

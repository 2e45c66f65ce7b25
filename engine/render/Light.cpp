/*
 * Keeps an enabled Light registered with the render service and declares its three fields to the
 * component registry.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderService.h"
#include "engine/data/ComponentRegistry.h"

namespace engine::render {

void Light::OnEnable() { RenderService::Get().Register(*this); }
void Light::OnDisable() { RenderService::Get().Unregister(*this); }

KV_COMPONENT(Light, "Light", KV_FIELD(color), KV_FIELD(intensity), KV_FIELD(ambientColor))

}  // namespace engine::render

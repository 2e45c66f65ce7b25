/*
 * Ties a label's lifetime in the scene to RenderService: enabling registers it, disabling
 * unregisters it, and the macro at the end lists its data fields.
 */
#include "engine/render/TextLabel.h"

#include "engine/render/RenderService.h"
#include "engine/data/ComponentRegistry.h"

namespace engine::render {

void TextLabel::OnEnable() { RenderService::Get().Register(*this); }
void TextLabel::OnDisable() { RenderService::Get().Unregister(*this); }

KV_COMPONENT(TextLabel, "TextLabel", KV_FIELD(text), KV_FIELD(characterSize), KV_FIELD(color), KV_FIELD(horizontal),
             KV_FIELD(vertical), KV_FIELD(faceCamera), KV_FIELD(outlineWidth), KV_FIELD(outlineColor))

}  // namespace engine::render

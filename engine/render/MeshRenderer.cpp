/*
 * Enters MeshRenderer in the component registry with Renderer as its base.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/data/ComponentRegistry.h"

namespace engine::render {

KV_COMPONENT(MeshRenderer, "MeshRenderer", KV_BASE(Renderer))

}  // namespace engine::render

/*
 * Lists the engine's own component types, from rendering to navigation, and enters them into the
 * registry it is given. Data that names one of these components can be resolved against that
 * registry once this has run.
 */
#include "engine/data/EngineComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/camera/FloatingNumber.h"
#include "engine/camera/FollowTarget.h"
#include "engine/camera/StateDrivenCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

// Calling this again on the same registry adds nothing, because Register returns the existing
// entry for a known type. The order of the lines does not have to put bases first: a type that
// declares a base registers it on demand, and a later line for that base finds it present. A
// component missing from this list, and not pulled in as a base, stays unknown to the registry
// unless registered elsewhere.
void RegisterEngineComponents(ComponentRegistry& registry) {
  // render
  registry.Register<render::Camera>();
  registry.Register<render::Light>();
  registry.Register<render::MeshRenderer>();
  registry.Register<render::SkinnedMeshRenderer>();
  registry.Register<render::TextLabel>();
  registry.Register<render::ParticleBurst>();
  // physics
  registry.Register<BoxCollider>();
  registry.Register<SphereCollider>();
  registry.Register<CapsuleCollider>();
  registry.Register<Rigidbody>();
  // ui
  registry.Register<ui::Canvas>();
  registry.Register<ui::RectTransform>();
  registry.Register<ui::Image>();
  registry.Register<ui::Text>();
  registry.Register<ui::Button>();
  registry.Register<ui::CanvasGroup>();
  // audio
  registry.Register<AudioSource>();
  // camera
  registry.Register<camera::VirtualCamera>();
  registry.Register<camera::StateDrivenCamera>();
  registry.Register<camera::FollowTarget>();
  registry.Register<camera::FloatingNumber>();
  // navigation
  registry.Register<nav::NavMeshAgent>();
  registry.Register<nav::NavMeshObstacle>();
}

}  // namespace engine

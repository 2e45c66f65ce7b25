/*
 * Gives the running engine its single physics world and forwards steps, settings and counts to the
 * detail::PhysicsScene it owns.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/detail/PhysicsScene.h"

namespace engine {

PhysicsWorld::PhysicsWorld() : _scene(std::make_unique<detail::PhysicsScene>()) {
  KV_ASSERT(s_current == nullptr, "one physics world at a time: get it with PhysicsWorld::Current()");
  s_current = this;
}

PhysicsWorld::~PhysicsWorld() {
  // The pointer is cleared before _scene is destroyed, so Find() already returns nullptr while the
  // scene is torn down.
  if (s_current == this) s_current = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
  if (s_current != nullptr) return s_current;
  Engine* engine = Engine::TryInstance();
  // The constructor sets s_current, so this service lookup is needed only until the world exists.
  return engine != nullptr ? &engine->GetOrAddService<PhysicsWorld>() : nullptr;
}

const PhysicsSettings& PhysicsWorld::settings() const { return _scene->settings(); }
void PhysicsWorld::SetSettings(const PhysicsSettings& settings) { _scene->SetSettings(settings); }

void PhysicsWorld::OnPhysicsStep() { _scene->Step(Time::fixedDeltaTime()); }
void PhysicsWorld::Step(float deltaSeconds) { _scene->Step(deltaSeconds); }

void PhysicsWorld::DebugDraw(PhysicsDebugSink& sink) const { _scene->DebugDraw(sink); }
size_t PhysicsWorld::colliderCount() const { return _scene->colliderCount(); }
size_t PhysicsWorld::pairCount() const { return _scene->pairCount(); }

}  // namespace engine

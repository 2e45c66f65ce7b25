#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <bit>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderService.h"
#include "engine/data/ComponentRegistry.h"

namespace engine::render {

void ParticleBurst::Emit(int n) {
  const Vector3 origin = transform().position();
  if (!_seeded) {
    // Copies of one effect template share the seed; mixing in where the first burst happens
    // keeps two bursts from looking identical while staying repeatable.
    _random.InitState(randomSeed ^ std::bit_cast<uint32_t>(origin.x) ^ (std::bit_cast<uint32_t>(origin.y) * 31u) ^
                      (std::bit_cast<uint32_t>(origin.z) * 131u));
    _seeded = true;
  }
  if (n > 0) _particles.reserve(_particles.size() + static_cast<size_t>(n));  // one growth per burst
  for (int i = 0; i < n; ++i) {
    Particle p;
    p.position = origin;
    const Vector3 direction = (_random.onUnitSphere() + Vector3::up() * upwardBias).normalized();
    p.velocity = direction * (speed * (1.0f + _random.Range(-speedVariation, speedVariation)));
    p.rotationAxis = _random.onUnitSphere();
    _particles.push_back(p);
  }
  if (n > 0) _played = true;
}

void ParticleBurst::OnEnable() {
  RenderService::Get().Register(*this);
  // The first play waits for Start, so fields set right after AddComponent still count.
  if (playOnEnable && _hasStarted) Play();
}

void ParticleBurst::Start() {
  _hasStarted = true;
  if (playOnEnable) Play();
}

void ParticleBurst::OnDisable() {
  RenderService::Get().Unregister(*this);
  _particles.clear();
}

void ParticleBurst::Update() {
  const float dt = Time::deltaTime();
  for (Particle& p : _particles) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(_particles, [&](const Particle& p) { return p.age >= lifetime; });
  if (destroyWhenDone && _played && _particles.empty() && !gameObject().IsDestroyPending()) Destroy(gameObject());
}

KV_COMPONENT(ParticleBurst, "ParticleBurst", KV_FIELD(count), KV_FIELD(lifetime), KV_FIELD(speed),
             KV_FIELD(speedVariation), KV_FIELD(size), KV_FIELD(gravity), KV_FIELD(upwardBias), KV_FIELD(startColor),
             KV_FIELD(endColor), KV_FIELD(playOnEnable), KV_FIELD(destroyWhenDone))

}  // namespace engine::render

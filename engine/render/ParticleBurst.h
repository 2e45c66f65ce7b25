#pragma once
// A simple burst of particles: small shapes thrown out from the object's position, falling
// under gravity and shrinking away over their lifetime. Simulated on the CPU in Update (scaled
// time) in world space; drawn with the scene's instanced meshes, so bursts cost no extra draw
// calls. Deterministic: the spread comes from the burst's own seeded generator.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/data/Registration.h"

namespace engine::render {

namespace detail {
class SceneCollector;
}

class ParticleBurst final : public Behaviour {
 public:
  KV_COMPONENT_TYPE(ParticleBurst);

  ParticleBurst() = default;

  int count = 12;                  // particles per Play()
  float lifetime = 0.8f;           // seconds
  float speed = 4.0f;              // world units per second at launch
  float speedVariation = 0.3f;     // fraction of speed, random either way
  float size = 0.18f;              // edge length at launch, world units
  float gravity = 9.81f;           // world units per second squared, downwards
  float upwardBias = 0.8f;         // 0 throws in all directions, larger values mostly upwards
  Color startColor = Color::white();
  Color endColor = Color::white();
  MeshShape shape = MeshShape::Box();
  bool playOnEnable = true;        // plays at Start, and again each time it is re-enabled
  bool destroyWhenDone = false;    // destroys the object once a played burst has died out
  uint32_t randomSeed = 1;

  // Emits `count` particles.
  void Play() { Emit(count); }
  // Emits n more particles from the current position.
  void Emit(int n);
  // Removes every live particle.
  void Clear() { _particles.clear(); }
  int particleCount() const { return static_cast<int>(_particles.size()); }
  bool isPlaying() const { return !_particles.empty(); }

  struct Particle {
    Vector3 position;
    Vector3 velocity;
    Vector3 rotationAxis;
    float age = 0;
  };
  // Live particles, for drawing. Transient reference.
  const std::vector<Particle>& particles() const { return _particles; }

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void Update() override;

 private:
  friend class RenderService;
  friend class detail::SceneCollector;
  std::vector<Particle> _particles;
  RandomState _random;
  bool _seeded = false;
  bool _played = false;
  bool _hasStarted = false;
  int _registryIndex = -1;
};

}  // namespace engine::render

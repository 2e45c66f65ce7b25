#pragma once
// Small component types for the data tests, the data benchmarks and the prefab fuzzer, and the
// sample prefabs under content/tests/data that use them. Header-only so that the benchmark and
// the fuzzer can share them without a library of their own.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/AssetRef.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/EnumNames.h"
#include "engine/data/FieldContext.h"
#include "engine/data/Json.h"
#include "engine/data/Prefab.h"
#include "engine/data/Registration.h"
#include "engine/data/SceneEvent.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Ease.h"
#include "engine/math/Gradient.h"
#include "engine/physics/LayerMask.h"

namespace sample {

enum class Shape { Round, Square, Star = 7 };
KV_ENUM_NAMES(Shape, Round, Square, Star)

class SampleSlot : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(SampleSlot);
  int32_t index = 0;
  engine::Ref<engine::GameObject> occupant;
};

class SampleSpin : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(SampleSpin);
  float degreesPerSecond = 90.0f;
  engine::Vector3 axis = engine::Vector3::up();
  int spins = 0;
  void Spin() { ++spins; }
  void SpinBy(int32_t count) { spins += count; }
  // A field behind a setter that must run.
  float radius() const { return _radius; }
  void SetRadius(float radius) {
    _radius = radius < 0.0f ? -radius : radius;
    ++radiusSets;
  }
  int radiusSets = 0;

 private:
  float _radius = 1.0f;
};

class SampleLabel : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(SampleLabel);
  std::string text = "0";
  engine::Color color = engine::Color::white();
  Shape shape = Shape::Round;
  std::vector<std::string> log;
  void Show(const std::string& value) { log.push_back(value); }
};

// A tray-like component with most field kinds, including references inside its prefab.
class SampleTray : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(SampleTray);
  int32_t collectPoint = 1;
  float followSpeed = 12.5f;
  bool upgradeFrom = false;
  engine::Ease pulseEase = engine::Ease::OutQuad;
  engine::LayerMask holeLayer = engine::LayerMask::Nothing();
  engine::AnimationCurve scaleCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 2.0f);
  engine::Gradient valueGradient;
  engine::Ref<engine::Transform> anchor;
  engine::Ref<SampleSlot> firstSlot;
  std::vector<engine::Ref<SampleSlot>> slots;
  engine::AssetRef<engine::Prefab> hitEffect;
  engine::SceneEvent<> onCollected;
  int collected = 0;
  void Collect() { ++collected; }

 protected:
  void Awake() override { awakeSlotCount = static_cast<int>(slots.size()); }

 public:
  int awakeSlotCount = -1;  // how many slots Awake saw: fields are set before Awake
};

// A registered base with fields of its own and a type derived from it.
class SampleGateBase : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(SampleGateBase);
  int32_t value = 2;
  void Open() { ++opened; }
  // A gate's own data rule, inherited by the gates derived from it: no negative value, and a
  // declaration must give one.
  static void CheckData(const engine::JsonValue& fields, engine::ReadContext& context, bool declaration) {
    const engine::JsonValue* v = fields.Find("value");
    if (v == nullptr) {
      if (declaration) context.Error("a gate needs its value");
    } else if (v->isInteger() && v->AsInteger() < 0) {
      engine::ReadContext::Scope scope(context, "value");
      context.Error("a gate's value cannot be negative");
    }
  }
  int opened = 0;

 protected:
  SampleGateBase() = default;
};

class SampleMultiplyGate : public SampleGateBase {
 public:
  KV_COMPONENT_TYPE(SampleMultiplyGate);
  float factor = 1.5f;
};

inline KV_COMPONENT(SampleSlot, "SampleSlot", KV_FIELD(index), KV_FIELD(occupant))
inline KV_COMPONENT(SampleSpin, "SampleSpin", KV_FIELD(degreesPerSecond), KV_FIELD(axis),
                    KV_PROPERTY(radius, radius, SetRadius), KV_METHOD(Spin), KV_METHOD(SpinBy))
inline KV_COMPONENT(SampleLabel, "SampleLabel", KV_FIELD(text), KV_FIELD(color), KV_FIELD(shape), KV_METHOD(Show))
inline KV_COMPONENT(SampleTray, "SampleTray", KV_FIELD(collectPoint), KV_FIELD(followSpeed), KV_FIELD(upgradeFrom),
                    KV_FIELD(pulseEase), KV_FIELD(holeLayer), KV_FIELD(scaleCurve), KV_FIELD(valueGradient),
                    KV_FIELD(anchor), KV_FIELD(firstSlot), KV_FIELD(slots), KV_FIELD(hitEffect),
                    KV_FIELD(onCollected), KV_METHOD(Collect))
inline KV_COMPONENT(SampleGateBase, "SampleGateBase", KV_FIELD(value), KV_METHOD(Open))
inline KV_COMPONENT(SampleMultiplyGate, "SampleMultiplyGate", KV_BASE(SampleGateBase), KV_FIELD(factor))

inline void RegisterSampleComponents(engine::ComponentRegistry& registry) {
  registry.Register<SampleSlot>();
  registry.Register<SampleSpin>();
  registry.Register<SampleLabel>();
  registry.Register<SampleTray>();
  registry.Register<SampleMultiplyGate>();
}

}  // namespace sample

#include "engine/tween/TweenManager.h"

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/detail/TweenStore.h"

namespace engine::tween {
namespace {
// One engine runs at a time, so one manager; cached because handles look it up on every call.
TweenManager* g_manager = nullptr;
}  // namespace

TweenManager::TweenManager() : _store(std::make_unique<detail::TweenStore>()) {
  KV_ASSERT(g_manager == nullptr, "only one tween manager may exist at a time");
  g_manager = this;
}

TweenManager::~TweenManager() { g_manager = nullptr; }

TweenManager& TweenManager::Get() {
  if (g_manager != nullptr) return *g_manager;
  return Engine::Instance().GetOrAddService<TweenManager>();
}

TweenManager* TweenManager::TryGet() { return g_manager; }

void TweenManager::OnFixedTweens() {
  const float step = Time::deltaTime();
  const float scale = Time::timeScale();
  // A fixed step stands for step / timeScale seconds of real time.
  _store->Update(UpdateType::Fixed, step, scale > 0.0f ? step / scale : step);
}

void TweenManager::OnTweens() {
  _store->Update(UpdateType::Normal, Time::deltaTime(), Time::unscaledDeltaTime());
}

size_t TweenManager::activeCount() const { return _store->activeCount(); }

int TweenManager::KillAll(bool complete) { return _store->KillAll(complete); }

}  // namespace engine::tween

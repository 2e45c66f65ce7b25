/*
 * Answers typed remote settings from one cache per type, asking the remote package only on a miss.
 * The public getters differ only in the cache and package call they hand to Read, which holds the
 * shared lookup rule. GetRemoteFloatInRange sits on top of the float getter and limits what it
 * returns without changing the cached value. The caches have no locking, and a key read as two
 * types has two independent entries.
 */
#include "game/monetization/PublisherExtension.h"

#include <cmath>
#include <map>
#include <set>

#include "engine/core/Log.h"

#include "sdk/Sdk.h"
#include "sdk/remote/RemoteConfig.h"

namespace Game::GenericSystems::MonetizationSystems {
namespace {

// The transparent std::less<> lets find take a string_view directly, so a cache hit builds no
// temporary string.
template <class T>
using Cache = std::map<std::string, T, std::less<>>;

// Created empty at first use and kept for the whole run.
Cache<std::string>& RemoteStringDict() {
  static Cache<std::string> cache;
  return cache;
}
Cache<float>& RemoteFloatDict() {
  static Cache<float> cache;
  return cache;
}
Cache<int32_t>& RemoteIntDict() {
  static Cache<int32_t> cache;
  return cache;
}
Cache<bool>& RemoteBoolDict() {
  static Cache<bool> cache;
  return cache;
}
Cache<int64_t>& RemoteLongDict() {
  static Cache<int64_t> cache;
  return cache;
}

// Not owned; whoever sets it must keep it alive until it is replaced or reset.
sdk::RemoteConfig* g_testPackage = nullptr;
std::set<std::string, std::less<>> g_outOfRangeWarned;

sdk::RemoteConfig* Package() {
  if (g_testPackage != nullptr) return g_testPackage;
  sdk::Sdk* vendor = sdk::Sdk::Current();
  return vendor == nullptr ? nullptr : &vendor->remoteConfig();
}

// A cached entry wins even if the package has since gone away. On a miss the package's answer is
// stored as it comes, including an answer that is just the caller's default. Without a package, or
// with an empty key, the iterator stays at end and the default is returned uncached. The explicit
// T(...) is needed because a string_view does not convert to std::string implicitly.
template <class T, class Default, class Ask>
T Read(Cache<T>& cache, std::string_view key, const Default& defaultValue, Ask ask) {
  auto it = cache.find(key);
  if (it == cache.end() && !key.empty()) {
    if (sdk::RemoteConfig* package = Package()) it = cache.emplace(std::string(key), ask(*package)).first;
  }
  return it != cache.end() ? it->second : T(defaultValue);
}

}  // namespace

std::string PublisherExtension::GetRemoteString(std::string_view key, std::string_view defaultValue) {
  return Read<std::string>(RemoteStringDict(), key, defaultValue,
                           [&](sdk::RemoteConfig& package) { return package.GetString(key, defaultValue); });
}

float PublisherExtension::GetRemoteFloat(std::string_view key, float defaultValue) {
  return Read<float>(RemoteFloatDict(), key, defaultValue,
                     [&](sdk::RemoteConfig& package) { return package.GetFloat(key, defaultValue); });
}

int32_t PublisherExtension::GetRemoteInt(std::string_view key, int32_t defaultValue) {
  return Read<int32_t>(RemoteIntDict(), key, defaultValue,
                       [&](sdk::RemoteConfig& package) { return package.GetInt(key, defaultValue); });
}

int64_t PublisherExtension::GetRemoteLong(std::string_view key, int64_t defaultValue) {
  return Read<int64_t>(RemoteLongDict(), key, defaultValue,
                       [&](sdk::RemoteConfig& package) { return package.GetLong(key, defaultValue); });
}

bool PublisherExtension::GetRemoteBool(std::string_view key, bool defaultValue) {
  return Read<bool>(RemoteBoolDict(), key, defaultValue,
                    [&](sdk::RemoteConfig& package) { return package.GetBool(key, defaultValue); });
}

float PublisherExtension::GetRemoteFloatInRange(std::string_view key, float defaultValue, float minimum,
                                                float maximum) {
  const float value = GetRemoteFloat(key, defaultValue);
  if (value >= minimum && value <= maximum) return value;
  // NaN is tested first because it fails every comparison and would otherwise fall through to
  // maximum. For a range of 0 to 10, -2 gives 0, 15 gives 10 and NaN gives the default as passed,
  // unclamped.
  const float used = std::isnan(value) ? defaultValue : value < minimum ? minimum : maximum;
  // emplace reports true only for a new key, which limits the warning to one per key even when
  // callers use different ranges.
  if (g_outOfRangeWarned.emplace(key).second) {
    engine::Log::Warning("Remote config: \"" + std::string(key) + "\" is " + std::to_string(value) +
                         ", outside " + std::to_string(minimum) + " to " + std::to_string(maximum) + "; " +
                         std::to_string(used) + " is used");
  }
  return used;
}

// Switching packages leaves the caches alone, so keys already read keep their old answers until
// ResetForTests.
void PublisherExtension::SetRemoteConfigForTests(sdk::RemoteConfig* config) { g_testPackage = config; }

void PublisherExtension::ResetForTests() {
  RemoteStringDict().clear();
  RemoteFloatDict().clear();
  RemoteIntDict().clear();
  RemoteBoolDict().clear();
  RemoteLongDict().clear();
  g_outOfRangeWarned.clear();
  g_testPackage = nullptr;
}

}  // namespace Game::GenericSystems::MonetizationSystems

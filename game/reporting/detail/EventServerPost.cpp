/*
 * Turns a path, a key and a JSON body into one POST request and hands it to the engine's web
 * client. The server and the engine are both checked before the request is built.
 */
#include "game/reporting/detail/EventServerPost.h"

#include <atomic>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/NetService.h"
#include "game/reporting/KelvorPlatformSettings.h"

namespace KelvorCore::Scripts::detail {
namespace {

// exchange sets the flag and returns its old value in one step, so even simultaneous callers log a
// single warning.
void WarnOnce(std::atomic<bool>& warned, std::string_view message) {
  if (!warned.exchange(true)) engine::Log::Warning(message);
}

// One flag for each cause, so a warning about the server does not silence the one about the
// engine.
std::atomic<bool> g_warnedNoServer{false};
std::atomic<bool> g_warnedNoEngine{false};

}  // namespace

bool PostToEventServer(std::string_view path, std::string_view authorizationKey, std::string body) {
  const std::string& server = KelvorPlatformSettings::Current().eventServer;
  if (server.empty()) {
    WarnOnce(g_warnedNoServer, "InGameEvents: no event server is configured; reports are dropped");
    return false;
  }
  engine::Engine* engine = engine::Engine::TryInstance();
  if (engine == nullptr) {
    WarnOnce(g_warnedNoEngine, "InGameEvents: no engine is running; reports are dropped");
    return false;
  }
  engine::WebRequest request;
  request.method = engine::HttpMethod::Post;
  // The configured server has no trailing slash, so `path` must begin with one.
  request.url = server + std::string(path);
  // Sent exactly as configured: the server expects the key itself after "Basic ".
  request.headers = {{"Authorization", "Basic " + std::string(authorizationKey)},
                     {"Content-Type", "application/json"},
                     {"Accept", "*/*"}};
  request.body = std::move(body);
  engine->GetOrAddService<engine::NetService>().client().Send(std::move(request));
  // Means only that the request was handed over, not that the server accepted it.
  return true;
}

}  // namespace KelvorCore::Scripts::detail

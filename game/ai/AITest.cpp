/*
 * Binds four configurable keys to named conditions of the AIController on the same object, then
 * initializes and enables that controller. The Run, Walk, Jump and Idle methods, registered for AI
 * use, only write the object's name to the log.
 */
#include "game/ai/AITest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "game/ai/AIClassRegistry.h"
#include "game/ai/AIController.h"

namespace KelvorCore::Scripts {

KV_COMPONENT(AITest, "AITest", KV_FIELD(runToWalkKey), KV_FIELD(runToJumpKey), KV_FIELD(jumpToRunKey),
             KV_FIELD(walkToRunKey))
KV_AI_CLASS(AITest, "KelvorCore.Scripts.AITest", "KelvorCore", KV_AI_METHOD(Run), KV_AI_METHOD(Walk),
            KV_AI_METHOD(Jump), KV_AI_METHOD(Idle))

namespace {

// Resolves the name once and returns a predicate that asks for the key press on every call. An
// unknown name is logged and gives a predicate that is always false, so the other keys still work.
AIController::Predicate KeyPressed(const std::string& keyName, const engine::Object& context) {
  const std::optional<engine::Key> key = engine::KeyFromName(keyName);
  if (!key) {
    engine::Log::Error("AITest: unknown key \"" + keyName + "\"", &context);
    return [] { return false; };
  }
  // The key is copied into the lambda, which outlives this function's locals.
  return [k = *key] { return engine::Input::GetKeyDown(k); };
}

}  // namespace

void AITest::Start() {
  auto* controller = GetComponent<AIController>();
  if (controller == nullptr) {
    engine::Log::Error("AITest needs an AIController on its object", this);
    return;
  }
  // The fields are read only here, so changing one after Start does not rebind its key. All four
  // conditions are set before the controller is initialized and enabled.
  controller->SetConditionParameter("RunToWalk", KeyPressed(runToWalkKey, *this));
  controller->SetConditionParameter("RunToJump", KeyPressed(runToJumpKey, *this));
  controller->SetConditionParameter("JumpToRun", KeyPressed(jumpToRunKey, *this));
  controller->SetConditionParameter("WalkToRun", KeyPressed(walkToRunKey, *this));
  controller->InitAI();
  controller->SetAIEnabled(true);
}

void AITest::Run() { engine::Log::Info("Run: " + gameObject().name()); }
void AITest::Walk() { engine::Log::Info("Walk: " + gameObject().name()); }
void AITest::Jump() { engine::Log::Info("Jump: " + gameObject().name()); }
void AITest::Idle() { engine::Log::Info("Idle: " + gameObject().name()); }

}  // namespace KelvorCore::Scripts

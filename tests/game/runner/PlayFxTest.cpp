// Feedback presets: the haptic, then the sound, each skipped when its manager is missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "game/frame/Singleton.h"
#include "game/runner/PlayFx.h"
#include "game/services/AudioManager.h"
#include "game/services/HapticManager.h"
#include "support/GameTestContext.h"

namespace {

using Game::Scripts::InGame::HapticType;
using Game::Scripts::InGame::PlayFx;
using KelvorCore::Scripts::Singleton;

// Loads the game scene and counts what the presets give out at the far ends: sounds through the
// audio manager's clip-started event, haptics through the list of played ones kept by the
// context's vendor. The scene has to be loaded first, because the audio manager is looked up
// through Singleton right after.
class PlayFxTest : public ::testing::Test {
 protected:
  kvtest::GameTestContext context;
  int sounds = 0;

  void SetUp() override {
    context.LoadScene();
    Singleton::Get<KelvorCore::Scripts::AudioManager>()->OnSfxAudioClipStarted.Subscribe(
        [this](engine::Object&, const auto&) { ++sounds; });
  }
  size_t Haptics() { return context.vendor().haptics().Played().size(); }
};

TEST_F(PlayFxTest, PresetsPlayTheirHapticAndTheirSound) {
  PlayFx::CollectStack();
  EXPECT_EQ(Haptics(), 1u);
  EXPECT_EQ(sounds, 1);
  PlayFx::Win();  // a sound only
  EXPECT_EQ(Haptics(), 1u);
  EXPECT_EQ(sounds, 2);
}

TEST_F(PlayFxTest, WithoutAHapticManagerPresetsStillPlayTheirSound) {
  // Destroying the object and removing the Singleton entry together leave the presets with no
  // haptic manager to find.
  engine::DestroyImmediate(Singleton::Get<KelvorCore::Scripts::HapticManager>()->gameObject());
  Singleton::Remove<KelvorCore::Scripts::HapticManager>();
  PlayFx::CrashObstacle();
  PlayFx::CollectDoorNegative();
  EXPECT_EQ(sounds, 2);
  EXPECT_EQ(Haptics(), 0u);
}

TEST_F(PlayFxTest, BlankNamesPlayNothingAndAnUnknownHapticTypeIsAProgrammingError) {
  for (const char* name : {"", " ", " \t\n"}) PlayFx::PlaySfx(name, true);
  EXPECT_EQ(sounds, 0);
  // The cast forces in a number that HapticType does not name, which must throw rather than pass
  // silently.
  EXPECT_THROW(PlayFx::PlayHaptic(static_cast<HapticType>(7)), engine::ArgumentOutOfRangeException);
}

}  // namespace

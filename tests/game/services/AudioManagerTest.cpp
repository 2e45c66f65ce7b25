/*
 * Drives one AudioManager through four audio sources and checks what becomes audible, what throws
 * and how the sound switch behaves. The fixture hangs the sources under the manager's object,
 * fills the clip lists, and only then calls Initialize. Tests call the manager and read the result
 * back from the sources, while sfxStarted counts the started notifications of the effect channel.
 * Timed behaviour is reached by stepping the context, so no test waits in real time.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "game/services/AudioManager.h"
#include "support/GameTestContext.h"

namespace {

using KelvorCore::Scripts::AudioManager;

class AudioManagerTest : public ::testing::Test {
 protected:
  kvtest::GameTestContext context;
  // Members are constructed in declaration order, so object must stay above audio and the four
  // sources: audio is added to it, and Source() parents to its transform.
  engine::GameObject& object = engine::GameObject::Create("AudioManager");
  AudioManager& audio = object.AddComponent<AudioManager>();
  engine::AudioSource& sfx = Source("Sfx");
  engine::AudioSource& soundTrack = Source("SoundTrack");
  engine::AudioSource& ui = Source("UI");
  engine::AudioSource& loop = Source("Continuous");
  int sfxStarted = 0;

  void SetUp() override {
    audio.sFXClipList = {Clip("audio/SFX_Win.json"), Clip("audio/SFX_Lose.json")};
    audio.soundTrackClipList = {Clip("audio/SFX_Upgrade.json")};
    audio.uiClipList = {Clip("audio/SFX_OpenPin.json")};
    audio.sfxAudioSource = &sfx;
    audio.soundTrackAudioSource = &soundTrack;
    audio.uiAudioSource = &ui;
    audio.continuousAudioSourceSample = &loop;
    audio.OnSfxAudioClipStarted.Subscribe([this](engine::Object&, const auto&) { ++sfxStarted; });
    // Must come last: the duplicate-name test below shows that the clip lists are examined inside
    // Initialize, so they have to be filled by then.
    audio.Initialize();
  }
  engine::AudioSource& Source(const char* name) {
    auto& source = engine::GameObject::Create(name, &object.transform()).AddComponent<engine::AudioSource>();
    // Keeps a source from starting by itself, so isPlaying() in a test is evidence of a call on
    // the manager.
    source.playOnAwake = false;
    return source;
  }
  engine::AssetRef<engine::AudioClip> Clip(const char* path) { return {context.assets(), path}; }
};

TEST_F(AudioManagerTest, PlaysNamedClipsOnTheirChannels) {
  audio.PlaySfxAudio("SFX_Win", false);
  EXPECT_TRUE(sfx.isPlaying());
  EXPECT_EQ(sfx.pitch, 1.0f);
  EXPECT_EQ(sfxStarted, 1);
  // Passing true varies the pitch around 1. Twenty plays with more than ten distinct values rule
  // out a constant pitch, which would leave a single entry in the set.
  std::set<float> pitches;
  for (int i = 0; i < 20; ++i) {
    audio.PlaySfxAudio("SFX_Lose", true);
    EXPECT_GE(sfx.pitch, 0.95f);
    EXPECT_LE(sfx.pitch, 1.05f);
    pitches.insert(sfx.pitch);
  }
  EXPECT_GT(pitches.size(), 10u);
  audio.PlaySoundTrackAudio("SFX_Upgrade");
  EXPECT_EQ(soundTrack.clip->name(), "SFX_Upgrade");
  EXPECT_TRUE(soundTrack.isPlaying());
  audio.StopSoundTrackAudio();
  EXPECT_FALSE(soundTrack.isPlaying());
  audio.PlayUIAudio("SFX_OpenPin");
  EXPECT_TRUE(ui.isPlaying());
}

TEST_F(AudioManagerTest, UnknownNameFailsAfterTheStartedNotificationUnlessSoundIsOff) {
  try {
    audio.PlaySfxAudio("SFX_Missing", false);
    ADD_FAILURE() << "played an unknown clip";
  } catch (const engine::ArgumentException& e) {
    EXPECT_STREQ(e.what(), "Given audio clip name doesn't exist in Audio Manager (Parameter 'SFX_Missing')");
  }
  // The notification is raised before the name is looked up, so the count reaches 1 although the
  // call threw.
  EXPECT_EQ(sfxStarted, 1);
  // Effect names are not soundtrack names.
  EXPECT_THROW(audio.PlaySoundTrackAudio("SFX_Win"), engine::ArgumentException);

  audio.SetDisableAudio(true);
  // With sound off the call ends before both the notification and the lookup: nothing is thrown
  // and the count stays at 1.
  EXPECT_NO_THROW(audio.PlaySfxAudio("SFX_Missing", false));
  EXPECT_EQ(sfxStarted, 1);
}

TEST_F(AudioManagerTest, SwitchingSoundOffStopsEveryChannel) {
  audio.PlaySfxAudio("SFX_Win", false);
  audio.PlaySoundTrackAudio("SFX_Upgrade");
  audio.PlayContinuousSound();
  audio.SetDisableAudio(true);
  EXPECT_FALSE(sfx.isPlaying());
  EXPECT_FALSE(soundTrack.isPlaying());
  EXPECT_FALSE(loop.isPlaying());
  EXPECT_TRUE(loop.mute);
  // A keep-alive call while sound is off must not start the loop again.
  audio.PlayContinuousSound();
  EXPECT_FALSE(loop.isPlaying());
}

TEST_F(AudioManagerTest, AnAdvertisementSilencesAndRestoresTheSwitchAsItWas) {
  struct Case {
    bool disabledBefore;
  };
  // Both cases share one manager, so the switch is set explicitly at the start of each round. The
  // true case catches an OnAdEnd that simply turns sound on instead of restoring the earlier
  // value.
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.disabledBefore ? "sound off before" : "sound on before");
    audio.SetDisableAudio(c.disabledBefore);
    audio.PlaySoundTrackAudio("SFX_Upgrade");
    audio.OnAdStart();
    EXPECT_TRUE(audio.DisableAudio());
    EXPECT_FALSE(soundTrack.isPlaying());
    audio.OnAdEnd();
    EXPECT_EQ(audio.DisableAudio(), c.disabledBefore);
    // The soundtrack is not resumed.
    EXPECT_FALSE(soundTrack.isPlaying());
  }
}

TEST_F(AudioManagerTest, LoopStaysAudibleForPointTwoSecondsAfterTheLastCall) {
  loop.clip = audio.FindSfxClip("SFX_Win");
  loop.loop = true;
  audio.PlayContinuousSound();
  EXPECT_TRUE(loop.isPlaying());
  EXPECT_FALSE(loop.mute);
  // The loop is muted 0.2 s after the latest call. Calls at 0 and 0.15 s move that moment to 0.35
  // s, so the loop is audible at 0.30 s, where the first call alone would have run out, and muted
  // at 0.40 s.
  context.StepSeconds(0.15f);
  EXPECT_FALSE(loop.mute);
  audio.PlayContinuousSound();  // keeps it audible
  context.StepSeconds(0.15f);
  EXPECT_FALSE(loop.mute);
  context.StepSeconds(0.1f);
  EXPECT_TRUE(loop.mute);
  EXPECT_TRUE(loop.isPlaying());  // muted, not stopped
}

TEST_F(AudioManagerTest, TwoClipsOfOneNameInAListAreAnError) {
  AudioManager& other = engine::GameObject::Create("Other").AddComponent<AudioManager>();
  // A second manager is used because the fixture's own has already been initialised with valid
  // lists.
  other.sFXClipList = {Clip("audio/SFX_Win.json"), Clip("audio/SFX_Win.json")};
  EXPECT_THROW(other.Initialize(), engine::ArgumentException);
}

TEST_F(AudioManagerTest, LoopingClipsAreAssignedMuted) {
  engine::AudioSource& extra = Source("Extra");
  audio.AssignLoopingClipToSource(extra, "SFX_Lose");
  EXPECT_EQ(extra.clip->name(), "SFX_Lose");
  EXPECT_TRUE(extra.loop);
  EXPECT_TRUE(extra.mute);
  // An unknown name gives KeyNotFoundException here, not the ArgumentException that the play
  // methods throw.
  EXPECT_THROW(audio.AssignLoopingClipToSource(extra, "SFX_None"), engine::KeyNotFoundException);
}

}  // namespace

namespace {

// Deactivated while the loop is kept alive, the routine stops before it mutes the loop and clears
// its flag: the loop must not stay audible for ever, and later calls must start a new routine.
TEST_F(AudioManagerTest, ADeactivationMidLoopNeitherLeavesItAudibleNorStopsLaterKeepAlives) {
  loop.clip = audio.FindSfxClip("SFX_Win");
  loop.loop = true;
  audio.PlayContinuousSound();
  // 0.05 s is well inside the 0.2 s audible time, so the routine is still running when the object
  // is deactivated.
  context.StepSeconds(0.05f);
  object.SetActive(false);
  EXPECT_TRUE(loop.mute);
  object.SetActive(true);
  audio.PlayContinuousSound();
  EXPECT_FALSE(loop.mute);
  context.StepSeconds(0.3f);
  EXPECT_TRUE(loop.mute) << "a new keep-alive routine ran and ended";
}

}  // namespace

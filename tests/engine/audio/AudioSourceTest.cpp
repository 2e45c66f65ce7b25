#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::Ref;

namespace {

// Writes every backend call as a line, so tests can check what a device would be told.
class RecordingBackend final : public engine::AudioBackend {
 public:
  explicit RecordingBackend(std::vector<std::string>& log) : _log(&log) {}
  const char* name() const override { return "recording"; }
  engine::VoiceId Start(const AudioClip& clip, const engine::VoiceParams& p) override {
    _log->push_back("start " + std::to_string(++_next) + " " + clip.name() + " " + Params(p));
    return _next;
  }
  void Update(engine::VoiceId v, const engine::VoiceParams& p) override {
    _log->push_back("update " + std::to_string(v) + " " + Params(p));
  }
  void Stop(engine::VoiceId v) override { _log->push_back("stop " + std::to_string(v)); }
  void Release(engine::VoiceId v) override { _log->push_back("release " + std::to_string(v)); }
  void ForgetClip(const AudioClip& clip) override { _log->push_back("forget " + clip.name()); }

 private:
  static std::string Params(const engine::VoiceParams& p) {
    char text[64];
    std::snprintf(text, sizeof text, "gain=%.2f pitch=%.2f loop=%d", p.gain, p.pitch, p.loop ? 1 : 0);
    return text;
  }
  std::vector<std::string>* _log;
  engine::VoiceId _next = 0;
};

class AudioSourceTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  engine::AudioService& audio = engine.GetOrAddService<engine::AudioService>();
  Ref<AudioClip> blip = audio.AddClip(std::make_unique<AudioClip>("blip", std::vector<int16_t>(4410)));  // 0.1 s
  Ref<AudioClip> sting = audio.AddClip(std::make_unique<AudioClip>("sting", std::vector<int16_t>(22050)));  // 0.5 s
  engine::GameObject& object = engine::GameObject::Create("Sfx");
  AudioSource& source = object.AddComponent<AudioSource>();
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(0.02f);
  }
};

TEST_F(AudioSourceTest, SilentBackendTimesPlaybackToTheClipsEnd) {
  EXPECT_STREQ(audio.backend().name(), "silent");
  source.clip = blip;
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  Frames(4);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.08f, 1e-5f);
  Frames(1);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 0);

  // Pitch is playback rate: twice as fast ends twice as soon.
  source.pitch = 2;
  source.Play();
  Frames(2);
  EXPECT_TRUE(source.isPlaying());
  Frames(1);
  EXPECT_FALSE(source.isPlaying());

  // Time runs while the game is paused (an ad is open).
  source.pitch = 1;
  engine::Time::SetTimeScale(0);
  source.Play();
  Frames(5);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, LoopOneShotsStopAndRestart) {
  source.clip = blip;
  source.loop = true;
  source.Play();
  Frames(12);  // 0.24 s: past two rounds of the clip
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.04f, 1e-4f);

  // A one-shot plays over the loop and never loops itself.
  source.PlayOneShot(sting);
  source.loop = false;
  Frames(3);  // the main voice reaches its end at 0.1 s, the sting plays on
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 0);
  Frames(22);
  EXPECT_FALSE(source.isPlaying());

  // Play restarts the main voice; Stop ends every voice.
  source.Play();
  Frames(2);
  source.Play();
  EXPECT_FLOAT_EQ(source.time(), 0);
  source.PlayOneShot(sting);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  Frames(1);
  EXPECT_FALSE(source.isPlaying());

  source.clip = nullptr;
  source.Play();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, BackendHearsStartsParameterChangesAndEnds) {
  std::vector<std::string> log;
  audio.SetBackend(std::make_unique<RecordingBackend>(log));
  source.clip = blip;
  source.volume = 0.5f;
  source.Play();
  source.PlayOneShot(sting, 0.5f);
  Frames(1);
  source.pitch = 1.05f;
  source.mute = true;
  Frames(1);
  Frames(1);  // nothing changed: nothing sent
  source.mute = false;
  source.pitch = 0;  // clamped to the slowest rate
  Frames(3);
  source.Stop();
  EXPECT_EQ(log, (std::vector<std::string>{
                     "start 1 blip gain=0.50 pitch=1.00 loop=0",
                     "start 2 sting gain=0.25 pitch=1.00 loop=0",
                     "update 1 gain=0.00 pitch=1.05 loop=0",
                     "update 2 gain=0.00 pitch=1.05 loop=0",
                     "update 1 gain=0.50 pitch=0.01 loop=0",
                     "update 2 gain=0.25 pitch=0.01 loop=0",
                     "stop 1",
                     "stop 2",
                 }));

  log.clear();
  source.pitch = 1;
  source.Play();
  Frames(5);
  EXPECT_EQ(log.back(), "release 3");  // played to its end: the device may finish the tail
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnAwakePlaysOnEnable) {
  source.clip = sting;
  source.Play();
  object.SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  {
    engine::LogCapture capture;
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "disabled audio source"));
  }
  object.SetActive(true);  // playOnAwake
  EXPECT_TRUE(source.isPlaying());
  source.SetEnabled(false);
  EXPECT_FALSE(source.isPlaying());
  source.playOnAwake = false;
  source.SetEnabled(true);
  EXPECT_FALSE(source.isPlaying());

  source.Play();
  engine::Destroy(object);
  Frames(1);
  EXPECT_TRUE(audio.clipNames() == (std::vector<std::string>{"blip", "sting"}));
}

TEST_F(AudioSourceTest, DuplicateClipNamesAreRefused) {
  engine::LogCapture capture;
  EXPECT_FALSE(audio.AddClip(std::make_unique<AudioClip>("blip", std::vector<int16_t>(10))));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "\"blip\" is already loaded"));
  EXPECT_EQ(audio.FindClip("blip")->samples().size(), 4410u);
  EXPECT_FALSE(audio.FindClip("missing"));
}

// OpenAL Soft's "null" driver mixes into nothing: the whole device path runs without speakers.
// OpenAL Soft reads its driver list once per process, so this is the only test that opens it.
TEST(OpenALAudioBackendTest, PlaysThroughANullDevice) {
  engine::Engine engine;
  auto& audio = engine.GetOrAddService<engine::AudioService>();
  setenv("ALSOFT_DRIVERS", "null", 1);
  auto device = engine::OpenALAudioBackend::Open();
  unsetenv("ALSOFT_DRIVERS");
  if (!device) GTEST_SKIP() << "this OpenAL has no null driver";
  AudioClip clip("tone", std::vector<int16_t>(44100, 1000));
  AudioClip empty("empty", {});
  std::vector<engine::VoiceId> voices;
  for (int i = 0; i < 32; ++i) voices.push_back(device->Start(clip, {}));
  EXPECT_EQ(std::count(voices.begin(), voices.end(), 0u), 0);
  EXPECT_EQ(device->Start(clip, {}), 0u);  // every voice busy
  EXPECT_EQ(device->Start(empty, {}), 0u);
  device->Release(voices[3]);
  EXPECT_NE(device->Start(clip, {}), 0u);  // took the place of the finishing voice
  device->Update(voices[0], {0.5f, 1.2f, true});
  device->Stop(voices[0]);
  EXPECT_EQ(device->voiceCount(), 31u);
  device->ForgetClip(clip);
  EXPECT_EQ(device->voiceCount(), 0u);

  audio.SetBackend(std::move(device));
  auto tone = audio.AddClip(std::make_unique<AudioClip>("tone", std::vector<int16_t>(441, 1000)));
  auto& source = engine::GameObject::Create("Source").AddComponent<AudioSource>();
  source.clip = tone;
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  for (int i = 0; i < 3; ++i) engine.Tick(0.02f);
  EXPECT_FALSE(source.isPlaying());
}

}  // namespace

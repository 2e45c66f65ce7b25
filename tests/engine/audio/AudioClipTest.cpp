/*
 * Checks sound effects described in JSON from text to samples: parsing a description, synthesizing
 * 16-bit audio from it, and loading a directory of them into the audio service. The parsing and
 * synthesis tests need no engine; pitch is measured by counting cycles in the rendered samples,
 * and level by the highest absolute sample. The loading tests create an Engine first, because the
 * AudioService is obtained from it. One reads the repository's content through KV_SOURCE_DIR, the
 * other writes its own files to a temporary directory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipDesc.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using engine::AudioClip;
using engine::AudioClipDesc;

namespace {

// For descriptions meant to be valid. A parse error fails the test with its text, and an empty
// description is returned so the caller can run on. "Default" is the name a clip gets when its
// JSON has none.
AudioClipDesc Parse(const std::string& json) {
  auto r = AudioClipDesc::Parse(json, "clip.json", "Default");
  EXPECT_TRUE(r.desc.has_value()) << r.error;
  return r.desc.value_or(AudioClipDesc{});
}

// Upward zero crossings in samples [from, to).
int Crossings(const std::vector<int16_t>& s, size_t from, size_t to) {
  // Zero counts as the upper side, so a wave that starts on 0 adds no crossing at its start. The
  // loop begins at from + 1 because each step looks one sample back.
  int n = 0;
  for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0 && s[i] >= 0) ? 1 : 0;
  return n;
}

TEST(AudioClipDescTest, RejectsBadDescriptionsNamingThePath) {
  struct Case {
    const char* json;
    const char* error;
  };
  // Notes are checked after inheritance: in the 12 s case three empty notes each take the
  // top-level 4 s, which is within the limit for one note, but their sum is not.
  const Case cases[] = {
      {"[", "clip.json: not valid JSON"},
      {"[]", "clip.json: /: expected an object"},
      {R"({"duration": 0.1})", "clip.json: /: missing \"frequency\" (or \"notes\")"},
      {R"({"frequency": 440})", "clip.json: /: missing \"duration\""},
      {R"({"frequency": 440, "duration": 0.1, "waveform": "pulse"})", "clip.json: /waveform: expected one of"},
      {R"({"frequency": 0, "duration": 0.1})", "clip.json: /frequency: expected a number from 1 to 20000"},
      {R"({"frequency": {"start": 440}, "duration": 0.1})", "clip.json: /frequency: expected \"start\" and \"end\""},
      {R"({"frequency": 440, "duration": 0})", "clip.json: /duration: expected a duration above 0"},
      {R"({"frequency": 440, "duration": 60})", "clip.json: /duration: expected a number from 0 to 10"},
      {R"({"frequency": 440, "duration": 0.1, "volume": 2})", "clip.json: /volume: expected a number from 0 to 1"},
      {R"({"frequency": 440, "duration": 0.1, "envelope": {"sustain": -1}})", "clip.json: /envelope/sustain"},
      {R"({"frequency": 440, "duration": 0.1, "envelope": {"hold": 1}})", "clip.json: /envelope/hold: unknown field"},
      {R"({"frequency": 440, "duration": 0.1, "pitch": 1})", "clip.json: /pitch: unknown field"},
      {R"({"notes": []})", "clip.json: /notes: expected a non-empty array"},
      {R"({"notes": [{"frequency": 440}]})", "clip.json: /notes/0: missing \"duration\""},
      {R"({"duration": 0.1, "notes": [{"frequency": 440}, {"volume": 1}]})", "clip.json: /notes/1: missing \"frequency\""},
      {R"({"frequency": 440, "duration": 4, "notes": [{}, {}, {}]})", "clip.json: /notes: the clip would last 12 s"},
      {R"({"name": "", "frequency": 440, "duration": 0.1})", "clip.json: /name: expected a non-empty string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    auto r = AudioClipDesc::Parse(c.json, "clip.json", "X");
    EXPECT_FALSE(r.desc.has_value());
    // rfind with position 0 matches only at the start of the string, so the expected texts are
    // prefixes and may stop before the full message.
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
  }
}

TEST(AudioClipDescTest, NotesInheritTopLevelValues) {
  const AudioClipDesc d = Parse(R"({"waveform": "square", "volume": 0.6, "duration": 0.1, "frequency": 300,
      "envelope": {"attack": 0.01, "release": 0.02},
      "notes": [{"frequency": 523.25}, {"frequency": {"start": 600, "end": 700}, "duration": 0.3, "volume": 0.5}, {}]})");
  EXPECT_EQ(d.name, "Default");
  EXPECT_EQ(d.waveform, engine::Waveform::Square);
  EXPECT_FLOAT_EQ(d.envelope.attack, 0.01f);
  EXPECT_FLOAT_EQ(d.envelope.decay, 0.05f);  // defaults where the file is silent
  ASSERT_EQ(d.notes.size(), 3u);
  EXPECT_FLOAT_EQ(d.notes[0].startFrequency, 523.25f);
  EXPECT_FLOAT_EQ(d.notes[0].duration, 0.1f);
  EXPECT_FLOAT_EQ(d.notes[1].endFrequency, 700);
  EXPECT_FLOAT_EQ(d.notes[1].volume, 0.5f);
  EXPECT_FLOAT_EQ(d.notes[2].startFrequency, 300);
  // 0.1 inherited + 0.3 of its own + 0.1 inherited.
  EXPECT_FLOAT_EQ(d.duration(), 0.5f);
}

TEST(AudioClipTest, SynthesisHasTheAskedLengthPitchAndLevel) {
  // The flat envelope keeps full level throughout, so the peak depends on the volume alone.
  const AudioClipDesc sine = Parse(R"({"name": "A", "waveform": "sine", "frequency": 441, "duration": 0.5,
      "volume": 0.5, "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0}})");
  auto clip = AudioClip::Synthesize(sine);
  EXPECT_EQ(clip->name(), "A");
  ASSERT_EQ(clip->samples().size(), 22050u);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  // At 44100 samples a second, 441 Hz takes 100 samples a cycle. Half a second holds 220.5 cycles,
  // and the start is not counted, which leaves 220.
  EXPECT_NEAR(Crossings(clip->samples(), 0, 22050), 220, 1);
  int peak = 0;
  for (int16_t s : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
  // Half of the 16-bit maximum, 32767.
  EXPECT_NEAR(peak, 16383, 40);

  // An octave sweep: about a third more cycles in the second half than in the first.
  const AudioClipDesc sweep = Parse(R"({"frequency": {"start": 400, "end": 800}, "duration": 1,
      "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0}})");
  auto swept = AudioClip::Synthesize(sweep);
  const int first = Crossings(swept->samples(), 0, 22050);
  const int second = Crossings(swept->samples(), 22050, 44100);
  // The sweep is exponential, 400 * 2^t, and the integral of the frequency gives the cycles: about
  // 239 in the first half and 338 in the second. A linear sweep would give 250 and 350, outside
  // the tolerance of 2.
  EXPECT_NEAR(first, 400 * (std::sqrt(2.0) - 1) / std::log(2.0), 2);
  EXPECT_NEAR(second, 400 * (2 - std::sqrt(2.0)) / std::log(2.0), 2);
}

TEST(AudioClipTest, EnvelopeStartsAndEndsSilentAndNoiseIsRepeatable) {
  const AudioClipDesc noise = Parse(R"({"waveform": "noise", "frequency": {"start": 6000, "end": 800},
      "duration": 0.25, "volume": 0.8, "envelope": {"attack": 0.01, "decay": 0.1, "sustain": 0.2, "release": 0.05}})");
  auto a = AudioClip::Synthesize(noise);
  auto b = AudioClip::Synthesize(noise);
  EXPECT_EQ(a->samples(), b->samples());
  // A clip rendered on first use is the same clip.
  auto lazy = AudioClip::FromDescription(noise);
  EXPECT_EQ(lazy->length(), a->length());
  EXPECT_EQ(lazy->samples(), a->samples());
  const auto& s = a->samples();
  EXPECT_EQ(s.front(), 0);
  // The release need only come close to zero by the last sample, so a small remainder is allowed.
  EXPECT_LT(std::abs(s.back()), 100);
  int loud = 0;
  // Samples 441 to 2205 are 0.01 s to 0.05 s: after the attack has peaked and while the decay is
  // still falling towards the sustain level.
  for (size_t i = 441; i < 2205; ++i) loud = std::max(loud, std::abs(static_cast<int>(s[i])));
  EXPECT_GT(loud, 8000);  // the burst itself is loud
}

TEST(AudioClipTest, EveryEffectTheGameNamesShipsAsADescription) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "run through ctest, or set KV_SOURCE_DIR to the repository";
  engine::Engine engine;
  auto& audio = engine.GetOrAddService<engine::AudioService>();
  const auto report = audio.LoadClips(std::string(source) + "/content/audio");
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(report.errors.empty()) << report.errors.front();
  // Written out by hand: an effect is checked here only once its name is in this list.
  const char* names[] = {"SFX_CollectCube", "SFX_CollectCubeNegative", "SFX_PositiveCollect", "SFX_NegativeCollect",
                         "SFX_CrashedObstacle", "SFX_DoorInteraction", "SFX_Upgrade", "SFX_OpenPin",
                         "SFX_PlayerDeathWallHit", "SFX_PlayerDeathGroundHit", "SFX_Win", "SFX_Lose", "SFX_Fall"};
  auto peakOf = [&](const char* name) {
    int peak = 0;
    for (int16_t s : audio.FindClip(name)->samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
  };
  for (const char* name : names) {
    SCOPED_TRACE(name);
    auto clip = audio.FindClip(name);
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->length(), 0.03f);
    EXPECT_LT(clip->length(), 2.0f);
    // Pick-ups are frequent; they must stay under the win sting.
    EXPECT_LE(peakOf(name), peakOf("SFX_Win"));
  }
}

TEST(AudioServiceTest, LoadClipsReportsBadFilesAndKeepsTheGoodOnes) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "kv_audio_load_test";
  // Files left by an interrupted run would change the counts below.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The stream is a temporary that closes at the end of the statement, so each file is complete on
  // disk before LoadClips reads it.
  auto write = [&](const char* file, const char* text) { std::ofstream(dir / file) << text; };
  write("a_good.json", R"({"frequency": 440, "duration": 0.1})");
  write("b_bad.json", R"({"frequency": 440})");
  // Clashes with the first file, which has no "name" and so is called after its file name without
  // the extension. The a, b, c prefixes fix the order in which the errors are expected.
  write("c_same.json", R"({"name": "a_good", "frequency": 440, "duration": 0.1})");
  write("notes.txt", "not a clip");
  engine::Engine engine;
  engine::LogCapture capture;
  auto& audio = engine.GetOrAddService<engine::AudioService>();
  const auto report = audio.LoadClips(dir.string());
  // notes.txt counts neither as a clip nor as an error.
  EXPECT_EQ(report.loaded, 1u);
  ASSERT_EQ(report.errors.size(), 2u);
  EXPECT_EQ(report.errors[0], (dir / "b_bad.json").string() + ": /: missing \"duration\"");
  EXPECT_EQ(report.errors[1], (dir / "c_same.json").string() + ": /name: a clip named \"a_good\" is already loaded");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "b_bad.json"));
  EXPECT_EQ(audio.clipNames(), std::vector<std::string>{"a_good"});
  // A directory that does not exist is reported as an error, not as an empty load.
  EXPECT_FALSE(audio.LoadClips((dir / "missing").string()).errors.empty());
  fs::remove_all(dir);
}

}  // namespace

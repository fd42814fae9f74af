/*
 * Tests the playing, pausing and ending of sounds with no audio device, so time passes only when a
 * test runs frames of 1/60 s. A clip's length therefore converts to an exact number of frames, and
 * tests check both sides of that boundary. The fixture's observer collects sound, music and error
 * events in one list, which tests clear when they need to count from a known point. Sources are
 * made through the engine and driven by direct calls, except where a helper component starts one
 * during a frame.
 */
#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/audio_system.h"
#include "engine/engine.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Makes a mono clip of constant non-zero samples; only its length matters here. Rounding, not
// truncation, keeps 0.11 s at 4851 samples even if the floating-point product falls just below.
AudioClipPtr Tone(const std::string& name, double seconds) {
  auto frames = static_cast<size_t>(std::lround(seconds * AudioClip::kSampleRate));
  return AudioClip::FromPcm(name, std::vector<int16_t>(frames, 1000), 1);
}

/// Plays the source from inside a frame, the way game code does.
class PlayOnFrame : public Component {
 public:
  AudioSource* source = nullptr;
  long frame = 0;
  void Update() override {
    // Equality makes this fire on one frame only; a frame number already past never fires.
    if (engine().time().frameCount() == frame) source->Play();
  }
};

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    engine.events().echoErrors = false;
    // The observer captures `this` and filters by kind, so unrelated engine events cannot upset
    // the counts.
    engine.events().AddObserver([this](const Json& e) {
      if (e["kind"] == "sound" || e["kind"] == "music" || e["kind"] == "error") events.push_back(e);
    });
    engine.RunFrame(kFrame, {});  // frame 0 lasts no time; start the clock
  }

  // The clip may be null, which the tests of missing clips rely on. The engine owns the object and
  // its source.
  AudioSource* MakeSource(AudioClipPtr clip, const std::string& name = "speaker") {
    GameObject* object = engine.CreateObject(name);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = std::move(clip);
    return source;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kFrame, {});
  }

  Engine engine;
  std::vector<Json> events;
};

TEST_F(AudioSourceTest, OneShotStopsOnTheFrameItsLengthHasPassed) {
  struct Case {
    double seconds;
    int frames;  // whole frames after the start frame until the clip has ended
  };
  // The count is the length times 60, rounded up: 0.11 s is 6.6 frames and ends on the 7th, while
  // 0.005 s still takes one.
  for (Case c : {Case{0.5, 30}, Case{0.1, 6}, Case{0.25, 15}, Case{0.11, 7}, Case{0.005, 1}}) {
    // A sound started inside Update must last as many frames as one started between frames, so the
    // start frame's own time must not be charged to it.
    for (bool fromUpdate : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.seconds << " s, from Update " << fromUpdate);
      AudioSource* source = MakeSource(Tone("tone", c.seconds));
      if (fromUpdate) {
        auto* trigger = source->gameObject().AddComponent<PlayOnFrame>();
        trigger->source = source;
        // Set for the very next frame, which Frames(1) then runs. That frame is the start and is
        // not part of c.frames.
        trigger->frame = engine.time().frameCount() + 1;
        Frames(1);
      } else {
        source->Play();
      }
      ASSERT_TRUE(source->isPlaying());
      // Stops one frame short of the end, so that the single frame after it pins down the exact
      // moment.
      Frames(c.frames - 1);
      EXPECT_TRUE(source->isPlaying());
      EXPECT_NEAR(source->time(), (c.frames - 1) * kFrame, 1e-4);
      Frames(1);
      EXPECT_FALSE(source->isPlaying());
      EXPECT_EQ(source->time(), 0.0f);
      EXPECT_EQ(engine.audio().activeSources(), 0);
      // Removes the source so that activeSources() can be checked against zero in the next case.
      engine.Destroy(&source->gameObject());
      Frames(1);
    }
  }
}

TEST_F(AudioSourceTest, LoopingSourcePlaysUntilStoppedAndItsTimeWraps) {
  AudioSource* source = MakeSource(Tone("loop", 0.25));
  source->loop = true;
  source->Play();
  Frames(100);  // 1.67 s: six and a bit loops
  EXPECT_TRUE(source->isPlaying());
  // Six loops take 1.5 s of the 1.667 s, which leaves the position at about 0.167 s.
  EXPECT_NEAR(source->time(), std::fmod(100 * kFrame, 0.25), 1e-3);
  source->loop = false;  // read by Play() only
  // 20 frames are 0.33 s, longer than the clip, so the sound would have ended if the flag were
  // read while playing.
  Frames(20);
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, TimeScaleZeroDoesNotPauseSounds) {
  AudioSource* source = MakeSource(Tone("tone", 0.5));
  // Sounds follow unscaled time: 15 frames still advance the sound by 0.25 s while game time
  // stands still.
  engine.time().SetTimeScale(0.0f);
  const double gameTimeBefore = engine.time().time();
  source->Play();
  Frames(15);
  EXPECT_NEAR(source->time(), 0.25, 1e-4);
  EXPECT_EQ(engine.time().time(), gameTimeBefore);
  Frames(15);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsTheSoundAndUnPauseCarriesOn) {
  AudioSource* source = MakeSource(Tone("tone", 0.5));
  source->Play();
  Frames(10);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  // 100 frames are more than three times the clip's length, so a position that moved during a
  // pause would show.
  Frames(100);
  EXPECT_TRUE(source->isPaused());
  EXPECT_NEAR(source->time(), 10 * kFrame, 1e-4);
  EXPECT_EQ(engine.audio().activeSources(), 1);  // a paused sound is not finished
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  // 10 frames before the pause and 19 after make 29 of the 30; the next frame ends the clip.
  Frames(19);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());

  source->Pause();  // not playing: nothing to pause
  EXPECT_FALSE(source->isPaused());
  source->Play();
  source->Pause();
  source->Stop();
  EXPECT_FALSE(source->isPaused());
  EXPECT_FALSE(source->isPlaying());
  // Stop clears the pause as well, so UnPause has nothing to bring back.
  source->UnPause();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsFromTheTop) {
  AudioSource* source = MakeSource(Tone("tone", 0.5));
  source->Play();
  Frames(20);
  source->Play();
  EXPECT_EQ(source->time(), 0.0f);
  // 20 frames plus 29 run well past frame 30, when the first play would have ended. Its end must
  // not cut off the second.
  Frames(29);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
  // One event for each Play; cutting the first one short adds none.
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(AudioSourceTest, SoundEventsCarryClipVolumeAndSceneFlag) {
  struct Case {
    float volume;
    bool sceneBound;
    double logged;
  };
  // The logged volume is clamped to 0..1 and rounded to three decimals, so 0.6666 becomes 0.667
  // and 1.7 becomes 1. NaN is logged as 0.
  const Case cases[] = {{1.0f, false, 1.0},
                        {0.5f, true, 0.5},
                        {0.12345f, false, 0.123},
                        {0.6666f, true, 0.667},
                        {1.7f, false, 1.0},
                        {-0.2f, false, 0.0},
                        {std::numeric_limits<float>::quiet_NaN(), false, 0.0}};
  AudioSource* source = MakeSource(Tone("audioClick", 0.1));
  for (const Case& c : cases) {
    events.clear();
    source->volume = c.volume;
    source->sceneBound = c.sceneBound;
    source->Play();
    // The event is there as soon as Play returns, before any frame runs.
    ASSERT_EQ(events.size(), 1u) << c.volume;
    EXPECT_EQ(events[0]["kind"], "sound");
    EXPECT_EQ(events[0]["clip"], "audioClick");
    EXPECT_DOUBLE_EQ(events[0]["volume"].get<double>(), c.logged) << c.volume;
    EXPECT_EQ(events[0]["scene_bound"], c.sceneBound);
    EXPECT_EQ(events[0].size(), 7u) << events[0].dump();  // frame, t, gt, kind + three fields
  }
  events.clear();
  source->Stop();
  EXPECT_TRUE(events.empty()) << "a sound's stop is not an event";
}

TEST_F(AudioSourceTest, MusicReportsPlayAndStopOnly) {
  AudioSource* music = MakeSource(Tone("menuMusic", 1.0), "music");
  music->eventKind = AudioEventKind::kMusic;
  music->loop = true;
  music->volume = 0.4f;
  music->Stop();  // never started: nothing changed
  EXPECT_TRUE(events.empty());
  music->Play();
  music->Pause();
  music->UnPause();
  Frames(3);
  // The stop event carries the volume at the time of stopping, 0.25, not the one it started with.
  music->volume = 0.25f;
  music->Stop();
  // A second Stop changes nothing and so is not logged.
  music->Stop();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["kind"], "music");
  EXPECT_EQ(events[0]["clip"], "menuMusic");
  EXPECT_EQ(events[0]["action"], "play");
  EXPECT_DOUBLE_EQ(events[0]["volume"].get<double>(), 0.4);
  EXPECT_EQ(events[1]["action"], "stop");
  EXPECT_DOUBLE_EQ(events[1]["volume"].get<double>(), 0.25);
  EXPECT_FALSE(events[0].contains("scene_bound"));
}

TEST_F(AudioSourceTest, SilentKindsAndMissingClipsLogNothing) {
  AudioSource* quiet = MakeSource(Tone("tone", 0.2));
  quiet->eventKind = AudioEventKind::kNone;
  quiet->Play();
  EXPECT_TRUE(quiet->isPlaying());
  quiet->Stop();

  // A null clip and a clip without samples are treated alike: Play does not start, and neither it
  // nor Stop logs anything, not even for music.
  for (AudioClipPtr clip : {AudioClipPtr(), AudioClip::FromPcm("empty", {}, 1)}) {
    for (AudioEventKind kind : {AudioEventKind::kSound, AudioEventKind::kMusic}) {
      AudioSource* source = MakeSource(clip);
      source->eventKind = kind;
      source->Play();
      EXPECT_FALSE(source->isPlaying());
      source->Stop();
    }
  }
  EXPECT_TRUE(events.empty());
}

TEST_F(AudioSourceTest, DestroyingAPlayingSourceStopsItCleanly) {
  AudioSource* sound = MakeSource(Tone("tone", 1.0));
  AudioSource* music = MakeSource(Tone("song", 1.0), "music");
  music->eventKind = AudioEventKind::kMusic;
  music->loop = true;
  // Placed under the music object so that destroying the parent has to stop this source too.
  GameObject* child = engine.CreateObject("child", &music->gameObject());
  AudioSource* nested = child->AddComponent<AudioSource>();
  nested->clip = Tone("nested", 1.0);
  sound->Play();
  music->Play();
  nested->Play();
  // Paused on purpose: a paused source still counts as active and must be released on destruction
  // as well.
  sound->Pause();
  EXPECT_EQ(engine.audio().activeSources(), 3);
  events.clear();
  engine.Destroy(&sound->gameObject());
  engine.Destroy(&music->gameObject());
  Frames(1);
  EXPECT_EQ(engine.audio().activeSources(), 0);
  // Three sources stop but only one event appears, because the stop of a plain sound is not
  // logged.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["action"], "stop");
  // 60 frames cover the full second of the clips, so any end still scheduled for a destroyed
  // source would come due here.
  Frames(60);  // nothing dangles in the system's bookkeeping
}

TEST_F(AudioSourceTest, DeactivationStopsAndPlayOnAwakePlaysOnStartAndReactivation) {
  AudioSource* source = MakeSource(Tone("hum", 0.5));
  source->playOnAwake = true;
  source->loop = true;
  // playOnAwake takes effect on the first frame, not when the component is added, which leaves
  // time to set the other fields.
  EXPECT_FALSE(source->isPlaying());  // the builder is still setting fields
  Frames(1);
  EXPECT_TRUE(source->isPlaying());
  source->gameObject().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  source->Play();  // an inactive source cannot play
  EXPECT_FALSE(source->isPlaying());
  source->gameObject().SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  // The two events are the start on the first frame and the restart on reactivation. The refused
  // Play and both stops add nothing.
  EXPECT_EQ(events.size(), 2u);

  AudioSource* plain = MakeSource(Tone("hum", 0.5));
  Frames(1);
  EXPECT_FALSE(plain->isPlaying());
}

TEST_F(AudioSourceTest, WavFilesLoadIntoClipsAndBadOnesAreOneError) {
  // The process id in the name keeps test runs in parallel processes out of each other's files.
  auto dir =
      std::filesystem::temp_directory_path() / ("recess_audio_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // One second of 8-bit mono at 22050 Hz: converted to 16-bit at 44.1 kHz.
  const uint32_t rate = 22050, frames = 22050;
  // A 44-byte header followed by one byte for each sample.
  std::vector<uint8_t> wav(44 + frames, 0);
  // WAV numbers are little-endian, so the low byte goes first: 22050 is 0x5622 and is stored as 22
  // 56 00 00.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) wav[at + i] = uint8_t(v >> (8 * i));
  };
  auto put16 = [&](size_t at, uint16_t v) {
    wav[at] = uint8_t(v);
    wav[at + 1] = uint8_t(v >> 8);
  };
  std::copy_n("RIFF", 4, wav.begin());
  // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 + frames.
  put32(4, 36 + frames);
  std::copy_n("WAVEfmt ", 8, wav.begin() + 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, 1);
  put32(24, rate);
  // Bytes per second equal the sample rate, since a frame is one 8-bit channel.
  put32(28, rate);
  put16(32, 1);
  put16(34, 8);
  std::copy_n("data", 4, wav.begin() + 36);
  put32(40, frames);
  // A square wave around 128, the midpoint of unsigned 8-bit sound, which changes level every 50
  // samples.
  for (uint32_t i = 0; i < frames; ++i) wav[44 + i] = (i / 50) % 2 ? 192 : 64;
  std::ofstream(dir / "good.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
  std::ofstream(dir / "bad.wav") << "not a wave";

  AudioClipPtr clip = engine.audio().LoadWav("fromFile", (dir / "good.wav").string());
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "fromFile");
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_NEAR(clip->length(), 1.0, 1e-3);
  // At twice the rate, output sample 10 falls near input sample 5, inside the first run of 64s.
  // Shifting unsigned 8-bit to signed 16-bit gives 64 * 256 - 32768 = -16384.
  EXPECT_EQ(clip->samples()[10], 0x40 * 256 - 32768);
  EXPECT_TRUE(events.empty());

  // Each failed load returns null and reports one error, whether the content is bad or the file is
  // absent.
  EXPECT_FALSE(engine.audio().LoadWav("bad", (dir / "bad.wav").string()));
  EXPECT_FALSE(engine.audio().LoadWav("missing", (dir / "missing.wav").string()));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["kind"], "error");
  EXPECT_NE(events[1]["text"].get<std::string>().find("missing.wav"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST_F(AudioSourceTest, HeadlessEnginesHaveNoDevice) {
  // The tests above depend on this: with no device, only frames move a sound forward.
  EXPECT_FALSE(engine.audio().hasDevice());
}

}  // namespace
}  // namespace engine

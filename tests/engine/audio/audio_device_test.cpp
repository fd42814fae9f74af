// The mixer backend, on SDL's dummy audio driver (which consumes sound in real time). Skipped
// where even that driver cannot open.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/mixer_device.h"
#include "engine/audio/synth.h"
#include "engine/engine.h"

namespace engine {
namespace {

// Length of a frame in seconds. Converted to whole milliseconds for SDL_Delay it truncates from
// 16.67 to 16.
constexpr double kFrame = 1.0 / 60.0;

/// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // The old value is copied before setenv runs, because the pointer from getenv may not survive a
  // change to the environment. The name is kept as a pointer, so it must outlive this object;
  // string literals do.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      // A variable that was not set before is removed, which differs from leaving it set to an
      // empty string.
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Asks SDL_mixer itself instead of the engine, so tests can compare the two views. Mix_Playing
// ignores pausing, so a paused channel still counts as busy.
std::vector<int> BusyChannels() {
  std::vector<int> busy;
  for (int c = 0; c < MixerDevice::kChannels; ++c) {
    if (Mix_Playing(c)) busy.push_back(c);
  }
  return busy;
}

class AudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Built here, not in a constructor, because GTEST_SKIP can then leave SetUp and keep the test
    // body from running.
    engine_.emplace(EngineSettings{.headless = false});
    if (!engine_->audio().hasDevice()) GTEST_SKIP() << "the dummy audio driver did not open";
    // The first frame lasts no time; running it now means that later frames advance by kFrame.
    engine_->RunFrame(kFrame, {});
  }
  // Ends the engine while driver_ still holds the dummy setting.
  void TearDown() override { engine_.reset(); }

  AudioSource* MakeSource(double seconds, bool loop = false) {
    // The source belongs to the engine's object, so the returned pointer is good only until that
    // object is destroyed or the engine is reset.
    auto* source = engine_->CreateObject("speaker")->AddComponent<AudioSource>();
    source->clip = Synthesize(
        "tone", {.voices = {{.startHz = 440.0f, .duration = static_cast<float>(seconds)}}});
    source->loop = loop;
    return source;
  }

  /// Runs frames in step with the wall clock until `done` or two seconds have passed.
  template <class Done>
  bool RunUntil(Done done) {
    // 120 frames of 1/60 s make the two seconds. `done` is tested before each wait and once more
    // after the last frame, so a change made by that frame still counts.
    for (int i = 0; i < 120; ++i) {
      if (done()) return true;
      SDL_Delay(static_cast<Uint32>(kFrame * 1000));
      engine_->RunFrame(kFrame, {});
    }
    return done();
  }

  // Declared before engine_ so that it is set first and restored last.
  ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
  std::optional<Engine> engine_;
};

TEST_F(AudioDeviceTest, OneShotPlaysOnAChannelUntilTheMixerFinishesIt) {
  AudioSource* source = MakeSource(0.3);
  source->volume = 0.5f;
  source->Play();
  engine_->RunFrame(kFrame, {});
  EXPECT_TRUE(source->isPlaying());
  std::vector<int> busy = BusyChannels();
  ASSERT_EQ(busy.size(), 1u);
  // A volume of -1 makes Mix_Volume report the level without changing it. MIX_MAX_VOLUME is 128,
  // so 0.5 gives 64 here and 0.25 gives 32 further down.
  EXPECT_EQ(Mix_Volume(busy[0], -1), MIX_MAX_VOLUME / 2);

  source->volume = 0.25f;
  // A volume changed during play reaches the channel through the next frame.
  engine_->RunFrame(kFrame, {});
  EXPECT_EQ(Mix_Volume(busy[0], -1), MIX_MAX_VOLUME / 4);

  EXPECT_TRUE(RunUntil([&] { return !source->isPlaying(); }));
  EXPECT_TRUE(BusyChannels().empty());
  EXPECT_EQ(engine_->audio().activeSources(), 0);
}

TEST_F(AudioDeviceTest, LoopKeepsPlayingPauseHoldsStopHalts) {
  AudioSource* source = MakeSource(0.05, /*loop=*/true);
  source->Play();
  // Well past several lengths of the clip, in real time.
  for (int i = 0; i < 15; ++i) {
    SDL_Delay(static_cast<Uint32>(kFrame * 1000));
    engine_->RunFrame(kFrame, {});
  }
  // 15 waits of at least 16 ms come to 240 ms or more, over four times the 50 ms clip.
  EXPECT_TRUE(source->isPlaying());
  EXPECT_LT(source->time(), 0.05f);
  ASSERT_EQ(BusyChannels().size(), 1u);
  int channel = BusyChannels()[0];

  source->Pause();
  // Pausing acts on the channel at once, without a frame. The frame that follows must not take the
  // silent channel for a finished sound.
  EXPECT_TRUE(Mix_Paused(channel));
  engine_->RunFrame(kFrame, {});
  EXPECT_TRUE(source->isPaused());
  source->UnPause();
  EXPECT_FALSE(Mix_Paused(channel));
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(BusyChannels().empty());
}

TEST_F(AudioDeviceTest, AChannelFreedAndTakenAgainBelongsToTheNewSource) {
  AudioSource* first = MakeSource(0.05);
  first->Play();
  // Waits up to two seconds without running a frame, so the mixer finishes the clip while the
  // engine still believes it is playing.
  for (int i = 0; i < 200 && !BusyChannels().empty(); ++i) SDL_Delay(10);
  ASSERT_TRUE(BusyChannels().empty());
  // No frame has run, so the first source has not been told: the next sound takes its channel.
  EXPECT_TRUE(first->isPlaying());
  AudioSource* second = MakeSource(1.0);
  second->Play();
  // Taking over the channel has to end the first source straight away. The frame after that must
  // not apply the first sound's end to the second, which now holds the channel.
  EXPECT_FALSE(first->isPlaying());
  EXPECT_TRUE(second->isPlaying());
  engine_->RunFrame(kFrame, {});
  EXPECT_FALSE(first->isPlaying());
  EXPECT_TRUE(second->isPlaying());
}

TEST_F(AudioDeviceTest, DestroyingAPlayingSourceHaltsItsChannel) {
  AudioSource* source = MakeSource(1.0, /*loop=*/true);
  source->Play();
  EXPECT_EQ(BusyChannels().size(), 1u);
  // The object is destroyed while its clip loops, so only the destruction can free the channel.
  engine_->Destroy(&source->gameObject());
  engine_->RunFrame(kFrame, {});
  EXPECT_TRUE(BusyChannels().empty());
  EXPECT_EQ(engine_->audio().activeSources(), 0);
}

TEST(AudioDeviceFallback, AnUnopenableDeviceIsOneErrorAndSoundsPlaySilently) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  // Capture starts before the engine is built, because the error is printed during construction.
  testing::internal::CaptureStderr();
  Engine engine({.headless = false});
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(engine.audio().hasDevice());
  EXPECT_NE(errors.find("sounds play silently"), std::string::npos) << errors;
  // The first newline is also the last character, which proves there is exactly one line.
  EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "one line: " << errors;

  engine.RunFrame(kFrame, {});
  auto* source = engine.CreateObject("speaker")->AddComponent<AudioSource>();
  // 4410 mono samples at 44.1 kHz last 0.1 s, or six frames: still playing after five, over after
  // the sixth. Without a device the frames alone carry the sound to its end.
  source->clip = AudioClip::FromPcm("tone", std::vector<int16_t>(4410, 0), 1);
  source->Play();
  for (int i = 0; i < 5; ++i) engine.RunFrame(kFrame, {});
  EXPECT_TRUE(source->isPlaying());
  engine.RunFrame(kFrame, {});
  EXPECT_FALSE(source->isPlaying());
}

// A window opens the device on a thread of its own: the engine is usable at once, a loop started
// meanwhile (the menu's music) joins in once the device is open, and a device that fails is still
// one error line.
TEST(AudioDeviceInBackground, ALoopStartedWhileOpeningJoinsInWhenTheDeviceIsOpen) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  Engine engine({.headless = false, .openAudioInBackground = true});
  auto* source = engine.CreateObject("music")->AddComponent<AudioSource>();
  source->clip = Synthesize("tone", {.voices = {{.startHz = 440.0f, .duration = 0.5f}}});
  source->loop = true;
  // Played before anything asks about the device, so the loop may start while the device is still
  // opening.
  source->Play();
  if (!engine.audio().hasDevice()) GTEST_SKIP() << "the dummy audio driver did not open";
  engine.RunFrame(kFrame, {});
  // One frame is enough to put the loop that is already playing on a channel, and on one only.
  EXPECT_EQ(BusyChannels().size(), 1u);
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  engine.RunFrame(kFrame, {});
  EXPECT_TRUE(BusyChannels().empty());
}

// A window holds the device back until its first frame is shown (StartDevice): nothing of SDL's
// audio starts before, and the loop already playing then has its samples rendered and converted
// on the device's thread, never on the one that runs the frames.
TEST(AudioDeviceInBackground, TheDeviceWaitsForStartDeviceAndALoopIsMadeReadyOnItsThread) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  const bool audioWasUp = SDL_WasInit(SDL_INIT_AUDIO) != 0;
  Engine engine({.headless = false, .openAudioInBackground = true});
  std::atomic<int> renders{0};
  std::thread::id renderedOn;
  constexpr size_t kSamples = 4410;
  auto* source = engine.CreateObject("music")->AddComponent<AudioSource>();
  source->clip = AudioClip::Deferred("music", kSamples, 1, [&] {
    renderedOn = std::this_thread::get_id();
    ++renders;
    return std::vector<int16_t>(kSamples, 100);
  });
  source->loop = true;
  source->Play();
  for (int i = 0; i < 3; ++i) engine.RunFrame(kFrame, {});
  if (!audioWasUp) {
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "opened before StartDevice";
  }
  EXPECT_EQ(renders, 0);
  EXPECT_TRUE(source->isPlaying());

  engine.audio().StartDevice();
  if (!engine.audio().hasDevice()) GTEST_SKIP() << "the dummy audio driver did not open";
  EXPECT_EQ(renders, 1);
  EXPECT_NE(renderedOn, std::this_thread::get_id());
  engine.RunFrame(kFrame, {});
  EXPECT_EQ(BusyChannels().size(), 1u);
  EXPECT_EQ(renders, 1) << "rendered twice";
  source->Stop();
  engine.RunFrame(kFrame, {});
  EXPECT_TRUE(BusyChannels().empty());
}

TEST(AudioDeviceInBackground, AnUnopenableDeviceIsOneErrorAndSoundsPlaySilently) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  testing::internal::CaptureStderr();
  {
    // The inner scope destroys the engine before the captured text is read, so anything printed up
    // to its end is counted too.
    Engine engine({.headless = false, .openAudioInBackground = true});
    auto* source = engine.CreateObject("speaker")->AddComponent<AudioSource>();
    source->clip = AudioClip::FromPcm("tone", std::vector<int16_t>(4410, 0), 1);
    source->Play();
    EXPECT_FALSE(engine.audio().hasDevice());
    // Three frames are at most 0.05 s of the 0.1 s clip, so it must still be playing.
    for (int i = 0; i < 3; ++i) engine.RunFrame(kFrame, {});
    EXPECT_TRUE(source->isPlaying());
  }
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("sounds play silently"), std::string::npos) << errors;
  EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "one line: " << errors;
}

}  // namespace
}  // namespace engine

/*
 * Runs AudioManager inside an Engine with short synthesized tones, stepping frames to check
 * volumes, fades, source lists and saved switches. The fixture boots a new engine for each test,
 * and a test may call Boot again on a data directory to imitate a restart. Time is counted in
 * frames of 1/60 s, so 18 frames make 0.3 s. Many checks read the manager's own lists and fields,
 * so renaming or restructuring those affects the tests too.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/audio_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_registry.h"
#include "support/event_recorder.h"

using engine::AudioClipPtr;
using engine::Engine;
using testing_support::RunFrames;

namespace {

// Registered during static initialisation, before any test runs; its empty builder lets tests load
// a scene that adds no objects of its own.
engine::SceneRegistrar regEmpty("AudioTestEmpty", [](Engine&) {});

// Tones differ only in name and length; the length decides whether a sound outlasts the frames a
// test runs.
AudioClipPtr Tone(const std::string& name, float seconds) {
  engine::SynthRecipe r;
  r.voices.push_back({.startHz = 440.0f, .duration = seconds});
  return engine::Synthesize(name, r);
}

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { Boot(""); }
  void TearDown() override {
    // The engine is destroyed before its directory is deleted, so it cannot still be using the
    // files.
    e.reset();
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
  }
  void Boot(const std::string& dir) {
    // Without this reset, the assignment below would construct the new engine while the old one
    // was still alive, both on the same directory in the restart test.
    e.reset();
    e = std::make_unique<Engine>(engine::EngineSettings{.dataDir = dir});
    engine::GameObject* go = e->CreateObject("Audio");
    // The manager has to outlive the load below and those the tests trigger, or am would dangle.
    e->DontDestroyOnLoad(go);
    am = go->AddComponent<AudioManager>();
    am->audioClick = Tone("audioClick", 0.05f);
    am->audio_cancionMenu = Tone("audio_cancion", 2.0f);
    e->LoadSceneImmediately("AudioTestEmpty");
  }
  // The three lists are parallel, with one entry per effect source. A failed ASSERT here leaves
  // only this function, not the test that called it.
  void Checks() {
    ASSERT_EQ(am->fxSources_.size(), am->fxSources_SceneDependant.size());
    ASSERT_EQ(am->fxSources_.size(), am->fxSources_BajarVolumen.size());
  }
  std::unique_ptr<Engine> e;
  AudioManager* am = nullptr;
  std::string dataDir;
};

TEST_F(AudioManagerTest, SoundOffStillPlaysSilentlyAndSoundOnRaisesEverySourceToFull) {
  am->SetVolume(false);
  engine::AudioSource* fx = am->PlaySound(Tone("a", 1.0f), 0.4f, true);
  engine::AudioSource* manual = am->PlayManualSound(Tone("b", 1.0f), nullptr, 0.3f);
  EXPECT_TRUE(fx->isPlaying());
  EXPECT_EQ(fx->volume, 0.0f);
  EXPECT_EQ(manual->volume, 0.0f);
  am->SetVolume(true);
  // The requested volumes, 0.4 and 0.3, are not restored: switching sound on puts both sources at
  // 1.
  EXPECT_EQ(fx->volume, 1.0f);
  EXPECT_EQ(manual->volume, 1.0f);
  EXPECT_TRUE(am->IsManualSoundPlaying(manual));
  EXPECT_FALSE(am->IsManualSoundPlaying(fx)) << "an effect source is not a manual one";
  EXPECT_EQ(am->PlayManualSound(Tone("c", 1.0f), fx, 1.0f), nullptr);
}

TEST_F(AudioManagerTest, MusicAndTheSoundSwitch) {
  AudioClipPtr song = Tone("song", 3.0f);
  am->PlayMusic(song, 0.5f);
  ASSERT_TRUE(am->IsMusicPlaying());
  EXPECT_EQ(am->musicSource_->volume, 0.5f);
  am->SetVolume(false);
  EXPECT_EQ(am->musicSource_->volume, 0.5f) << "switching sound off leaves playing music alone";
  // Stopping first matters, because PlayMusic ignores a clip that is already playing.
  am->StopMusic(false);
  am->PlayMusic(song, 0.7f);
  EXPECT_EQ(am->musicSource_->volume, 0.0f) << "music started while sound is off is silent";
  // The 0.7 requested while sound was off is not remembered; the earlier 0.5 stays and is what
  // switching on restores.
  EXPECT_EQ(am->currentMusicVolume_, 0.5f);
  am->SetVolume(true);
  EXPECT_EQ(am->musicSource_->volume, 0.5f);
}

TEST_F(AudioManagerTest, PlayMusicIgnoresTheSameClipAndTheMusicSwitch) {
  AudioClipPtr song = Tone("song", 3.0f);
  am->PlayMusic(song, 0.5f);
  am->PlayMusic(song, 0.9f);
  // The repeated call neither starts a change nor applies its volume of 0.9.
  EXPECT_FALSE(am->changingMusic_);
  EXPECT_EQ(am->musicSource_->volume, 0.5f);
  am->StopMusic(false);
  am->musicaON_ = false;
  am->PlayMusic(song, 0.5f);
  EXPECT_FALSE(am->IsMusicPlaying());
}

TEST_F(AudioManagerTest, MusicChangeFadesTheOldClipThenStartsTheNewAtItsVolume) {
  AudioClipPtr a = Tone("a", 5.0f), b = Tone("b", 5.0f);
  am->PlayMusic(a, 1.0f);
  am->PlayMusic(b, 0.6f);
  RunFrames(*e, 9);  // 0.15 s: halfway
  // Nine of the fade's 18 frames take the volume from 1 to about 0.5. The tolerance of 0.06 is
  // just over one frame's step, 1/18 or about 0.056.
  EXPECT_NEAR(am->musicSource_->volume, 0.5f, 0.06f);
  EXPECT_EQ(am->musicSource_->clip, a);
  RunFrames(*e, 9);
  EXPECT_EQ(am->musicSource_->clip, b);
  // The new clip is expected at its full 0.6 at once, with no fade in.
  EXPECT_EQ(am->musicSource_->volume, 0.6f);
  EXPECT_FALSE(am->changingMusic_);
}

TEST_F(AudioManagerTest, SceneLoadFadesOnlySceneBoundEffects) {
  // The last argument binds the effect to the scene. Both tones last 3 s, far beyond the 20 frames
  // run, so the bound one can only vanish through the fade.
  engine::AudioSource* bound = am->PlaySound(Tone("bound", 3.0f), 1.0f, true);
  engine::AudioSource* free = am->PlaySound(Tone("free", 3.0f), 1.0f, false);
  e->LoadScene("AudioTestEmpty");
  RunFrames(*e, 1);   // the load lands at the end of this frame
  RunFrames(*e, 18);  // 0.3 s of fading
  RunFrames(*e, 1);   // removed on the frame after
  Checks();
  ASSERT_EQ(am->fxSources_.size(), 1u);
  EXPECT_EQ(am->fxSources_[0], free);
  EXPECT_TRUE(free->isPlaying());
  (void)bound;
}

TEST_F(AudioManagerTest, SwitchesSurviveARestart) {
  // The process id keeps concurrent runs apart. Storing the path in the fixture before booting
  // lets TearDown delete it even if an expectation fails.
  dataDir = (std::filesystem::temp_directory_path() / ("recess-am-" + std::to_string(::getpid())))
                .string();
  Boot(dataDir);
  am->SetVolume(false);
  am->SetMusicaOn(false);
  // This engine and manager are new, so they can learn the switches only from what the first pair
  // saved.
  Boot(dataDir);
  EXPECT_FALSE(am->GetVolume());
  EXPECT_FALSE(am->GetMusicON());
}

TEST_F(AudioManagerTest, MusicSwitchedBackOnDuringItsFadeOutPlaysAgain) {
  am->SetMusicaOn(true);
  ASSERT_TRUE(am->IsMusicPlaying());
  am->SetMusicaOn(false);
  // Five frames leave the fade unfinished; the 30 after switching back on give a leftover fade
  // time to silence the music, which the checks would then catch.
  RunFrames(*e, 5);
  am->SetMusicaOn(true);
  RunFrames(*e, 30);
  EXPECT_TRUE(am->IsMusicPlaying());
  EXPECT_EQ(am->musicSource_->volume, 0.5f);
}

TEST_F(AudioManagerTest, ParallelListsStayEqualUnderAnyMix) {
  // The fixed seed repeats the same 400 steps on each run, so a failure can be reproduced.
  engine::Random rng(11);
  std::vector<engine::AudioSource*> played;
  for (int step = 0; step < 400; ++step) {
    // The integer upper bound is exclusive, as the index into played also relies on, so 4 reaches
    // the default case and just lets a frame pass.
    switch (rng.Range(0, 5)) {
      case 0:
        // Lengths from 0.01 s to 0.3 s make some sounds end within one frame and others last
        // through several steps.
        played.push_back(am->PlaySound(Tone("x", rng.Range(0.01f, 0.3f)), rng.Chance(0.5f)));
        break;
      case 1:
        if (!played.empty())
          am->StopSound(played[static_cast<size_t>(rng.Range(0, static_cast<int>(played.size())))]);
        break;
      case 2:
        e->LoadScene("AudioTestEmpty");
        break;
      case 3:
        am->SetVolume(rng.Chance(0.5f));
        break;
      default:
        break;
    }
    // Stopped sources can be destroyed at the end of a frame: forget them then.
    RunFrames(*e, 1);
    std::erase_if(played, [&](engine::AudioSource* s) {
      return std::find(am->fxSources_.begin(), am->fxSources_.end(), s) == am->fxSources_.end();
    });
    Checks();
  }
}

TEST_F(AudioManagerTest, SecondManagerNeitherRegistersNorMakesMusic) {
  engine::GameObject* go = e->CreateObject("Audio2");
  AudioManager* second = go->AddComponent<AudioManager>();
  // The fixture's manager came first and must remain the registered instance.
  EXPECT_EQ(AudioManager::Instance, am);
  EXPECT_EQ(second->musicSource_, nullptr);
}

}  // namespace

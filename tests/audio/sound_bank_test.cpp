// Every sound the game plays is audible, named after the field that holds it, and different from
// every other one (two cues that sound alike would be useless to a player).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "session/match_kit.h"

namespace {

using Named = match_kit::Cue;

/// The shared bank and the cue list of every match scene in the build: a new game's sounds are
/// checked here as soon as its scene registers.
std::vector<Named> AllGameSounds() {
  const SoundBank& b = SoundBank::Get();
  std::vector<Named> all{{"audioClick", b.audioClick},
                         {"audioWrong", b.audioWrong},
                         {"audioPuntos", b.audioPuntos},
                         {"audioTerminarJuego", b.audioTerminarJuego},
                         {"audio_Countdown", b.audio_Countdown},
                         {"audio_win", b.audio_win},
                         {"audio_lose", b.audio_lose},
                         {"audio_draw", b.audio_draw},
                         {"audio_cancionMenu", b.audio_cancionMenu}};
  for (const match_kit::MatchSceneEntry& scene : match_kit::RegisteredMatchScenes()) {
    for (const match_kit::Cue& cue : scene.cues()) all.push_back(cue);
  }
  return all;
}

TEST(SoundBank, EveryMatchSceneHasCues) {
  ASSERT_FALSE(match_kit::RegisteredMatchScenes().empty());
  for (const match_kit::MatchSceneEntry& scene : match_kit::RegisteredMatchScenes()) {
    EXPECT_FALSE(scene.cues().empty()) << GameName(scene.game);
  }
}

double Rms(const engine::AudioClip& clip) {
  double sum = 0.0;
  for (int16_t s : clip.samples()) sum += static_cast<double>(s) * s;
  return clip.samples().empty() ? 0.0 : std::sqrt(sum / static_cast<double>(clip.samples().size()));
}

TEST(SoundBank, EveryCueIsAudibleAndNamedAfterItsField) {
  for (const Named& n : AllGameSounds()) {
    SCOPED_TRACE(n.field);
    ASSERT_TRUE(n.clip);
    EXPECT_GT(n.clip->length(), 0.02);
    EXPECT_GT(Rms(*n.clip), 500.0) << "too quiet to hear";
    EXPECT_EQ(n.clip->name(), n.field);
  }
}

TEST(SoundBank, NoTwoCuesSoundTheSame) {
  const auto sounds = AllGameSounds();
  for (size_t i = 0; i < sounds.size(); ++i) {
    for (size_t j = i + 1; j < sounds.size(); ++j) {
      // The match-end fanfare is the win jingle by design; everything else must differ.
      if (sounds[i].field == "audioTerminarJuego" || sounds[j].field == "audioTerminarJuego")
        continue;
      const auto& a = sounds[i].clip->samples();
      const auto& b = sounds[j].clip->samples();
      EXPECT_NE(a, b) << sounds[i].field << " and " << sounds[j].field;
    }
  }
  EXPECT_GT(SoundBank::Get().audio_cancionMenu->length(), 4.0) << "the menu song is a real loop";
}

}  // namespace

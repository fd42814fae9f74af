// Every sound the game plays is audible, named after the field that holds it, and different from
// every other one (two cues that sound alike would be useless to a player).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "games/greenredlight/red_light_sounds.h"

namespace {

struct Named {
  std::string field;
  engine::AudioClipPtr clip;
};

std::vector<Named> AllGameSounds() {
  const SoundBank& b = SoundBank::Get();
  const RedLightSounds& r = RedLightSounds::Get();
  return {{"audioClick", b.audioClick},
          {"audioWrong", b.audioWrong},
          {"audioPuntos", b.audioPuntos},
          {"audioTerminarJuego", b.audioTerminarJuego},
          {"audio_Countdown", b.audio_Countdown},
          {"audio_win", b.audio_win},
          {"audio_lose", b.audio_lose},
          {"audio_draw", b.audio_draw},
          {"audio_cancionMenu", b.audio_cancionMenu},
          {"audio_paso", r.audio_paso},
          {"audio_luzVerde", r.audio_luzVerde},
          {"audio_luzRoja", r.audio_luzRoja},
          {"audio_falta", r.audio_falta},
          {"audio_intermitente", r.audio_intermitente}};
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

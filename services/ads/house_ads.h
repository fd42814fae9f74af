// The house ads of the local ad network: the game advertises its own minigames and the challenge
// ladder. The ad overlay draws them from these facts: the texts come from the text table in the
// current language (titleCode, taglineCode); title and tagline are the English fall-back. The
// minigames' ads are rows of the game catalogue, which the ads set-up hands to the network
// (app/ads_setup.h); only the ladder's ad, which names no game, is written here.
#pragma once

#include <cstdint>
#include <string_view>

namespace Brackwyn {

struct HouseAd {
  /// Stable id: a `Game.game` member name ("TugWar", ...) or "challenge".
  std::string_view id;
  /// Scene the ad invites the player to (a catalogue scene, or "Menu" for the ladder).
  std::string_view scene;
  std::string_view title;
  std::string_view tagline;
  /// Text-table codes of the title and the tagline.
  std::string_view titleCode;
  std::string_view taglineCode;
  /// Picture: assets/art/<icon>.svg.
  std::string_view icon;
  /// Accent colour of the ad, 0xRRGGBB.
  uint32_t accent;
};

/// The challenge ladder's ad. Static storage.
const HouseAd& LadderHouseAd();

}  // namespace Brackwyn

// The house ads of the local ad network: the game advertises its own minigames and the challenge
// ladder. The ad overlay draws them from these facts: the texts come from the text table in the
// current language (titleCode, taglineCode); title and tagline are the English fall-back.
#pragma once

#include <cstdint>
#include <span>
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

/// Every house ad, in the order the network rotates through them. Static storage.
std::span<const HouseAd> HouseAds();

}  // namespace Brackwyn

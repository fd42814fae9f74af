// The house ads of the local ad network: the game advertises its own minigames and the challenge
// ladder. The renderer draws them from these facts; the texts are the English fall-back (a
// localised label can look `id` up instead).
#pragma once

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
};

/// Every house ad, in the order the network rotates through them. Static storage.
std::span<const HouseAd> HouseAds();

}  // namespace Brackwyn

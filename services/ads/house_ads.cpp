/*
 * Builds the table of house ads once, from the game catalogue and one entry for the challenge
 * ladder, and hands out a view of it.
 */
#include "services/ads/house_ads.h"

#include <array>

#include "localisation/text_codes.h"
#include "session/game_catalogue.h"

namespace Brackwyn {

namespace {

/// The six games from the catalogue, then the challenge ladder.
std::array<HouseAd, 7> BuildHouseAds() {
  std::array<HouseAd, 7> ads{};
  size_t at = 0;
  // Six games fill indexes 0 to 5 and leave 6 for the ladder; another catalogue size needs another
  // array size.
  for (const GameInfo& info : GameCatalogue()) {
    ads[at++] = {info.name,     info.scene,       info.adTitle, info.adTagline,
                 info.nameCode, info.summaryCode, info.icon,    info.color};
  }
  ads[at] = {"challenge",
             "Menu",
             "Challenge",
             "Beat the CPU level by level!",
             text_codes::kMenuChallenge,
             text_codes::kChallengeSubtitle,
             "trophy_small",
             0x8338EC};
  return ads;
}

}  // namespace

std::span<const HouseAd> HouseAds() {
  static const std::array<HouseAd, 7> kHouseAds = BuildHouseAds();
  return kHouseAds;
}

}  // namespace Brackwyn

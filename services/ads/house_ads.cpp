#include "services/ads/house_ads.h"

#include "localisation/text_codes.h"

namespace Brackwyn {

namespace {
using namespace text_codes;
constexpr HouseAd kHouseAds[] = {
    {"GreenRedLight", "RedLightGreenLight", "Red Light, Green Light",
     "Run on green, freeze on red!", kGameRedLightName, kGameRedLightSummary, "icon_redlight",
     0xFF4D6D},
    {"TugWar", "TugWar", "Tug of War", "Pull at the perfect moment!", kGameTugWarName,
     kGameTugWarSummary, "icon_tugwar", 0xFF9F1C},
    {"SpinBattle", "SpinBattle", "Spin Battle", "Knock the other top out of the arena!",
     kGameSpinBattleName, kGameSpinBattleSummary, "icon_spinbattle", 0x8338EC},
    {"CapRace", "CapRace", "Cap Race", "Flick your cap to the finish line!", kGameCapRaceName,
     kGameCapRaceSummary, "icon_caprace", 0x3A86FF},
    {"JumpRope", "JumpRope", "Jump Rope", "Jump to the beat and build a streak!", kGameJumpRopeName,
     kGameJumpRopeSummary, "icon_jumprope", 0x2EC4B6},
    {"Tag", "Tag", "Tag", "Grab the golden cap and keep it!", kGameTagName, kGameTagSummary,
     "icon_tag", 0xE0A800},
    {"challenge", "Menu", "Challenge", "Beat the CPU level by level!", kMenuChallenge,
     kChallengeSubtitle, "trophy_small", 0x8338EC},
};
}  // namespace

std::span<const HouseAd> HouseAds() {
  return kHouseAds;
}

}  // namespace Brackwyn

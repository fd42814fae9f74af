#include "services/ads/house_ads.h"

namespace Brackwyn {

namespace {
constexpr HouseAd kHouseAds[] = {
    {"GreenRedLight", "RedLightGreenLight", "Red Light, Green Light",
     "Step on green, freeze on red!"},
    {"TugWar", "TugWar", "Tug of War", "Tap on the beat and pull the rope home."},
    {"SpinBattle", "SpinBattle", "Spin Battle", "Knock the other top out of the ring."},
    {"CapRace", "CapRace", "Cap Race", "Flick your bottle cap to the finish line."},
    {"JumpRope", "JumpRope", "Jump Rope", "Jump in time and build a streak."},
    {"Tag", "Tag", "Tag", "Grab the golden cap and keep it!"},
    {"challenge", "Menu", "Challenge ladder",
     "Eighteen levels against the CPU. How far can you climb?"},
};
}  // namespace

std::span<const HouseAd> HouseAds() {
  return kHouseAds;
}

}  // namespace Brackwyn

/*
 * Supplies the one fixed advertisement for the challenge ladder, as a reference to a constant
 * record.
 */
#include "services/ads/house_ads.h"

#include "localisation/text_codes.h"

namespace Brackwyn {

const HouseAd& LadderHouseAd() {
  // Static storage keeps the returned reference valid after the function ends.
  static constexpr HouseAd kLadder = {"challenge",
                                      "Menu",
                                      "Challenge",
                                      "Beat the CPU level by level!",
                                      text_codes::kMenuChallenge,
                                      text_codes::kChallengeSubtitle,
                                      "trophy_small",
                                      0x8338EC};
  return kLadder;
}

}  // namespace Brackwyn

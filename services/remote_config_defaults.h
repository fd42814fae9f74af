// The remote-configuration keys the game reads and the defaults served until a fetched value is
// activated. The defaults point at another of the maker's apps, promoted by the more-games button.
#pragma once

#include <map>
#include <string>

namespace remote_config {

inline constexpr const char* kKeyCrossPromoLinkAndroid = "pinwick_cross_promo_link_android";
inline constexpr const char* kKeyCrossPromoImgAndroid = "pinwick_cross_promo_img_android";
inline constexpr const char* kKeyCrossPromoLinkIos = "pinwick_cross_promo_link_ios";
inline constexpr const char* kKeyCrossPromoImgIos = "pinwick_cross_promo_img_ios";
/// Read for a debug line only; it has no default.
inline constexpr const char* kKeyCrossPromoImg2p = "cross_promo_img_2p";

/// The promoted app's page in the Android store (query key id= and the app's identifier).
inline constexpr const char* kDefaultCrossPromoLinkAndroid =
    "https://play.google.com/store/apps/details?id=com.pinwickgames.playgroundparty";
/// The promotion picture, a PNG in the maker's cloud storage (the same for both stores).
inline constexpr const char* kDefaultCrossPromoImg =
    "https://storage.googleapis.com/pinwickgames-crosspromo/playground_party_promo.png";
/// The promoted app's page in the iOS store.
inline constexpr const char* kDefaultCrossPromoLinkIos =
    "https://apps.apple.com/app/playground-party/id6450123456";

/// The four defaults, key → value.
inline std::map<std::string, std::string> Defaults() {
  return {
      {kKeyCrossPromoLinkAndroid, kDefaultCrossPromoLinkAndroid},
      {kKeyCrossPromoImgAndroid, kDefaultCrossPromoImg},
      {kKeyCrossPromoLinkIos, kDefaultCrossPromoLinkIos},
      {kKeyCrossPromoImgIos, kDefaultCrossPromoImg},
  };
}

}  // namespace remote_config

// Settings of the ads manager and of the local ad network, read from `ads.json` in the data
// directory. An absent file gives the game's defaults. A file that is not a JSON object, and any
// key with a value of the wrong type or out of range, is reported as an `error` event; the keys
// that are wrong keep their defaults and the rest apply. Unknown keys are reported too (a typo
// must not pass unseen); the first few problems of a file are listed, then a count of the rest.
// The file must be a regular file of at most 64 KiB with at most 256 entries (like
// remote_config.json); anything else is reported and gives the defaults. Intervals and latencies
// are 0 or at least a sane minimum. The file is only read, never written.
//
// Keys (all optional):
//   use_banner                  bool    true   the banner is in use
//   use_interstitial            bool    true   the interstitial is in use
//   use_rewarded                bool    false  the rewarded ad is in use (the game shows none)
//   use_rewarded_interstitial   bool    false  the rewarded interstitial is in use (likewise)
//   use_app_open_ad             bool    true   the app-open ad is in use
//   test_mode                   bool    true   ask for the ad network's test units
//   auto_request                bool    true   request interstitials and app-open ads unasked
//   tag_for_child_directed_treatment  int  -1  -1 unspecified, 0 not child-directed,
//                                              1 child-directed (every request non-personalised)
//   (every time_between_* key: 0, or 0.1 and more)
//   time_between_full_screen_ad_show              number >= 0  30  seconds from a full-screen
//                                                                  ad's close to the next
//                                                                  interstitial
//   time_between_inter_ad_requests                number >= 0  20  seconds between automatic
//                                                                  interstitial requests
//   time_between_rewarded_ad_requests             number >= 0   1
//   time_between_rewarded_interstitial_ad_requests number >= 0  1
//   time_between_app_open_ad_requests             number >= 0   1
//   app_open_ad_frequency       int >= 1   2    an app-open ad is due at every N-th opening
//   local_fill_rate             number 0..1  1    share of the local network's loads that fill
//   local_latency_seconds       0 or >= 0.01  0.5  real seconds from a load to its answer
//   local_close_delay_seconds   0 or >= 0.1   2    real seconds before a full-screen ad's close
//                                                  button appears
//   local_banner_refresh_seconds 0 or >= 1   60    real seconds between a banner's own reloads
//                                                  (0 = never)
//   android_banner_id, android_interstitial_id, android_rewarded_id,
//   android_rewarded_interstitial_id, android_app_open_ad_id, and the same five with ios_
//                               string  ""     the real ad units, used when test_mode is false.
//                                              They are publisher ids, not secrets, but they
//                                              live here so a build never carries them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "services/ads/local_ad_network.h"

namespace engine {
class Engine;
}

namespace Brackwyn {

class AdmobAdsManager;

/// The values the game's set-up gives the ads manager, with the game's defaults.
struct AdsSettings {
  bool useBanner = true;
  bool useInterstitial = true;
  bool useRewarded = false;
  bool useRewardedInterstitial = false;
  bool useAppOpenAd = true;
  bool testMode = true;
  bool autoRequest = true;
  int tagForChildDirectedTreatment = -1;  // -1, 0 or 1
  float timeBetweenFullScreenAdShow = 30.0f;
  float timeBetweenInterAdRequests = 20.0f;
  float timeBetweenRewardedAdRequests = 1.0f;
  float timeBetweenRewardedInterstitialAdRequests = 1.0f;
  float timeBetweenAppOpenAdRequests = 1.0f;
  int appOpenAdFrequency = 2;  // >= 1
  /// Real ad units per platform: interstitial, banner, rewarded, rewarded interstitial, app-open.
  std::string androidInterstitialID, androidBannerID, androidRewardedID,
      androidRewardedInterstitialID, androidAppOpenAdID;
  std::string iOSInterstitialID, iOSBannerID, iOSRewardedID, iOSRewardedInterstitialID,
      iOSAppOpenAdID;
  /// fill rate 1, latency 0.5 s, close button after 2 s, banner reload every 60 s.
  LocalAdNetworkSettings localNetwork;
};

/// File name of the settings inside the data directory.
inline constexpr const char* kAdsSettingsFile = "ads.json";
/// Caps of the file, as for remote_config.json.
inline constexpr size_t kAdsSettingsMaxBytes = size_t{64} << 10;
inline constexpr size_t kAdsSettingsMaxEntries = 256;

/// Parses the text of an ads.json; each problem is one line handed to `reportError`.
AdsSettings ParseAdsSettings(const std::string& text,
                             const std::function<void(const std::string&)>& reportError);
/// Reads `ads.json` from the engine's data directory (none set, or no file: the defaults).
/// Problems become `error` events. The local network's seed is the engine's seed.
AdsSettings LoadAdsSettings(engine::Engine& engine);
/// Sets the manager's scene values from `settings`; call before the manager starts.
void ApplyAdsSettings(const AdsSettings& settings, AdmobAdsManager& manager);

}  // namespace Brackwyn

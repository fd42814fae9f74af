/*
 * Turns the text of the JSON settings file into range-checked values and copies them onto the ads
 * manager. Loading reads the file and hands its text to the parser, which looks up each entry in
 * one constant table; the matching row says which member receives the value and what it may be,
 * and a single routine checks and stores it. Results start as a default-built struct and are
 * overwritten key by key, so a refused entry costs only itself. Copying to the manager is a
 * separate last step, and the local network's values stay in the struct.
 */
#include "services/ads/ads_settings.h"

#include <sstream>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/platform/file_io.h"
#include "services/ads/admob_ads_manager.h"

namespace Brackwyn {

namespace {

using Json = nlohmann::json;

// One key of the file: where its value goes and which values it takes.
struct BoolKey {
  bool AdsSettings::*field;
};
// Both bounds are inclusive.
struct IntKey {
  int AdsSettings::*field;
  int min;
  int max;
};
// An interval or a latency: 0 keeps its meaning (no wait, at once, never), anything else must
// be at least `minNonZero`. A tiny positive value is a typo or an attack, and would make a
// timer that is always due.
struct SecondsKey {
  float AdsSettings::*field;
  double minNonZero;
};
// Like SecondsKey but with its own upper bound, and its member lives in the nested localNetwork
// struct, so it needs a different member-pointer type. A minNonZero of 0 switches the gap rule
// off, as for the fill rate, where any share from 0 to 1 is valid.
struct NetworkKey {
  double LocalAdNetworkSettings::*field;
  double min;
  double max;
  double minNonZero;
};
// Any string is accepted, the empty one included; the contents are not checked here.
struct StringKey {
  std::string AdsSettings::*field;
};
// The variant's alternative selects the check in Apply, so a row cannot pair a member with a rule
// for another type.
struct Key {
  const char* name;
  std::variant<BoolKey, IntKey, SecondsKey, NetworkKey, StringKey> target;
};

// Upper bound for values that are otherwise open-ended, in seconds. It still fits a float, so
// narrowing cannot overflow.
constexpr double kNoLimit = 1e9;
// The smallest pause between two automatic requests of a format (game seconds).
constexpr double kMinRequestInterval = 0.1;

// A new setting needs a member in the struct and a row here, plus a line in ApplyAdsSettings
// unless it belongs to localNetwork. Names must be unique, since the lookup stops at the first
// match.
const Key kKeys[] = {
    {"use_banner", BoolKey{&AdsSettings::useBanner}},
    {"use_interstitial", BoolKey{&AdsSettings::useInterstitial}},
    {"use_rewarded", BoolKey{&AdsSettings::useRewarded}},
    {"use_rewarded_interstitial", BoolKey{&AdsSettings::useRewardedInterstitial}},
    {"use_app_open_ad", BoolKey{&AdsSettings::useAppOpenAd}},
    {"test_mode", BoolKey{&AdsSettings::testMode}},
    {"auto_request", BoolKey{&AdsSettings::autoRequest}},
    {"tag_for_child_directed_treatment", IntKey{&AdsSettings::tagForChildDirectedTreatment, -1, 1}},
    {"time_between_full_screen_ad_show",
     SecondsKey{&AdsSettings::timeBetweenFullScreenAdShow, kMinRequestInterval}},
    {"time_between_inter_ad_requests",
     SecondsKey{&AdsSettings::timeBetweenInterAdRequests, kMinRequestInterval}},
    {"time_between_rewarded_ad_requests",
     SecondsKey{&AdsSettings::timeBetweenRewardedAdRequests, kMinRequestInterval}},
    {"time_between_rewarded_interstitial_ad_requests",
     SecondsKey{&AdsSettings::timeBetweenRewardedInterstitialAdRequests, kMinRequestInterval}},
    {"time_between_app_open_ad_requests",
     SecondsKey{&AdsSettings::timeBetweenAppOpenAdRequests, kMinRequestInterval}},
    {"app_open_ad_frequency", IntKey{&AdsSettings::appOpenAdFrequency, 1, 1000000}},
    {"local_fill_rate", NetworkKey{&LocalAdNetworkSettings::fillRate, 0.0, 1.0, 0.0}},
    {"local_latency_seconds", NetworkKey{&LocalAdNetworkSettings::latencySeconds, 0.0, kNoLimit,
                                         LocalAdNetworkSettings::kMinLatencySeconds}},
    {"local_close_delay_seconds",
     NetworkKey{&LocalAdNetworkSettings::closeDelaySeconds, 0.0, kNoLimit,
                LocalAdNetworkSettings::kMinCloseDelaySeconds}},
    {"local_banner_refresh_seconds",
     NetworkKey{&LocalAdNetworkSettings::bannerRefreshSeconds, 0.0, kNoLimit,
                LocalAdNetworkSettings::kMinBannerRefreshSeconds}},
    {"android_interstitial_id", StringKey{&AdsSettings::androidInterstitialID}},
    {"android_banner_id", StringKey{&AdsSettings::androidBannerID}},
    {"android_rewarded_id", StringKey{&AdsSettings::androidRewardedID}},
    {"android_rewarded_interstitial_id", StringKey{&AdsSettings::androidRewardedInterstitialID}},
    {"android_app_open_ad_id", StringKey{&AdsSettings::androidAppOpenAdID}},
    {"ios_interstitial_id", StringKey{&AdsSettings::iOSInterstitialID}},
    {"ios_banner_id", StringKey{&AdsSettings::iOSBannerID}},
    {"ios_rewarded_id", StringKey{&AdsSettings::iOSRewardedID}},
    {"ios_rewarded_interstitial_id", StringKey{&AdsSettings::iOSRewardedInterstitialID}},
    {"ios_app_open_ad_id", StringKey{&AdsSettings::iOSAppOpenAdID}},
};

// Stream formatting drops trailing zeros, so 0.1 reads "0.1" in a message where std::to_string
// would give "0.100000".
std::string Number(double v) {
  std::ostringstream text;
  text << v;
  return text.str();
}

// A key as a problem line shows it: printable, and cut.
std::string ShownKey(const std::string& key) {
  // The cut counts bytes and comes before the clean-up, so a huge key costs no more work than its
  // first 200 bytes.
  return "'" + engine::PrintableText(std::string_view(key).substr(0, 200)) +
         (key.size() > 200 ? "...'" : "'");
}

// Exact, case-sensitive match. The pointer refers to the static table and so stays valid; null
// means the key is unknown.
const Key* FindKey(const std::string& name) {
  for (const Key& k : kKeys) {
    if (name == k.name) return &k;
  }
  return nullptr;
}

// Stores `value` under `key`; returns the problem, or an empty string when the value applies.
std::string Apply(const Key& key, const Json& value, AdsSettings& out) {
  // Every branch checks first and writes last, so a returned problem means `out` is untouched. A
  // new kind of target needs its own branch: without one it would fall through and report success
  // while storing nothing.
  const std::string name = key.name;
  if (auto* b = std::get_if<BoolKey>(&key.target)) {
    if (!value.is_boolean()) return "'" + name + "' must be true or false";
    out.*(b->field) = value.get<bool>();
  } else if (auto* i = std::get_if<IntKey>(&key.target)) {
    // A number written with a fraction or exponent is refused even if whole: 2 passes, 2.0 does
    // not.
    if (!value.is_number_integer()) return "'" + name + "' must be a whole number";
    const auto v = value.get<long long>();
    // Compared before narrowing to int: 4294967297 is refused for app_open_ad_frequency instead of
    // wrapping to 1.
    if (v < i->min || v > i->max) {
      return "'" + name + "' must be between " + std::to_string(i->min) + " and " +
             std::to_string(i->max);
    }
    out.*(i->field) = static_cast<int>(v);
  } else if (auto* s = std::get_if<SecondsKey>(&key.target)) {
    if (!value.is_number()) return "'" + name + "' must be a number of seconds";
    const double v = value.get<double>();
    // Written as a negated range so that NaN, which fails both comparisons, would be refused too.
    if (!(v >= 0.0 && v <= kNoLimit)) return "'" + name + "' must be 0 or more seconds";
    // With a minimum of 0.1, a value of 0 passes, 0.05 is refused and 0.1 passes. The comparison
    // stays in double, because rounding to float first could shift a value sitting on the limit.
    if (v > 0.0 && v < s->minNonZero)
      return "'" + name + "' must be 0 or " + Number(s->minNonZero) + " seconds or more";
    out.*(s->field) = static_cast<float>(v);
  } else if (auto* n = std::get_if<NetworkKey>(&key.target)) {
    if (!value.is_number()) return "'" + name + "' must be a number";
    const double v = value.get<double>();
    if (!(v >= n->min && v <= n->max)) {
      return "'" + name + "' must be between " + Number(n->min) + " and " + Number(n->max);
    }
    if (v > 0.0 && v < n->minNonZero) {
      return "'" + name + "' must be 0 or " + Number(n->minNonZero) + " or more";
    }
    out.localNetwork.*(n->field) = v;
  } else if (auto* t = std::get_if<StringKey>(&key.target)) {
    if (!value.is_string()) return "'" + name + "' must be a string";
    out.*(t->field) = value.get<std::string>();
  }
  return {};
}

}  // namespace

AdsSettings ParseAdsSettings(const std::string& text,
                             const std::function<void(const std::string&)>& reportError) {
  AdsSettings settings;
  // Tested before parsing, so oversized text never reaches the JSON parser. Exactly 65536 bytes is
  // still accepted.
  if (text.size() > kAdsSettingsMaxBytes) {
    reportError(std::string(kAdsSettingsFile) + " is larger than " +
                std::to_string(kAdsSettingsMaxBytes) + " bytes; using the default ad settings");
    return settings;
  }
  // With exceptions off, malformed text gives a discarded value instead of a throw. Empty text
  // counts as malformed, so an empty file is reported while an absent one is not.
  const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    reportError(std::string(kAdsSettingsFile) +
                " is not valid JSON; using the default ad settings");
    return settings;
  }
  if (!root.is_object()) {
    reportError(std::string(kAdsSettingsFile) +
                " must hold one JSON object; using the default ad settings");
    return settings;
  }
  engine::ProblemReport problems(kAdsSettingsFile, reportError);
  size_t seen = 0;
  for (auto it = root.begin(); it != root.end(); ++it) {
    // Unknown keys count towards the cap as well. The JSON object keeps its keys sorted, so the
    // entries dropped are the last by name, not the last in the file; a key written twice has
    // already been merged into one entry.
    if (++seen > kAdsSettingsMaxEntries) {
      problems.Add(std::string(kAdsSettingsFile) + " has more than " +
                   std::to_string(kAdsSettingsMaxEntries) + " entries; the rest are ignored");
      break;
    }
    const Key* key = FindKey(it.key());
    if (!key) {
      problems.Add(std::string(kAdsSettingsFile) + ": unknown key " + ShownKey(it.key()) +
                   " ignored");
      continue;
    }
    const std::string problem = Apply(*key, it.value(), settings);
    if (!problem.empty()) {
      problems.Add(std::string(kAdsSettingsFile) + ": " + problem + "; keeping the default");
    }
  }
  return settings;
}

AdsSettings LoadAdsSettings(engine::Engine& engine) {
  AdsSettings settings;
  // Set before the first return so that every path, including the silent ones, carries the
  // engine's seed.
  settings.localNetwork.seed = engine.random().seed();
  const std::string& dir = engine.settings().dataDir;
  // No data directory is a normal set-up, so nothing is reported.
  if (dir.empty()) return settings;
  const std::string path = engine::JoinPath(dir, kAdsSettingsFile);
  // One byte over the cap is enough to tell an oversized file; /dev/zero behind a link is not
  // read at all (not a regular file).
  engine::FileReadResult file = engine::ReadWholeFile(path, kAdsSettingsMaxBytes);
  if (file.status == engine::FileReadResult::Status::kMissing) return settings;
  if (file.status == engine::FileReadResult::Status::kUnreadable) {
    // The path and the system's error text may hold unprintable characters, so the whole line is
    // cleaned before it is reported.
    engine.ReportError(engine::PrintableText("cannot read " + path + " (" + file.error +
                                             "); using the default ad settings"));
    return settings;
  }
  // The parser returns a freshly built struct and no key sets the seed, so the assignment below
  // would lose it; it is saved here and put back afterwards.
  const uint64_t seed = settings.localNetwork.seed;
  settings = ParseAdsSettings(file.contents,
                              [&engine](const std::string& line) { engine.ReportError(line); });
  settings.localNetwork.seed = seed;
  return settings;
}

// The manager's own initial values differ from the settings' defaults: its formats and test mode
// start off, while here test mode, banner, interstitial and app-open start on. Skipping this call
// therefore changes behaviour even when no file exists.
void ApplyAdsSettings(const AdsSettings& settings, AdmobAdsManager& manager) {
  manager.m_testMode = settings.testMode;
  manager.m_AutoRequest = settings.autoRequest;
  manager.m_tagForChildDirectedTreatment = settings.tagForChildDirectedTreatment;
  manager.m_timeBetweenFullScreenAdShow = settings.timeBetweenFullScreenAdShow;
  manager.m_useBanner = settings.useBanner;
  manager.m_useInterstitial = settings.useInterstitial;
  manager.m_useRewarded = settings.useRewarded;
  manager.m_useRewardedInterstitial = settings.useRewardedInterstitial;
  manager.m_useAppOpenAd = settings.useAppOpenAd;
  manager.m_timeBetweenInterAdRequests = settings.timeBetweenInterAdRequests;
  manager.m_timeBetweenRewardedAdRequests = settings.timeBetweenRewardedAdRequests;
  manager.m_timeBetweenRewardedInterstitialAdRequests =
      settings.timeBetweenRewardedInterstitialAdRequests;
  manager.m_timeBetweenAppOpenAdRequests = settings.timeBetweenAppOpenAdRequests;
  manager.m_appOpenAdFrequency = settings.appOpenAdFrequency;
  // Both platforms' units are copied whatever the build; no platform is chosen here.
  manager.m_androidInterstitialID = settings.androidInterstitialID;
  manager.m_androidBannerID = settings.androidBannerID;
  manager.m_androidRewardedID = settings.androidRewardedID;
  manager.m_androidRewardedInterstitialID = settings.androidRewardedInterstitialID;
  manager.m_androidAppOpenAdID = settings.androidAppOpenAdID;
  manager.m_iOSInterstitialID = settings.iOSInterstitialID;
  manager.m_iOSBannerID = settings.iOSBannerID;
  manager.m_iOSRewardedID = settings.iOSRewardedID;
  manager.m_iOSRewardedInterstitialID = settings.iOSRewardedInterstitialID;
  manager.m_iOSAppOpenAdID = settings.iOSAppOpenAdID;
}

}  // namespace Brackwyn

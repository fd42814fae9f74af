// A headless engine with one ads manager on the scripted fake SDK. Frames last 0.25 s, a binary
// fraction, so app times add up exactly and interval edges can be hit on the dot.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "services/ads/admob_ads_manager.h"
#include "support/event_recorder.h"
#include "tests/services/ads/fake_mobile_ads.h"

namespace ads_test {

using Brackwyn::AdmobAdsManager;
using AdFormat = AdmobAdsManager::AdFormat;
using AdMetric = AdmobAdsManager::AdMetric;

/// A format's name as the ad events write it ("REWARDED_INTERSTITIAL").
inline const char* FormatName(AdFormat f) {
  switch (f) {
    case AdFormat::BANNER:
      return "BANNER";
    case AdFormat::INTERSTITIAL:
      return "INTERSTITIAL";
    case AdFormat::REWARDED:
      return "REWARDED";
    case AdFormat::REWARDED_INTERSTITIAL:
      return "REWARDED_INTERSTITIAL";
    case AdFormat::APP_OPEN_AD:
      return "APP_OPEN_AD";
  }
  return "?";
}

inline void ClearAdEvents() {
  AdmobAdsManager::OnLogSent.Clear();
  AdmobAdsManager::OnInterstitialClosed.Clear();
  AdmobAdsManager::OnRewardEarned.Clear();
  AdmobAdsManager::OnRewardedLoaded.Clear();
  AdmobAdsManager::OnRewardedInterstitialLoaded.Clear();
  AdmobAdsManager::OnAdStateChanged.Clear();
  AdmobAdsManager::OnMetricsUpdated.Clear();
  AdmobAdsManager::OnAppOpenAdLoaded.Clear();
  AdmobAdsManager::OnAppOpenAdClosed.Clear();
}

class AdsTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.25;

  void SetUp() override { ClearAdEvents(); }
  void TearDown() override { ClearAdEvents(); }

  /// Adds the manager; `configure` sets its scene values before it starts. Runs the start frame.
  AdmobAdsManager& Make(const std::function<void(AdmobAdsManager&)>& configure = {}) {
    auto owned = std::make_unique<FakeMobileAds>();
    fake = owned.get();
    ads = e.CreateObject("AdmobAdsManager")->AddComponent<AdmobAdsManager>(std::move(owned));
    ads->utcClock = [this] { return utcNow; };
    if (configure) configure(*ads);
    Frame();
    return *ads;
  }
  /// Make, then the SDK reports that initialisation is complete, handled in the next frame.
  AdmobAdsManager& MakeInitialised(const std::function<void(AdmobAdsManager&)>& configure = {}) {
    Make(configure);
    fake->CompleteInit();
    Frame();
    return *ads;
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.RunFrame(kFrame, {});
  }
  /// Runs frames until the app time reaches `seconds` (a multiple of kFrame).
  void RunUntil(double seconds) {
    while (e.time().time() < seconds) Frame();
  }
  void Focus(bool gained) {
    engine::InputEvent ev;
    ev.type =
        gained ? engine::InputEvent::Type::kFocusGained : engine::InputEvent::Type::kFocusLost;
    e.RunFrame(kFrame, {ev});
  }
  /// Texts of the `ad` events so far, in order.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const auto& ev : rec.OfKind("ad")) out.push_back(ev["text"]);
    return out;
  }
  /// Lines since the last call.
  std::vector<std::string> NewLines() {
    auto all = Lines();
    std::vector<std::string> out(all.begin() + static_cast<long>(seen_), all.end());
    seen_ = all.size();
    return out;
  }
  int Metric(AdFormat f, AdMetric m) const { return ads->GetMetricValue(f, m); }

  engine::Engine e;
  testing_support::EventRecorder rec{e};
  FakeMobileAds* fake = nullptr;
  AdmobAdsManager* ads = nullptr;
  std::chrono::system_clock::time_point utcNow =
      std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 55);

 private:
  size_t seen_ = 0;
};

}  // namespace ads_test

// What the session asks of the services, as calls of our own: the match shows and removes the
// banner, offers an interstitial and sends a few analytics events. Boot points each call at the
// real manager (app/boot.cpp), so the session and the games name no ads or analytics class, and
// the services know nothing of them. A call left unset does nothing, as a service that is not
// there does nothing.
#pragma once

#include <functional>
#include <string>

struct ServiceCalls {
  /// Shows the banner.
  std::function<void()> showBanner;
  /// Removes the banner.
  std::function<void()> destroyBanner;
  /// Shows an interstitial when the ads would show one now; returns whether one was shown.
  std::function<bool()> showInterstitial;
  /// Sends the analytics event `name` with one parameter and its value.
  std::function<void(const std::string& name, const std::string& parameter,
                     const std::string& value)>
      logEvent;
  /// Sends the game's own analytics event (the maker's event name) with `name` and `value`.
  std::function<void(const std::string& name, const std::string& value)> logGameEvent;

  void ShowBanner() const {
    if (showBanner) showBanner();
  }
  void DestroyBanner() const {
    if (destroyBanner) destroyBanner();
  }
  bool ShowInterstitial() const { return showInterstitial && showInterstitial(); }
  void LogEvent(const std::string& name, const std::string& parameter,
                const std::string& value) const {
    if (logEvent) logEvent(name, parameter, value);
  }
  void LogGameEvent(const std::string& name, const std::string& value) const {
    if (logGameEvent) logGameEvent(name, value);
  }
};

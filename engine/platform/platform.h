// Facts and acts of the device: opening links, the system language and locale country, the
// app's identity, the screen, keeping the display awake, quitting.
#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

class Platform {
 public:
  /// Reverse-domain identifier of the app (store id, data folder name).
  static constexpr const char* kAppIdentifier = "com.recess.playground";

  /// `engine` must outlive the platform.
  explicit Platform(Engine& engine);
  /// Reaps link openers that have finished; never waits for one still running.
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  /// Opens `url` in the browser or store app. Only http://, https:// (with a host), market://
  /// and itms-apps:// links are opened; anything else (file:, javascript:, a bare path, text
  /// starting with '-', spaces or control characters) is refused with an `error` event
  /// "refused to open link: ..." and returns false. An allowed link writes a `log` event
  /// "open link: <url>" and, unless headless, starts `xdg-open <url>` without a shell and
  /// without waiting for it. Returns false when the opener could not be started.
  bool OpenURL(const std::string& url);
  /// The last link OpenURL accepted ("" before any).
  const std::string& lastOpenedUrl() const { return lastOpenedUrl_; }
  /// True when `url` passes OpenURL's allow-list.
  static bool IsAllowedUrl(std::string_view url);

  /// The device's language as an English name ("English", "Spanish", "Portuguese",
  /// "ChineseSimplified", ... or "Unknown"): the engine's systemLanguage setting when set, else
  /// the first of SystemLanguages().
  std::string SystemLanguage() const;
  /// The languages the user wants texts in, most wanted first, as English names (never empty).
  /// The systemLanguage setting when set; else, as the C library finds the language of
  /// messages: the locale is the first set of LC_ALL, LC_MESSAGES and LANG; unless that locale
  /// is "C" or "POSIX" (or none), a non-empty LANGUAGE ("sv:de_DE:en") gives the list, an entry
  /// "C" reading "English" (the untranslated texts); otherwise the locale's language alone.
  std::vector<std::string> SystemLanguages() const;
  /// The locale's country as two upper-case letters ("BR"), or "" when there is none: the
  /// engine's localeCountry setting when set (even to ""), else from the same variables.
  std::string LocaleCountry() const;
  /// English language name of a locale such as "es_ES.UTF-8", "pt-BR" or "zh_TW"; "Unknown"
  /// when it names no language we know ("C", "POSIX", "").
  static std::string LanguageOfLocale(std::string_view locale);
  /// Country of a locale ("pt_BR.UTF-8" → "BR"), "" when it has none.
  static std::string CountryOfLocale(std::string_view locale);

  /// The app's version ("1.0.0").
  std::string AppVersion() const;
  /// The app's identifier, kAppIdentifier.
  std::string AppIdentifier() const { return kAppIdentifier; }
  /// Window size in pixels and display density in dots per inch.
  int ScreenWidth() const;
  int ScreenHeight() const;
  float ScreenDpi() const;
  /// Keeps the display from dimming or locking while `on` (lets it sleep again when off). Acts
  /// on the display when SDL's video is running; the wish is remembered either way.
  void SetKeepAwake(bool on);
  bool keepAwake() const { return keepAwake_; }
  /// The device is driven by fingers and has no fine pointer (a phone or a tablet in the
  /// browser): it probably has no keyboard either. Always false on the desktop. Tests may set it.
  bool touchFirst() const { return touchFirst_; }
  void SetTouchFirst(bool on) { touchFirst_ = on; }
  /// While a window is still being opened on another thread the wish is only remembered; the
  /// app hands the display over once the window is there, and the wish then acts.
  void SetDisplayPending(bool pending);
  /// Where preferences and service files live ("" = nowhere: in memory only).
  const std::string& DataDir() const;
  /// Asks the app to end after this frame.
  void Quit();

 private:
  bool StartOpener(const std::string& url);
  void ReapOpeners();

  Engine& engine_;
  std::string lastOpenedUrl_;
  bool keepAwake_ = false;
  bool touchFirst_ = false;
  bool displayPending_ = false;
  /// Link openers started and not yet reaped.
  std::vector<pid_t> openers_;
};

}  // namespace engine

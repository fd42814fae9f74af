/*
 * Answers the engine's questions about links, language, country and display, taking engine
 * settings first where a setting exists and the process environment or SDL otherwise. Locale
 * strings all pass through SplitLocale, and the language and country lookups read different fields
 * of its result. Nothing read from the environment is cached, so each query parses it afresh.
 * Links go through an allow-list, then the log, and only then to the process starter. The
 * keep-awake wish is stored apart from its effect, because it may arrive before there is a display
 * to act on.
 */
#include "engine/platform/platform.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/engine.h"
#include "engine/platform/device_kind.h"
#include "engine/platform/file_io.h"
#include "engine/platform/lazy_libraries.h"

namespace engine {

namespace {

// Links longer than this are not links a game opens.
constexpr size_t kMaxUrlLength = 4096;

// `code` must be lower case: LanguageOfLocale compares it exactly with the lower-cased language
// from SplitLocale. Several codes may share one name, as "nb", "nn" and "no" do.
struct LanguageCode {
  std::string_view code;
  std::string_view name;
};

// ISO 639 codes (and the retired ones some systems still use) → the English names the game
// compares against.
constexpr std::array kLanguages = {
    LanguageCode{"af", "Afrikaans"},     LanguageCode{"ar", "Arabic"},
    LanguageCode{"eu", "Basque"},        LanguageCode{"be", "Belarusian"},
    LanguageCode{"bg", "Bulgarian"},     LanguageCode{"ca", "Catalan"},
    LanguageCode{"cs", "Czech"},         LanguageCode{"da", "Danish"},
    LanguageCode{"nl", "Dutch"},         LanguageCode{"en", "English"},
    LanguageCode{"et", "Estonian"},      LanguageCode{"fo", "Faroese"},
    LanguageCode{"fi", "Finnish"},       LanguageCode{"fr", "French"},
    LanguageCode{"de", "German"},        LanguageCode{"el", "Greek"},
    LanguageCode{"he", "Hebrew"},        LanguageCode{"iw", "Hebrew"},
    LanguageCode{"hu", "Hungarian"},     LanguageCode{"is", "Icelandic"},
    LanguageCode{"id", "Indonesian"},    LanguageCode{"in", "Indonesian"},
    LanguageCode{"it", "Italian"},       LanguageCode{"ja", "Japanese"},
    LanguageCode{"ko", "Korean"},        LanguageCode{"lv", "Latvian"},
    LanguageCode{"lt", "Lithuanian"},    LanguageCode{"nb", "Norwegian"},
    LanguageCode{"nn", "Norwegian"},     LanguageCode{"no", "Norwegian"},
    LanguageCode{"pl", "Polish"},        LanguageCode{"pt", "Portuguese"},
    LanguageCode{"ro", "Romanian"},      LanguageCode{"ru", "Russian"},
    LanguageCode{"sr", "SerboCroatian"}, LanguageCode{"hr", "SerboCroatian"},
    LanguageCode{"bs", "SerboCroatian"}, LanguageCode{"sh", "SerboCroatian"},
    LanguageCode{"sk", "Slovak"},        LanguageCode{"sl", "Slovenian"},
    LanguageCode{"es", "Spanish"},       LanguageCode{"sv", "Swedish"},
    LanguageCode{"th", "Thai"},          LanguageCode{"tr", "Turkish"},
    LanguageCode{"uk", "Ukrainian"},     LanguageCode{"vi", "Vietnamese"},
    LanguageCode{"hi", "Hindi"},
};

// Kept out of kLanguages because "zh" alone does not decide between them; ChineseVariant picks one
// from the script or region.
constexpr std::array<std::string_view, 3> kChineseNames = {"Chinese", "ChineseSimplified",
                                                           "ChineseTraditional"};

// ASCII only and independent of the C locale, unlike std::tolower; bytes of UTF-8 sequences come
// back unchanged.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The sizes must be compared first: this form of std::equal reads as many characters from `b` as
// `a` has.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// True for an empty string, so callers that need content must check the length themselves.
bool AllAlpha(std::string_view s) {
  return std::all_of(s.begin(), s.end(), IsAlpha);
}

// A POSIX or BCP 47 locale taken apart: "pt_BR.UTF-8@euro", "zh-Hant-TW".
struct LocaleParts {
  std::string language;  // lower case
  std::string script;    // as written, e.g. "Hant"
  std::string region;    // upper case, two letters
};

// Cuts off the codeset and modifier, then sorts the tags by position and length: the first is the
// language, a later four-letter one the script, a two-letter one the region. "zh-Hant-TW" gives
// "zh", "Hant", "TW". Other tags are skipped, so "es-419" has no region, and the first script or
// region found wins.
LocaleParts SplitLocale(std::string_view locale) {
  // find returns npos, the largest size_t, for an absent mark, so the minimum is the earlier mark
  // present, or the whole string when there is neither.
  locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
  LocaleParts parts;
  bool first = true;
  for (;;) {
    size_t cut = locale.find_first_of("_-");
    std::string_view tag = locale.substr(0, cut);
    if (first) {
      first = false;
      // A language with other characters voids the whole locale, so no region is reported for it
      // either. An empty first tag passes and leaves `language` empty.
      if (!AllAlpha(tag)) return {};
      for (char c : tag) parts.language.push_back(Lower(c));
    } else if (tag.size() == 4 && AllAlpha(tag) && parts.script.empty()) {
      parts.script = tag;
    } else if (tag.size() == 2 && AllAlpha(tag) && parts.region.empty()) {
      for (char c : tag) parts.region.push_back(Upper(c));
    }
    if (cut == std::string_view::npos) break;
    locale.remove_prefix(cut + 1);
  }
  return parts;
}

// The script outranks the region: "zh-Hans-HK" is ChineseSimplified although HK alone means
// ChineseTraditional. With neither to go by, the result is plain "Chinese".
std::string_view ChineseVariant(const LocaleParts& parts) {
  if (EqualsIgnoringCase(parts.script, "Hant")) return "ChineseTraditional";
  if (EqualsIgnoringCase(parts.script, "Hans")) return "ChineseSimplified";
  if (parts.region == "TW" || parts.region == "HK" || parts.region == "MO") {
    return "ChineseTraditional";
  }
  if (parts.region == "CN" || parts.region == "SG") return "ChineseSimplified";
  return "Chinese";
}

// The locale of the messages category as the C library resolves it: LC_ALL outranks
// LC_MESSAGES, which outranks LANG; an empty variable counts as unset.
std::string LocaleFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "";
}

// "C", "POSIX" (with or without a codeset, "C.UTF-8") or nothing: the untranslated locale.
bool IsCLocale(std::string_view locale) {
  const std::string_view name = locale.substr(0, locale.find('.'));
  return name.empty() || name == "C" || name == "POSIX";
}

}  // namespace

Platform::Platform(Engine& engine) : engine_(engine), touchFirst_(TouchFirstDevice()) {}

Platform::~Platform() {
  ReapOpeners();
}

// ---- links --------------------------------------------------------------------------------------

bool Platform::IsAllowedUrl(std::string_view url) {
  if (url.empty() || url.size() > kMaxUrlLength || url.front() == '-') return false;
  for (char ch : url) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
    // refused as control characters.
    auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7f) return false;
  }
  for (std::string_view scheme : {"http://", "https://"}) {
    if (!StartsWithIgnoringCase(url, scheme)) continue;
    std::string_view rest = url.substr(scheme.size());
    return !rest.empty() && rest.find_first_of("/?#") != 0;
  }
  for (std::string_view scheme : {"market://", "itms-apps://"}) {
    if (StartsWithIgnoringCase(url, scheme)) return url.size() > scheme.size();
  }
  return false;
}

bool Platform::OpenURL(const std::string& url) {
  if (!IsAllowedUrl(url)) {
    engine_.ReportError("refused to open link: " + PrintableText(url));
    return false;
  }
  engine_.Log("open link: " + url);
  // Set before the opener is tried, so it holds the link in headless runs and also when
  // StartOpener fails.
  lastOpenedUrl_ = url;
  if (engine_.settings().headless) return true;
  return StartOpener(url);
}

// ---- language and country -----------------------------------------------------------------------

std::string Platform::LanguageOfLocale(std::string_view locale) {
  LocaleParts parts = SplitLocale(locale);
  // Must come before the table search, which has no "zh" entry and would end in "Unknown".
  if (parts.language == "zh") return std::string(ChineseVariant(parts));
  for (const LanguageCode& entry : kLanguages) {
    if (entry.code == parts.language) return std::string(entry.name);
  }
  return "Unknown";
}

std::string Platform::CountryOfLocale(std::string_view locale) {
  return SplitLocale(locale).region;
}

std::vector<std::string> Platform::SystemLanguages() const {
  // SystemLanguage and this method call each other, on opposite outcomes of the same test: it
  // comes here only when the setting is empty. Changing the test in one place alone could make
  // them recurse forever.
  if (!engine_.settings().systemLanguage.empty()) return {SystemLanguage()};
  const std::string locale = LocaleFromEnvironment();
  // As gettext does: LANGUAGE, a colon-separated list, names the languages of messages in the
  // order the user wants them, unless the locale is the untranslated "C" one; the locale itself
  // is then not consulted. An entry "C" stands for the untranslated texts.
  const char* list = std::getenv("LANGUAGE");
  if (!IsCLocale(locale) && list && *list) {
    std::vector<std::string> languages;
    std::string_view rest = list;
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      const std::string_view entry = rest.substr(0, colon);
      // The npos case needs its own branch: npos + 1 wraps to 0, so `rest` would never shrink and
      // the loop would not end.
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
      if (entry.empty()) continue;
      languages.push_back(IsCLocale(entry) ? std::string("English") : LanguageOfLocale(entry));
    }
    // A list of colons alone yields no entries; falling through to the locale keeps the result
    // non-empty, which SystemLanguage relies on when it calls front().
    if (!languages.empty()) return languages;
  }
  // An unset or "C" locale gives "Unknown" here, whereas a "C" entry in LANGUAGE gives "English".
  return {LanguageOfLocale(locale)};
}

std::string Platform::SystemLanguage() const {
  const std::string& pretend = engine_.settings().systemLanguage;
  if (pretend.empty()) return SystemLanguages().front();
  // Names are tried before locales and returned in the table's spelling: "swedish" gives
  // "Swedish". LanguageOfLocale would take the whole word for a language code and answer
  // "Unknown".
  for (const LanguageCode& entry : kLanguages) {
    if (EqualsIgnoringCase(pretend, entry.name)) return std::string(entry.name);
  }
  for (std::string_view name : kChineseNames) {
    if (EqualsIgnoringCase(pretend, name)) return std::string(name);
  }
  // Also take a locale or language code ("es", "pt_BR").
  return LanguageOfLocale(pretend);
}

std::string Platform::LocaleCountry() const {
  const std::optional<std::string>& pretend = engine_.settings().localeCountry;
  if (!pretend) return CountryOfLocale(LocaleFromEnvironment());
  // A bare country has to be caught here, since SplitLocale would read it as a language: "br"
  // gives "BR" this way. Longer values are parsed as locales, so "pt_BR" also gives "BR", and an
  // empty setting gives "".
  if (pretend->size() == 2 && AllAlpha(*pretend)) {
    return {Upper((*pretend)[0]), Upper((*pretend)[1])};
  }
  return CountryOfLocale(*pretend);
}

// ---- app and device
// ------------------------------------------------------------------------------

std::string Platform::AppVersion() const {
#ifdef RECESS_VERSION
  return RECESS_VERSION;
#else
  return "0.0.0";
#endif
}

int Platform::ScreenWidth() const {
  return engine_.screen().windowWidth();
}

int Platform::ScreenHeight() const {
  return engine_.screen().windowHeight();
}

float Platform::ScreenDpi() const {
  return engine_.screen().dpi;
}

void Platform::SetKeepAwake(bool on) {
  keepAwake_ = on;
  // The order of the tests matters: SDL_WasInit is itself an SDL function, so calling it with the
  // library unopened would load SDL, or end the process if that failed. `keepAwake_` is stored
  // before this return so that SetDisplayPending can apply it later.
  if (displayPending_ || !LazyLibraryLoaded(LazyLibrary::kSdl) ||
      SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    return;
  }
  if (on) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

void Platform::SetDisplayPending(bool pending) {
  const bool handedOver = displayPending_ && !pending;
  displayPending_ = pending;
  // Acts only on the change from pending to not pending, and after `displayPending_` is cleared,
  // or SetKeepAwake would return early again. A wish of false is replayed too, since SDL 2 keeps
  // the screen saver disabled by default.
  if (handedOver) SetKeepAwake(keepAwake_);
}

const std::string& Platform::DataDir() const {
  return engine_.settings().dataDir;
}

void Platform::Quit() {
  engine_.RequestQuit();
}

}  // namespace engine

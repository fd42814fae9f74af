/*
 * Checks what the engine's platform layer does for a game: which links it opens and how, the
 * language and country it derives, its hold on the screen saver, and facts such as the screen
 * size. The link tests attach an EventRecorder before the call and read the outcome from its log
 * and error events. A headless engine just logs an accepted link; the opener tests turn headless
 * off and put a fake xdg-open first in PATH, which answers through a file. Environment and
 * settings have to be in place before the Engine that should see them is built.
 */
#include <nlohmann/json.hpp>

#include "engine/platform/platform.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "engine/engine.h"
#include "support/scoped_environment.h"
#include "tests/engine/platform/temp_files.h"

namespace {

using engine::Engine;
using engine::EngineSettings;
using engine::Platform;
using recess_test::EventRecorder;
using recess_test::Exists;
using recess_test::ReadFile;
using recess_test::TempDir;
using recess_test::WriteFile;

using testing_support::ScopedEnvironment;

// ---- links --------------------------------------------------------------------------------------

TEST(PlatformLinks, OnlyWebAndStoreLinksAreOpened) {
  // The accepted rows show that the scheme is matched without regard to case and that shell
  // characters are no reason to refuse. The refused ones include a space or control character
  // anywhere, a missing "//" and nothing between "//" and the path.
  const std::pair<const char*, bool> cases[] = {
      {"https://example.com", true},
      {"http://example.com/path?q=1#top", true},
      {"HTTPS://Example.com/", true},
      {"https://example.com/?a=$(touch%20x);b=`id`", true},
      {"market://details?id=com.recess.playground", true},
      {"itms-apps://itunes.apple.com/app/id123456", true},
      {"", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"/usr/bin/xterm", false},
      {"example.com", false},
      {"-e", false},
      {"--help=https://example.com", false},
      {"https://exa mple.com", false},
      {"https://example.com\n", false},
      {"https://example.com\trm", false},
      {"https://example.com\x7f", false},
      {"ftp://example.com", false},
      {"mailto:someone@example.com", false},
      {"https:example.com", false},
      {"https://", false},
      {"http:///etc/passwd", false},
      {"market://", false},
      {" https://example.com", false},
  };
  // A new engine and recorder for each link, so that the event counts and `lastOpenedUrl` start
  // from nothing.
  for (const auto& [url, allowed] : cases) {
    SCOPED_TRACE(url);
    Engine e;  // headless: nothing is started
    EventRecorder rec(e);
    Platform& platform = e.platform();
    // The static check and the real call have to agree on each row.
    EXPECT_EQ(Platform::IsAllowedUrl(url), allowed);
    EXPECT_EQ(platform.OpenURL(url), allowed);
    if (allowed) {
      ASSERT_EQ(rec.OfKind("log").size(), 1u);
      EXPECT_EQ(rec.OfKind("log")[0]["text"], std::string("open link: ") + url);
      EXPECT_TRUE(rec.OfKind("error").empty());
      EXPECT_EQ(platform.lastOpenedUrl(), url);
    } else {
      ASSERT_EQ(rec.OfKind("error").size(), 1u);
      EXPECT_TRUE(
          rec.OfKind("error")[0]["text"].get<std::string>().starts_with("refused to open link: "));
      EXPECT_TRUE(rec.OfKind("log").empty());
      EXPECT_EQ(platform.lastOpenedUrl(), "");
    }
  }
}

TEST(PlatformLinks, RefusedLinkIsQuotedWithoutControlCharacters) {
  Engine e;
  EventRecorder rec(e);
  e.platform().OpenURL("https://a\x1b[2J\n");
  // Escape and newline come out as the visible text \x1B and \x0A, so a refused link cannot steer
  // the terminal that shows the error. The last newline is not the link's, whose own is already
  // escaped.
  EXPECT_EQ(rec.ErrorTexts(), "refused to open link: https://a\\x1B[2J\\x0A\n");
}

// Runs links through a fake opener: `bin` holds the program and `out` receives what it saw. `env`
// is declared last, so it is destroyed before the two folders are removed.
class PlatformOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    // `bin` goes first so its xdg-open wins over an installed one; the rest of PATH stays because
    // the fake script itself needs mv.
    env.Set("PATH", (bin.path() + ":" + (path ? path : "/usr/bin:/bin")).c_str());
  }
  // An xdg-open that writes how many arguments it got and the first one, in one step.
  void InstallFakeOpener() {
    // The script writes args.tmp and then renames it to args, so a reader that sees args sees all
    // of it.
    std::string script = "#!/bin/sh\nprintf '%s\\n%s\\n' \"$#\" \"$1\" > \"" + out.path() +
                         "/args.tmp\"\nmv \"" + out.path() + "/args.tmp\" \"" + out.path() +
                         "/args\"\n";
    WriteFile(bin / "xdg-open", script);
    ::chmod((bin / "xdg-open").c_str(), 0755);
  }
  // The opener runs in a process of its own, so its answer is polled for: 500 waits of 10 ms,
  // about 5 seconds, before giving up with nullopt.
  std::optional<std::string> WaitForArgs() {
    for (int i = 0; i < 500 && !Exists(out / "args"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!Exists(out / "args")) return std::nullopt;
    return ReadFile(out / "args");
  }
  // With headless off, OpenURL starts the opener instead of logging the link.
  EngineSettings Windowed() const {
    EngineSettings s;
    s.headless = false;
    return s;
  }

  TempDir bin;
  TempDir out;
  ScopedEnvironment env;
};

TEST_F(PlatformOpenerTest, LinkReachesTheOpenerAsOneArgumentWithoutAShell) {
  InstallFakeOpener();
  Engine e(Windowed());
  EventRecorder rec(e);
  // A shell would split this at ";" and "&" and expand the "$(...)" and the backquotes; the answer
  // must show one argument with each character unchanged.
  const std::string url = "https://example.com/?a=$(touch%20" + out.path() + "/pwned);b=`id`&c='x'";
  ASSERT_TRUE(e.platform().OpenURL(url));
  std::optional<std::string> args = WaitForArgs();
  ASSERT_TRUE(args) << "the opener did not run";
  EXPECT_EQ(*args, "1\n" + url + "\n");
  EXPECT_FALSE(Exists(out / "pwned"));
  EXPECT_TRUE(rec.OfKind("error").empty()) << rec.ErrorTexts();
}

TEST_F(PlatformOpenerTest, MissingOpenerIsAnError) {
  // PATH is now the empty `bin` alone, so an xdg-open installed on the machine cannot be found
  // either.
  env.Set("PATH", bin.path().c_str());  // no xdg-open in it
  Engine e(Windowed());
  EventRecorder rec(e);
  EXPECT_FALSE(e.platform().OpenURL("https://example.com"));
  EXPECT_NE(rec.ErrorTexts().find("xdg-open"), std::string::npos) << rec.ErrorTexts();
}

// ---- language and country
// ------------------------------------------------------------------------

struct LocaleCase {
  const char* lcAll;  // null: unset
  const char* lcMessages;
  const char* lang;
  const char* language;
  const char* country;
};

TEST(PlatformLocale, LanguageAndCountryComeFromTheEnvironment) {
  // The encoding after "." and the modifier after "@" are dropped, and "-" separates as well as
  // "_". For Chinese the script or the region picks the variant. The region is kept even when the
  // language is unknown (tlh_XX gives XX), but a numeric one such as 419 is no country and gives
  // "".
  const LocaleCase cases[] = {
      {nullptr, nullptr, "es_ES.UTF-8", "Spanish", "ES"},
      {nullptr, nullptr, "pt_BR.UTF-8", "Portuguese", "BR"},
      {nullptr, nullptr, "en_US", "English", "US"},
      {nullptr, nullptr, "fr_CA.ISO-8859-1", "French", "CA"},
      {nullptr, nullptr, "ru_RU.KOI8-R", "Russian", "RU"},
      {nullptr, nullptr, "de_DE@euro", "German", "DE"},
      {nullptr, nullptr, "it", "Italian", ""},
      {nullptr, nullptr, "id_ID.UTF-8", "Indonesian", "ID"},
      {nullptr, nullptr, "in_ID", "Indonesian", "ID"},
      {nullptr, nullptr, "nb_NO.UTF-8", "Norwegian", "NO"},
      {nullptr, nullptr, "sr_RS@latin", "SerboCroatian", "RS"},
      {nullptr, nullptr, "zh_TW.UTF-8", "ChineseTraditional", "TW"},
      {nullptr, nullptr, "zh_CN.GB18030", "ChineseSimplified", "CN"},
      {nullptr, nullptr, "zh-Hant-HK", "ChineseTraditional", "HK"},
      {nullptr, nullptr, "pt-br", "Portuguese", "BR"},
      {nullptr, nullptr, "es_419.UTF-8", "Spanish", ""},
      {nullptr, nullptr, "tlh_XX", "Unknown", "XX"},
      {nullptr, nullptr, "C", "Unknown", ""},
      {nullptr, nullptr, "C.UTF-8", "Unknown", ""},
      {nullptr, nullptr, "POSIX", "Unknown", ""},
      {nullptr, nullptr, nullptr, "Unknown", ""},
      // LC_ALL outranks LC_MESSAGES, which outranks LANG; an empty variable counts as unset.
      {"fr_FR.UTF-8", "de_DE.UTF-8", "es_ES.UTF-8", "French", "FR"},
      {nullptr, "de_AT.UTF-8", "es_ES.UTF-8", "German", "AT"},
      {"", "", "es_MX.UTF-8", "Spanish", "MX"},
  };
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " / " +
                 (c.lcMessages ? c.lcMessages : "-") + " / " + (c.lang ? c.lang : "-"));
    ScopedEnvironment env;
    // LANGUAGE is unset too, so that a value from the developer's own session cannot sway a row.
    env.Set("LANGUAGE", nullptr);
    env.Set("LC_ALL", c.lcAll);
    env.Set("LC_MESSAGES", c.lcMessages);
    env.Set("LANG", c.lang);
    Engine e;
    EXPECT_EQ(e.platform().SystemLanguage(), c.language);
    EXPECT_EQ(e.platform().LocaleCountry(), c.country);
  }
}

TEST(PlatformLocale, SettingsOutrankTheEnvironment) {
  ScopedEnvironment env;
  env.Set("LC_ALL", nullptr);
  env.Set("LC_MESSAGES", nullptr);
  env.Set("LANG", "fr_FR.UTF-8");
  // The setting wins over LANG, even when it names no known language: "Klingon" gives Unknown, not
  // French. Just the empty setting falls back to the environment.
  const std::pair<const char*, const char*> languages[] = {
      {"Spanish", "Spanish"},
      {"spanish", "Spanish"},
      {"es", "Spanish"},
      {"pt_BR", "Portuguese"},
      {"ChineseSimplified", "ChineseSimplified"},
      {"Klingon", "Unknown"},
      {"", "French"},
  };
  for (const auto& [setting, want] : languages) {
    SCOPED_TRACE(setting);
    EngineSettings s;
    s.systemLanguage = setting;
    Engine e(s);
    EXPECT_EQ(e.platform().SystemLanguage(), want);
  }
  // Here empty differs from unset: nullopt falls back to FR from LANG, while "" means no country.
  // "br" is raised to BR, and anything but two letters gives "" instead of the fallback.
  const std::pair<std::optional<std::string>, const char*> countries[] = {
      {std::nullopt, "FR"}, {"", ""}, {"br", "BR"}, {"MX", "MX"}, {"BRA", ""}, {"1A", ""},
  };
  for (const auto& [setting, want] : countries) {
    SCOPED_TRACE(setting.value_or("(unset)"));
    EngineSettings s;
    s.localeCountry = setting;
    Engine e(s);
    EXPECT_EQ(e.platform().LocaleCountry(), want);
  }
}

// ---- device
// -----------------------------------------------------------------------------------------

TEST(PlatformDevice, KeepAwakeDrivesTheScreenSaverWhenVideoRuns) {
  Engine e;
  Platform& platform = e.platform();
  platform.SetKeepAwake(true);  // no video yet: only remembered
  EXPECT_TRUE(platform.keepAwake());
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  platform.SetKeepAwake(true);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  platform.SetKeepAwake(false);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  EXPECT_FALSE(platform.keepAwake());
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// While the window is still opening on another thread the display is not the game's to touch:
// the wish waits and acts the moment the window is handed over.
TEST(PlatformDevice, KeepAwakeWaitsForAWindowStillOpening) {
  Engine e;
  Platform& platform = e.platform();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // SDL turns the screen saver off when video starts, so it is turned on first; otherwise the
  // check that the pending wish left it alone would fail.
  SDL_EnableScreenSaver();
  platform.SetDisplayPending(true);
  platform.SetKeepAwake(true);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "touched the display before it was handed over";
  platform.SetDisplayPending(false);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  platform.SetKeepAwake(false);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(PlatformDevice, FactsFollowTheEngine) {
  EngineSettings s;
  // The folder does not exist, yet the path has to come back exactly as it was set.
  s.dataDir = "/nonexistent/recess";
  Engine e(s);
  Platform& platform = e.platform();
  EXPECT_EQ(platform.AppVersion(), RECESS_VERSION);
  EXPECT_EQ(platform.AppIdentifier(), "com.recess.playground");
  EXPECT_EQ(platform.DataDir(), "/nonexistent/recess");
  engine::InputEvent resize;
  resize.type = engine::InputEvent::Type::kResize;
  resize.width = 720;
  resize.height = 1280;
  // The resize travels as an input event, so the new size is read after the frame that handles it.
  e.RunFrame(1.0 / 60, {resize});
  EXPECT_EQ(platform.ScreenWidth(), 720);
  EXPECT_EQ(platform.ScreenHeight(), 1280);
  // Quit raises a request for the main loop to act on; it does not end the process, so the check
  // after it still runs.
  platform.Quit();
  EXPECT_TRUE(e.quitRequested());
}

}  // namespace

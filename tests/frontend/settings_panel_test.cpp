// The settings panel as a player uses it: language arrows, switches, version, links, closing.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "audio/audio_manager.h"
#include "engine/anim/animator.h"
#include "engine/platform/platform.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "front_fixture.h"
#include "localisation/language_code.h"
#include "localisation/set_text.h"
#include "services/ads/admob_ads_manager.h"

using testing_support::FrontTest;
using testing_support::RunFrames;
using testing_support::RunScript;
using Texts::LanguageCode;

namespace {

// Drives the settings panel through scripted clicks and keys and compares the label or marker
// shown, the session, the stored preferences and the recorded sounds, links and errors. A test
// starts the game, with stored preferences where it needs them, then opens the panel and gives it
// 30 frames before it acts. The recorder gathers events over time, so tests that count sounds
// clear it just before the input they are about. Closing runs on a timer, which the last tests
// follow by counting frames.
class SettingsTest : public FrontTest {
 protected:
  void Open() {
    settings()->Mostrar();
    RunFrames(*e, 30);
  }
  // A missing marker counts as hidden, so a false result alone does not prove that the marker
  // exists.
  bool Shown(engine::GameObject* marker) const { return marker && marker->activeSelf(); }
};

// ---- language --------------------------------------------------------------------------------

TEST_F(SettingsTest, LanguageArrowsWrapAroundTheOfferedList) {
  struct Case {
    const char* name;
    LanguageCode from;
    int dir;
    LanguageCode want;
  };
  const Case cases[] = {
      {"right from the last wraps to the first", LanguageCode::FR, +1, LanguageCode::EN},
      {"left from the first wraps to the last", LanguageCode::EN, -1, LanguageCode::FR},
      {"a step inside the list", LanguageCode::EN, +1, LanguageCode::ES},
      {"a language not offered counts as position 0", LanguageCode::DE, +1, LanguageCode::ES},
  };
  Start();
  Open();
  // The codes and the names are parallel lists and must keep one order. With three entries FR is
  // at 2, and 2 + 1 wraps to 0, EN; EN at 0 less 1 wraps to 2, FR. DE is not found, is taken as 0
  // and so steps to 1, ES.
  settings()->lIdiomas = {LanguageCode::EN, LanguageCode::ES, LanguageCode::FR};
  settings()->aIdiomas = {"English", "Español", "Français"};
  for (const Case& c : cases) {
    session()->language_ = c.from;
    settings()->ClickCambiarIdioma(c.dir);
    EXPECT_EQ(session()->language_, c.want) << c.name;
    EXPECT_EQ(e->prefs().GetString("PP_language"), Texts::LanguageCodeName(c.want)) << c.name;
  }
}

TEST_F(SettingsTest, EveryLanguageIsOfferedByItsOwnNameAndStoredAtOnce) {
  Start();
  Open();
  const std::vector<std::string> names = {"English", "Español", "Français", "Português",
                                          "Русский", "Deutsch", "Italiano", "Bahasa Indonesia"};
  ASSERT_EQ(settings()->txtIdioma->text, "English");
  // Runs from 1 to 8 because a click comes before each check: i = 1 expects Español, and i = 8
  // gives 8 % 8 = 0, back at English. The names above must keep the order of kAllLanguageCodes, as
  // one index serves both.
  for (size_t i = 1; i <= names.size(); ++i) {
    ASSERT_TRUE(RunScript(*e, "click settings.lang_next"));
    const std::string want = names[i % names.size()];
    EXPECT_EQ(settings()->txtIdioma->text, want);
    // Written to disk with the click, not only at the end of the run.
    EXPECT_EQ(StoredPrefs()["PP_language"],
              Texts::LanguageCodeName(Texts::kAllLanguageCodes[i % 8]))
        << want;
  }
  ASSERT_TRUE(RunScript(*e, "click settings.lang_prev"));
  EXPECT_EQ(session()->language_, LanguageCode::ID);
  EXPECT_EQ(settings()->txtIdioma->text, "Bahasa Indonesia");
}

TEST_F(SettingsTest, SelfLocalisingLabelsFollowTheNewLanguage) {
  Start();
  Open();
  auto title = [&] {
    for (auto* label : settings()->gameObject().GetComponentsInChildren<SetText>(true)) {
      if (label->textCode == "menu_settings") return label->GetRawText();
    }
    return std::string("(no title)");
  };
  const std::string english = title();
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(RunScript(*e, "click settings.lang_next"));  // EN → RU
  ASSERT_EQ(session()->language_, LanguageCode::RU);
  // This check shows that the label changed at all, the next that it took the new language's text.
  EXPECT_NE(title(), english);
  EXPECT_EQ(title(), session()->sTraduccion("menu_settings"));
}

TEST_F(SettingsTest, AStoredLanguageIsShownWhenThePanelOpens) {
  Start({"PP_language=PT"});
  Open();
  EXPECT_EQ(settings()->txtIdioma->text, "Português");
}

// ---- switches --------------------------------------------------------------------------------

TEST_F(SettingsTest, SwitchMarkersShowTheStoredStateAndSwapOnATap) {
  struct Case {
    const char* id;
    const char* pref;
    // A pointer to member, so one loop can serve both marker arrays: index 0 is the off marker and
    // 1 the on marker.
    std::array<engine::GameObject*, 2> Ctrl_Settings::*markers;
  };
  for (const Case& c : {Case{"settings.sound", "PP_audioOnOff", &Ctrl_Settings::aSonidoOp},
                        Case{"settings.music", "musica", &Ctrl_Settings::aMusicaOp}}) {
    Start({std::string(c.pref) + "=0"});
    Open();
    auto& markers = settings()->*c.markers;
    EXPECT_TRUE(Shown(markers[0])) << c.id << ": off marker while off";
    EXPECT_FALSE(Shown(markers[1])) << c.id;
    ASSERT_TRUE(RunScript(*e, std::string("click ") + c.id));
    EXPECT_FALSE(Shown(markers[0])) << c.id;
    EXPECT_TRUE(Shown(markers[1])) << c.id << ": on marker after the tap";
    EXPECT_EQ(e->prefs().GetInt(c.pref), 1) << c.id;
    ASSERT_TRUE(RunScript(*e, std::string("click ") + c.id));
    EXPECT_TRUE(Shown(markers[0])) << c.id;
    EXPECT_EQ(e->prefs().GetInt(c.pref), 0) << c.id;
  }
  // The last pass left music off with its second tap, and the audio manager has to agree with the
  // stored 0.
  EXPECT_FALSE(AudioManager::Instance->musicaON_);
}

TEST_F(SettingsTest, TheSoundSwitchClicksOnlyWhenSoundIsOn) {
  Start({"PP_audioOnOff=0"});
  Open();
  // Drops sounds recorded while starting and opening, so the one counted below is the tap's.
  recorder->Clear();
  ASSERT_TRUE(RunScript(*e, "click settings.sound"));
  // The click comes after the switch, so turning sound on is heard.
  ASSERT_EQ(recorder->OfKind("sound").size(), 1u);
  EXPECT_EQ(recorder->OfKind("sound")[0]["clip"], "audioClick");
}

// ---- version and links -----------------------------------------------------------------------

TEST_F(SettingsTest, VersionLabelReadsVThenTheVersion) {
  Start();
  Open();
  EXPECT_EQ(settings()->txtVersion->text, "v " + e->platform().AppVersion());
  EXPECT_EQ(settings()->txtVersion->text, "v 1.0.0");
}

TEST_F(SettingsTest, EachLinkButtonOpensItsPage) {
  struct Case {
    const char* id;
    std::string link;
  };
  Start();
  Open();
  // Built after the panel is open, because links are read from the live session and panel.
  const Case cases[] = {
      {"settings.facebook", session()->facebookLink},
      {"settings.twitter", session()->twitterLink},
      {"settings.instagram", session()->instagramLink},
      {"settings.developer", settings()->moreGamesAndroid},
      {"settings.rate", "https://play.google.com/store/apps/details?id=com.recess.playground"},
  };
  for (const Case& c : cases) {
    recorder->Clear();
    ASSERT_TRUE(RunScript(*e, std::string("click ") + c.id + "\nframes 3"));
    EXPECT_EQ(OpenedLinks(), std::vector<std::string>{c.link}) << c.id;
    EXPECT_EQ(recorder->OfKind("sound").size(), 1u) << c.id << " clicks once";
  }
  EXPECT_EQ(LogCount("Android Request flow operation error: NotSupported"), 1);
}

TEST_F(SettingsTest, ARefusedLinkIsAnErrorAndOpensNothing) {
  Start();
  Open();
  // Replaced after opening, so the refusal has to come from the value the field holds when the
  // button is tapped.
  settings()->moreGamesAndroid = "file:///etc/passwd";
  ASSERT_TRUE(RunScript(*e, "click settings.developer"));
  EXPECT_TRUE(OpenedLinks().empty());
  // Other errors may come and go meanwhile (the promotion picture's download has no network here).
  const auto errors = Errors();
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& text) {
    return text.find("refused to open link") != std::string::npos;
  }));
}

TEST_F(SettingsTest, LeavingForTheStoreMarksThePauseAsOurs) {
  Start();
  Open();
  auto* ads = Brackwyn::AdmobAdsManager::Instance;
  ASSERT_NE(ads, nullptr);
  for (const char* id : {"settings.developer", "settings.rate"}) {
    // Reset per button, otherwise the first one's true would stand in for the second's.
    ads->m_appPausedInternally = false;
    ASSERT_TRUE(RunScript(*e, std::string("click ") + id));
    EXPECT_TRUE(ads->m_appPausedInternally) << id;
  }
}

// ---- closing ---------------------------------------------------------------------------------

TEST_F(SettingsTest, BackKeyPlaysTheClosingAnimationThenHidesAfterSixTenths) {
  Start();
  Open();
  ASSERT_EQ(PanelState("settings"), true);
  // At 60 frames a second 0.6 s is 36 frames: this one and the next 30 make 31, about 0.52 s, and
  // 8 more make 39, 0.65 s, so the two checks lie on either side of the end.
  ASSERT_TRUE(RunScript(*e, "key back\nframes 1"));
  EXPECT_TRUE(settings()->closing());
  EXPECT_EQ(settings()->GetComponent<engine::Animator>()->currentState(), "Out");
  RunFrames(*e, 30);  // 0.5 s: still closing
  EXPECT_TRUE(settings()->gameObject().activeSelf());
  RunFrames(*e, 8);
  EXPECT_FALSE(settings()->gameObject().activeSelf());
  EXPECT_EQ(PanelState("settings"), false);
}

TEST_F(SettingsTest, CloseButtonHidesAndTheBackKeyIsIgnoredWhileHidden) {
  Start();
  Open();
  ASSERT_TRUE(RunScript(*e, "click settings.close\nwait 1"));
  EXPECT_EQ(PanelState("settings"), false);
  // Cleared after the panel has closed, so silence afterwards means that the back key set off no
  // click.
  recorder->Clear();
  ASSERT_TRUE(RunScript(*e, "key back\nwait 1"));
  EXPECT_TRUE(recorder->OfKind("sound").empty());
  // Opening again shows the panel in full, not half faded.
  Open();
  EXPECT_EQ(PanelState("settings"), true);
  EXPECT_EQ(settings()->GetComponent<engine::Animator>()->currentState(), "In");
}

TEST_F(SettingsTest, OpeningWhileClosingCancelsTheClose) {
  Start();
  Open();
  // Ten frames in, the close still has most of its 0.6 s to run. The 60 frames after reopening go
  // past that time, so a hide left pending would show up here.
  ASSERT_TRUE(RunScript(*e, "click settings.close\nframes 10"));
  settings()->Mostrar();
  RunFrames(*e, 60);
  EXPECT_TRUE(settings()->gameObject().activeSelf());
  EXPECT_FALSE(settings()->closing());
  EXPECT_EQ(settings()->GetComponent<engine::Animator>()->currentState(), "In");
}

}  // namespace

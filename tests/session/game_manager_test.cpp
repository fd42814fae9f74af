// The session object: one per run, the language it chooses, links and the text lookup.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_registry.h"
#include "localisation/game_texts_container.h"
#include "session_fixture.h"

using testing_support::RunFrames;
using testing_support::SessionTest;

namespace {

// This scene builds nothing, so the session object the tests read cannot have come from the scene
// itself.
engine::SceneRegistrar regEmpty("SessionTestEmpty", [](engine::Engine&) {});

// A scene that brings its own session object along, as a scene opened on its own would.
engine::SceneRegistrar regCopy("SessionTestWithCopy", [](engine::Engine& e) {
  // The copy test looks this object up by name to learn whether it is gone, so the two names must
  // match.
  auto* go = e.CreateObject("GameManager copy");
  go->AddComponent<GameTextsContainer>();
  go->AddComponent<GameManager>();
});

// Each row boots anew with a system language and, optionally, a stored code. A stored code wins:
// Italian with FR gives FR. Japanese, with nothing stored, ends in English. An unusable stored
// code falls back to the system language and records an error: Portuguese with Klingon gives PT.
TEST_F(SessionTest, LanguageComesFromTheStoreElseFromTheSystem) {
  struct Case {
    const char* systemLanguage;
    const char* stored;  // "" = no entry
    Texts::LanguageCode expected;
    bool error;
  };
  const Case cases[] = {
      {"Spanish", "", Texts::LanguageCode::ES, false},
      {"German", "", Texts::LanguageCode::DE, false},
      {"Russian", "", Texts::LanguageCode::RU, false},
      {"Indonesian", "", Texts::LanguageCode::ID, false},
      {"Japanese", "", Texts::LanguageCode::EN, false},
      {"Italian", "FR", Texts::LanguageCode::FR, false},
      {"English", "RU", Texts::LanguageCode::RU, false},
      {"Portuguese", "Klingon", Texts::LanguageCode::PT, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.systemLanguage) + " / " + c.stored);
    std::vector<std::string> prefs;
    // Rows without a stored code pass no entry at all, so they test a missing key, not a blank
    // value.
    if (*c.stored) prefs.push_back(std::string("PP_language=") + c.stored);
    Boot(prefs, "solo", "facil", "SessionTestEmpty", c.systemLanguage);
    RunFrames(*e, 1);
    ASSERT_NE(session(), nullptr);
    EXPECT_EQ(session()->language_, c.expected);
    EXPECT_EQ(!recorder->OfKind("error").empty(), c.error);
    if (c.error) {
      EXPECT_EQ(e->prefs().GetString("PP_language"), c.stored) << "the stored entry is left alone";
    }
    // The next row needs a fresh boot. The framework calls TearDown once more after the last row,
    // so it has to cope with running twice in a row.
    TearDown();
  }
}

TEST_F(SessionTest, StartsWithAnEmptyTallyAndKeepsTheFirstObjectOverACopy) {
  Boot({}, "solo", "facil", "SessionTestEmpty");
  RunFrames(*e, 1);
  GameManager* first = session();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->lPuntosJugadores, (std::vector<int>{0, 0}));
  EXPECT_TRUE(e->platform().keepAwake());
  // The tally moves off its starting zeros before the second scene loads, so a reset or a takeover
  // by the copy would show.
  first->lPuntosJugadores = {3, 1};
  first->menuDesdeChallenge = true;
  first->language_ = Texts::LanguageCode::DE;

  e->LoadScene("SessionTestWithCopy");
  RunFrames(*e, 3);
  // Compares addresses: the very same object must outlive the scene change, not an equal one.
  EXPECT_EQ(session(), first);
  EXPECT_EQ(e->Find("GameManager copy"), nullptr) << "the copy destroys itself";
  EXPECT_EQ(first->lPuntosJugadores, (std::vector<int>{3, 1}));
  EXPECT_TRUE(first->menuDesdeChallenge);
  EXPECT_EQ(first->language_, Texts::LanguageCode::DE);
}

TEST_F(SessionTest, SocialButtonsOpenTheirOwnPage) {
  Boot({}, "solo", "facil", "SessionTestEmpty");
  RunFrames(*e, 1);
  const struct {
    GameManager::SocialNetworks network;
    // References into the live session object, so the table holds only while this boot lasts.
    const std::string& link;
  } cases[] = {
      {GameManager::SocialNetworks::FACEBOOK, session()->facebookLink},
      {GameManager::SocialNetworks::TWITTER, session()->twitterLink},
      {GameManager::SocialNetworks::INSTAGRAM, session()->instagramLink},
      {static_cast<GameManager::SocialNetworks>(9), session()->facebookLink},
  };
  for (const auto& c : cases) {
    session()->PressSocialNetworkButton(c.network);
    EXPECT_EQ(e->platform().lastOpenedUrl(), c.link);
  }
  // Were these two links equal, the loop could not tell a wrong page from the right one.
  EXPECT_NE(session()->instagramLink, session()->facebookLink);
}

TEST_F(SessionTest, TranslationFollowsTheLanguageAndFallsBackForUnknownCodes) {
  Boot({"PP_language=ES"}, "solo", "facil", "SessionTestEmpty");
  RunFrames(*e, 1);
  const std::string es = session()->sTraduccion("result_replay");
  // Setting the field is enough; the next lookup must follow it without a reboot.
  session()->language_ = Texts::LanguageCode::EN;
  const std::string en = session()->sTraduccion("result_replay");
  EXPECT_FALSE(es.empty());
  EXPECT_NE(es, en);
  EXPECT_EQ(session()->sTraduccion("no_such_code"), "no_such_code Key Not Found");
}

TEST_F(SessionTest, NoInterstitialWhenTheAdsManagerRefuses) {
  Boot({}, "solo", "facil", "SessionTestEmpty");
  RunFrames(*e, 1);
  // Straight after start the ad network has nothing loaded, so the manager refuses.
  EXPECT_FALSE(session()->MostrarIntersticial());
  // Expects no recorded state at all, which is stricter than a panel that was shown and then
  // hidden.
  EXPECT_EQ(PanelState("ad.interstitial"), std::nullopt);
}

}  // namespace

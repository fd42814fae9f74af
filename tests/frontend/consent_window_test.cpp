// The consent window: who sees it, in which language, and what showing and accepting record.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "frontend/consent_window.h"
#include "frontend/front_fixture.h"

using testing_support::FrontTest;
using testing_support::RunFrames;
using testing_support::RunScript;

namespace {

// Window checks read the window object's own active flag, so they say nothing about its parents.
class GdprTest : public FrontTest {
 protected:
  bool WindowShown() const { return gdpr()->GDPRWindow->activeSelf(); }
};

// Walks through three starts on one set of stored prefs: shown, shown again because nothing was
// accepted, then hidden after accepting.
TEST_F(GdprTest, AUserInTheListSeesItAtEveryStartUntilAccepting) {
  localeCountry = "ES";
  Start({"PP_language=ES"});
  EXPECT_TRUE(WindowShown());
  EXPECT_TRUE(gdpr()->blackCurtain->enabled());
  EXPECT_EQ(PanelState("consent"), true);
  EXPECT_EQ(gdpr()->acceptButtonText->text, "Aceptar");
  EXPECT_EQ(AnalyticsValues("GDPR"), std::vector<std::string>{"Mostrar"});
  // Showing the window must leave this at 0; a 1 here would keep it hidden at the next start.
  EXPECT_EQ(e->prefs().GetInt("GDPR_SHOWN"), 0);

  Restart();
  EXPECT_TRUE(WindowShown());
  // One "Mostrar" rather than two, although the window has now been shown twice: the recorded
  // values begin afresh with each start.
  EXPECT_EQ(AnalyticsValues("GDPR"), std::vector<std::string>{"Mostrar"});

  ASSERT_TRUE(RunScript(*e, "click consent.accept"));
  EXPECT_FALSE(WindowShown());
  EXPECT_FALSE(gdpr()->blackCurtain->enabled());
  EXPECT_EQ(PanelState("consent"), false);
  EXPECT_EQ(AnalyticsValues("GDPR"), (std::vector<std::string>{"Mostrar", "Aceptar"}));
  EXPECT_EQ(StoredPrefs()["GDPR_SHOWN"], 1) << "saved at once";

  Restart();
  EXPECT_FALSE(WindowShown());
  EXPECT_TRUE(AnalyticsValues("GDPR").empty());
}

// The empty string stands for a locale without a country and is treated like an unlisted one.
TEST_F(GdprTest, AUserOutsideTheListNeverSeesItAndIsNotAskedAgain) {
  for (const char* country : {"CH", "US", ""}) {
    localeCountry = country;
    Start();
    EXPECT_FALSE(WindowShown()) << country;
    EXPECT_NE(PanelState("consent"), true) << country;
    EXPECT_TRUE(AnalyticsValues("GDPR").empty()) << country;
    EXPECT_EQ(StoredPrefs()["GDPR_SHOWN"], 1) << country << ": stored on the first start";
    // Once settled, a later start with a listed country does not ask.
    localeCountry = "DE";
    // The stored 1 outranks the country: DE is listed, yet the window stays hidden.
    Restart();
    EXPECT_FALSE(WindowShown()) << country;
    // Each country needs a first start of its own; a 1 left over from the previous pass would hide
    // the window whatever the country.
    std::filesystem::remove(std::filesystem::path(dataDir) / "prefs.json");
  }
}

TEST_F(GdprTest, TheCountryListMatchesExactly) {
  for (const char* yes : {"AT", "ES", "GB", "SE", "DE"}) EXPECT_TRUE(GDPR::IsEuCountry(yes)) << yes;
  // No case folding, trimming or prefix matching: "es", " ES" and "ESP" all fail although "ES"
  // passes.
  for (const char* no : {"es", "Es", "CH", "US", "NO", "ESP", "", " ES"})
    EXPECT_FALSE(GDPR::IsEuCountry(no)) << no;
  // The size catches an added or dropped country that the samples above don't name.
  EXPECT_EQ(GDPR::kCountries.size(), 27u);
}

// The country stays DE so that the window shows in every pass and only the language varies.
TEST_F(GdprTest, LanguagesWithoutTheirOwnTextReadEnglish) {
  struct Case {
    const char* language;
    const char* accept;
    const char* opening;
  };
  const Case cases[] = {
      {"RU", "Accept", "We take the protection"}, {"DE", "Accept", "We take the protection"},
      {"ID", "Accept", "We take the protection"}, {"EN", "Accept", "We take the protection"},
      {"FR", "Acceptez", "Nous prenons"},         {"PT", "Aceite", "Nós levamos"},
      {"IT", "Accettare", "Prendiamo molto"},     {"ES", "Aceptar", "Nos tomamos"},
  };
  for (const Case& c : cases) {
    localeCountry = "DE";
    Start({std::string("PP_language=") + c.language});
    ASSERT_TRUE(WindowShown()) << c.language;
    EXPECT_EQ(gdpr()->acceptButtonText->text, c.accept) << c.language;
    // Searching backwards from position 0 can match only at the very start, so 0 means the body
    // begins with these words.
    EXPECT_EQ(gdpr()->GDPRText->text.rfind(c.opening, 0), 0u) << c.language;
    std::filesystem::remove(std::filesystem::path(dataDir) / "prefs.json");
  }
}

TEST_F(GdprTest, TheBodyEndsWithABlueLinkToThePolicy) {
  const std::string markup = GDPR::BodyMarkup(Texts::LanguageCode::EN);
  const std::string tail = std::string("<link=\"") + GDPR::kPrivacyPolicyUrl +
                           "\"><color=\"blue\">Usage Data Policy.</color></link>";
  // The sizes are unsigned: with a shorter markup the subtraction below would wrap and substr
  // would throw.
  ASSERT_GE(markup.size(), tail.size());
  EXPECT_EQ(markup.substr(markup.size() - tail.size()), tail);
  EXPECT_NE(markup.find("<br><br>"), std::string::npos);
}

TEST_F(GdprTest, ThePolicyLinkOpensThePolicyPage) {
  localeCountry = "IT";
  Start();
  ASSERT_TRUE(RunScript(*e, "click consent.policy"));
  EXPECT_EQ(OpenedLinks(), std::vector<std::string>{GDPR::kPrivacyPolicyUrl});
  EXPECT_TRUE(WindowShown()) << "reading the policy does not accept it";
  // The tap zone lies over the link's words, inside the text's box.
  const auto* zone = gdpr()->policyButton->gameObject().GetComponent<engine::RectTransform>();
  // The bounds reject a zone too narrow to hit or tall enough to cover much of the body.
  EXPECT_GT(zone->sizeDelta.x, 100.0f);
  EXPECT_LT(zone->sizeDelta.y, 200.0f);
  EXPECT_GT(zone->anchoredPosition.y, gdpr()->textSize.y * 0.5f);
}

TEST_F(GdprTest, TheWindowTakesTheTapsMeantForWhatLiesBelow) {
  localeCountry = "FR";
  Start();
  ASSERT_TRUE(RunScript(*e, "click menu.more_games"));
  // Guards back() below, which is undefined on an empty list.
  ASSERT_FALSE(recorder->OfKind("click").empty());
  // The click is still logged, but with "taken" false: the script step succeeds even though the
  // menu button never receives the tap.
  EXPECT_EQ(recorder->OfKind("click").back()["taken"], false);
}

}  // namespace

/*
 * Asks players whose device country is on the kCountries list to accept the data policy, and
 * remembers the answer in the preferences. Start decides from the stored flag and the country, and
 * EnableGDPRWindow then switches curtain and window together. Before showing, SetGDPRTexts fills
 * in the player's language and PlacePolicyButton lays an invisible button over the link words,
 * which only works once the text is set. AcceptGDPR stores the flag and closes the window.
 * BuildConsentWindow creates the objects, hidden, and connects their handlers to the GDPR
 * component on the root.
 */
#include "frontend/consent_window.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/render/painter.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "services/firebase_manager.h"
#include "session/game_manager.h"
#include "session/ui_style.h"

namespace {

// The window's texts. Spanish, French, Portuguese and Italian have their own; everyone else
// reads English.
constexpr GDPR::Textos kEnglish = {
    .title = "Your privacy",
    .accept = "Accept",
    .body =
        "We take the protection of your personal data very seriously so we don’t collect any "
        "sensitive "
        "data. You can play and have fun in a safe way.<br><br>We use identifiers to provide "
        "product "
        "support, analyze errors, offer game statistics and serve relevant ads.<br><br>To "
        "continue, "
        "please accept our ",
    .link = "Usage Data Policy.",
};
// Each body stops in mid-sentence with a trailing space, because BodyMarkup appends the link words
// directly. The adjacent pieces are joined with nothing between them, so each must carry its own
// spaces too.
constexpr GDPR::Textos kSpanish = {
    .title = "Tu privacidad",
    .accept = "Aceptar",
    .body =
        "Nos tomamos muy en serio la protección de tus datos personales, por lo que no recopilamos "
        "datos "
        "confidenciales. Puedes jugar y divertirte de forma segura.<br><br>Usamos identificadores "
        "para "
        "proporcionar soporte técnico, analizar errores, ofrecer estadísticas del juego y mostrar "
        "anuncios relevantes.<br><br>Para continuar, por favor acepta nuestra ",
    .link = "Política de Uso de datos.",
};
constexpr GDPR::Textos kFrench = {
    .title = "Votre vie privée",
    .accept = "Acceptez",
    .body =
        "Nous prenons très au sérieux la protection de vos données personnelles et ne collectons "
        "pas de "
        "données sensibles. Vous pouvez jouer et vous amuser en toute sécurité.<br><br>Nous "
        "utilisons "
        "des identifiants pour fournir un support technique, analyser les erreurs, proposer des "
        "statistiques de jeu et diffuser des annonces pertinentes.<br><br>Pour continuer, acceptez "
        "notre ",
    .link = "politique d’utilisation des données.",
};
constexpr GDPR::Textos kPortuguese = {
    .title = "Sua privacidade",
    .accept = "Aceite",
    .body =
        "Nós levamos a proteção dos seus dados pessoais muito a sério, por isso, não coletamos "
        "dados "
        "confidenciais. Você pode jogar e se divertir de uma maneira segura.<br><br>Usamos "
        "identificadores para fornecer suporte técnico, analisar erros, oferecer estatísticas de "
        "jogos "
        "e exibir anúncios relevantes.<br><br>Para continuar, aceite nossa ",
    .link = "Política de uso de dados.",
};
constexpr GDPR::Textos kItalian = {
    .title = "La tua privacy",
    .accept = "Accettare",
    .body =
        "Prendiamo molto sul serio la protezione dei dati personali, quindi non raccogliamo dati "
        "riservati. Puoi giocare e divertirti in sicurezza.<br><br>Utilizziamo gli identificatori "
        "per "
        "fornire supporto tecnico, analizzare errori, offrire statistiche sui giochi e mostrare "
        "annunci "
        "pertinenti.<br><br>Per continuare, si prega di accettare la nostra ",
    .link = "politica di utilizzo dei dati.",
};

}  // namespace

GDPR::Textos GDPR::TextosFor(Texts::LanguageCode language) {
  switch (language) {
    case Texts::LanguageCode::ES:
      return kSpanish;
    case Texts::LanguageCode::FR:
      return kFrench;
    case Texts::LanguageCode::PT:
      return kPortuguese;
    case Texts::LanguageCode::IT:
      return kItalian;
    // English is the fallback for any language without a table, so the window never comes up
    // without text.
    default:
      return kEnglish;
  }
}

// The link's id is the policy address itself. The onLink handler in BuildConsentWindow compares
// the id it receives with the same constant, so both must go on using it. Only the words from the
// link field are tappable and blue.
std::string GDPR::BodyMarkup(Texts::LanguageCode language) {
  const Textos t = TextosFor(language);
  return std::string(t.body) + "<link=\"" + kPrivacyPolicyUrl + "\"><color=\"blue\">" +
         std::string(t.link) + "</color></link>";
}

// ---- start -----------------------------------------------------------------------------------

void GDPR::Start() {
  engine::Prefs& prefs = engine().prefs();
  // The flag is stored in two cases: the player accepted, or an earlier start found no listed
  // country. Either settles the question for later runs, whatever the locale is by then.
  if (prefs.GetInt(kPrefShown, 0) != 0) {
    EnableGDPRWindow(false);
    return;
  }
  if (IsUserInEurope()) {
    // Nothing is stored here. If the app is closed with the window still open, the next start asks
    // again.
    EnableGDPRWindow(true);
    return;
  }
  EnableGDPRWindow(false);
  prefs.SetInt(kPrefShown, 1);
  prefs.Save();
}

bool GDPR::IsUserInEurope() {
  // Must be set before the loop, since IsEu compares against this member. When the country is
  // unknown the answer is false and no window is shown.
  localeCountry = GetLocaleCode(engine());
  if (!localeCountry) return false;
  for (size_t i = 0; i < kCountries.size(); ++i) {
    if (IsEu(i)) return true;
  }
  return false;
}

bool GDPR::IsEu(size_t i) const {
  // The tests run left to right, so neither an empty country nor an index past the list is ever
  // read. The match is exact, including upper and lower case.
  return localeCountry && i < kCountries.size() && kCountries[i] == *localeCountry;
}

std::optional<std::string> GDPR::GetLocaleCode(engine::Engine& engine) {
  std::string country = engine.platform().LocaleCountry();
  // The platform's empty string becomes nullopt, so callers have a single test for an unknown
  // country.
  if (country.empty()) return std::nullopt;
  return country;
}

void GDPR::EnableGDPRWindow(bool enable) {
  if (enable) {
    // The texts are written at each showing, before the window is activated, so it appears in the
    // language set at that moment.
    SetGDPRTexts();
    if (FirebaseManager::Instance) FirebaseManager::Instance->FirebaseEvent("GDPR", "Mostrar");
  }
  if (blackCurtain) blackCurtain->SetEnabled(enable);
  if (GDPRWindow) GDPRWindow->SetActive(enable);
}

void GDPR::SetGDPRTexts() {
  // Without a game manager the language is taken as English.
  const Texts::LanguageCode language =
      GameManager::Instance ? GameManager::Instance->language_ : Texts::LanguageCode::EN;
  const Textos t = TextosFor(language);
  if (GDPRText) GDPRText->text = BodyMarkup(language);
  if (acceptButtonText) acceptButtonText->text = std::string(t.accept);
  if (titleText) titleText->text = std::string(t.title);
  // Has to follow the new body text, because the link's position depends on how that text wraps.
  PlacePolicyButton();
}

void GDPR::PlacePolicyButton() {
  // A zero width means the builder has not set the text area, and without it the lines cannot be
  // wrapped.
  if (!policyButton || !GDPRText || !textSize.x) return;
  // The button lies over the link's words, so a script (and a finger) can tap the link.
  engine::Painter measurer(nullptr, engine().renderer());
  engine::Rect box;
  bool any = false;
  for (const engine::RichRun& run : GDPRText->Layout(measurer, textSize)) {
    // A negative link index marks plain text; only the runs of the link count towards the box.
    if (run.link < 0) continue;
    if (!any) {
      box = run.box;
    } else {
      // The link may wrap, so the boxes of its runs are merged. For {500, 300, 200, 50} and {0,
      // 350, 180, 50}, right is 700 and bottom 400, giving {0, 300, 700, 100}. Both edges are
      // taken before x and y move; with x already 0, the right edge would come out as 200.
      const float right = std::max(box.x + box.w, run.box.x + run.box.w);
      const float bottom = std::max(box.y + box.h, run.box.y + run.box.h);
      box.x = std::min(box.x, run.box.x);
      box.y = std::min(box.y, run.box.y);
      box.w = right - box.x;
      box.h = bottom - box.y;
    }
    any = true;
  }
  // With no link in the text the button keeps its previous rect.
  if (!any) return;
  const float pad = GDPRText->linkPadding;
  auto* rect = policyButton->gameObject().GetComponent<engine::RectTransform>();
  if (!rect) return;
  // The padding goes on all four sides, hence twice in the size: with a pad of 10, {0, 300, 700,
  // 100} becomes a 720 by 120 rect at (-10, 290).
  rect->Apply(engine::RectSettings::At({0.0f, 0.0f}, {box.x - pad, box.y - pad},
                                       {box.w + 2.0f * pad, box.h + 2.0f * pad}));
}

// ---- buttons ---------------------------------------------------------------------------------

void GDPR::AcceptGDPR() {
  engine::Prefs& prefs = engine().prefs();
  // Saved before the window closes, so the answer is already stored when the player moves on.
  prefs.SetInt(kPrefShown, 1);
  prefs.Save();
  EnableGDPRWindow(false);
  if (FirebaseManager::Instance) FirebaseManager::Instance->FirebaseEvent("GDPR", "Aceptar");
}

// Leaves the window open and the flag untouched: reading the policy does not count as accepting
// it.
void GDPR::OpenPrivacyPolicy() {
  engine().platform().OpenURL(kPrivacyPolicyUrl);
}

// ---- the window ------------------------------------------------------------------------------

void BuildConsentWindow(engine::Engine& e, engine::GameObject& canvasRoot) {
  using engine::RectSettings;
  engine::GameObject* root = engine::CreateUIObject(e, "GDPR", canvasRoot);
  auto* gdpr = root->AddComponent<GDPR>();
  // The curtain dims and swallows taps on everything below while the window shows.
  gdpr->blackCurtain = style::Backdrop(e, *root);
  // Curtain and window both start hidden; Start decides whether they show. The root itself stays
  // active, as it carries the GDPR component.
  gdpr->blackCurtain->SetEnabled(false);

  // Created after the curtain, so it is drawn above it and its buttons are hit first.
  engine::GameObject* window = engine::CreateUIObject(
      e, "GDPRWindow", *root, style::Centered({0.5f, 0.5f}, {}, {940.0f, 1480.0f}));
  window->SetActive(false);
  window->SetPanelId("consent");
  gdpr->GDPRWindow = window;
  style::Card(e, *window, "Back", RectSettings::Stretch());
  style::Card(e, *window, "Band", RectSettings::At({0.5f, 0.0f}, {0.0f, 0.0f}, {940.0f, 200.0f}),
              style::kPlayer1, 56.0f);
  // Covers the band from 140 down to its end at 200 in the same colour, which squares off the
  // rounded lower corners.
  style::Card(e, *window, "BandEdge",
              RectSettings::At({0.5f, 0.0f}, {0.0f, 140.0f}, {940.0f, 60.0f}), style::kPlayer1,
              0.0f);
  gdpr->titleText = style::Label(e, *window, "Title",
                                 RectSettings::At({0.5f, 0.0f}, {0.0f, 30.0f}, {820.0f, 140.0f}),
                                 "", style::kTitle * 0.8f, engine::colors::kWhite);

  // Kept on the component because PlacePolicyButton must lay the text out at the same size as the
  // label. With another width the lines would wrap differently and the button would miss the link.
  gdpr->textSize = {820.0f, 860.0f};
  gdpr->GDPRText = engine::CreateRichLabel(
      e, "GDPRText", *window,
      {.rect = RectSettings::At({0.5f, 0.0f}, {0.0f, 250.0f}, gdpr->textSize),
       .style = {.size = 46.0f,
                 .color = style::kInk,
                 .align = engine::TextAlign::kLeft,
                 .valign = engine::TextVAlign::kTop,
                 .lineSpacing = 1.1f}});
  gdpr->GDPRText->onLink = [gdpr](const std::string& id) {
    // Only the known address is opened; any other id is reported as an error.
    if (id == GDPR::kPrivacyPolicyUrl) {
      gdpr->OpenPrivacyPolicy();
    } else {
      gdpr->engine().ReportError("consent window: unexpected link '" + id + "'");
    }
  };
  // An invisible tap zone over the link (placed once the text is laid out).
  engine::GameObject* zone =
      engine::CreateUIObject(e, "consent.policy", gdpr->GDPRText->gameObject(),
                             RectSettings::At({0.0f, 0.0f}, {}, {1.0f, 1.0f}));
  // As a child of the text, the zone is drawn after it and so hit before it. Once placed, it takes
  // the taps on the link, and onLink serves those that reach the text itself.
  gdpr->policyButton = zone->AddComponent<engine::Button>();
  // The id lets a script find the button and gets its clicks logged, which buttons without one are
  // not.
  gdpr->policyButton->id = "consent.policy";
  gdpr->policyButton->onClick = [gdpr] { gdpr->OpenPrivacyPolicy(); };

  engine::Button* accept =
      style::PillButton(e, *window, "consent.accept",
                        RectSettings::At({0.5f, 1.0f}, {0.0f, -60.0f}, {560.0f, 160.0f}), " ",
                        style::kGreen, [gdpr] { gdpr->AcceptGDPR(); });
  // The label is created with a single space; SetGDPRTexts puts the translated word in through
  // this pointer and skips it when null.
  gdpr->acceptButtonText = accept->gameObject().GetComponentInChildren<engine::Text>(true);
}

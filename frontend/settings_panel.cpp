/*
 * Builds the settings panel as a hidden object tree and runs its controller. BuildSettingsPanel
 * creates the widgets, gives the controller pointers to the ones it must update, and binds the
 * buttons to its methods. The sound, music and language handlers change the audio manager or the
 * session first and then redraw from that state, so the panel keeps no copy of a setting. Opening
 * and closing share closing_ and closeRoutine_: CerrarSettings starts a delayed hide, and Mostrar
 * can cancel it.
 */
#include "frontend/settings_panel.h"

#include "audio/audio_manager.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "frontend/more_games.h"
#include "localisation/text_codes.h"
#include "services/ads/admob_ads_manager.h"
#include "services/android_rate.h"
#include "session/game_manager.h"
#include "session/ui_style.h"

namespace {

using engine::GameObject;
using engine::RectSettings;
using engine::Vec2;
namespace tc = text_codes;

// With no audio manager the click is skipped, so the handlers can call this without a check of
// their own.
void PlayClick() {
  if (AudioManager::Instance)
    AudioManager::Instance->PlaySound(AudioManager::Instance->audioClick, 1.0f, true);
}

// Index 0 gets the opposite of `on`, so of two existing markers exactly one ends up active. A null
// marker is skipped.
void ShowMarker(const std::array<GameObject*, 2>& markers, bool on) {
  if (markers[1]) markers[1]->SetActive(on);
  if (markers[0]) markers[0]->SetActive(!on);
}

}  // namespace

// ---- Ctrl_Settings ---------------------------------------------------------------------------

void Ctrl_Settings::OnEnable() {
  // The markers and the label are refreshed once per load of the scene; afterwards the panel's
  // own buttons keep them current.
  if (refreshed_) return;
  refreshed_ = true;
  ActualizarSonido();
  ActualizarMusica();
  ActualizarIdioma();
  if (txtVersion) txtVersion->text = "v " + engine().platform().AppVersion();
}

// The key and the gamepad button are ignored while the exit animation plays.
void Ctrl_Settings::Update() {
  if (!closing_ && (engine().input().backPressed() || engine().input().padBackPressed()))
    CerrarSettings();
}

void Ctrl_Settings::Mostrar() {
  // A pending hide has to be stopped, or it would deactivate the reopened panel when its 0.6 s ran
  // out.
  if (closing_) {
    StopCoroutine(closeRoutine_);
    closing_ = false;
  }
  auto* animator = GetComponent<engine::Animator>();
  // A trigger left over from the cancelled close could still fire the transition to Out and send
  // the reopened panel back into its exit.
  if (animator) animator->ResetTrigger(kTriggerOut);
  // Must be read before SetActive(true), after which the answer would be the same in both cases.
  // It is also true for a panel that is open and not closing, whose entrance then plays again.
  const bool wasShown = gameObject().activeSelf();
  gameObject().SetActive(true);
  // Shown again before it had hidden: play the entrance over the half-finished exit.
  if (wasShown && animator) animator->Play("In");
}

// Returns early when a close is already running or the panel is not active, so a double tap starts
// one routine and sounds one click.
void Ctrl_Settings::CerrarSettings() {
  if (closing_ || !isActiveAndEnabled()) return;
  closing_ = true;
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger(kTriggerOut);
  // The id is kept for Mostrar, which uses it only while closing_ is true.
  closeRoutine_ = StartCoroutine(EsperarCerrar());
  PlayClick();
}

engine::Routine Ctrl_Settings::EsperarCerrar() {
  co_await engine::WaitSeconds(kCloseSeconds);
  // The flag drops before the object goes inactive, so whatever reacts to the deactivation already
  // sees closing() as false.
  closing_ = false;
  gameObject().SetActive(false);
}

// The volume flag flips before the click is requested, so the request is made under the new
// setting.
void Ctrl_Settings::ClickSonido() {
  if (AudioManager* audio = AudioManager::Instance) audio->SetVolume(!audio->volume_);
  ActualizarSonido();
  PlayClick();
}

void Ctrl_Settings::ClickMusica() {
  if (AudioManager* audio = AudioManager::Instance) audio->SetMusicaOn(!audio->musicaON_);
  ActualizarMusica();
  PlayClick();
}

void Ctrl_Settings::ClickCambiarIdioma(int dir) {
  GameManager* session = GameManager::Instance;
  // An empty list has to stop here: the wrap below would turn it into index 0 or -1, both outside
  // the vector.
  if (!session || lIdiomas.empty()) {
    engine().ReportError("settings: no session or no languages to choose from");
    return;
  }
  const int count = static_cast<int>(lIdiomas.size());
  // If the session's language is not in the list, this stays 0 and the step is taken from the
  // first entry.
  int a = 0;
  for (int i = 0; i < count; ++i) {
    if (lIdiomas[static_cast<size_t>(i)] == session->language_) a = i;
  }
  // A step past either end lands on the opposite end. With 8 entries, index 7 and dir 1 give 8,
  // which becomes 0; index 0 and dir -1 give -1, which becomes 7.
  int n = a + dir;
  if (n >= count) n = 0;
  if (n < 0) n = count - 1;
  session->language_ = lIdiomas[static_cast<size_t>(n)];
  engine::Prefs& prefs = engine().prefs();
  // The choice is stored as the language's code name, not its position, so reordering lIdiomas
  // does not change what a saved value means.
  prefs.SetString(GameManager::PP_language,
                  std::string(Texts::LanguageCodeName(session->language_)));
  prefs.Save();
  ActualizarIdioma();
  PlayClick();
}

void Ctrl_Settings::ClickMoreGames() {
  PlayClick();
  // The ads manager is told before the page opens, because OpenURL can put the app in the
  // background.
  if (Brackwyn::AdmobAdsManager* ads = Brackwyn::AdmobAdsManager::Instance)
    ads->SetAppPausedInternally();
  engine().platform().OpenURL(moreGamesAndroid);
}

void Ctrl_Settings::ClickRate() {
  PlayClick();
  if (AndroidRate::Instance) {
    AndroidRate::Instance->RateAndroid();
  } else {
    engine().ReportError("settings: no rating component to start the review flow");
  }
}

// Without a session the press only sounds the click and, unlike ClickRate, reports no error. The
// other two social handlers work the same way.
void Ctrl_Settings::PressFacebookButton() {
  if (GameManager::Instance)
    GameManager::Instance->PressSocialNetworkButton(GameManager::SocialNetworks::FACEBOOK);
  PlayClick();
}

void Ctrl_Settings::PressTwitterButton() {
  if (GameManager::Instance)
    GameManager::Instance->PressSocialNetworkButton(GameManager::SocialNetworks::TWITTER);
  PlayClick();
}

void Ctrl_Settings::PressInstagramButton() {
  if (GameManager::Instance)
    GameManager::Instance->PressSocialNetworkButton(GameManager::SocialNetworks::INSTAGRAM);
  PlayClick();
}

// With no audio manager the condition is false, so the Off marker shows.
void Ctrl_Settings::ActualizarSonido() {
  ShowMarker(aSonidoOp, AudioManager::Instance && AudioManager::Instance->volume_);
}

void Ctrl_Settings::ActualizarMusica() {
  ShowMarker(aMusicaOp, AudioManager::Instance && AudioManager::Instance->musicaON_);
}

void Ctrl_Settings::ActualizarIdioma() {
  if (!txtIdioma || !GameManager::Instance) return;
  // The two lists are paired by index and the loop stops at the shorter one. A language with no
  // match leaves the label's text as it was.
  for (size_t i = 0; i < lIdiomas.size() && i < aIdiomas.size(); ++i) {
    if (lIdiomas[i] == GameManager::Instance->language_) txtIdioma->text = aIdiomas[i];
  }
}

// ---- the panel's widgets ---------------------------------------------------------------------

namespace {

constexpr float kCardWidth = 940.0f;
constexpr float kCardHeight = 1640.0f;
// Centred on the card, a row leaves (940 - 820) / 2 = 60 units free on each side.
constexpr float kRowWidth = 820.0f;

/// A round icon button (the picture fills it, tinted white over a coloured disc).
engine::Button* IconButton(engine::Engine& e, GameObject& parent, const std::string& id,
                           const RectSettings& rect, const char* art, engine::Color color,
                           std::function<void()> onClick) {
  engine::Button* button = style::PillButton(e, parent, id, rect, "", color, std::move(onClick));
  // The margin follows the button's width on both axes, which suits square buttons: a 150-unit
  // arrow gets 27 units. The icon ignores raycasts so that taps reach the button.
  engine::CreateImage(e, "Icon", button->gameObject(),
                      {.rect = RectSettings::Stretch(rect.sizeDelta.x * 0.18f),
                       .sprite = e.renderer().sprites().Load(art),
                       .raycastTarget = false});
  return button;
}

/// Keeps a button's label on one line, shrinking it to fit `width` canvas units when needed.
void FitOneLine(engine::Button& button, float size, float width) {
  auto* label = button.gameObject().GetComponentInChildren<engine::Text>(true);
  if (!label) return;
  label->style.size = size;
  // The label may shrink to 60% of its size: 52 goes down to 31.2 at the least, 42 to 25.2.
  label->style.minSize = size * 0.6f;
  label->style.wrap = false;
  // The label's box is narrowed to `width` while keeping the button's height, so the text is
  // fitted inside side margins instead of running to the button's edges.
  if (auto* rect = label->gameObject().GetComponent<engine::RectTransform>()) {
    rect->Apply(style::Centered(
        {0.5f, 0.5f}, {},
        {width, button.gameObject().GetComponent<engine::RectTransform>()->sizeDelta.y}));
  }
}

/// One switch row: its title on the left, and on the right a button whose two markers (off, on)
/// each show an icon and the word Off or On.
std::array<GameObject*, 2> SwitchRow(engine::Engine& e, GameObject& card, float y,
                                     const char* titleCode, const std::string& id,
                                     const char* artOff, const char* artOn,
                                     std::function<void()> onClick) {
  GameObject* row = engine::CreateUIObject(
      e, id, card, RectSettings::At({0.5f, 0.0f}, {0.0f, y}, {kRowWidth, 170.0f}));
  style::CodeLabel(e, *row, "Title", RectSettings::At({0.0f, 0.5f}, {0.0f, 0.0f}, {380.0f, 140.0f}),
                   titleCode, style::kBody)
      ->style.align = engine::TextAlign::kLeft;
  engine::Button* button =
      style::PillButton(e, *row, id, RectSettings::At({1.0f, 0.5f}, {0.0f, 0.0f}, {400.0f, 150.0f}),
                        "", style::kGreen, std::move(onClick));
  std::array<GameObject*, 2> markers{};
  // The order must stay off, then on, because ShowMarker picks the markers by index.
  const struct {
    const char* art;
    const char* code;
    engine::Color color;
  } looks[2] = {{artOff, tc::kSettingsOff, style::kGrey}, {artOn, tc::kSettingsOn, style::kGreen}};
  for (size_t i = 0; i < 2; ++i) {
    // Neither marker is hidden here; the refresh on the panel's first OnEnable chooses which one
    // shows.
    GameObject* marker = engine::CreateUIObject(e, i == 0 ? "Off" : "On", button->gameObject());
    // Each state brings its own background, so the row changes colour without touching the button.
    // The radius of 75 is half the button's height of 150, which rounds the ends fully.
    engine::CreateImage(e, "Back", *marker,
                        {.color = looks[i].color, .cornerRadius = 75.0f, .raycastTarget = false});
    engine::CreateImage(e, "Icon", *marker,
                        {.rect = RectSettings::At({0.0f, 0.5f}, {28.0f, 0.0f}, {110.0f, 110.0f}),
                         .sprite = e.renderer().sprites().Load(looks[i].art),
                         .raycastTarget = false});
    style::CodeLabel(e, *marker, "Word",
                     RectSettings::At({1.0f, 0.5f}, {-24.0f, 0.0f}, {230.0f, 120.0f}),
                     looks[i].code, style::kButton, engine::colors::kWhite)
        ->style.wrap = false;
    markers[i] = marker;
  }
  return markers;
}

}  // namespace

Ctrl_Settings* BuildSettingsPanel(engine::Engine& e, GameObject& canvasRoot) {
  GameObject* go = engine::CreateUIObject(e, "Settings", canvasRoot, RectSettings::Stretch());
  // Deactivated before the controller is added, so that OnEnable runs only once Mostrar shows the
  // panel, when the markers, lists and labels it reads are in place.
  go->SetActive(false);
  go->SetPanelId("settings");
  // The opening and closing clips animate the panel's alpha, which this group applies to
  // everything under it.
  go->AddComponent<engine::CanvasGroup>();
  style::Backdrop(e, *go);
  // The content hangs from its own object because the clips scale "Card" by name while the
  // backdrop keeps its size. Renaming it means changing both clips.
  GameObject* card = engine::CreateUIObject(
      e, "Card", *go, style::Centered({0.5f, 0.5f}, {}, {kCardWidth, kCardHeight}));
  style::Card(e, *card, "Back", RectSettings::Stretch());
  auto* settings = go->AddComponent<Ctrl_Settings>();

  // Vertical offsets grow downwards: 50 from anchor 0 puts the title 50 units below the card's
  // top, and -16 from anchor 1 puts the version 16 units above its bottom.
  style::CodeLabel(e, *card, "Title",
                   RectSettings::At({0.5f, 0.0f}, {0.0f, 50.0f}, {540.0f, 140.0f}),
                   tc::kMenuSettings, style::kTitle)
      ->style.wrap = false;
  style::PillButton(e, *card, "settings.close",
                    RectSettings::At({1.0f, 0.0f}, {-40.0f, 50.0f}, {130.0f, 130.0f}), "X",
                    style::kPlayer2, [settings] { settings->CerrarSettings(); });

  // Language: the arrows cycle through every language the text table has, each shown by its
  // own name.
  settings->lIdiomas.assign(Texts::kAllLanguageCodes.begin(), Texts::kAllLanguageCodes.end());
  // These names must follow the order of Texts::kAllLanguageCodes, copied just above. A new
  // language needs its name at the same position, or the label will show the wrong name or keep
  // the previous one.
  settings->aIdiomas = {"English", "Español", "Français", "Português",
                        "Русский", "Deutsch", "Italiano", "Bahasa Indonesia"};
  style::CodeLabel(e, *card, "LanguageTitle",
                   RectSettings::At({0.5f, 0.0f}, {0.0f, 230.0f}, {kRowWidth, 90.0f}),
                   tc::kSettingsLanguage, style::kBody, style::kGrey);
  GameObject* lang = engine::CreateUIObject(
      e, "Language", *card, RectSettings::At({0.5f, 0.0f}, {0.0f, 330.0f}, {kRowWidth, 150.0f}));
  style::Card(e, *lang, "Back", RectSettings::Stretch(), style::kPlayer1.WithAlpha(0.12f), 75.0f);
  IconButton(e, *lang, "settings.lang_prev",
             style::Centered({0.0f, 0.5f}, {75.0f, 0.0f}, {150.0f, 150.0f}), "back_arrow",
             style::kPlayer1, [settings] { settings->ClickCambiarIdioma(-1); });
  engine::Button* next =
      IconButton(e, *lang, "settings.lang_next",
                 style::Centered({1.0f, 0.5f}, {-75.0f, 0.0f}, {150.0f, 150.0f}), "back_arrow",
                 style::kPlayer1, [settings] { settings->ClickCambiarIdioma(1); });
  // Both arrows use the same picture, so the whole button is turned half a circle to point
  // forward.
  next->transform().localRotation = 180.0f;
  settings->txtIdioma =
      style::Label(e, *lang, "Idioma", style::Centered({0.5f, 0.5f}, {}, {500.0f, 140.0f}), "",
                   style::kButton, style::kInk);

  settings->aSonidoOp = SwitchRow(e, *card, 540.0f, tc::kSettingsSound, "settings.sound",
                                  "sound_off", "sound_on", [settings] { settings->ClickSonido(); });
  settings->aMusicaOp = SwitchRow(e, *card, 730.0f, tc::kSettingsMusic, "settings.music",
                                  "music_off", "music_on", [settings] { settings->ClickMusica(); });

  // Links: rating and the maker's developer page, then the promoted app.
  settings->moreGamesAndroid = "https://play.google.com/store/apps/dev?id=Pinwick+Games";
  for (engine::Button* b :
       {style::CodeButton(e, *card, "settings.rate",
                          RectSettings::At({0.0f, 0.0f}, {60.0f, 940.0f}, {400.0f, 140.0f}),
                          tc::kSettingsRate, style::kGold, [settings] { settings->ClickRate(); }),
        style::CodeButton(e, *card, "settings.developer",
                          RectSettings::At({1.0f, 0.0f}, {-60.0f, 940.0f}, {400.0f, 140.0f}),
                          tc::kSettingsMoreGames, style::kPurple,
                          [settings] { settings->ClickMoreGames(); })}) {
    // Translated captions shrink instead of wrapping; 340 units leave 30 free on each side of a
    // 400-unit button.
    FitOneLine(*b, 52.0f, 340.0f);
  }
  engine::Button* promo = BuildMoreGamesButton(
      e, *card, RectSettings::At({0.5f, 0.0f}, {0.0f, 1110.0f}, {kRowWidth, 200.0f}),
      "settings.more_games");
  // The capture copies the handler BuildMoreGamesButton installed before the assignment replaces
  // it. Reading promo->onClick inside the lambda instead would make it call itself.
  promo->onClick = [open = promo->onClick] {
    PlayClick();
    open();
  };

  // Social pages.
  style::CodeLabel(e, *card, "FollowUs",
                   RectSettings::At({0.5f, 0.0f}, {0.0f, 1330.0f}, {kRowWidth, 80.0f}),
                   tc::kSettingsFollowUs, style::kBody, style::kGrey);
  const struct {
    const char* id;
    const char* label;
    engine::Color color;
    void (Ctrl_Settings::*press)();
    float anchor;
  } socials[] = {
      {"settings.facebook", "Facebook", engine::Color::Hex(0x1877F2),
       &Ctrl_Settings::PressFacebookButton, 0.0f},
      {"settings.twitter", "Twitter", engine::Color::Hex(0x1D9BF0),
       &Ctrl_Settings::PressTwitterButton, 0.5f},
      {"settings.instagram", "Instagram", engine::Color::Hex(0xD62976),
       &Ctrl_Settings::PressInstagramButton, 1.0f},
  };
  for (const auto& s : socials) {
    // The member pointer is copied so that the lambda holds its own value; the table is local and
    // gone by the time a button is pressed.
    auto press = s.press;
    // Anchors 0, 0.5 and 1 give offsets of 60, 0 and -60, which lines the outer buttons up with
    // the edges of the rows above.
    const float x =
        (s.anchor - 0.5f) * -120.0f;  // keeps the outer buttons inside the card's margin
    engine::Button* b = style::PillButton(
        e, *card, s.id, RectSettings::At({s.anchor, 0.0f}, {x, 1420.0f}, {254.0f, 110.0f}), s.label,
        s.color, [settings, press] { (settings->*press)(); });
    FitOneLine(*b, 42.0f, 214.0f);
  }

  // OnEnable writes the version into this label the first time the panel is shown.
  settings->txtVersion = style::Label(
      e, *card, "Version", RectSettings::At({0.5f, 1.0f}, {0.0f, -16.0f}, {400.0f, 60.0f}), "",
      36.0f, style::kGrey, false);

  // The panel fades and pops in; "HUDsettings_OUT" fades it out in the 0.6 s before it hides.
  auto* animator = go->AddComponent<engine::Animator>();
  // The fade is complete at 0.2 s while the card grows until 0.3 s, and kOutBack carries it
  // slightly past full size before it settles.
  engine::AnimClip in =
      engine::AnimClip::Make(0.3f)
          .Alpha("", {{0.0f, 0.0f}, {0.2f, 1.0f}})
          .Scale("Card", {{0.0f, {0.85f, 0.85f}}, {0.3f, {1.0f, 1.0f}}}, engine::Ease::kOutBack);
  // Sharing kCloseSeconds keeps the clip as long as the wait in EsperarCerrar. The panel is fully
  // faded at 0.5 s, 0.1 s before it is hidden; a constant below 0.5 would cut the fade short.
  engine::AnimClip out =
      engine::AnimClip::Make(Ctrl_Settings::kCloseSeconds)
          .Alpha("", {{0.0f, 1.0f}, {0.1f, 1.0f}, {0.5f, 0.0f}})
          .Scale("Card", {{0.0f, {1.0f, 1.0f}}, {0.5f, {0.8f, 0.8f}}}, engine::Ease::kIn);
  // Mostrar plays this state by name, so the two strings must match.
  animator->AddState("In", in);
  animator->AddState("Out", out);
  // Starting from any state lets a close requested during the entrance take effect too. No
  // transition leads back to In, which is why Mostrar has to call Play for a panel caught in its
  // exit.
  animator->AddAnyStateTransition(
      "Out", {.conditions = {engine::Condition::Trigger(Ctrl_Settings::kTriggerOut)}});
  return settings;
}

/*
 * Builds the widgets of the match overlays and of the tutorial, and ties them to the components
 * that run them. BuildMatchUI makes one canvas per match and fills it with scoreboard, pause
 * panel, countdown and result screen; each builder leaves its component or object in a field of
 * the Game, which is how the match reaches it later. The panels start switched off, and their
 * animators run on real time because the match clock is stopped while they show. Object names
 * double as animation paths and trigger names link to match_screens.cpp, so neither can be renamed
 * alone. The tutorial has a canvas of its own that outlives the scene.
 */
#include "session/match_ui.h"

#include "audio/sound_bank.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/render/render_system.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "localisation/set_text.h"
#include "localisation/text_codes.h"
#include "session/ctrl_tutorial.h"
#include "session/game.h"
#include "session/game_catalogue.h"
#include "session/game_manager.h"
#include "session/match_screens.h"
#include "session/party.h"
#include "session/ui_style.h"

namespace {

using engine::AnimClip;
using engine::Ease;
using engine::GameObject;
using engine::RectSettings;
using engine::Vec2;
namespace tc = text_codes;

GameObject* Panel(engine::Engine& e, GameObject& parent, const std::string& name,
                  const RectSettings& rect) {
  return engine::CreateUIObject(e, name, parent, rect);
}

/// A copy of `rect` turned to face the far player.
GameObject* FarSide(GameObject* object) {
  // Turns the object itself and hands the same pointer back; its children turn with it, so they
  // can be laid out as if upright.
  object->transform().localRotation = 180.0f;
  return object;
}

// ---- scoreboard ---------------------------------------------------------------------------

void BuildScoreboard(engine::Engine& e, GameObject& root, Game& game,
                     const MatchUISettings& settings) {
  // The vertical anchor comes from the game's settings, so a scene can move the board along the
  // right edge, away from its own controls.
  const float y = settings.scoreboardY;
  GameObject* board =
      Panel(e, root, "Scoreboard", RectSettings::At({1.0f, y}, {-20.0f, 0.0f}, {150.0f, 260.0f}));
  style::Card(e, *board, "Back", RectSettings::Stretch(), style::kInk.WithAlpha(0.85f), 75.0f);
  auto* sb = board->AddComponent<Ctrl_Scoreboard>();
  // Player 2's score faces the far player; against the CPU nobody sits there, so the lone player
  // reads both scores upright.
  const GameManager* session = GameManager::Instance;
  // No session is treated as two players, the same default that SessionSetup uses.
  const bool farPlayer = !session || session->modoJuegoAct == GameManager::modoJuego::players2;
  // Vertical anchors grow downwards, so 0.26 of the 260-unit board puts player 2's centre about 68
  // units from the top and 0.74 puts player 1's at about 192. The 120-unit boxes then lie on
  // either side of the dividing line at 130.
  GameObject* p2 = Panel(e, *board, "P2", style::Centered({0.5f, 0.26f}, {}, {150.0f, 120.0f}));
  if (farPlayer) FarSide(p2);
  GameObject* p1 = Panel(e, *board, "P1", style::Centered({0.5f, 0.74f}, {}, {150.0f, 120.0f}));
  engine::Text* t1 =
      style::Label(e, *p1, "Score", RectSettings::Stretch(), "0", 88.0f, style::kPlayer1);
  engine::Text* t2 =
      style::Label(e, *p2, "Score", RectSettings::Stretch(), "0", 88.0f, style::kPlayer2);
  style::Card(e, *board, "Line", RectSettings::At({0.5f, 0.5f}, {}, {90.0f, 6.0f}),
              style::kPaper.WithAlpha(0.6f), 3.0f);
  // The order matters: ActualizarPuntos writes lPuntos[i] into label i, so player 1's label must
  // come first.
  sb->lTxtPuntos = {t1, t2};
  party::DecorateScoreboard(e, *board, *t1, *t2, settings.nameTagsBeside);
  game.scoreboard = sb;
}

// ---- countdown ----------------------------------------------------------------------------

constexpr float kBeatStart = 0.3f;  // the sound starts 0.3 s after the trigger
constexpr float kBeat = 0.8f;
constexpr float kCountdownLength = kBeatStart + 4 * kBeat - 0.1f;

void BuildCountdown(engine::Engine& e, GameObject& root, Game& game) {
  GameObject* go = Panel(e, root, "Countdown", RectSettings::Stretch());
  // Switched off before Ctrl_Countdown is added, because that component's OnEnable starts the
  // count; activating the object later is what sets it going.
  go->SetActive(false);
  go->SetPanelId("countdown");
  engine::CreateImage(e, "Backdrop", *go,
                      {.color = style::kInk.WithAlpha(0.35f), .raycastTarget = false});

  // The last label is empty because SetText fills it in from its text code; the digits need no
  // translation.
  const std::string labels[4] = {"3", "2", "1", ""};
  // These names are also the paths the clips below animate, so the objects and the tracks share
  // this one array.
  const char* names[4] = {"N3", "N2", "N1", "Go"};
  const engine::Color colors[4] = {style::kPlayer2, style::kOrange, style::kGold, style::kGreen};
  for (int i = 0; i < 4; ++i) {
    GameObject* number = Panel(e, *go, names[i], RectSettings::Stretch());
    // Each step is built twice, upright in the lower half at 0.72 and turned in the upper half at
    // 0.28. Both copies sit under one parent, so a single track shows and scales them together.
    for (int side = 0; side < 2; ++side) {
      GameObject* holder =
          Panel(e, *number, side == 0 ? "Near" : "Far",
                style::Centered({0.5f, side == 0 ? 0.72f : 0.28f}, {}, {900.0f, 420.0f}));
      if (side == 1) FarSide(holder);
      engine::TextStyle ts{.size = i == 3 ? 220.0f : 320.0f,
                           .color = colors[i],
                           .bold = true,
                           .minSize = 80.0f,
                           .outline = style::kInk,
                           .outlineWidth = 12.0f};
      engine::Text* text =
          engine::CreateLabel(e, "Text", *holder, {.text = labels[i], .style = ts});
      if (i == 3) text->gameObject().AddComponent<SetText>(tc::kCountdownGo);
    }
  }

  auto* countdown = go->AddComponent<Ctrl_Countdown>();
  countdown->audio_Countdown = SoundBank::Get().audio_Countdown;
  auto* animator = go->AddComponent<engine::Animator>();
  // EsperarIniciar sets the time scale to zero just before it fires the trigger. On game time the
  // count would freeze and Terminar would never be reached.
  animator->updateMode = engine::AnimatorUpdateMode::kRealTime;

  AnimClip idle = AnimClip::Make(0.1f);
  AnimClip count = AnimClip::Make(kCountdownLength);
  for (int i = 0; i < 4; ++i) {
    // Step i starts here: for i = 2, the digit 1, that is 0.3 + 2 × 0.8 = 1.9 s.
    const float on = kBeatStart + i * kBeat;
    idle.Active(names[i], {{0.0f, false}});
    // A digit goes off at the moment the next one comes on, for example the 3 at 1.1 s when the 2
    // appears. The last step has no off key, since Terminar hides the whole overlay at the end.
    if (i < 3) {
      count.Active(names[i], {{0.0f, false}, {on, true}, {on + kBeat, false}});
    } else {
      count.Active(names[i], {{0.0f, false}, {on, true}});
    }
    // Each step pops from 0.3 to full size in 0.3 s, then swells slowly to 1.1 and gets there 0.1
    // s before its time is up.
    count.Scale(names[i],
                {{on, {0.3f, 0.3f}}, {on + 0.3f, {1.0f, 1.0f}}, {on + kBeat - 0.1f, {1.1f, 1.1f}}},
                Ease::kOutBack);
  }
  // This event is the one link from the animation back to the match: without it the clock would
  // stay stopped and iniciado would stay false. The raw pointer is sound because the component
  // sits on the same object as the animator.
  count.Event(kCountdownLength, [countdown] { countdown->Terminar(); });
  animator->AddState("Idle", idle);
  animator->AddState("Count", count);
  animator->AddAnyStateTransition("Count", {.conditions = {engine::Condition::Trigger("iniciar")}});
  game.countdown = countdown;
}

// ---- pause ----------------------------------------------------------------------------------

void BuildPause(engine::Engine& e, GameObject& root, Game& game, engine::Button*& pauseButton,
                engine::Button*& continueButton) {
  // The handler keeps a reference to the game, so the game has to live as long as this button. The
  // button stands at the middle of the left edge and is returned through the parameter for
  // MatchPauseControl.
  pauseButton = style::PillButton(
      e, root, "match.pause", RectSettings::At({0.0f, 0.5f}, {20.0f, 0.0f}, {130.0f, 130.0f}), "II",
      style::kInk.WithAlpha(0.85f), [&game] { game.CLickPausa(); });
  // Back and Start pause the match; the menu focus keeps to the overlays.
  pauseButton->focusable = false;

  GameObject* go = Panel(e, root, "Pausa", RectSettings::Stretch());
  // It must be off before Ctrl_Pausa is added, as that component stops the clock whenever it is
  // enabled.
  go->SetActive(false);
  go->SetPanelId("pause");
  // The group lets the clips fade the whole panel with a single alpha track on the root, whose
  // path is the empty string.
  go->AddComponent<engine::CanvasGroup>();
  style::Backdrop(e, *go);
  GameObject* card = Panel(e, *go, "Card", RectSettings::At({0.5f, 0.5f}, {}, {820.0f, 1080.0f}));
  style::Card(e, *card, "Back", RectSettings::Stretch());
  style::CodeLabel(e, *card, "Title",
                   RectSettings::At({0.5f, 0.0f}, {0.0f, 60.0f}, {700.0f, 140.0f}), tc::kPauseTitle,
                   style::kTitle);
  auto* pausa = go->AddComponent<Ctrl_Pausa>();
  // Holding the handler as a member pointer lets one loop build all four buttons from the table; a
  // new entry needs an id, a text code, a colour and a Ctrl_Pausa method.
  struct Entry {
    const char* id;
    const char* code;
    engine::Color color;
    void (Ctrl_Pausa::*click)();
  };
  const Entry entries[] = {
      {"pause.continue", tc::kPauseContinue, style::kGreen, &Ctrl_Pausa::ClickContinuar},
      {"pause.restart", tc::kPauseRestart, style::kOrange, &Ctrl_Pausa::ClickRestart},
      {"pause.home", tc::kPauseHome, style::kPlayer1, &Ctrl_Pausa::ClickHome},
      {"pause.tutorial", tc::kPauseTutorial, style::kPurple, &Ctrl_Pausa::ClickTutorial},
  };
  // The buttons start at 280, 470, 660 and 850, so 40 units separate them and the last ends at
  // 1000, inside the 1080-unit card. A fifth would run past its edge.
  float y = 280.0f;
  for (const Entry& entry : entries) {
    // Copied so that the lambda holds the pointer itself; entries is a local array and is gone by
    // the time a button is pressed.
    auto click = entry.click;
    engine::Button* button = style::CodeButton(
        e, *card, entry.id, RectSettings::At({0.5f, 0.0f}, {0.0f, y}, {620.0f, 150.0f}), entry.code,
        entry.color, [pausa, click] { (pausa->*click)(); });
    // The continue button is recognised by its handler, not by its place, so the table can be
    // reordered freely.
    if (entry.click == &Ctrl_Pausa::ClickContinuar) continueButton = button;
    y += 190.0f;
  }

  auto* animator = go->AddComponent<engine::Animator>();
  animator->updateMode = engine::AnimatorUpdateMode::kRealTime;
  AnimClip in = AnimClip::Make(0.3f)
                    .Alpha("", {{0.0f, 0.0f}, {0.2f, 1.0f}})
                    .Scale("Card", {{0.0f, {0.8f, 0.8f}}, {0.3f, {1.0f, 1.0f}}}, Ease::kOutBack);
  // Keep this clip shorter than the 0.4 s that EsperarCerrar waits, or the panel would vanish in
  // the middle of its fade.
  AnimClip out = AnimClip::Make(0.3f)
                     .Alpha("", {{0.0f, 1.0f}, {0.3f, 0.0f}})
                     .Scale("Card", {{0.0f, {1.0f, 1.0f}}, {0.3f, {0.85f, 0.85f}}}, Ease::kIn);
  animator->AddState("In", in);
  animator->AddState("Out", out);
  animator->AddAnyStateTransition("Out", {.conditions = {engine::Condition::Trigger("Pause_Out")}});
  game.goPausa = go;
}

// ---- result ---------------------------------------------------------------------------------

struct BadgeLook {
  // name is the state's object, code its text code and art the sprite to load.
  const char* name;
  const char* code;
  const char* art;
  engine::Color color;
};

// The order win, draw, lose is relied on by Badge, which assigns its three state pointers by
// index.
constexpr BadgeLook kBadges[3] = {
    {"Ganar", tc::kResultYouWin, "badge_win", style::kGold},
    {"Empatar", tc::kResultDraw, "badge_draw", style::kGreen},
    {"Perder", tc::kResultYouLose, "badge_lose", style::kGrey},
};

// All three outcomes are built in advance and left hidden; SetEstado later shows the one that
// applies. With far set the whole badge turns, picture and text included.
Ctrl_PlayerResultado* Badge(engine::Engine& e, GameObject& parent, const std::string& name,
                            const RectSettings& rect, bool far) {
  GameObject* go = Panel(e, parent, name, rect);
  if (far) FarSide(go);
  auto* badge = go->AddComponent<Ctrl_PlayerResultado>();
  GameObject* states[3];
  for (int i = 0; i < 3; ++i) {
    GameObject* state = Panel(e, *go, kBadges[i].name, RectSettings::Stretch());
    style::Card(e, *state, "Back", RectSettings::Stretch(), kBadges[i].color, 64.0f);
    engine::CreateImage(e, "Art", *state,
                        {.rect = RectSettings::At({0.5f, 0.0f}, {0.0f, 30.0f}, {300.0f, 300.0f}),
                         .sprite = e.renderer().sprites().Load(kBadges[i].art),
                         .preserveAspect = true,
                         .aspectRatio = 1.0f,
                         .raycastTarget = false});
    style::CodeLabel(e, *state, "Text",
                     RectSettings::At({0.5f, 1.0f}, {0.0f, -30.0f}, {760.0f, 150.0f}),
                     kBadges[i].code, 100.0f, style::kInk);
    state->SetActive(false);
    states[i] = state;
  }
  badge->goGanar = states[0];
  badge->goEmpatar = states[1];
  badge->goPerder = states[2];
  return badge;
}

void BuildResult(engine::Engine& e, GameObject& root, Game& game) {
  GameObject* go = Panel(e, root, "Resultado", RectSettings::Stretch());
  // SetResultado activates the screen once it has filled it in, so it has to start hidden.
  go->SetActive(false);
  go->SetPanelId("result");
  go->AddComponent<engine::CanvasGroup>();
  style::Backdrop(e, *go);
  auto* resultado = go->AddComponent<Ctrl_Resultado>();
  const SoundBank& sounds = SoundBank::Get();
  resultado->audio_win = sounds.audio_win;
  resultado->audio_lose = sounds.audio_lose;
  resultado->audio_draw = sounds.audio_draw;

  // Both layouts are built whatever the mode, because the choice falls in SetResultado, which
  // shows one panel and hides the other.
  GameObject* one = Panel(e, *go, "Panel1Player", RectSettings::Stretch());
  resultado->goPanel1Player = one;
  resultado->p1vsCPU =
      Badge(e, *one, "Badge", style::Centered({0.5f, 0.25f}, {}, {820.0f, 560.0f}), false);

  GameObject* two = Panel(e, *go, "Panel2Players", RectSettings::Stretch());
  resultado->goPanel2Players = two;
  // Player 1's badge comes first, as SetResultado sets index 0 from player 1's side. It lies in
  // the lower half at 0.77, and player 2's is turned in the upper half at 0.23.
  resultado->lPlayersVS = {
      Badge(e, *two, "BadgeP1", style::Centered({0.5f, 0.77f}, {}, {820.0f, 560.0f}), false),
      Badge(e, *two, "BadgeP2", style::Centered({0.5f, 0.23f}, {}, {820.0f, 560.0f}), true),
  };

  party::DecorateResult(e, *one, *two);

  // One above the other in the middle band: clear of the badges above and below, of the pause
  // button at the left edge and of the scoreboard at the right.
  GameObject* buttons =
      Panel(e, *go, "Botones", style::Centered({0.5f, 0.5f}, {}, {640.0f, 320.0f}));
  // In the 640 by 320 area the top button takes the full width and 145 units of height. The two
  // below are 310 wide, which leaves 20 units between them and 30 above.
  buttons->SetPanelId("result.buttons");
  // The finish replayed on top; below it, a new match and the way out.
  engine::Button* finish = style::CodeButton(
      e, *buttons, "result.replay_finish", RectSettings::At({0.5f, 0.0f}, {}, {640.0f, 145.0f}),
      tc::kPartyReplayFinish, style::kPurple, [] { party::ReplayFinish(); });
  party::WatchReplayButton(*finish);
  style::CodeButton(e, *buttons, "result.replay",
                    RectSettings::At({0.0f, 1.0f}, {}, {310.0f, 145.0f}), tc::kResultReplay,
                    style::kGreen, [resultado] { resultado->ClickReplay(); });
  style::CodeButton(e, *buttons, "result.menu",
                    RectSettings::At({1.0f, 1.0f}, {}, {310.0f, 145.0f}), tc::kResultMenu,
                    style::kPlayer1, [resultado] { resultado->ClickMenu(); });
  // The group stays hidden until MostrarBotones fires its trigger, so the outcome is seen first
  // and an early tap cannot leave the match.
  buttons->SetActive(false);

  auto* animator = go->AddComponent<engine::Animator>();
  animator->updateMode = engine::AnimatorUpdateMode::kRealTime;
  // The tracks cover the badges of both layouts, so one clip serves either mode. It also holds the
  // button group off while the result comes in.
  AnimClip show =
      AnimClip::Make(0.4f)
          .Alpha("", {{0.0f, 0.0f}, {0.25f, 1.0f}})
          .Active("Botones", {{0.0f, false}})
          .Scale("Panel1Player/Badge", {{0.0f, {0.5f, 0.5f}}, {0.4f, {1.0f, 1.0f}}}, Ease::kOutBack)
          .Scale("Panel2Players/BadgeP1", {{0.0f, {0.5f, 0.5f}}, {0.4f, {1.0f, 1.0f}}},
                 Ease::kOutBack)
          .Scale("Panel2Players/BadgeP2", {{0.0f, {0.5f, 0.5f}}, {0.4f, {1.0f, 1.0f}}},
                 Ease::kOutBack);
  // Switching the group on is part of the clip, so the buttons appear and grow from 0.3 to full
  // size in the same state.
  AnimClip botones =
      AnimClip::Make(0.35f)
          .Active("Botones", {{0.0f, true}})
          .Scale("Botones", {{0.0f, {0.3f, 0.3f}}, {0.35f, {1.0f, 1.0f}}}, Ease::kOutBack);
  animator->AddState("Show", show);
  animator->AddState("Botones", botones);
  animator->AddAnyStateTransition("Botones",
                                  {.conditions = {engine::Condition::Trigger("botones")}});
  game.resultado = resultado;
}

}  // namespace

MatchUI BuildMatchUI(engine::Engine& e, Game& game, const MatchUISettings& settings) {
  MatchUI ui;
  ui.canvas =
      engine::CreateCanvas(e, {.name = "MatchCanvas", .sortingOrder = settings.sortingOrder});
  GameObject& root = ui.canvas->gameObject();
  BuildScoreboard(e, root, game, settings);
  // BuildPause fills this in when it reaches the continue entry, so the pause panel has to be
  // built before the control is wired.
  engine::Button* continueButton = nullptr;
  BuildPause(e, root, game, ui.pauseButton, continueButton);
  // The control sits on the canvas root and not on the pause panel, because it must keep running
  // while that panel is off. Its LateUpdate asserts goPausa and resultado, so all the builders
  // have to finish before the first frame.
  auto* control = root.AddComponent<MatchPauseControl>();
  control->game = &game;
  control->pauseButton = ui.pauseButton;
  control->continueButton = continueButton;
  BuildCountdown(e, root, game);
  BuildResult(e, root, game);
  return ui;
}

Ctrl_Tutorial* BuildTutorialOverlay(engine::Engine& e) {
  engine::Canvas* canvas = engine::CreateCanvas(e, {.name = "TutorialCanvas", .sortingOrder = 100});
  // The overlay is kept through scene loads, so one copy can serve every game; for the same reason
  // it has its own canvas instead of sharing the match's.
  e.DontDestroyOnLoad(&canvas->gameObject());
  GameObject* go = Panel(e, canvas->gameObject(), "Tutorial", RectSettings::Stretch());
  go->SetActive(false);
  go->SetPanelId("tutorial");
  auto* tutorial = go->AddComponent<Ctrl_Tutorial>();
  tutorial->imgFondo = style::Backdrop(e, *go, style::kPlayer1);
  GameObject* card = Panel(e, *go, "Card", RectSettings::At({0.5f, 0.5f}, {}, {920.0f, 1500.0f}));
  style::Card(e, *card, "Back", RectSettings::Stretch());
  // The picture covers 60 to 660 on the 1500-unit card, the text 700 to 1220 and the button 1280
  // to 1440, so nothing overlaps.
  tutorial->imgTuto =
      engine::CreateImage(e, "Picture", *card,
                          {.rect = RectSettings::At({0.5f, 0.0f}, {0.0f, 60.0f}, {800.0f, 600.0f}),
                           .preserveAspect = true,
                           .aspectRatio = 800.0f / 600.0f,
                           .raycastTarget = false});
  tutorial->txtExplicacion = style::Label(
      e, *card, "Explicacion", RectSettings::At({0.5f, 0.0f}, {0.0f, 700.0f}, {800.0f, 520.0f}), "",
      style::kBody, style::kInk, false);
  style::CodeButton(e, *card, "tutorial.ok",
                    RectSettings::At({0.5f, 1.0f}, {0.0f, -60.0f}, {520.0f, 160.0f}), tc::kMenuOk,
                    style::kGreen, [tutorial] { tutorial->ClickOkTutorial(); });

  // The three lists run in parallel in catalogue order, so one index gives a game's picture, text
  // code and colour. Each pass must add to all three, or the later games would show mixed entries.
  for (const GameInfo& info : GameCatalogue()) {
    tutorial->lSprites.push_back(e.renderer().sprites().Load(std::string(info.tutorialArt)));
    tutorial->lTutoriales.push_back(info.howToCode);
    tutorial->lColoresFondo.push_back(engine::Color::Hex(info.color).WithAlpha(0.92f));
  }
  return tutorial;
}

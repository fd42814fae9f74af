// The menu scene booted with the whole game: how it opens on first arrival and after a match,
// what starting a match writes and sends, the challenge ladder's locks, and the rating prompt.
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "audio/audio_manager.h"
#include "engine/anim/animator.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"
#include "engine/render/sprites.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "frontend/ctrl_boton_nivel.h"
#include "frontend/ctrl_menu.h"
#include "frontend/menu_fixture.h"
#include "services/ads/admob_ads_manager.h"
#include "session/game_catalogue.h"

using testing_support::MenuTest;
using testing_support::RunFrames;
using testing_support::RunScript;

namespace {

using Json = engine::Json;

// PanelState gives an empty optional when no event was recorded for a panel. The start panel must
// therefore have reported itself open, while EXPECT_NE against true accepts the others either as
// never opened or as closed again.
TEST_F(MenuTest, FirstArrivalShowsTheStartPanelWithAnEmptyTallyAndMusic) {
  BootMenu();
  EXPECT_EQ(PanelState("menu.start"), true);
  EXPECT_NE(PanelState("menu.games"), true);
  EXPECT_NE(PanelState("rate"), true);
  EXPECT_NE(PanelState("ladder"), true);
  // The size is asserted before the two elements are read, because indexing a shorter list would
  // be undefined and could crash the whole test program.
  ASSERT_EQ(Ctrl_Menu::Instance->lTxtPuntos.size(), 2u);
  EXPECT_EQ(Ctrl_Menu::Instance->lTxtPuntos[0]->text, "0");
  EXPECT_EQ(Ctrl_Menu::Instance->lTxtPuntos[1]->text, "0");
  const auto music = recorder->OfKind("music");
  ASSERT_FALSE(music.empty());
  // back() is the latest music event, so an earlier one with another clip or volume would not
  // matter here.
  EXPECT_EQ(music.back()["clip"], "audio_cancionMenu");
  EXPECT_EQ(music.back()["action"], "play");
  EXPECT_DOUBLE_EQ(music.back()["volume"].get<double>(), 0.5);
  EXPECT_TRUE(recorder->OfKind("sound").empty()) << "no click on arrival";
}

// Each case is a complete boot. TearDown is called by hand at the end of the loop body so that the
// next BootMenu starts from a fresh engine and creates its own AndroidRate, which it does only
// while the static Instance is null.
TEST_F(MenuTest, ReturnFromAFreeMatchOpensTheGameListAndPromptsUntilAnswered) {
  struct Case {
    std::vector<std::string> prefs;
    bool prompt;
  };
  // With no stored rate_mostrado the prompt is due on return; a stored 1 means it was already
  // answered.
  const Case cases[] = {{{}, true}, {{"rate_mostrado=1"}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt ? "unanswered" : "answered");
    BootMenu(c.prefs);
    // The tally is set on the session, which outlives the scene change. The reloaded menu has to
    // read it from there, so 3 and 1 must replace the zeros of the first arrival.
    session()->lPuntosJugadores = {3, 1};
    ReturnToMenu();
    EXPECT_EQ(PanelState("menu.games"), true);
    EXPECT_EQ(PanelState("menu.start"), false);
    // value_or(false) counts a prompt that never sent an event as closed, which is what the
    // answered case may produce.
    EXPECT_EQ(PanelState("rate").value_or(false), c.prompt);
    EXPECT_NE(PanelState("ladder"), true);
    // The menu has to consume the flag that ReturnToMenu raised; left set, it would still mark a
    // later arrival as a return from a match.
    EXPECT_FALSE(session()->menuDesdeJuego);
    EXPECT_EQ(Ctrl_Menu::Instance->lTxtPuntos[0]->text, "3");
    EXPECT_EQ(Ctrl_Menu::Instance->lTxtPuntos[1]->text, "1");
    // The list's entrance animator is switched off again once the entrance is over.
    auto* list = Ctrl_Menu::Instance->goListaJuegos->GetComponent<engine::Animator>();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->enabled());
    TearDown();
  }
}

// ReturnToMenu also raises menuDesdeJuego, so both return flags are set here. The ladder has to
// win: it opens and the game list does not.
TEST_F(MenuTest, ReturnFromTheLadderShowsTheCompletePanelOnlyAfterWinningTheLastLevel) {
  struct Case {
    int level;
    bool won;
    bool panel;
  };
  // Only level 18 together with a win opens the complete panel. Level 17 won and level 18 lost
  // each break one half of that condition.
  const Case cases[] = {{18, true, true}, {17, true, false}, {18, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.won ? " won" : " lost"));
    // The rating prompt is marked as answered so that it cannot cover the panels and swallow the
    // click on challenge_win.close.
    BootMenu({"rate_mostrado=1"});
    session()->menuDesdeChallenge = true;
    session()->nivelChallenge = c.level;
    session()->ultimoChallengeGanado = c.won;
    ReturnToMenu();
    EXPECT_EQ(PanelState("ladder"), true);
    EXPECT_NE(PanelState("menu.games"), true);
    EXPECT_EQ(PanelState("challenge_win").value_or(false), c.panel);
    EXPECT_FALSE(session()->menuDesdeChallenge);
    // The win flag survives only where it was set and no panel used it up: 18 won ends false, 17
    // won stays true, and 18 lost was false from the start.
    EXPECT_EQ(session()->ultimoChallengeGanado, c.won && !c.panel)
        << "cleared only when the panel shows";
    if (c.panel) {
      ASSERT_TRUE(RunScript(*e, "click challenge_win.close\nwait 0.5"));
      EXPECT_EQ(PanelState("challenge_win"), false);
      EXPECT_EQ(PanelState("ladder"), true);
      // Once: the next return from the ladder without a new win does not show it again.
      recorder->Clear();
      // nivelChallenge is still 18 at this point, so the cleared win flag is the only thing that
      // keeps the panel from opening again.
      session()->menuDesdeChallenge = true;
      ReturnToMenu();
      EXPECT_EQ(PanelState("ladder"), true);
      EXPECT_NE(PanelState("challenge_win"), true);
    }
    TearDown();
  }
}

TEST_F(MenuTest, AnsweringThePromptEitherWayStoresItAndOnlyYesStartsTheRating) {
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    BootMenu();
    ReturnToMenu();
    ASSERT_EQ(PanelState("rate"), true);
    auto* ads = Brackwyn::AdmobAdsManager::Instance;
    ASSERT_NE(ads, nullptr);
    // The flag is lowered first, so a true value after the click can only come from the answer and
    // not from something that happened during the boot.
    ads->m_appPausedInternally = false;
    // Dropping the events of the boot and the return makes the save and the single sound counted
    // below belong to the answer alone.
    recorder->Clear();
    ASSERT_TRUE(
        RunScript(*e, std::string("click ") + (yes ? "rate.yes" : "rate.no") + "\nwait 0.5"));
    EXPECT_EQ(PanelState("rate"), false);
    EXPECT_EQ(e->prefs().GetInt("rate_mostrado", 0), 1);
    EXPECT_FALSE(recorder->OfKind("save").empty()) << "written to storage at once";
    EXPECT_EQ(ads->m_appPausedInternally, yes) << "the rating flow leaves the app on yes only";
    EXPECT_EQ(recorder->OfKind("sound").size(), 1u);
    // After this clear, PanelState can report the prompt open only if the second return opens it.
    recorder->Clear();
    ReturnToMenu();
    EXPECT_NE(PanelState("rate"), true) << "never asked again";
    TearDown();
  }
}

// The session boots as players2 and facil, so the solo rows pass only if the card and the
// difficulty panel really write their choice into it.
TEST_F(MenuTest, StartingAMatchFromTheCardSendsTheGameAndModeThenLoadsItsScene) {
  struct Case {
    const char* script;
    const char* mode;
    GameManager::modoJuego modo;
    GameManager::dificultadCPU dificultad;
  };
  // The second row never moves the slider and still expects normal although the session boots with
  // facil, so the panel's resting step is normal. Slider step 0 gives facil and step 2 gives
  // dificil.
  const Case cases[] = {
      {"click card.two_players", "2players", GameManager::modoJuego::players2,
       GameManager::dificultadCPU::facil},
      {"click card.vs_cpu\nwait 0.5\nclick difficulty.ok", "1player_normal",
       GameManager::modoJuego::solo, GameManager::dificultadCPU::normal},
      {"click card.vs_cpu\nwait 0.5\nslider difficulty.slider 0\nclick difficulty.ok",
       "1player_facil", GameManager::modoJuego::solo, GameManager::dificultadCPU::facil},
      {"click card.vs_cpu\nwait 0.5\nslider difficulty.slider 2\nclick difficulty.ok",
       "1player_dificil", GameManager::modoJuego::solo, GameManager::dificultadCPU::dificil},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The scene must be registered before the click, since a scene the registry does not know ends
    // in an error instead of a load. The stub goes into the global registry and is not removed
    // here, so later tests in the same process find it too.
    EnsureScene("TugWar");
    BootMenu({}, "players2", "facil");
    ASSERT_TRUE(RunScript(*e, "click menu.games\nwait 0.5\nclick games.TugWar\nwait 0.5"));
    // Cleared once the card is open, so the Menu load, the menu's music and the navigation clicks
    // stay out of the exact lists compared below.
    recorder->Clear();
    ASSERT_TRUE(RunScript(*e, std::string(c.script) + "\nframes 2"));
    // The comparison is on the whole list, so the order counts as well: first the game, then the
    // mode, with nothing else in between.
    EXPECT_EQ(PinwickLogs(),
              (std::vector<std::string>{">>>FIREBASE EVENT: jugarjuego << TugWar",
                                        std::string(">>>FIREBASE EVENT: modojuego << ") + c.mode}));
    const auto analytics = recorder->OfKind("analytics");
    ASSERT_EQ(analytics.size(), 2u);
    EXPECT_EQ(analytics[0]["name"], "pinwickgames");
    EXPECT_EQ(analytics[0]["params"], (Json{{"jugarjuego", "TugWar"}}));
    EXPECT_EQ(analytics[1]["params"], (Json{{"modojuego", c.mode}}));
    EXPECT_EQ(SceneLoads(), (std::vector<std::string>{"TugWar"}));
    EXPECT_TRUE(MusicStopped());
    EXPECT_EQ(session()->modoJuegoAct, c.modo);
    EXPECT_EQ(session()->dificultadAct, c.dificultad);
    EXPECT_FALSE(session()->menuDesdeChallenge);
    TearDown();
  }
}

TEST_F(MenuTest, AGameMissingFromTheBuildIsAnErrorAndTheMenuKeepsWorking) {
  std::string missing;
  // The registry is searched by scene name, but the button is clicked by game name, so the latter
  // is kept. If several games are missing, the last one in kAllGames is used.
  for (Game::game g : kAllGames) {
    if (!engine::SceneRegistry::Global().Find(std::string(GameSceneName(g)))) missing = GameName(g);
  }
  if (missing.empty()) GTEST_SKIP() << "every game is in this build";
  BootMenu();
  ASSERT_TRUE(RunScript(*e, "click menu.games\nwait 0.5\nclick games." + missing + "\nwait 0.5"));
  recorder->Clear();
  ASSERT_TRUE(RunScript(*e, "click card.two_players\nframes 2"));
  // Exactly one error for the missing scene (the promotion picture's download may add its own).
  int missingScene = 0;
  for (const auto& error : recorder->OfKind("error")) {
    missingScene +=
        error["text"].get<std::string>().find("not part of this build") != std::string::npos;
  }
  EXPECT_EQ(missingScene, 1);
  // No event, no log line and no stopped music: the check for the scene has to come before a match
  // start has any effect.
  EXPECT_TRUE(recorder->OfKind("analytics").empty());
  EXPECT_TRUE(PinwickLogs().empty());
  EXPECT_FALSE(MusicStopped());
  EXPECT_EQ(e->activeScene(), "Menu");
  // Walking back through both panels shows that the failed start left the buttons responsive and
  // the panel stack intact.
  ASSERT_TRUE(RunScript(*e, "click card.back\nwait 0.5\nclick games.back\nwait 0.5"));
  EXPECT_EQ(PanelState("card"), false);
  EXPECT_EQ(PanelState("menu.start"), true);
}

// The OK button is not pressed, so label, face and chosen difficulty must follow the slider at
// once. Labels are compared with the session's translation and not with fixed words.
TEST_F(MenuTest, MovingTheSliderToTheLastStepShowsHardAndTheAngryFace) {
  BootMenu();
  ASSERT_TRUE(RunScript(
      *e,
      "click menu.games\nwait 0.5\nclick games.Tag\nwait 0.5\nclick card.vs_cpu\nwait 0.5\n"
      "slider difficulty.slider 2\nframes 2"));
  Ctrl_DificultadCPU* panel = Ctrl_Menu::Instance->goDificultadesCPU;
  EXPECT_EQ(panel->dificultadAct, GameManager::dificultadCPU::dificil);
  EXPECT_EQ(panel->txtDificultad->text, session()->sTraduccion("hard"));
  EXPECT_EQ(panel->animCareto->GetInteger("dificultad 0"), 2);
  EXPECT_EQ(panel->animCareto->currentState(), "Dificil");
  ASSERT_TRUE(RunScript(*e, "slider difficulty.slider 0\nframes 2"));
  EXPECT_EQ(panel->txtDificultad->text, session()->sTraduccion("easy"));
  EXPECT_EQ(panel->dificultadAct, GameManager::dificultadCPU::facil);
}

// ---- the ladder ---------------------------------------------------------------------------------

TEST_F(MenuTest, LadderLevelsFollowTheStoredProgress) {
  struct Case {
    int progress;
    std::vector<Ctrl_BotonNivel::Estado> firstThree;
  };
  using E = Ctrl_BotonNivel::Estado;
  // A level up to the stored progress is beaten, the one right after it is ready and the rest are
  // locked. With progress 1, level 1 is beaten, level 2 ready and level 3 locked.
  const Case cases[] = {{0, {E::ready, E::locked, E::locked}},
                        {1, {E::beaten, E::ready, E::locked}},
                        {18, {E::beaten, E::beaten, E::beaten}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("progress " + std::to_string(c.progress));
    std::vector<std::string> prefs;
    // Progress 0 is tested by storing nothing, which covers the default of a new player.
    if (c.progress > 0) prefs.push_back("nivel_challenge=" + std::to_string(c.progress));
    BootMenu(prefs);
    ASSERT_TRUE(RunScript(*e, "click menu.challenge\nwait 0.5"));
    for (int level = 1; level <= 3; ++level) {
      SCOPED_TRACE("level " + std::to_string(level));
      Ctrl_BotonNivel* button = Level(level);
      ASSERT_NE(button, nullptr);
      // Levels count from 1 and the vector from 0.
      const E expected = c.firstThree[static_cast<size_t>(level - 1)];
      // The three checks together require exactly one of the marks to be active.
      EXPECT_EQ(button->goLocked->activeSelf(), expected == E::locked);
      EXPECT_EQ(button->goReady->activeSelf(), expected == E::ready);
      EXPECT_EQ(button->goBeat->activeSelf(), expected == E::beaten);
      EXPECT_EQ(button->txtNivel->text, std::to_string(level));
      const char* state = expected == E::ready    ? "Desbloquear"
                          : expected == E::beaten ? "Completar"
                                                  : "Idle";
      EXPECT_EQ(button->GetComponent<engine::Animator>()->currentState(), state);
    }
    TearDown();
  }
}

// No progress is stored, so only level 1 is open and level 2 is locked. A nivelChallenge of -1
// means that no level has been chosen.
TEST_F(MenuTest, ALockedLevelDoesNothing) {
  BootMenu();
  ASSERT_TRUE(RunScript(*e, "click menu.challenge\nwait 0.5"));
  recorder->Clear();
  ASSERT_TRUE(RunScript(*e, "click ladder.level.2\nframes 2"));
  Level(2)->ClickNivel();  // also when called past the button's lock
  RunFrames(*e, 2);
  EXPECT_TRUE(SceneLoads().empty());
  EXPECT_TRUE(PinwickLogs().empty());
  EXPECT_FALSE(session()->menuDesdeChallenge);
  EXPECT_EQ(session()->nivelChallenge, -1);
  EXPECT_FALSE(MusicStopped());
}

TEST_F(MenuTest, StartingALevelSetsTheSessionAndSendsOnlyTheChallengeEvent) {
  // Levels 2, 7 and 15 play Tug of War, so one stub scene serves them all.
  struct Case {
    int progress;
    int level;
  };
  // The first three cases start the level right after the stored progress. The last one replays
  // level 2 with progress 10, which must be allowed and must not pull the progress back.
  const Case cases[] = {{1, 2}, {6, 7}, {14, 15}, {10, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " at progress " + std::to_string(c.progress));
    const ChallengeLevel& def = kChallengeLevels[static_cast<size_t>(c.level - 1)];
    // Stops the case if the table changes, because only the TugWar scene is guaranteed to exist
    // and another game could fail for want of its scene.
    ASSERT_EQ(def.game, Game::game::TugWar);
    EnsureScene("TugWar");
    BootMenu({"nivel_challenge=" + std::to_string(c.progress)}, "players2", "facil");
    ASSERT_TRUE(RunScript(*e, "click menu.challenge\nwait 0.5"));
    recorder->Clear();
    ASSERT_TRUE(RunScript(*e, "click ladder.level." + std::to_string(c.level) + "\nframes 2"));
    EXPECT_EQ(session()->modoJuegoAct, GameManager::modoJuego::solo);
    EXPECT_EQ(session()->dificultadAct, def.dificultad);
    EXPECT_EQ(session()->nivelChallenge, c.level);
    EXPECT_TRUE(session()->menuDesdeChallenge);
    // The exact list also proves that the game and mode events of a free match are not sent for a
    // level.
    EXPECT_EQ(PinwickLogs(), (std::vector<std::string>{">>>FIREBASE EVENT: challenge << nivel_" +
                                                       std::to_string(c.level)}));
    const auto analytics = recorder->OfKind("analytics");
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0]["params"], (Json{{"challenge", "nivel_" + std::to_string(c.level)}}));
    EXPECT_TRUE(MusicStopped());
    EXPECT_TRUE(recorder->OfKind("sound").empty()) << "a level plays no click";
    EXPECT_EQ(SceneLoads(), (std::vector<std::string>{"TugWar"}));
    EXPECT_EQ(e->prefs().GetInt("nivel_challenge", 0), c.progress)
        << "starting a level changes no progress";
    TearDown();
  }
}

// Reads only the constant table, so it needs no fixture and boots no engine.
TEST(ChallengeLadder, RisesFromEasyToHardAndVisitsEveryGameAtEveryDifficulty) {
  std::set<std::pair<int, int>> seen;
  int previousDifficulty = 0;
  for (size_t i = 0; i < kChallengeLevels.size(); ++i) {
    const ChallengeLevel& level = kChallengeLevels[i];
    const int d = static_cast<int>(level.dificultad);
    // Equal difficulty is allowed between neighbours, a drop is not.
    EXPECT_GE(d, previousDifficulty) << "level " << i + 1;
    previousDifficulty = d;
    EXPECT_FALSE(GameSceneName(level.game).empty()) << "level " << i + 1;
    if (i > 0) {
      // The same game must not come twice in a row. In the message, i is already the one-based
      // number of the earlier level, so i = 1 reports levels 1 and 2.
      EXPECT_NE(level.game, kChallengeLevels[i - 1].game) << "levels " << i << " and " << i + 1;
    }
    seen.insert({static_cast<int>(level.game), d});
  }
  // The set swallows repeated pairs, so 18 entries mean 18 different combinations of game and
  // difficulty.
  EXPECT_EQ(seen.size(), 18u) << "each game once per difficulty";
}

}  // namespace

namespace {

// The back key walks back one panel at a time and leaves prompts that need an answer alone.
TEST_F(MenuTest, BackKeyClosesThePanelOnTopOneStepAtATime) {
  BootMenu({"rate_mostrado=1"});
  struct Walk {
    const char* open;                     // script that opens a stack of panels
    std::vector<const char*> closeOrder;  // panels the back key closes, top first
  };
  // All walks share one boot. Each has to close everything it opened, because the next script
  // starts with a button of the start panel.
  const Walk walks[] = {
      {"click menu.games\nwait 0.6\nclick games.TugWar\nwait 0.6\nclick card.vs_cpu\nwait 0.6",
       {"difficulty", "card", "menu.games"}},
      {"click menu.challenge\nwait 0.6", {"ladder"}},
      {"click menu.ranking\nwait 0.6", {"ranking"}},
  };
  for (const Walk& w : walks) {
    ASSERT_TRUE(RunScript(*e, w.open));
    for (size_t i = 0; i < w.closeOrder.size(); ++i) {
      SCOPED_TRACE(w.closeOrder[i]);
      ASSERT_EQ(PanelState(w.closeOrder[i]), true);
      ASSERT_TRUE(RunScript(*e, "key back\nwait 0.6"));
      EXPECT_EQ(PanelState(w.closeOrder[i]), false);
      // The last panel in the order has no listed panel beneath it, so there is no next entry to
      // check.
      if (i + 1 < w.closeOrder.size()) {
        EXPECT_EQ(PanelState(w.closeOrder[i + 1]), true) << "only the top panel closes";
      }
    }
  }
  // Back at the start panel: nothing left to close, and the scene stays.
  ASSERT_TRUE(RunScript(*e, "key back\nwait 0.3"));
  EXPECT_EQ(PanelState("menu.start"), true);
  EXPECT_EQ(e->activeScene(), "Menu");
}

// The return leaves the prompt on top of the game list. Checking both panels catches a back key
// that spares the prompt but closes the list beneath it.
TEST_F(MenuTest, BackKeyLeavesTheRatingPromptForAnAnswer) {
  BootMenu();
  ReturnToMenu();
  ASSERT_EQ(PanelState("rate"), true);
  ASSERT_TRUE(RunScript(*e, "key back\nwait 0.6"));
  EXPECT_EQ(PanelState("rate"), true);
  EXPECT_EQ(PanelState("menu.games"), true);
}

}  // namespace

namespace {

TEST_F(MenuTest, TheCardShowsTheChosenGamesCatalogueRow) {
  BootMenu({"rate_mostrado=1"});
  ASSERT_TRUE(RunScript(*e, "click menu.games\nwait 0.6"));
  // Declared outside the loop because the check for an unknown game below still uses the card of
  // the last row.
  Ctrl_MenuJuegoAct* card = nullptr;
  for (const GameInfo& row : GameCatalogue()) {
    SCOPED_TRACE(std::string(row.name));
    ASSERT_TRUE(RunScript(*e, "click games." + std::string(row.name) + "\nwait 0.6"));
    card = e->FindObjectOfType<Ctrl_MenuJuegoAct>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->juegoAct, row.id);
    EXPECT_EQ(card->txtNombre->text, session()->sTraduccion(row.nameCode));
    EXPECT_EQ(card->txtResumen->text, session()->sTraduccion(row.summaryCode));
    EXPECT_EQ(card->bgImage->color, engine::Color::Hex(row.color));
    EXPECT_EQ(card->imgFondo->sprite, e->renderer().sprites().Load(std::string(row.icon)));
    ASSERT_TRUE(RunScript(*e, "click card.back\nwait 0.6"));
  }
  // A value outside the catalogue is one error, and the card keeps what it showed.
  const size_t errors = recorder->OfKind("error").size();
  card->SetJuego(static_cast<Game::game>(7));
  EXPECT_EQ(recorder->OfKind("error").size(), errors + 1);
  // The last row visited is the catalogue's last, so its id is what the card must still hold.
  EXPECT_EQ(card->juegoAct, GameCatalogue().back().id);
}

TEST_F(MenuTest, GamesNotInThisBuildCarryAComingSoonRibbon) {
  BootMenu({"rate_mostrado=1"});
  for (Game::game g : kAllGames) {
    SCOPED_TRACE(std::string(GameName(g)));
    const bool inBuild = GameInBuild(g);
    // The tile is looked up before the script opens the game list, so its ribbon must already be
    // in place while the list is closed.
    engine::Button* tile = e->ui().FindButton("games." + std::string(GameName(g)));
    ASSERT_NE(tile, nullptr);
    bool ribbon = false;
    for (const engine::Transform* child : tile->transform().children()) {
      ribbon = ribbon || child->gameObject().name == "Proximamente";
    }
    EXPECT_EQ(ribbon, !inBuild);
    ASSERT_TRUE(RunScript(
        *e, "click menu.games\nwait 0.6\nclick games." + std::string(GameName(g)) + "\nwait 0.6"));
    auto* card = e->FindObjectOfType<Ctrl_MenuJuegoAct>();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->goProximamente, nullptr);
    EXPECT_EQ(card->goProximamente->activeSelf(), !inBuild);
    // Each pass ends at the start panel, since the next one begins by clicking menu.games.
    ASSERT_TRUE(RunScript(*e, "click card.back\nwait 0.6\nclick games.back\nwait 0.6"));
  }
  // Without this anchor, the loop would also pass if GameInBuild answered false for every game and
  // every tile carried a ribbon.
  EXPECT_TRUE(GameInBuild(Game::game::GreenRedLight));
}

}  // namespace

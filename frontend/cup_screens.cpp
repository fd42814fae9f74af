/*
 * Builds and runs the three screens of a cup, a series of matches over several games: the set-up,
 * the standings between matches and the podium. While the set-up is open the choices live in
 * vsCpu_, difficulty_ and chosen_; ClickEmpezar turns them into a cup::State and stores it. From
 * then on the stored state leads: MostrarAlIniciar loads it when the menu scene starts and picks
 * standings or podium, and ClickSiguiente loads it again before PlayNext hands the next game to
 * Ctrl_Menu. Leaving the standings or closing the podium clears it and ends the cup. The Refresh
 * methods fill widgets that the Build functions must have created first.
 */
#include "frontend/cup_screens.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "frontend/ctrl_menu.h"
#include "frontend/menu_kit.h"
#include "frontend/menu_panel.h"
#include "frontend/panel_kit.h"
#include "frontend/players_panel.h"
#include "localisation/text_codes.h"
#include "services/firebase_manager.h"
#include "session/game_catalogue.h"
#include "session/game_manager.h"
#include "session/party.h"
#include "session/players.h"
#include "session/records.h"
#include "session/ui_style.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectSettings;
namespace tc = text_codes;

using panel_kit::PlayClick;
using panel_kit::T;
using panel_kit::Tint;

engine::Sprite IconOf(engine::Engine& e, Game::game g) {
  return e.renderer().sprites().Load(std::string(GameInfoOf(g).icon));
}

// Takes no taps, so a picture laid on a button does not block it, and keeps its proportions inside
// whatever rect it is given.
engine::Image* Picture(engine::Engine& e, GameObject& parent, const std::string& name,
                       const RectSettings& rect, const std::string& art) {
  return engine::CreateImage(e, name, parent,
                             {.rect = rect,
                              .sprite = e.renderer().sprites().Load(art),
                              .preserveAspect = true,
                              .aspectRatio = 1.0f,
                              .raycastTarget = false});
}

Color PlayerColor(engine::Engine& e, int player, bool vsCpu) {
  // The CPU has no player profile, so it gets a fixed colour. People's colours are read from the
  // preferences at each call, so a changed profile shows at the next refresh.
  if (player == 2 && vsCpu) return style::kPlayer2;
  return players::ColorOf(players::Load(e.prefs(), player));
}

// The screen starts hidden and gets a MenuPanel, so ShowMenuPanel and HideMenuPanel play its
// entrance and exit in the given look.
GameObject* Screen(engine::Engine& e, GameObject& root, const std::string& name,
                   const std::string& id, MenuPanel::Look look) {
  GameObject* go = engine::CreateUIObject(e, name, root, RectSettings::Stretch());
  go->SetActive(false);
  go->SetPanelId(id);
  style::Backdrop(e, *go);
  MenuPanel::Attach(*go, look);
  return go;
}

// Also lowers the minimum size to 60 percent, so that a long translation can still shrink to fit:
// 48 may go down to 28.8.
void SmallLabel(engine::Button* button, float size) {
  if (auto* text = button->gameObject().GetComponentInChildren<engine::Text>(true)) {
    text->style.size = size;
    text->style.minSize = size * 0.6f;
  }
}

}  // namespace

void Ctrl_Cup::Awake() {
  Instance = this;
}

void Ctrl_Cup::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// ---- set-up -----------------------------------------------------------------------------------

void Ctrl_Cup::ClickAbrir() {
  // Each opening starts afresh, with two players, the middle difficulty and a random draw. The
  // widgets are refreshed before the panel shows, so the last visit's choices are not seen.
  vsCpu_ = false;
  difficulty_ = 1;
  chosen_ = cup::DrawGames(cup::Draw::kRandom, {}, engine().random());
  RefreshSetup();
  ShowMenuPanel(goSetup);
  PlayClick();
}

void Ctrl_Cup::ClickCerrar() {
  // Only the panel goes away. No cup has been stored at this point, so there is nothing to clear.
  HideMenuPanel(goSetup);
  PlayClick();
}

void Ctrl_Cup::ClickModo(bool vsCpu) {
  // difficulty_ is kept when switching to two players, so going back to the CPU brings up the
  // earlier choice.
  vsCpu_ = vsCpu;
  RefreshSetup();
  PlayClick();
}

void Ctrl_Cup::ClickDificultad(int difficulty) {
  // RefreshSetup compares this with button positions 0 to 2, and PlayNext casts it to the
  // session's enum, so it has to stay in that range.
  difficulty_ = std::clamp(difficulty, 0, 2);
  RefreshSetup();
  PlayClick();
}

void Ctrl_Cup::ClickJuego(Game::game game) {
  // A tap toggles the game: a chosen one is removed, another is added at the end. chosen_
  // therefore gains no duplicate here and keeps the order of the taps.
  auto at = std::find(chosen_.begin(), chosen_.end(), game);
  if (at != chosen_.end()) {
    chosen_.erase(at);
  } else {
    chosen_.push_back(game);
  }
  RefreshSetup();
  PlayClick();
}

void Ctrl_Cup::ClickTodos() {
  // Replaces the whole selection, including games picked by hand.
  chosen_ = cup::DrawGames(cup::Draw::kAll, {}, engine().random());
  RefreshSetup();
  PlayClick();
}

void Ctrl_Cup::ClickAleatorio() {
  chosen_ = cup::DrawGames(cup::Draw::kRandom, {}, engine().random());
  RefreshSetup();
  PlayClick();
}

// Redraws the whole form from vsCpu_, difficulty_ and chosen_. The click handlers only change
// those fields and then call this, so no widget holds state of its own.
void Ctrl_Cup::RefreshSetup() {
  Tint(bTwoPlayers, vsCpu_ ? style::kGrey : style::kPlayer1);
  Tint(bVsCpu, vsCpu_ ? style::kPlayer2 : style::kGrey);
  if (goDifficulty) goDifficulty->SetActive(vsCpu_);
  for (int i = 0; i < 3; ++i)
    Tint(bDifficulty[static_cast<size_t>(i)], i == difficulty_ ? style::kOrange : style::kGrey);
  // Button i stands for kAllGames[i], the order in which BuildSetup stores the buttons. A
  // different order there would light up the wrong game.
  for (size_t i = 0; i < bGames.size(); ++i) {
    const bool on = std::find(chosen_.begin(), chosen_.end(), kAllGames[i]) != chosen_.end();
    Tint(bGames[i], on ? Color::Hex(GameInfoOf(kAllGames[i]).color) : style::kInk.WithAlpha(0.1f));
    // The star badge is found by its child name "Tick", which has to match the name given in
    // BuildSetup.
    if (auto* tick = bGames[i] ? bGames[i]->gameObject().transform().Find("Tick") : nullptr)
      tick->gameObject().SetActive(on);
  }
  // A cup needs at least one game; ClickEmpezar makes the same check for calls that do not come
  // through the button.
  if (bStart) bStart->interactable = !chosen_.empty();
}

void Ctrl_Cup::ClickEmpezar() {
  if (chosen_.empty()) return;
  cup::State s;
  s.vsCpu = vsCpu_;
  s.difficulty = difficulty_;
  s.games = cup::DrawGames(cup::Draw::kChosen, chosen_, engine().random());
  // The planned length is fixed at the start. The standings show it as the total, while a decider
  // gets a title of its own without a count.
  s.planned = static_cast<int>(s.games.size());
  // Stored before the first match starts, because loading the game's scene leaves this menu behind
  // and the next menu knows the cup only from storage.
  cup::Store(engine(), s);
  std::string games;
  // Joins the names with commas and no spaces; the test for an empty string keeps a comma from
  // leading the list.
  for (Game::game g : s.games) games += (games.empty() ? "" : ",") + std::string(GameName(g));
  engine().Log("cup: start " + games);
  if (FirebaseManager::Instance)
    FirebaseManager::Instance->FirebaseEvent("cup_start", "games", games);
  PlayClick();
  PlayNext(s);
}

// ---- standings --------------------------------------------------------------------------------

bool Ctrl_Cup::MostrarAlIniciar() {
  // Called from Ctrl_Menu::Start. False means no cup is stored and the menu carries on with its
  // usual opening; true means a cup screen now has the display.
  const std::optional<cup::State> s = cup::Load(engine());
  if (!s) return false;
  // A finished cup stays stored until its podium is closed, so quitting the game on the podium
  // brings the podium back at the next start.
  if (s->Finished()) {
    RefreshPodium(*s);
    ShowMenuPanel(goPodium);
  } else {
    RefreshStandings(*s);
    ShowMenuPanel(goStandings);
    // The standings fill the screen: the start panel waits under them, out of the way.
    if (menu && menu->goMenuIni) menu->goMenuIni->SetActive(false);
  }
  return true;
}

void Ctrl_Cup::RefreshStandings(const cup::State& s) {
  engine::Engine& e = engine();
  // The number of matches played is also the index of the next one. With two of five played, that
  // is index 2 and the title ends in "3 / 5"; a decider replaces the count with its own words.
  const size_t played = s.matches.size();
  const bool decider = s.IsDecider(played);
  std::string title = decider ? T(tc::kPartyCupDecider)
                              : T(tc::kPartyCupGame) + " " + std::to_string(played + 1) + " / " +
                                    std::to_string(s.planned);
  const std::optional<Game::game> next = s.Next();
  for (StandingsView& v : standings) {
    if (v.title) v.title->text = title;
    // Both halves show player 1's points first, matching the badges, which stand in the same order
    // in each half.
    if (v.score) v.score->text = std::to_string(s.Points(1)) + " : " + std::to_string(s.Points(2));
    if (next && v.nextIcon) v.nextIcon->sprite = IconOf(e, *next);
    if (next && v.nextName) v.nextName->text = T(GameInfoOf(*next).nameCode);
    for (PlayerBadge* b : v.badges) {
      if (!b) continue;
      // Set before Refresh, which redraws the badge. Only player 2 can be the CPU, and the flag is
      // rewritten each time because the badges outlast a single cup.
      b->cpu = b->player == 2 && s.vsCpu;
      b->Refresh();
    }
  }
  // The far half reads for player 2, who plays in a cup for two only; alone, the cup's
  // trophy stands there.
  if (standings[0].root) standings[0].root->SetActive(!s.vsCpu);
  if (goSoloTop) goSoloTop->SetActive(s.vsCpu);
  const size_t count = std::min(s.games.size(), slotIcons.size());
  for (size_t i = 0; i < slotIcons.size(); ++i) {
    const bool shown = i < count;
    // Centres the used slots around 0 at a spacing of 130. Five games run from -260 to 260, four
    // from -195 to 195.
    const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * 130.0f;
    // Icon and ring move together. The casts give both the common base type that the list needs.
    for (engine::Graphic* g : {static_cast<engine::Graphic*>(slotIcons[i]),
                               static_cast<engine::Graphic*>(slotRings[i])}) {
      if (auto* rt = g->gameObject().GetComponent<engine::RectTransform>())
        rt->anchoredPosition.x = x;
    }
    slotIcons[i]->gameObject().SetActive(shown);
    slotRings[i]->gameObject().SetActive(shown);
    // Slots beyond the cup's games stop here, before s.games[i] would be read past its end.
    if (!shown) continue;
    slotIcons[i]->sprite = IconOf(e, s.games[i]);
    // The ring tells each slot's state. With two matches played, slots 0 and 1 carry the winner's
    // colour or grey for a draw, slot 2 is gold as the next match, and later ones stay faint.
    Color ring = style::kInk.WithAlpha(0.12f);
    if (i < played) {
      const int w = s.matches[i].winner;
      ring = w == 0 ? style::kGrey : PlayerColor(e, w, s.vsCpu);
    } else if (i == played) {
      ring = style::kGold;
    }
    slotRings[i]->color = ring;
  }
}

void Ctrl_Cup::ClickSiguiente() {
  // Read from storage again, since this component keeps no copy of the running cup. If it is gone,
  // the panel just closes.
  const std::optional<cup::State> s = cup::Load(engine());
  PlayClick();
  if (!s) {
    HideMenuPanel(goStandings);
    return;
  }
  PlayNext(*s);
}

void Ctrl_Cup::ClickAbandonar() {
  cup::Clear(engine());
  engine().Log("cup: abandoned");
  HideMenuPanel(goStandings);
  // MostrarAlIniciar switched the start panel off under the standings; without this the player
  // would be left with an empty menu.
  if (menu && menu->goMenuIni) menu->goMenuIni->SetActive(true);
  PlayClick();
}

void Ctrl_Cup::PlayNext(const cup::State& s) {
  const std::optional<Game::game> next = s.Next();
  // Nothing happens when the cup has no further game or the menu is not linked, and the session
  // stays untouched.
  if (!next || !menu) return;
  // The session has to be complete before IniciarJuegoAct, which reads mode and difficulty for its
  // events and then loads the scene.
  if (GameManager* session = GameManager::Instance) {
    session->modoJuegoAct =
        s.vsCpu ? GameManager::modoJuego::solo : GameManager::modoJuego::players2;
    session->dificultadAct = static_cast<GameManager::dificultadCPU>(s.difficulty);
    // A mark left by an earlier challenge match must not make this one count as part of the
    // ladder.
    session->menuDesdeChallenge = false;
  }
  // IniciarJuegoAct takes the game from here. If that scene cannot be loaded it reports an error
  // and the current cup screen stays.
  menu->juegoAct = *next;
  menu->IniciarJuegoAct();
}

// ---- podium -----------------------------------------------------------------------------------

void Ctrl_Cup::RefreshPodium(const cup::State& s) {
  engine::Engine& e = engine();
  const int winner = s.Winner();
  const int second = winner == 1 ? 2 : 1;
  // Badge 0 stands on the winner's block. The players given in BuildPodium are only a start; here
  // player 2 moves to badge 0 after winning, and the CPU flag moves along.
  for (int i = 0; i < 2; ++i) {
    PlayerBadge* b = podiumBadges[static_cast<size_t>(i)];
    if (!b) continue;
    b->player = i == 0 ? winner : second;
    b->cpu = b->player == 2 && s.vsCpu;
    b->Refresh();
  }
  // The winner's points come first, unlike in the standings: if player 2 wins by 3 to 1, this
  // reads "3 : 1".
  if (podiumScore)
    podiumScore->text = std::to_string(s.Points(winner)) + " : " + std::to_string(s.Points(second));
  if (podiumCups) {
    const records::Pair pair =
        records::MakePair(party::SideOfPlayer1(e), party::SideOfPlayer2(e, s.vsCpu, s.difficulty));
    const std::array<int, 2> cups = records::ReadCups(e, pair);
    // The records keep a pair in their own order, which may put player 2 first. Swapped cups of 4
    // and 1 mean that player 1 has 1 and player 2 has 4, and the line shows player 1 first.
    const int p1 = pair.swapped ? cups[1] : cups[0];
    const int p2 = pair.swapped ? cups[0] : cups[1];
    podiumCups->text =
        T(tc::kPartyRecordsCups) + "  " + std::to_string(p1) + " : " + std::to_string(p2);
  }
  // Row i shows match i, with game and result read at the same index. The parts are looked up by
  // the child names given in BuildPodium, so renaming one there leaves it unfilled without any
  // error.
  for (size_t i = 0; i < podiumRows.size(); ++i) {
    GameObject* row = podiumRows[i];
    const bool shown = i < s.matches.size();
    row->SetActive(shown);
    if (!shown) continue;
    const cup::Match& m = s.matches[i];
    // A decider stands out on gold.
    if (auto* back = row->transform().Find("Back")) {
      if (auto* image = back->gameObject().GetComponent<engine::Image>())
        image->color =
            s.IsDecider(i) ? style::kGold.WithAlpha(0.45f) : style::kInk.WithAlpha(0.06f);
    }
    if (auto* icon = row->transform().Find("Icon")) {
      if (auto* image = icon->gameObject().GetComponent<engine::Image>())
        image->sprite = IconOf(e, s.games[i]);
    }
    if (auto* name = row->transform().Find("Name")) {
      if (auto* text = name->gameObject().GetComponent<engine::Text>())
        text->text = T(GameInfoOf(s.games[i]).nameCode);
    }
    if (auto* score = row->transform().Find("Score")) {
      if (auto* text = score->gameObject().GetComponent<engine::Text>())
        text->text = std::to_string(m.p1) + " : " + std::to_string(m.p2);
    }
    if (auto* dot = row->transform().Find("Dot")) {
      if (auto* image = dot->gameObject().GetComponent<engine::Image>())
        image->color = m.winner == 0 ? style::kGrey : PlayerColor(e, m.winner, s.vsCpu);
    }
  }
}

void Ctrl_Cup::ClickCerrarPodio() {
  // Until this moment the stored cup would reopen the podium. The start panel was not hidden for
  // it, so there is nothing to switch back on.
  cup::Clear(engine());
  HideMenuPanel(goPodium);
  PlayClick();
}

// Tells Ctrl_Menu::ClickBackKey whether the key was used. The standings use it without closing,
// because leaving a cup clears its progress and is left to the quit button.
bool Ctrl_Cup::ClickBackKey() {
  const auto shown = [](const GameObject* go) { return go && go->activeInHierarchy(); };
  if (shown(goPodium)) {
    ClickCerrarPodio();
    return true;
  }
  if (shown(goStandings)) return true;  // the cup waits for next or leave
  if (shown(goSetup)) {
    ClickCerrar();
    return true;
  }
  return false;
}

// ---- building ---------------------------------------------------------------------------------

namespace {

void BuildSetup(engine::Engine& e, GameObject& root, Ctrl_Cup& c) {
  GameObject* go = Screen(e, root, "CupSetup", "cup", MenuPanel::Look::kPop);
  c.goSetup = go;
  GameObject* card = engine::CreateUIObject(
      e, "Card", *go, style::Centered({0.5f, 0.0f}, {0.0f, 1060.0f}, {960.0f, 1560.0f}));
  style::Card(e, *card, "Back", RectSettings::Stretch(), style::kPaper, 64.0f);
  // The click handlers run long after this function has returned, so they copy this pointer
  // instead of referring to a local. It stays valid for them because the buttons sit under the
  // object that carries the component.
  Ctrl_Cup* owner = &c;
  style::CodeLabel(e, *card, "Title",
                   RectSettings::At({0.5f, 0.0f}, {0.0f, 40.0f}, {760.0f, 120.0f}),
                   tc::kPartyCupTitle, style::kTitle, style::kOrange);
  c.bTwoPlayers =
      style::CodeButton(e, *card, "cup.two_players",
                        RectSettings::At({0.5f, 0.0f}, {-220.0f, 190.0f}, {420.0f, 130.0f}),
                        tc::kMenuTwoPlayers, style::kPlayer1, [owner] { owner->ClickModo(false); });
  c.bVsCpu = style::CodeButton(
      e, *card, "cup.vs_cpu", RectSettings::At({0.5f, 0.0f}, {220.0f, 190.0f}, {420.0f, 130.0f}),
      tc::kMenuVsCpu, style::kPlayer2, [owner] { owner->ClickModo(true); });
  SmallLabel(c.bTwoPlayers, 48.0f);
  SmallLabel(c.bVsCpu, 48.0f);
  // A parent of its own lets RefreshSetup show or hide the three buttons together.
  c.goDifficulty = engine::CreateUIObject(
      e, "Dificultad", *card, RectSettings::At({0.5f, 0.0f}, {0.0f, 345.0f}, {880.0f, 110.0f}));
  for (int i = 0; i < 3; ++i) {
    // The ids count from 1 to 3, while the handler passes 0 to 2, the range difficulty_ uses.
    engine::Button* b = style::CodeButton(
        e, *c.goDifficulty, "cup.difficulty." + std::to_string(i + 1),
        style::Centered({0.5f, 0.5f}, {-290.0f + 290.0f * static_cast<float>(i), 0.0f},
                        {270.0f, 100.0f}),
        tc::kDifficultyCodes[static_cast<size_t>(i)], style::kGrey,
        [owner, i] { owner->ClickDificultad(i); });
    SmallLabel(b, 44.0f);
    c.bDifficulty[static_cast<size_t>(i)] = b;
  }
  for (size_t i = 0; i < 6; ++i) {
    const Game::game g = kAllGames[i];
    // Six tiles in rows of three: the remainder gives the column and the whole-number quotient the
    // row. Tile 4 gets x = 0 and y = 790. The rect is placed by its centre, hence the extra 125,
    // half the tile's height.
    const float x = -300.0f + 300.0f * static_cast<float>(i % 3);
    const float y = 500.0f + 290.0f * static_cast<float>(i / 3);
    const std::string id = "cup.game." + std::string(GameName(g));
    engine::Button* b = engine::CreateButton(
        e, id, *card,
        {.id = id,
         .rect = style::Centered({0.5f, 0.0f}, {x, y + 125.0f}, {290.0f, 250.0f}),
         .color = style::kInk.WithAlpha(0.1f),
         .cornerRadius = 48.0f,
         .onClick = [owner, g] { owner->ClickJuego(g); }});
    Picture(e, b->gameObject(), "Icon",
            style::Centered({0.5f, 0.0f}, {0.0f, 95.0f}, {150.0f, 150.0f}),
            std::string(GameInfoOf(g).icon));
    style::CodeLabel(e, b->gameObject(), "Name",
                     style::Centered({0.5f, 1.0f}, {0.0f, -44.0f}, {274.0f, 80.0f}),
                     GameInfoOf(g).nameCode, 32.0f, style::kInk);
    GameObject* tick = engine::CreateUIObject(
        e, "Tick", b->gameObject(), style::Centered({1.0f, 0.0f}, {-36.0f, 36.0f}, {60.0f, 60.0f}));
    engine::CreateImage(e, "Back", *tick,
                        {.color = style::kGreen, .cornerRadius = 30.0f, .raycastTarget = false});
    Picture(e, *tick, "Star", RectSettings::Stretch(8.0f), "star");
    // Stored at the index of its game in kAllGames, as RefreshSetup expects.
    c.bGames[i] = b;
  }
  engine::Button* all = style::CodeButton(
      e, *card, "cup.all", RectSettings::At({0.5f, 0.0f}, {-220.0f, 1110.0f}, {420.0f, 110.0f}),
      tc::kPartyCupAll, style::kPurple, [owner] { owner->ClickTodos(); });
  engine::Button* random = style::CodeButton(
      e, *card, "cup.random", RectSettings::At({0.5f, 0.0f}, {220.0f, 1110.0f}, {420.0f, 110.0f}),
      tc::kPartyCupRandom, style::kPurple, [owner] { owner->ClickAleatorio(); });
  SmallLabel(all, 44.0f);
  SmallLabel(random, 44.0f);
  c.bStart = style::CodeButton(
      e, *card, "cup.start", RectSettings::At({0.5f, 1.0f}, {80.0f, -50.0f}, {640.0f, 150.0f}),
      tc::kPartyCupStart, style::kGreen, [owner] { owner->ClickEmpezar(); });
  engine::Button* back = engine::CreateButton(
      e, "cup.back", *card,
      {.id = "cup.back",
       .rect = RectSettings::At({0.0f, 1.0f}, {40.0f, -50.0f}, {150.0f, 150.0f}),
       .color = style::kInk.WithAlpha(0.85f),
       .cornerRadius = 75.0f,
       .onClick = [owner] { owner->ClickCerrar(); }});
  Picture(e, back->gameObject(), "Icon", RectSettings::Stretch(30.0f), "back_arrow");
}

void BuildStandingsHalf(engine::Engine& e, GameObject& parent, Ctrl_Cup::StandingsView& v,
                        bool far) {
  GameObject* half =
      engine::CreateUIObject(e, far ? "Far" : "Near", parent,
                             style::Centered({0.5f, far ? 0.0f : 1.0f},
                                             {0.0f, far ? 390.0f : -390.0f}, {1000.0f, 740.0f}));
  // Turned by half a circle, so a player sitting across the device reads it upright. The children
  // need no special case, since they turn with their parent.
  if (far) half->transform().localRotation = 180.0f;
  v.root = half;
  style::Card(e, *half, "Back", RectSettings::Stretch(), style::kPaper, 64.0f);
  // Left empty here; RefreshStandings writes the title whenever the screen is about to open.
  v.title = style::Label(e, *half, "Title",
                         RectSettings::At({0.5f, 0.0f}, {0.0f, 30.0f}, {900.0f, 110.0f}), "", 80.0f,
                         style::kOrange);
  for (int i = 0; i < 2; ++i) {
    const float x = i == 0 ? -330.0f : 330.0f;
    // Player 1 is on the left in the half's own layout. In the rotated half that is the left side
    // as seen by the player opposite.
    v.badges[static_cast<size_t>(i)] = BuildPlayerBadge(
        e, *half, i == 0 ? "P1" : "P2",
        style::Centered({0.5f, 0.0f}, {x, 310.0f}, {300.0f, 300.0f}), i + 1, 220.0f, 50.0f);
  }
  v.score = style::Label(e, *half, "Score",
                         style::Centered({0.5f, 0.0f}, {0.0f, 280.0f}, {340.0f, 200.0f}), "0 : 0",
                         150.0f, style::kInk);
  style::CodeLabel(e, *half, "NextLabel",
                   RectSettings::At({0.5f, 1.0f}, {-205.0f, -150.0f}, {300.0f, 80.0f}),
                   tc::kPartyCupNext, 48.0f, style::kInk.WithAlpha(0.6f))
      ->style.align = engine::TextAlign::kRight;
  // The icon is a placeholder until RefreshStandings puts in that of the next game.
  v.nextIcon =
      Picture(e, *half, "NextIcon",
              style::Centered({0.5f, 1.0f}, {40.0f, -160.0f}, {140.0f, 140.0f}), "icon_redlight");
  v.nextName = style::Label(e, *half, "NextName",
                            style::Centered({0.5f, 1.0f}, {0.0f, -40.0f}, {900.0f, 76.0f}), "",
                            60.0f, style::kInk);
}

void BuildStandings(engine::Engine& e, GameObject& root, Ctrl_Cup& c) {
  GameObject* go = engine::CreateUIObject(e, "CupStandings", root, RectSettings::Stretch());
  go->SetActive(false);
  go->SetPanelId("cup.standings");
  engine::CreateImage(e, "Backdrop", *go, {.color = Color::Hex(0xFFE9C2)});
  // A fade, unlike the pop of the other two screens, which are made by Screen.
  MenuPanel::Attach(*go, MenuPanel::Look::kFade);
  c.goStandings = go;
  // Index 0 must be the far half: RefreshStandings hides that one in a cup against the CPU.
  BuildStandingsHalf(e, *go, c.standings[0], true);
  // Fills the same rect as the far half, but is not rotated because the only reader sits at the
  // near side. A refresh leaves just one of the two active.
  c.goSoloTop = engine::CreateUIObject(
      e, "Solo", *go, style::Centered({0.5f, 0.0f}, {0.0f, 390.0f}, {1000.0f, 740.0f}));
  Picture(e, *c.goSoloTop, "Trophy",
          style::Centered({0.5f, 0.5f}, {0.0f, -60.0f}, {420.0f, 420.0f}), "trophy_small");
  style::CodeLabel(e, *c.goSoloTop, "Title",
                   style::Centered({0.5f, 1.0f}, {0.0f, -90.0f}, {900.0f, 130.0f}),
                   tc::kPartyCupTitle, style::kTitle, style::kOrange);
  BuildStandingsHalf(e, *go, c.standings[1], false);
  // The middle band, between the halves: the cup's games and its two buttons.
  GameObject* band =
      engine::CreateUIObject(e, "Band", *go, style::Centered({0.5f, 0.5f}, {}, {1080.0f, 400.0f}));
  // Eight slots are made in advance, from x = -455 to 455. RefreshStandings spreads the ones in
  // use around the centre and hides the rest.
  for (int i = 0; i < 8; ++i) {
    const float x = -455.0f + 130.0f * static_cast<float>(i);
    // A radius of half the width turns the square into a disc. The icon on the same centre is 92
    // wide against 116, which leaves a rim of 12 for the state colour.
    engine::Image* ring =
        engine::CreateImage(e, "Ring" + std::to_string(i), *band,
                            {.rect = style::Centered({0.5f, 0.0f}, {x, 80.0f}, {116.0f, 116.0f}),
                             .color = style::kGold,
                             .cornerRadius = 58.0f,
                             .raycastTarget = false});
    engine::Image* icon =
        Picture(e, *band, "Slot" + std::to_string(i),
                style::Centered({0.5f, 0.0f}, {x, 80.0f}, {92.0f, 92.0f}), "icon_redlight");
    // Ring and icon are added in pairs, because RefreshStandings uses one index for both lists.
    c.slotRings.push_back(ring);
    c.slotIcons.push_back(icon);
  }
  Ctrl_Cup* owner = &c;
  style::CodeButton(e, *band, "cup.next",
                    RectSettings::At({0.5f, 1.0f}, {-140.0f, -30.0f}, {600.0f, 150.0f}),
                    tc::kPartyCupPlayNext, style::kGreen, [owner] { owner->ClickSiguiente(); });
  engine::Button* quit = style::CodeButton(
      e, *band, "cup.quit", RectSettings::At({0.5f, 1.0f}, {340.0f, -30.0f}, {300.0f, 150.0f}),
      tc::kPartyCupQuit, style::kGrey, [owner] { owner->ClickAbandonar(); });
  SmallLabel(quit, 44.0f);
}

void BuildPodium(engine::Engine& e, GameObject& root, Ctrl_Cup& c) {
  GameObject* go = Screen(e, root, "CupPodium", "cup.podium", MenuPanel::Look::kPop);
  c.goPodium = go;
  GameObject* card =
      engine::CreateUIObject(e, "Card", *go, style::Centered({0.5f, 0.5f}, {}, {960.0f, 1760.0f}));
  style::Card(e, *card, "Back", RectSettings::Stretch(), style::kPaper, 64.0f);
  menu_scene::GoldTitle(e, *card, RectSettings::At({0.5f, 0.0f}, {0.0f, 40.0f}, {860.0f, 140.0f}),
                        110.0f, tc::kPartyCupWinner);
  // Two blocks: the winner's is taller.
  style::Card(e, *card, "Block1",
              style::Centered({0.5f, 0.0f}, {-170.0f, 690.0f}, {320.0f, 220.0f}), style::kGold,
              24.0f);
  style::Card(e, *card, "Block2", style::Centered({0.5f, 0.0f}, {170.0f, 730.0f}, {320.0f, 140.0f}),
              style::kGrey, 24.0f);
  style::Label(e, *card, "One", style::Centered({0.5f, 0.0f}, {-170.0f, 700.0f}, {200.0f, 160.0f}),
               "1", 120.0f, engine::colors::kWhite);
  style::Label(e, *card, "Two", style::Centered({0.5f, 0.0f}, {170.0f, 735.0f}, {200.0f, 120.0f}),
               "2", 90.0f, engine::colors::kWhite);
  // The first badge belongs to the taller block and is larger. Which player it shows is decided by
  // RefreshPodium.
  c.podiumBadges[0] = BuildPlayerBadge(
      e, *card, "Winner", style::Centered({0.5f, 0.0f}, {-170.0f, 400.0f}, {320.0f, 330.0f}), 1,
      250.0f, 56.0f);
  c.podiumBadges[1] = BuildPlayerBadge(
      e, *card, "Second", style::Centered({0.5f, 0.0f}, {170.0f, 520.0f}, {320.0f, 260.0f}), 2,
      180.0f, 48.0f);
  c.podiumScore = style::Label(e, *card, "Score",
                               style::Centered({0.5f, 0.0f}, {0.0f, 880.0f}, {600.0f, 120.0f}), "",
                               100.0f, style::kInk);
  for (int i = 0; i < 7; ++i) {
    // Rows are 76 high at steps of 82, which leaves gaps of 6; row 6 is centred at 1492.
    GameObject* row = engine::CreateUIObject(
        e, "Row" + std::to_string(i), *card,
        style::Centered({0.5f, 0.0f}, {0.0f, 1000.0f + 82.0f * static_cast<float>(i)},
                        {820.0f, 76.0f}));
    style::Card(e, *row, "Back", RectSettings::Stretch(), style::kInk.WithAlpha(0.06f), 38.0f);
    Picture(e, *row, "Icon", style::Centered({0.0f, 0.5f}, {50.0f, 0.0f}, {64.0f, 64.0f}),
            "icon_redlight");
    engine::Text* name = style::Label(
        e, *row, "Name", style::Centered({0.0f, 0.5f}, {330.0f, 0.0f}, {440.0f, 64.0f}), "", 40.0f,
        style::kInk);
    name->style.align = engine::TextAlign::kLeft;
    name->style.minSize = 26.0f;
    style::Label(e, *row, "Score", style::Centered({1.0f, 0.5f}, {-170.0f, 0.0f}, {180.0f, 64.0f}),
                 "", 44.0f, style::kInk);
    engine::CreateImage(e, "Dot", *row,
                        {.rect = style::Centered({1.0f, 0.5f}, {-45.0f, 0.0f}, {44.0f, 44.0f}),
                         .color = style::kGrey,
                         .cornerRadius = 22.0f,
                         .raycastTarget = false});
    // Stays hidden until RefreshPodium has a match to put in it.
    row->SetActive(false);
    c.podiumRows.push_back(row);
  }
  c.podiumCups = style::Label(e, *card, "Cups",
                              RectSettings::At({0.5f, 1.0f}, {0.0f, -200.0f}, {820.0f, 70.0f}), "",
                              46.0f, style::kInk.WithAlpha(0.75f));
  Ctrl_Cup* owner = &c;
  style::CodeButton(e, *card, "podium.close",
                    RectSettings::At({0.5f, 1.0f}, {0.0f, -40.0f}, {560.0f, 140.0f}),
                    tc::kCommonClose, style::kGreen, [owner] { owner->ClickCerrarPodio(); });
}

}  // namespace

// All three screens hang under one holder that also carries the component. They hide themselves
// one by one while the holder stays on. The link from cup to menu is set here; the menu's own cup
// pointer is not, so the caller has to store the result there.
Ctrl_Cup* BuildCupScreens(engine::Engine& e, GameObject& root, Ctrl_Menu& menu) {
  GameObject* holder = engine::CreateUIObject(e, "Cup", root, RectSettings::Stretch());
  auto* c = holder->AddComponent<Ctrl_Cup>();
  c->menu = &menu;
  BuildSetup(e, *holder, *c);
  BuildStandings(e, *holder, *c);
  BuildPodium(e, *holder, *c);
  return c;
}

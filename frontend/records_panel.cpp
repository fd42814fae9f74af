/*
 * Shows what the two sides have won against each other: a row per game with a split bar, draws,
 * fastest win and streaks, and the cups below. The mode and difficulty buttons change vsCpu_ and
 * difficulty_ and then call Refresh, which rebuilds the whole view from the stored profiles and
 * records. Records are kept for a pair of sides whose order may differ from that of the players,
 * so Refresh translates between side and player through pair.swapped. BuildRecordsPanel must have
 * filled the row pointers before the first Refresh, which uses them unchecked.
 */
#include "frontend/records_panel.h"

#include <algorithm>
#include <cstdio>

#include "audio/audio_manager.h"
#include "engine/engine.h"
#include "engine/render/render_system.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "frontend/ctrl_menu.h"
#include "frontend/menu_panel.h"
#include "frontend/panel_kit.h"
#include "frontend/players_panel.h"
#include "localisation/text_codes.h"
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

// Both the bar's object and the shares in Refresh take their width from here, so the three pieces
// together fill the track.
constexpr float kBarWidth = 560.0f;

using panel_kit::PlayClick;
using panel_kit::T;
using panel_kit::Tint;

// Works on whole numbers, with no rounding: 127 gives "12.7 s" and 5 gives "0.5 s".
std::string Seconds(int tenths) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%d s", tenths / 10, tenths % 10);
  return text;
}

// Anchored and pivoted at the left edge over the bar's full height, so Refresh can use
// anchoredPosition.x as the piece's start and sizeDelta.x as its width. It begins with no width.
// `image` may be null for a piece whose colour stays fixed.
engine::RectTransform* BarPiece(engine::Engine& e, GameObject& parent, const std::string& name,
                                Color color, engine::Image** image) {
  engine::Image* piece = engine::CreateImage(e, name, parent,
                                             {.rect = {.anchorMin = {0.0f, 0.0f},
                                                       .anchorMax = {0.0f, 1.0f},
                                                       .pivot = {0.0f, 0.5f},
                                                       .sizeDelta = {0.0f, 0.0f}},
                                              .color = color,
                                              .cornerRadius = 10.0f,
                                              .raycastTarget = false});
  if (image) *image = piece;
  return piece->gameObject().GetComponent<engine::RectTransform>();
}

}  // namespace

// Reads the records before showing the panel, so matches played since the last visit are counted
// as it opens.
void Ctrl_Records::Mostrar() {
  Refresh();
  ShowMenuPanel(&gameObject());
  PlayClick();
}

void Ctrl_Records::ClickCerrar() {
  HideMenuPanel(&gameObject());
  PlayClick();
}

// The difficulty is kept when switching to two players and back.
void Ctrl_Records::ClickModo(bool vsCpu) {
  vsCpu_ = vsCpu;
  Refresh();
  PlayClick();
}

void Ctrl_Records::ClickDificultad() {
  // Runs 0, 1, 2 and back to 0. The result indexes kDifficultyCodes in Refresh, so the 3 must not
  // exceed the number of codes there.
  difficulty_ = (difficulty_ + 1) % 3;
  Refresh();
  PlayClick();
}

void Ctrl_Records::Refresh() {
  engine::Engine& e = engine();
  // The chosen mode wears its colour and the other one turns grey. The difficulty button shows
  // only against the CPU.
  Tint(bTwoPlayers, vsCpu_ ? style::kGrey : style::kPlayer1);
  Tint(bVsCpu, vsCpu_ ? style::kPlayer2 : style::kGrey);
  if (bDifficulty) bDifficulty->gameObject().SetActive(vsCpu_);
  if (difficultyText)
    difficultyText->text = T(tc::kDifficultyCodes[static_cast<size_t>(difficulty_)]);
  for (PlayerBadge* b : badges) {
    if (!b) continue;
    // Set before the badge refreshes, as that is when it picks the CPU's face and name. Player 1's
    // badge stays a person in both modes.
    b->cpu = b->player == 2 && vsCpu_;
    b->Refresh();
  }
  const std::string first = party::SideOfPlayer1(e);
  // The mode and difficulty go into player 2's side, so changing either can select a different
  // pair with its own records.
  const std::string second = party::SideOfPlayer2(e, vsCpu_, difficulty_);
  const records::Pair pair = records::MakePair(first, second);
  const auto mine = [&pair](const auto& two, int player) {
    // Player 1 is entry 0 unless the pair is swapped. When it is, player 1 reads entry 1 and
    // player 2 entry 0. Reading the arrays directly would credit the wins to the wrong player.
    const bool sideA = (player == 1) != pair.swapped;
    return two[sideA ? 0 : 1];
  };
  const Color c1 = players::ColorOf(players::Load(e.prefs(), 1));
  const Color c2 = vsCpu_ ? style::kPlayer2 : players::ColorOf(players::Load(e.prefs(), 2));
  for (size_t i = 0; i < rows.size(); ++i) {
    Row& row = rows[i];
    // Row i belongs to kAllGames[i], the same order in which BuildRecordsPanel creates the rows
    // with their icons.
    const records::PairRecord r = records::Read(e, pair, kAllGames[i]);
    const int w1 = mine(r.wins, 1);
    const int w2 = mine(r.wins, 2);
    // At least 1, so a game not yet played does not divide by zero. With 8 played, 3 won by player
    // 1, 1 drawn and 4 won by player 2, a unit is 560 / 8 = 70: the first bar is 210 wide, the
    // draws run from 210 to 280, and the last bar takes the 280 up to 560.
    const int total = std::max(1, r.played());
    const float unit = kBarWidth / static_cast<float>(total);
    const float l1 = r.played() == 0 ? 0.0f : unit * static_cast<float>(w1);
    const float ld = unit * static_cast<float>(r.draws);
    row.bar1->sizeDelta.x = l1;
    row.barDraw->anchoredPosition.x = l1;
    row.barDraw->sizeDelta.x = ld;
    row.bar2->anchoredPosition.x = l1 + ld;
    row.bar2->sizeDelta.x = r.played() == 0 ? 0.0f : unit * static_cast<float>(w2);
    // An empty share draws nothing (not even its rounded ends).
    for (engine::RectTransform* piece : {row.bar1, row.barDraw, row.bar2})
      piece->gameObject().SetActive(piece->sizeDelta.x >= 1.0f);
    row.bar1Image->color = c1;
    row.bar2Image->color = c2;
    row.wins1->text = std::to_string(w1);
    row.wins1->style.color = c1;
    row.wins2->text = std::to_string(w2);
    row.wins2->style.color = c2;
    // Two lines: the draws and the fastest win, then the streaks (whose, in brackets).
    const auto whose = [&](int side) {
      // The reverse of `mine`, from side to player: in a swapped pair side 0 is player 2.
      const int player = (side == 0) != pair.swapped ? 1 : 2;
      // Cut as on the scoreboard, so both streaks fit one line in every language.
      const std::string name =
          players::DisplayName(players::Load(e.prefs(), player), player, vsCpu_ && player == 2);
      return " (" + players::ShortName(name, 7) + ")";
    };
    std::string detail;
    if (r.played() == 0) {
      detail = T(tc::kPartyRecordsEmpty);
    } else {
      detail = T(tc::kPartyRecordsDraws) + " " + std::to_string(r.draws);
      // The faster of the two sides' fastest wins.
      int fastestSide = -1;
      // A time of 0 counts as no win recorded and is passed over, so {0, 84} picks side 1 and
      // shows "8.4 s". The strict comparison leaves a tie with side 0, and with no time at all
      // fastestSide stays -1 and the text is left out.
      for (int side = 0; side < 2; ++side) {
        const int t = r.fastestTenths[static_cast<size_t>(side)];
        if (t > 0 && (fastestSide < 0 || t < r.fastestTenths[static_cast<size_t>(fastestSide)]))
          fastestSide = side;
      }
      if (fastestSide >= 0)
        detail += " · " + T(tc::kPartyRecordsFastest) + " " +
                  Seconds(r.fastestTenths[static_cast<size_t>(fastestSide)]) + whose(fastestSide);
      // Built apart from the first line, so that the dot between the streaks appears only when
      // both exist, and the line break only when there is at least one.
      std::string streaks;
      if (r.streakLength > 0)
        streaks = T(tc::kPartyRecordsCurrentStreak) + " " + std::to_string(r.streakLength) +
                  whose(r.streakSide);
      if (r.bestLength > 0)
        streaks += (streaks.empty() ? "" : " · ") + T(tc::kPartyRecordsStreak) + " " +
                   std::to_string(r.bestLength) + whose(r.bestSide);
      if (!streaks.empty()) detail += "\n" + streaks;
    }
    row.detail->text = detail;
  }
  // Cups belong to the pair as a whole and not to a game. They go through `mine` as well: {2, 5}
  // in a swapped pair reads "5 : 2", with player 1 first.
  const std::array<int, 2> cupsWon = records::ReadCups(e, pair);
  if (cups)
    cups->text = T(tc::kPartyRecordsCups) + "  " + std::to_string(mine(cupsWon, 1)) + " : " +
                 std::to_string(mine(cupsWon, 2));
}

// Creates the objects and keeps pointers to those Refresh changes later. Texts such as the details
// and the cups start empty, and Mostrar fills them before the panel is shown.
Ctrl_Records* BuildRecordsPanel(engine::Engine& e, GameObject& root) {
  GameObject* go = engine::CreateUIObject(e, "Records", root, RectSettings::Stretch());
  go->SetActive(false);
  go->SetPanelId("records");
  style::Backdrop(e, *go);
  MenuPanel::Attach(*go, MenuPanel::Look::kPop);
  auto* panel = go->AddComponent<Ctrl_Records>();
  GameObject* card = engine::CreateUIObject(
      e, "Card", *go, style::Centered({0.5f, 0.5f}, {0.0f, 40.0f}, {1000.0f, 1760.0f}));
  style::Card(e, *card, "Back", RectSettings::Stretch(), style::kPaper, 64.0f);
  style::CodeLabel(e, *card, "Title",
                   RectSettings::At({0.5f, 0.0f}, {0.0f, 30.0f}, {700.0f, 110.0f}),
                   tc::kPartyRecords, style::kTitle, style::kOrange);
  panel->bTwoPlayers =
      style::CodeButton(e, *card, "records.two_players",
                        RectSettings::At({0.5f, 0.0f}, {-215.0f, 160.0f}, {410.0f, 110.0f}),
                        tc::kMenuTwoPlayers, style::kPlayer1, [panel] { panel->ClickModo(false); });
  panel->bVsCpu =
      style::CodeButton(e, *card, "records.vs_cpu",
                        RectSettings::At({0.5f, 0.0f}, {215.0f, 160.0f}, {410.0f, 110.0f}),
                        tc::kMenuVsCpu, style::kPlayer2, [panel] { panel->ClickModo(true); });
  // Both mode labels start at 44 and may shrink to 28, so longer translations have room to fit
  // their buttons.
  for (engine::Button* b : {panel->bTwoPlayers, panel->bVsCpu}) {
    if (auto* t = b->gameObject().GetComponentInChildren<engine::Text>(true)) {
      t->style.size = 44.0f;
      t->style.minSize = 28.0f;
    }
  }
  // The badges mirror each other, 150 in from the card's left and right edges. Index 0 holds
  // player 1, and Refresh tells them apart by the badge's own player number.
  for (int i = 0; i < 2; ++i) {
    panel->badges[static_cast<size_t>(i)] =
        BuildPlayerBadge(e, *card, i == 0 ? "P1" : "P2",
                         style::Centered({i == 0 ? 0.0f : 1.0f, 0.0f},
                                         {i == 0 ? 150.0f : -150.0f, 390.0f}, {260.0f, 170.0f}),
                         i + 1, 110.0f, 40.0f);
  }
  panel->bDifficulty =
      engine::CreateButton(e, "records.difficulty", *card,
                           {.id = "records.difficulty",
                            .rect = style::Centered({0.5f, 0.0f}, {0.0f, 370.0f}, {340.0f, 100.0f}),
                            .color = style::kOrange,
                            .cornerRadius = 50.0f,
                            .onClick = [panel] { panel->ClickDificultad(); }});
  panel->difficultyText =
      style::Label(e, panel->bDifficulty->gameObject(), "Texto", RectSettings::Stretch(12.0f), "",
                   46.0f, engine::colors::kWhite);
  panel->difficultyText->style.minSize = 28.0f;
  for (size_t i = 0; i < 6; ++i) {
    const Game::game g = kAllGames[i];
    GameObject* line = engine::CreateUIObject(
        e, std::string(GameName(g)), *card,
        style::Centered({0.5f, 0.0f}, {0.0f, 560.0f + 172.0f * static_cast<float>(i)},
                        {920.0f, 156.0f}));
    style::Card(e, *line, "Back", RectSettings::Stretch(), style::kInk.WithAlpha(0.05f), 40.0f);
    engine::CreateImage(e, "Icon", *line,
                        {.rect = style::Centered({0.0f, 0.5f}, {70.0f, 0.0f}, {110.0f, 110.0f}),
                         .sprite = e.renderer().sprites().Load(std::string(GameInfoOf(g).icon)),
                         .preserveAspect = true,
                         .aspectRatio = 1.0f,
                         .raycastTarget = false});
    Ctrl_Records::Row& row = panel->rows[i];
    row.wins1 =
        style::Label(e, *line, "Wins1",
                     style::Centered({0.0f, 0.0f}, {180.0f, 50.0f}, {80.0f, 70.0f}), "0", 56.0f);
    row.wins2 =
        style::Label(e, *line, "Wins2",
                     style::Centered({1.0f, 0.0f}, {-45.0f, 50.0f}, {80.0f, 70.0f}), "0", 56.0f);
    // Spans 230 to 790 on the 920 wide line, between the win counts, which end at 220 on the left
    // and begin at 835 on the right.
    GameObject* bar = engine::CreateUIObject(
        e, "Bar", *line, RectSettings::At({0.0f, 0.0f}, {230.0f, 28.0f}, {kBarWidth, 44.0f}));
    engine::CreateImage(
        e, "Track", *bar,
        {.color = style::kInk.WithAlpha(0.08f), .cornerRadius = 12.0f, .raycastTarget = false});
    row.bar1 = BarPiece(e, *bar, "Bar1", style::kPlayer1, &row.bar1Image);
    // Passes null because the draws stay grey, while Refresh recolours the other two pieces to
    // match the players.
    row.barDraw = BarPiece(e, *bar, "Draws", style::kGrey.WithAlpha(0.5f), nullptr);
    row.bar2 = BarPiece(e, *bar, "Bar2", style::kPlayer2, &row.bar2Image);
    row.detail = style::Label(e, *line, "Detail",
                              RectSettings::At({0.0f, 1.0f}, {140.0f, -8.0f}, {760.0f, 62.0f}), "",
                              32.0f, style::kInk.WithAlpha(0.7f), false);
    row.detail->style.align = engine::TextAlign::kLeft;
    row.detail->style.minSize = 22.0f;
    // Two lines of size 32 at this spacing take about 58 of the 62 available, enough for the draws
    // and the streaks below them.
    row.detail->style.lineSpacing = 0.9f;
  }
  panel->cups = style::Label(e, *card, "Cups",
                             RectSettings::At({0.5f, 1.0f}, {0.0f, -190.0f}, {860.0f, 80.0f}), "",
                             56.0f, style::kGold);
  panel->cups->style.outline = style::kInk;
  panel->cups->style.outlineWidth = 5.0f;
  style::CodeButton(e, *card, "records.close",
                    RectSettings::At({0.5f, 1.0f}, {0.0f, -40.0f}, {520.0f, 140.0f}),
                    tc::kCommonClose, style::kPlayer1, [panel] { panel->ClickCerrar(); });
  return panel;
}

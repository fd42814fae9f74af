#include "session/party.h"

#include "engine/core/random.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "session/cup.h"
#include "session/game.h"
#include "session/game_manager.h"
#include "session/match_screens.h"
#include "session/players.h"
#include "session/records.h"
#include "session/replay.h"
#include "session/ui_style.h"

namespace party {

namespace {

using engine::GameObject;
using engine::RectSettings;

void CountCup(engine::Engine& e, const Game& game, int winner) {
  GameManager* session = GameManager::Instance;
  if (session && session->menuDesdeChallenge) return;
  std::optional<cup::State> state = cup::Load(e);
  if (!state) return;
  const auto& sb = game.scoreboard->lPuntos;
  if (!cup::AddResult(*state, game.juegoAct, game.vsCPU, {winner, sb[0], sb[1]}, e.random()))
    return;
  cup::Store(e, *state);
  e.Log("cup: game " + std::to_string(state->matches.size()) + " of " +
        std::to_string(state->games.size()) + " counted, " + std::to_string(state->Points(1)) +
        ":" + std::to_string(state->Points(2)));
  if (!state->Finished()) return;
  records::AddCup(e, SideOfPlayer1(e), SideOfPlayer2(e, state->vsCpu, state->difficulty),
                  state->Winner());
  GameManager::Services().LogEvent("cup_end", "winner", std::to_string(state->Winner()));
}

/// A name in the player's colour, outlined so it reads over any backdrop.
engine::Text* NameLabel(engine::Engine& e, GameObject& parent, const RectSettings& rect,
                        const std::string& text, engine::Color color, float size) {
  return engine::CreateLabel(e, "Nombre", parent,
                             {.rect = rect,
                              .text = text,
                              .style = {.size = size,
                                        .color = color,
                                        .bold = true,
                                        .wrap = false,
                                        .minSize = 24.0f,
                                        .outline = style::kInk,
                                        .outlineWidth = size * 0.12f}});
}

/// A player's look (colour disc with their animal) and name in one row.
void NameTag(engine::Engine& e, GameObject& parent, const RectSettings& rect, int player, bool cpu,
             bool far) {
  // Until someone names the player, the badge's own words say whose result it is.
  if (!cpu && players::Load(e.prefs(), player).name.empty()) return;
  GameObject* tag = engine::CreateUIObject(e, "NameTag", parent, rect);
  if (far) tag->transform().localRotation = 180.0f;
  const players::Profile p = players::Load(e.prefs(), player);
  const engine::Color color = cpu ? style::kPlayer2 : players::ColorOf(p);
  const std::string art = cpu ? "face_medium" : players::ArtOf(p, player);
  engine::CreateImage(e, "Disc", *tag,
                      {.rect = style::Centered({0.0f, 0.5f}, {38.0f, 0.0f}, {76.0f, 76.0f}),
                       .color = color,
                       .cornerRadius = 38.0f,
                       .raycastTarget = false});
  engine::CreateImage(e, "Look", *tag,
                      {.rect = style::Centered({0.0f, 0.5f}, {38.0f, 0.0f}, {68.0f, 68.0f}),
                       .sprite = e.renderer().sprites().Load(art),
                       .preserveAspect = true,
                       .aspectRatio = 1.0f,
                       .raycastTarget = false});
  engine::Text* name = NameLabel(e, *tag,
                                 {.anchorMin = {0, 0},
                                  .anchorMax = {1, 1},
                                  .anchoredPosition = {45, 0},
                                  .sizeDelta = {-90, 0}},
                                 players::DisplayName(p, player, cpu), color, 56.0f);
  name->style.align = engine::TextAlign::kLeft;
}

/// Characters of a name on the scoreboard's narrow tag.
constexpr size_t kScoreTagChars = 7;

/// A named player's tag on the scoreboard: their look (colour disc and animal) over their name,
/// cut to fit; player 2's is turned towards them when `far`. At the board's ends it sits below
/// (player 1) or above (player 2) the board; `beside` puts it left of that player's score, so
/// the board grows no taller. An unnamed player gets none: today's plain score stays.
void ScoreTag(engine::Engine& e, GameObject& board, int player, bool far, bool beside) {
  const players::Profile p = players::Load(e.prefs(), player);
  if (p.name.empty()) return;
  constexpr float kGap = 6.0f;
  // As wide as the board: beside it, a wider tag would reach into Red Light's near lane.
  constexpr engine::Vec2 size{150.0f, 122.0f};
  const std::string name = player == 1 ? "TagP1" : "TagP2";
  const RectSettings rect =
      beside ? style::Centered({0.0f, player == 1 ? 0.75f : 0.25f}, {-(kGap + size.x / 2.0f), 0.0f},
                               size)
             : style::Centered({0.5f, player == 1 ? 1.0f : 0.0f},
                               {0.0f, (player == 1 ? 1.0f : -1.0f) * (kGap + size.y / 2.0f)}, size);
  GameObject* tag = engine::CreateUIObject(e, name, board, rect);
  if (far) tag->transform().localRotation = 180.0f;
  style::Card(e, *tag, "Back", RectSettings::Stretch(), style::kInk.WithAlpha(0.85f), 40.0f);
  // Laid out as the tag's own player reads it: the name at the edge nearest them.
  engine::CreateImage(e, "Disc", *tag,
                      {.rect = style::Centered({0.5f, 0.0f}, {0.0f, 40.0f}, {68.0f, 68.0f}),
                       .color = players::ColorOf(p),
                       .cornerRadius = 34.0f,
                       .raycastTarget = false});
  engine::CreateImage(e, "Look", *tag,
                      {.rect = style::Centered({0.5f, 0.0f}, {0.0f, 40.0f}, {60.0f, 60.0f}),
                       .sprite = e.renderer().sprites().Load(players::ArtOf(p, player)),
                       .preserveAspect = true,
                       .aspectRatio = 1.0f,
                       .raycastTarget = false});
  NameLabel(e, *tag, style::Centered({0.5f, 1.0f}, {0.0f, -25.0f}, {size.x - 10.0f, 40.0f}),
            players::ShortName(p.name, kScoreTagChars), style::kPaper, 32.0f);
}

}  // namespace

std::string SideOfPlayer1(engine::Engine& e) {
  return records::SideOfPlayer(players::Load(e.prefs(), 1).name, 1);
}

std::string SideOfPlayer2(engine::Engine& e, bool vsCpu, int cpuNivel) {
  if (vsCpu) return records::SideOfCpu(cpuNivel);
  return records::SideOfPlayer(players::Load(e.prefs(), 2).name, 2);
}

void OnMatchDecided(engine::Engine& e, const Game& game, int winner) {
  if (replaying || !game.scoreboard) return;
  records::AddMatch(e, SideOfPlayer1(e), SideOfPlayer2(e, game.vsCPU, game.cpuNivel), game.juegoAct,
                    winner, game.playSeconds());
  CountCup(e, game, winner);
}

bool HoldInterstitial(engine::Engine& e) {
  if (replaying) return true;
  const std::optional<cup::State> state = cup::Load(e);
  return state && state->Finished();
}

bool CupRunning(engine::Engine& e) {
  return cup::Load(e).has_value();
}

void DecorateScoreboard(engine::Engine& e, GameObject& board, engine::Text& p1, engine::Text& p2,
                        bool beside) {
  p1.style.color = players::ColorOf(players::Load(e.prefs(), 1));
  const bool cpu =
      GameManager::Instance && GameManager::Instance->modoJuegoAct == GameManager::modoJuego::solo;
  if (!cpu) p2.style.color = players::ColorOf(players::Load(e.prefs(), 2));
  ScoreTag(e, board, 1, false, beside);
  // Against the CPU nobody sits at the far end: the CPU keeps its plain score.
  if (!cpu) ScoreTag(e, board, 2, true, beside);
}

void DecorateResult(engine::Engine& e, GameObject& onePlayer, GameObject& twoPlayers) {
  NameTag(e, onePlayer, style::Centered({0.5f, 0.0f}, {0.0f, 150.0f}, {700.0f, 76.0f}), 1, false,
          false);
  NameTag(e, twoPlayers, style::Centered({0.5f, 0.0f}, {0.0f, 1158.0f}, {700.0f, 76.0f}), 1, false,
          false);
  NameTag(e, twoPlayers, style::Centered({0.5f, 0.0f}, {0.0f, 760.0f}, {700.0f, 76.0f}), 2, false,
          true);
}

namespace {

/// Keeps the replay button's state in line with the tape.
class ReplayButtonState : public engine::Component {
 public:
  engine::Button* button = nullptr;
  void LateUpdate() override {
    if (button) button->interactable = MatchTape::Instance && MatchTape::Instance->CanReplay();
  }
};

}  // namespace

void ReplayFinish() {
  if (MatchTape::Instance) MatchTape::Instance->StartReplay();
}

void WatchReplayButton(engine::Button& button) {
  button.gameObject().AddComponent<ReplayButtonState>()->button = &button;
}

}  // namespace party

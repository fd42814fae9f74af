// The players picker (panel "players"): each player's name, colour and animal, picked from
// presets in a few taps or typed on a keyboard, kept in the preference store. Player 2's half is
// at the top, turned towards them. Also the small badge (colour disc, animal, name) that the
// menu's tally and the cup screens show for a player.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"
#include "session/players.h"

namespace engine {
class Button;
class Engine;
class GameObject;
class Image;
class Text;
}  // namespace engine

/// A player's look on screen: a disc in their colour with their animal, and (optionally) their
/// name under or beside it. Refresh() reads the stored profile again.
class PlayerBadge : public engine::Component {
 public:
  int player = 1;
  /// Player 2 is the CPU here (its own face and "CPU").
  bool cpu = false;
  /// Shows only a chosen name (the tally): an unnamed player shows no label.
  bool chosenNameOnly = false;
  /// Longer names are cut to this many characters and an ellipsis (0 = never cut).
  size_t maxChars = 0;
  engine::Image* disc = nullptr;
  engine::Image* look = nullptr;
  engine::Text* name = nullptr;

  void Refresh();
  void OnEnable() override { Refresh(); }
};

/// Builds a PlayerBadge: a `discSize` disc at the top of `rect`, the name (when `nameSize` > 0)
/// under it.
PlayerBadge* BuildPlayerBadge(engine::Engine& e, engine::GameObject& parent,
                              const std::string& name, const engine::RectSettings& rect, int player,
                              float discSize, float nameSize);

class Ctrl_Players : public engine::Component {
 public:
  struct Half {
    PlayerBadge* badge = nullptr;
    engine::Button* nameButton = nullptr;
    engine::Text* nameText = nullptr;
    std::array<engine::Button*, players::kColors.size()> colors{};
    std::array<engine::Button*, players::kAnimals.size()> animals{};
  };
  /// [0] player 1, [1] player 2.
  std::array<Half, 2> halves;
  /// Badges elsewhere in the menu that show the players (refreshed on every change).
  std::vector<PlayerBadge*> shownElsewhere;

  void Mostrar();
  void ClickCerrar();
  /// Starts typing player `player`'s name (keyboard); a second tap keeps typing.
  void ClickNombre(int player);
  /// The next preset name (the last "preset" is no name).
  void ClickSiguienteNombre(int player);
  void ClickColor(int player, int color);
  void ClickAnimal(int player, int animal);
  /// The player whose name is being typed, 0 for none.
  int typing() const { return typing_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Change(int player, const players::Profile& p);
  void RefreshAll();
  void StopTyping();

  int typing_ = 0;
  /// The name as typed so far (it may end in the space before the next word).
  std::string typed_;
  long stoppedFrame_ = -1;
};

Ctrl_Players* BuildPlayersPanel(engine::Engine& e, engine::GameObject& root);

// The match kit: what every duel scene is built from, so that a game's scene file only says what
// is particular to that game. Sections:
//   controller   the match controller's Instance and its creation
//   players      who plays (two people or one against the CPU), colours, the standard keys
//   cameras      each player's camera: two halves, or player 1's view alone against the CPU
//   halves       UI roots per player (player 2's turned to face them) and mirrored copies
//   key hints    the small key chips on controls and the rule that shows them
//   scene        the match UI wiring and the ids, the sound cue list, the registration that
//                puts a scene in the catalogue's place and under the shared scenario test
//
// A game scene, in short:
//   void BuildTugWar(engine::Engine& e, const MatchSetup& setup) {
//     auto* game = match_kit::CreateController<Ctrl_GameTugWar>(e, Game::game::TugWar, setup);
//     ... world, match_kit::BuildPlayerCamera, match_kit::PlayerHalf, controls ...
//     match_kit::FinishMatchScene(e, *game, {.ids = {"tugwar.p1.pull", "tugwar.p2.pull"}});
//   }
//   match_kit::MatchSceneRegistrar reg(Game::game::TugWar, &BuildTugWar, &TugWarCues);
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/input/input_event.h"
#include "engine/render/painter.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/rect_transform.h"
#include "session/game.h"
#include "session/match_input.h"
#include "session/match_ui.h"

namespace engine {
class Camera;
class Engine;
class GameObject;
}  // namespace engine

namespace match_kit {

// ---- controller -------------------------------------------------------------------------------

/// The base of a minigame controller: publishes the controller in `Self::Instance` from Awake
/// until it is destroyed (the rest of the scene reaches it there). A game that overrides Awake or
/// OnDestroy calls these first.
template <class Self>
class MatchGame : public Game {
 public:
  /// The controller of the running scene; null outside it.
  static inline Self* Instance = nullptr;

  void Awake() override { Instance = static_cast<Self*>(this); }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

/// Creates the scene's controller object ("Game" + the game's name) with a `T` on it, playing
/// `setup`. Call it first in the builder, so the controller is the scene's Instance before
/// anything else starts.
template <class T>
T* CreateController(engine::Engine& engine, Game::game game, const MatchSetup& setup);

// ---- players ----------------------------------------------------------------------------------

/// The setup of the match about to be built, as the session holds it (the menu, the ladder or
/// the command line wrote it): two players when there is no session.
MatchSetup SessionSetup();

/// True when the match about to be built is played by two people (each has a half); false
/// against the CPU. Read from the session at build time (SessionSetup).
bool TwoPlayers();

/// The player's colour: blue for player 1, red for player 2.
engine::Color PlayerColor(int player);

/// One player's keys on a shared keyboard: player 1 on the left-hand keys, player 2 on the arrows
/// and the keys beside them.
struct PlayerKeys {
  engine::Key up, down, left, right;
  /// The one action key of a one-button game (pull, jump, shoot).
  engine::Key action;
};
/// The standard keys of player 1 (W A S D, Space) or player 2 (arrows, Enter).
const PlayerKeys& KeysOf(int player);
/// `player`'s key for `which` (e.g. &PlayerKeys::action); against the CPU player 1 gets player
/// 2's key too, so a lone player may use either hand.
std::vector<engine::Key> KeysFor(int player, engine::Key PlayerKeys::*which);

/// The pad slots (engine::Input) that play for `player`: their own pad (the first pad plugged in
/// is player 1's, the second player 2's); against the CPU player 1 may use either pad and the
/// CPU's player 2 none.
std::vector<int> PadsFor(int player);
/// A binding of `buttons` on `player`'s pads (see PadsFor), for KeyTaps and the like.
match_input::PadBinding PadButtonsFor(int player, std::vector<engine::PadButton> buttons);

// ---- cameras ----------------------------------------------------------------------------------

struct PlayerCameraSettings {
  /// Half the height of the world one player's half shows, world units. Against the CPU player
  /// 1's camera fills the screen at the same scale, so it shows twice the height.
  float orthographicSize = 5.0f;
  engine::Color background = engine::Color::Hex(0x8CCB5E);
  /// Where the camera starts, world units (games that follow move it).
  engine::Vec2 position{};
};

/// Player `player`'s camera (1 or 2). Two players: player 1's shows the bottom half, player 2's
/// the top half turned 180° so that player 2 reads it upright. Against the CPU: player 1's fills
/// the screen and player 2 gets none (null). Valid until the scene unloads.
engine::Camera* BuildPlayerCamera(engine::Engine& engine, int player,
                                  const PlayerCameraSettings& settings);

// ---- halves -----------------------------------------------------------------------------------

/// An anchor mirrored through the screen's centre: where the far player's copy of a widget goes.
engine::Vec2 Far(engine::Vec2 anchor);

/// A UI object covering player `player`'s half of the canvas (1080 × 960 canvas units): the
/// bottom half for player 1; the top half turned 180° for player 2, so that its children are laid
/// out as player 2 sees them (anchor {0, 1} is always the player's own bottom-left corner, the
/// edge nearest them). Valid until the scene unloads.
engine::GameObject* PlayerHalf(engine::Engine& engine, engine::GameObject& canvas, int player,
                               const std::string& name);

/// Builds one copy of a widget for each player: `build(holder, player)` is called with a holder
/// centred on `anchor` (player 1) and on Far(anchor) turned 180° (player 2), each `size` canvas
/// units. Returns {player 1's holder, player 2's holder}.
std::vector<engine::GameObject*> Mirrored(
    engine::Engine& engine, engine::GameObject& parent, const std::string& name,
    engine::Vec2 anchor, engine::Vec2 size,
    const std::function<void(engine::GameObject& holder, int player)>& build);

// ---- key hints --------------------------------------------------------------------------------

/// Whether key chips show for `setting`: "on", "off", or "auto": shown unless headless, and on
/// a phone or tablet (Platform::touchFirst) only once a key has been pressed.
bool ShowKeyHints(engine::Engine& engine, std::string_view setting);
/// What ShowKeyHints asks of the device.
struct KeyHintDevice {
  bool headless = false;
  bool touchFirst = false;
  bool keyboardUsed = false;
};
bool KeyHintsShown(std::string_view setting, const KeyHintDevice& device);
/// The label of a key chip: "A", "Space", "←".
std::string KeyLabel(engine::Key key);
/// The glyph a control shows instead of its key chip while its player has a pad: the pad's button
/// (a coloured face button, a shoulder, Start) or kLeftStick for a stick.
struct PadGlyph {
  engine::PadButton button = engine::PadButton::kA;
  /// Whose pads count (see PadsFor).
  int player = 1;
};
/// The glyph's label: "A", "LB", "L", ...
std::string PadGlyphLabel(engine::PadButton button);
/// A small dark rounded chip with `label`, placed at `rect` in `parent`; hidden unless `visible`.
/// With `pad`, the place shows that pad glyph instead whenever one of the player's pads is
/// connected (pads come and go during the match; the chip follows), whatever `visible` says.
engine::GameObject* KeyChip(engine::Engine& engine, engine::GameObject& parent,
                            const engine::RectSettings& rect, const std::string& label,
                            bool visible, std::optional<PadGlyph> pad = std::nullopt);

// ---- scene ------------------------------------------------------------------------------------

struct MatchSceneSettings {
  MatchUISettings ui;
  /// Every control id of the game (buttons and raw-touch controls), known to scripts from the
  /// start of the scene.
  std::vector<std::string> ids;
};

/// Builds the shared match overlays (scoreboard, pause, countdown, result) on top of the scene
/// and wires them to `game`; declares the game's ids. Call it last in the builder.
MatchUI FinishMatchScene(engine::Engine& engine, Game& game, const MatchSceneSettings& settings);

/// One sound cue of a game: the name of the field that holds the clip (what `sound` events
/// report: `audio_choque`, or `lAudios_cuerda[2]` for an entry of a clip list) and the clip.
struct Cue {
  std::string field;
  engine::AudioClipPtr clip;
};
using CueList = std::vector<Cue>;

/// A match scene's builder: it builds the scene for `setup`, which it hands to what it builds.
using MatchBuilder = void (*)(engine::Engine& engine, const MatchSetup& setup);

/// A match scene as the kit knows it.
struct MatchSceneEntry {
  Game::game game;
  /// Builds the scene for the session's setup (SessionSetup).
  engine::SceneBuilder build;
  /// Every cue of the game; each clip is distinct and named after its field.
  CueList (*cues)();
};

/// Registers `build` as the scene of `game` (under the catalogue's scene name) and enters it in
/// the list the shared match tests run over. One line beside the builder, at namespace scope.
/// Loading the scene reads the session's setup once and gives it to `build`.
struct MatchSceneRegistrar {
  MatchSceneRegistrar(Game::game game, MatchBuilder build, CueList (*cues)());
};

/// Every registered match scene, in registration order.
const std::vector<MatchSceneEntry>& RegisteredMatchScenes();
/// The registered entry of `game`; null when its scene is not part of this build.
const MatchSceneEntry* FindMatchScene(Game::game game);

}  // namespace match_kit

// ---- template definitions -------------------------------------------------------------------

#include "engine/engine.h"

template <class T>
T* match_kit::CreateController(engine::Engine& engine, Game::game game, const MatchSetup& setup) {
  engine::GameObject* go = engine.CreateObject("Game" + std::string(GameName(game)));
  T* controller = go->AddComponent<T>();
  controller->juegoAct = game;
  controller->ApplySetup(setup);
  return controller;
}

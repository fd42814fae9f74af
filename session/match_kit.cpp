/*
 * Supplies what the minigame scenes have in common: the session's mode, keys and pads per player,
 * cameras, mirrored layouts, key hints and scene registration. Most of it rests on SessionSetup,
 * which turns the menu's choice into a MatchSetup; TwoPlayers reads that, and the cameras and pad
 * slots follow from it. A registrar wraps each game's builder so that the setup is read when the
 * scene is built. The builder can then lay out its controls and call FinishMatchScene once they
 * exist.
 */
#include "session/match_kit.h"

#include <algorithm>
#include <cassert>

#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "session/game_catalogue.h"
#include "session/game_manager.h"
#include "session/ui_style.h"

namespace match_kit {

using engine::GameObject;
using engine::Key;
using engine::Vec2;

// ---- players ----------------------------------------------------------------------------------

MatchSetup SessionSetup() {
  const GameManager* session = GameManager::Instance;
  // Without a session the empty setup applies, so a scene opened on its own counts as a match
  // between two people at level 0.
  if (!session || session->modoJuegoAct == GameManager::modoJuego::players2) return {};
  return {.vsCPU = true, .cpuNivel = static_cast<int>(session->dificultadAct)};
}

bool TwoPlayers() {
  return !SessionSetup().vsCPU;
}

engine::Color PlayerColor(int player) {
  return player == 2 ? style::kPlayer2 : style::kPlayer1;
}

const PlayerKeys& KeysOf(int player) {
  static const PlayerKeys kPlayer1{Key::kW, Key::kS, Key::kA, Key::kD, Key::kSpace};
  static const PlayerKeys kPlayer2{Key::kUp, Key::kDown, Key::kLeft, Key::kRight, Key::kEnter};
  assert((player == 1 || player == 2) && "KeysOf takes player 1 or 2.");
  // Where asserts are compiled out, a number other than 2 gets player 1's keys.
  return player == 2 ? kPlayer2 : kPlayer1;
}

std::vector<Key> KeysFor(int player, Key PlayerKeys::*which) {
  std::vector<Key> keys{KeysOf(player).*which};
  // Against the CPU the second key set is free, so player 1 may use either: for the member that
  // holds W the result is W and Up.
  if (player == 1 && !TwoPlayers()) keys.push_back(KeysOf(2).*which);
  return keys;
}

std::vector<int> PadsFor(int player) {
  assert((player == 1 || player == 2) && "PadsFor takes player 1 or 2.");
  // Two people each keep the pad slot of their own number. A lone player may pick up either pad,
  // and the CPU gets no slots, which makes every pad query for it come out false.
  if (TwoPlayers()) return {player};
  if (player == 1) return {1, 2};
  return {};
}

match_input::PadBinding PadButtonsFor(int player, std::vector<engine::PadButton> buttons) {
  return {PadsFor(player), std::move(buttons)};
}

// ---- cameras ----------------------------------------------------------------------------------

engine::Camera* BuildPlayerCamera(engine::Engine& e, int player, const PlayerCameraSettings& s) {
  assert((player == 1 || player == 2) && "BuildPlayerCamera takes player 1 or 2.");
  const bool two = TwoPlayers();
  // The CPU needs no view of its own, so callers must expect null for player 2 in a solo match.
  if (player == 2 && !two) return nullptr;
  GameObject* go = e.CreateObject("CamaraJugador" + std::to_string(player));
  go->transform().localPosition = s.position;
  go->transform().localZ = -10.0f;
  auto* camera = go->AddComponent<engine::Camera>();
  camera->backgroundColor = s.background;
  camera->depth = static_cast<float>(player);
  if (two) {
    camera->orthographicSize = s.orthographicSize;
    camera->ShowPlayerHalf(player);
  } else {
    // The whole screen at the scale of a half: the lone player sees twice as much world.
    camera->orthographicSize = s.orthographicSize * 2.0f;
    camera->viewport = {0.0f, 0.0f, 1.0f, 1.0f};
  }
  return camera;
}

// ---- halves -----------------------------------------------------------------------------------

Vec2 Far(Vec2 anchor) {
  // Mirrors an anchor through the centre of the parent: (0.2, 0.1) becomes (0.8, 0.9).
  return {1.0f - anchor.x, 1.0f - anchor.y};
}

GameObject* PlayerHalf(engine::Engine& e, GameObject& canvas, int player, const std::string& name) {
  assert((player == 1 || player == 2) && "PlayerHalf takes player 1 or 2.");
  // On a canvas 1920 high, centres at 0.75 and 0.25 with a height of 960 make the two halves meet
  // in the middle without overlap.
  const Vec2 anchor{0.5f, player == 1 ? 0.75f : 0.25f};
  GameObject* half =
      engine::CreateUIObject(e, name, canvas, style::Centered(anchor, {}, {1080.0f, 960.0f}));
  // Turned half round, so that the player at the opposite edge of the screen sees it upright.
  if (player == 2) half->transform().localRotation = 180.0f;
  return half;
}

std::vector<GameObject*> Mirrored(
    engine::Engine& e, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 size,
    const std::function<void(GameObject& holder, int player)>& build) {
  std::vector<GameObject*> holders;
  for (int player = 1; player <= 2; ++player) {
    GameObject* holder =
        engine::CreateUIObject(e, name + (player == 1 ? "Cerca" : "Lejos"), parent,
                               style::Centered(player == 1 ? anchor : Far(anchor), {}, size));
    // The holder is turned before build runs, so the same building code serves both players
    // without knowing about the rotation. In the returned list, index 0 is player 1 and index 1 is
    // player 2.
    if (player == 2) holder->transform().localRotation = 180.0f;
    build(*holder, player);
    holders.push_back(holder);
  }
  return holders;
}

// ---- key hints --------------------------------------------------------------------------------

bool KeyHintsShown(std::string_view setting, const KeyHintDevice& device) {
  // An explicit "on" or "off" beats the device; any other text leaves the choice to the checks
  // below.
  if (setting == "on") return true;
  if (setting == "off") return false;
  if (device.headless) return false;
  // A phone or tablet has no keys to show, until a key is pressed: then it has a keyboard.
  return !device.touchFirst || device.keyboardUsed;
}

bool ShowKeyHints(engine::Engine& e, std::string_view setting) {
  return KeyHintsShown(setting, {.headless = e.settings().headless,
                                 .touchFirst = e.platform().touchFirst(),
                                 .keyboardUsed = e.input().keyboardUsed()});
}

std::string KeyLabel(Key key) {
  switch (key) {
    case Key::kLeft:
      // The arrows are written as UTF-8 bytes, three to each, which matters to the size test in
      // KeyChip.
      return "\xE2\x86\x90";
    case Key::kRight:
      return "\xE2\x86\x92";
    case Key::kUp:
      return "\xE2\x86\x91";
    case Key::kDown:
      return "\xE2\x86\x93";
    case Key::kSpace:
      return "Space";
    case Key::kEnter:
      return "Enter";
    default:
      break;
  }
  std::string name = engine::KeyName(key);
  // The cast to unsigned char is required: toupper has undefined behaviour for a negative char.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

namespace {

/// Swaps a control's key chip for its pad glyph while the player has a pad.
class ControlHint : public engine::Component {
 public:
  // Both objects must be set before the first Update, which uses them without a null check.
  GameObject* keyChip = nullptr;
  GameObject* padGlyph = nullptr;
  bool showKeys = false;
  std::vector<int> slots;

  void Update() override {
    const engine::Input& input = engine().input();
    // Checked each frame, so connecting or removing a pad during a match swaps the hint. Without a
    // pad and with showKeys false, both stay hidden.
    const bool pad =
        std::any_of(slots.begin(), slots.end(), [&](int s) { return input.PadConnected(s); });
    if (padGlyph->activeSelf() != pad) padGlyph->SetActive(pad);
    if (keyChip->activeSelf() != (showKeys && !pad)) keyChip->SetActive(showKeys && !pad);
  }
};

engine::Color GlyphColor(engine::PadButton b) {
  switch (b) {
    case engine::PadButton::kA:
      return engine::Color::Hex(0x3DBE5A);
    case engine::PadButton::kB:
      return engine::Color::Hex(0xE5483E);
    case engine::PadButton::kX:
      return engine::Color::Hex(0x3D7FE0);
    case engine::PadButton::kY:
      return engine::Color::Hex(0xF2B824);
    default:
      return style::kInk;
  }
}

}  // namespace

std::string PadGlyphLabel(engine::PadButton b) {
  using engine::PadButton;
  switch (b) {
    case PadButton::kA:
      return "A";
    case PadButton::kB:
      return "B";
    case PadButton::kX:
      return "X";
    case PadButton::kY:
      return "Y";
    case PadButton::kLeftShoulder:
      return "LB";
    case PadButton::kRightShoulder:
      return "RB";
    case PadButton::kStart:
      return "Start";
    case PadButton::kBack:
      return "Back";
    case PadButton::kLeftStick:
      return "L";
    case PadButton::kRightStick:
      return "R";
    case PadButton::kDpadUp:
      return "\xE2\x86\x91";
    case PadButton::kDpadDown:
      return "\xE2\x86\x93";
    case PadButton::kDpadLeft:
      return "\xE2\x86\x90";
    case PadButton::kDpadRight:
      return "\xE2\x86\x92";
    default:
      return "?";
  }
}

GameObject* KeyChip(engine::Engine& e, GameObject& parent, const engine::RectSettings& rect,
                    const std::string& label, bool visible, std::optional<PadGlyph> pad) {
  if (pad) {
    // A holder that stays active carries the switch; the chip and the glyph take turns in it.
    GameObject* holder = engine::CreateUIObject(e, "Pista", parent, rect);
    // The inner call passes no pad, so it takes the plain path below and the recursion stops after
    // one level.
    GameObject* chip = KeyChip(e, *holder, engine::RectSettings::Stretch(), label, visible);
    // The glyph is square and follows the shorter side: a 160 by 100 rectangle gives side 100, a
    // glyph of 110 and a corner radius of 55, which is a full circle.
    const float side = std::min(rect.sizeDelta.x, rect.sizeDelta.y);
    GameObject* glyph = engine::CreateUIObject(
        e, "Boton", *holder,
        engine::RectSettings::At({0.5f, 0.5f}, {}, {side * 1.1f, side * 1.1f}));
    // The comparison depends on the order of PadButton: whatever is declared up to kY is drawn
    // round.
    const bool round = pad->button <= engine::PadButton::kY ||
                       pad->button == engine::PadButton::kLeftStick ||
                       pad->button == engine::PadButton::kRightStick;
    engine::CreateImage(e, "Borde", *glyph,
                        {.color = style::kPaper,
                         .cornerRadius = round ? side * 0.55f : 22.0f,
                         .raycastTarget = false});
    // Inset by 6 with a radius smaller by 6, so the paper-coloured rim keeps an even width round
    // the corners.
    engine::CreateImage(e, "Fondo", *glyph,
                        {.rect = engine::RectSettings::Stretch(6.0f),
                         .color = GlyphColor(pad->button),
                         .cornerRadius = round ? side * 0.55f - 6.0f : 16.0f,
                         .raycastTarget = false});
    const std::string text = PadGlyphLabel(pad->button);
    // Letters count, not bytes: an arrow is one character drawn as large as "A".
    const auto letters = std::count_if(text.begin(), text.end(), [](char c) {
      // UTF-8 continuation bytes have 10 as their top bits and are skipped, so the three bytes of
      // an arrow count as one letter.
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    engine::CreateLabel(e, "Texto", *glyph,
                        {.rect = engine::RectSettings::Stretch(8.0f),
                         .text = text,
                         .style = {.size = letters > 2 ? 28.0f : side * 0.6f,
                                   .color = style::kPaper,
                                   .bold = true,
                                   .minSize = 18.0f}});
    // Starts hidden; ControlHint shows it in its first Update if a pad is connected.
    glyph->SetActive(false);
    auto* hint = holder->AddComponent<ControlHint>();
    hint->keyChip = chip;
    hint->padGlyph = glyph;
    hint->showKeys = visible;
    // The slots are settled here from the session's mode and are not looked up again during the
    // match.
    hint->slots = PadsFor(pad->player);
    return holder;
  }
  GameObject* chip = engine::CreateUIObject(e, "Tecla", parent, rect);
  // A hint must not be a raycast target: lying over a control but outside its subtree, it would
  // catch the touch and make TouchAtWouldReach refuse it.
  engine::CreateImage(
      e, "Fondo", *chip,
      {.color = style::kInk.WithAlpha(0.85f), .cornerRadius = 24.0f, .raycastTarget = false});
  // This counts bytes, so an arrow with its three still gets the large size, while "Space" with
  // five gets the small one.
  const float size = label.size() > 3 ? 34.0f : 60.0f;
  engine::CreateLabel(
      e, "Texto", *chip,
      {.text = label,
       .style = {.size = size, .color = style::kPaper, .bold = true, .minSize = 20.0f}});
  chip->SetActive(visible);
  return chip;
}

// ---- scene ------------------------------------------------------------------------------------

MatchUI FinishMatchScene(engine::Engine& e, Game& game, const MatchSceneSettings& settings) {
  MatchUI ui = BuildMatchUI(e, game, settings.ui);
  if (!settings.ids.empty()) e.ui().DeclareIds(settings.ids);
  // The game's own controls have their keys and pad buttons; menu focus stays off them.
  for (engine::Component* c : e.components()) {
    auto* widget = dynamic_cast<engine::Selectable*>(c);
    // Matching is by id over the components that exist now, so a control created after this call
    // keeps its menu focus.
    if (widget &&
        std::find(settings.ids.begin(), settings.ids.end(), widget->id) != settings.ids.end())
      widget->focusable = false;
  }
  return ui;
}

namespace {

std::vector<MatchSceneEntry>& Registry() {
  // Created on first use, so a registrar that runs during static initialisation finds a live list
  // whatever the order of the source files.
  static std::vector<MatchSceneEntry> entries;
  return entries;
}

}  // namespace

MatchSceneRegistrar::MatchSceneRegistrar(Game::game game, MatchBuilder build, CueList (*cues)()) {
  const GameInfo* info = FindGameInfo(game);
  assert(info && "A match scene registers for one of the catalogue's six games.");
  assert(build && cues && "A match scene registers its builder and its cue list.");
  // In play, the other side or the CPU moves without any input from this device: a still
  // screen is no reason to slow the frames down.
  engine::SceneBuilder live = [build](engine::Engine& e) {
    e.SetFramesMaySlowWhenStill(false);
    // The setup is read on each build, not at registration, so a scene opened again follows the
    // mode and difficulty chosen since.
    build(e, SessionSetup());
  };
  // The list takes a copy of the builder before the next line moves it away; swapping the two
  // would leave an empty builder in the entry.
  Registry().push_back({game, live, cues});
  engine::SceneRegistry::Global().Register(std::string(info->scene), std::move(live));
}

const std::vector<MatchSceneEntry>& RegisteredMatchScenes() {
  return Registry();
}

const MatchSceneEntry* FindMatchScene(Game::game game) {
  for (const MatchSceneEntry& entry : Registry()) {
    // The first entry wins if a game is registered twice. The pointer leads into the vector, so a
    // later registration can invalidate it.
    if (entry.game == game) return &entry;
  }
  return nullptr;
}

}  // namespace match_kit

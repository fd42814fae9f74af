// The one rule for keys and pads in a match: a key acts exactly when a tap on its control would
// be taken. Pause, countdown backdrops, the result screen, the tutorial and ads all cover the
// controls with UI that swallows taps, so asking the UI what a tap at the control's centre would
// reach keeps keys honest without every game repeating the list of overlays.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Engine;
class GameObject;
}  // namespace engine

namespace match_input {

/// True when a tap at the centre of `button` would press it now (visible, interactable, nothing
/// on top catches the tap).
bool TapWouldBeTaken(engine::Engine& engine, const engine::Button& button);

/// For controls that read raw touches (joysticks, drag pads): true when a touch at the centre of
/// `control`'s rect would reach it, i.e. `control` is active and no UI graphic outside its own
/// subtree catches the touch. A control under no canvas is judged by its screen centre being free.
bool TouchWouldReach(engine::Engine& engine, const engine::GameObject& control);

/// The same rule at any point (game-area pixels): `control` is active and no UI graphic outside
/// its own subtree catches a touch at `screenPosition`. Says nothing about whether the point lies
/// inside `control`'s region; raw-touch controls check that themselves.
bool TouchAtWouldReach(engine::Engine& engine, const engine::GameObject& control,
                       engine::Vec2 screenPosition);

/// Pad buttons that act for a control: any of `buttons` on a pad in any of `slots` (player
/// slots of engine::Input; see match_kit::PadsFor).
struct PadBinding {
  std::vector<int> slots;
  std::vector<engine::PadButton> buttons;
};
/// One of the binding's buttons went down this frame.
bool PadPressed(const engine::Input& input, const PadBinding& binding);
/// One of the binding's buttons is held.
bool PadHeld(const engine::Input& input, const PadBinding& binding);

/// A pad's left stick (dead zone removed, length at most 1) or, when the stick rests, its d-pad
/// (eight directions, full length): the first of `slots` that is deflected. In the frame of the
/// player holding the pad: +x right, +y away from them.
engine::Vec2 PadDirection(const engine::Input& input, const std::vector<int>& slots);

}  // namespace match_input

/// Taps buttons from the keyboard and the pads. Each binding names a button and the keys and pad
/// buttons that tap it; one that goes down taps its button only when a real tap would be taken
/// (see above).
class KeyTaps : public engine::Component {
 public:
  struct Binding {
    /// Not owned; must live as long as this component (the same scene).
    engine::Button* button = nullptr;
    std::vector<engine::Key> keys;
    match_input::PadBinding pad;
  };
  std::vector<Binding> bindings;

  void Bind(engine::Button* button, std::vector<engine::Key> keys,
            match_input::PadBinding pad = {});
  void Update() override;
};

// Menus without a mouse: the arrow keys or a pad's d-pad (or left stick) move a focus ring between
// the buttons and sliders a tap would reach right now, Enter, Space or a pad's A press the focused
// button, and left/right change a focused slider. The ring shows once such a key or pad button
// is used and hides again at the next touch or click.
//
// Which widgets: every Selectable with an id that is focusable and would take a tap at its centre
// (nothing on top of it), so panels opening and closing change the choice by themselves. When
// the focused widget stops being reachable, focus goes back to the one it last left for a panel
// that covered it, else to the first reachable id of `preferred`, else to the top-left widget.
// A preferred widget that appears while the focus stays reachable takes the focus too (a prompt
// that pops up over a list).
//
// Every change of focus is a `focus` event (id); nothing at all happens until a navigation key
// or pad button is used, so runs that never use them see no difference.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

class GameObject;
class Selectable;

class FocusNavigator : public Component {
 public:
  /// Ids that take the focus first, in order (a panel's main button).
  std::vector<std::string> preferred;
  /// Buttons that a press key (Enter, Space, a pad's A) takes only once the press keys have been
  /// still for `settleSeconds` of real time; an entry ending in '.' names every id it starts.
  /// A key mashed or held through the moment such a button appears presses nothing; that press
  /// only shows the ring, and a deliberate press after a short still moment goes through.
  std::vector<std::string> settleFirst;
  float settleSeconds = 0.6f;

  /// The focused widget's id; empty when none.
  const std::string& focusedId() const { return focused_; }
  /// The ring is on screen.
  bool ringShown() const { return ringShown_; }

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  struct Candidate {
    Selectable* widget;
    float x, y;  // centre, game-area pixels
  };
  std::vector<Candidate> Candidates() const;
  void Refocus(const std::vector<Candidate>& now);
  void SetFocus(const std::string& id);
  void Move(const std::vector<Candidate>& now, float dx, float dy);
  void PlaceRing();
  bool NeedsSettling(const std::string& id) const;

  std::string focused_;
  std::vector<std::string> seen_;     // candidate ids at the last look
  std::vector<std::string> history_;  // widgets the focus left for a covering panel, latest last
  bool ringShown_ = false;
  bool stickHeld_ = false;           // the left stick is pushed past its notch (one step per push)
  double pressKeysLastDown_ = -1e9;  // real time a press key was last down (pressed or held)
  GameObject* ring_ = nullptr;
  std::vector<GameObject*> bars_;
};

}  // namespace engine

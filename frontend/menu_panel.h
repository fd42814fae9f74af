// A menu panel that animates in when shown and out before it hides. The panel's object carries
// a CanvasGroup (its opacity) and an Animator on real time with the states "In" (the default,
// played whenever the object is shown) and "Out", whose last frame hides the object. While it
// plays out the panel takes no taps. Real time, so panels animate while a pausing tutorial
// stops the game.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace engine {
class Animator;
class CanvasGroup;
class GameObject;
}  // namespace engine

class MenuPanel : public engine::Component {
 public:
  enum class Look {
    kPop,      // fades in while the child "Card" grows into place; shrinks and fades out
    kSlideUp,  // rises from below the screen and fades in; sinks and fades out
    kFade,     // fades only
  };

  /// Activates the panel (or cancels its exit) and plays "In".
  void Show();
  /// Plays "Out" and hides the panel at its end; does nothing when hidden already.
  void Hide();
  bool closing() const { return closing_; }

  void OnEnable() override;

  /// Adds the group, the animator and the component to `panel` (built inactive or active).
  static MenuPanel* Attach(engine::GameObject& panel, Look look,
                           const std::string& cardPath = "Card");

 private:
  void FinishHide();
  engine::Animator* animator_ = nullptr;
  engine::CanvasGroup* group_ = nullptr;
  bool closing_ = false;
};

/*
 * Builds the entrance and exit clips of a menu panel and moves the panel between them. Attach
 * wires the object once; after that closing_ links the methods: Hide sets it and plays "Out", the
 * event at that clip's end calls FinishHide, and the object is deactivated only if the flag still
 * stands, so a Show in between cancels the exit.
 */
#include "frontend/menu_panel.h"

#include "engine/anim/animator.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"

namespace {

using engine::AnimClip;
using engine::Ease;

constexpr float kInLength = 0.3f;
constexpr float kOutLength = 0.18f;

AnimClip InClip(MenuPanel::Look look, const std::string& card) {
  // Opacity is full at 0.18 s while the movement runs on to 0.3 s, so the panel settles into place
  // fully opaque.
  AnimClip clip = AnimClip::Make(kInLength).Alpha("", {{0.0f, 0.0f}, {0.18f, 1.0f}}, Ease::kOut);
  switch (look) {
    case MenuPanel::Look::kPop:
      clip.Scale(card, {{0.0f, {0.82f, 0.82f}}, {kInLength, {1.0f, 1.0f}}}, Ease::kOutBack)
          .Position(card, {{0.0f, {0.0f, 60.0f}}, {kInLength, {0.0f, 0.0f}}}, Ease::kOut);
      break;
    case MenuPanel::Look::kSlideUp:
      clip.Position("", {{0.0f, {0.0f, 420.0f}}, {kInLength, {0.0f, 0.0f}}}, Ease::kOut);
      break;
    case MenuPanel::Look::kFade:
      break;
  }
  return clip;
}

AnimClip OutClip(MenuPanel::Look look, const std::string& card) {
  AnimClip clip =
      AnimClip::Make(kOutLength).Alpha("", {{0.0f, 1.0f}, {kOutLength, 0.0f}}, Ease::kIn);
  switch (look) {
    case MenuPanel::Look::kPop:
      clip.Scale(card, {{0.0f, {1.0f, 1.0f}}, {kOutLength, {0.9f, 0.9f}}}, Ease::kIn);
      break;
    case MenuPanel::Look::kSlideUp:
      clip.Position("", {{0.0f, {0.0f, 0.0f}}, {kOutLength, {0.0f, 300.0f}}}, Ease::kIn);
      break;
    case MenuPanel::Look::kFade:
      break;
  }
  return clip;
}

}  // namespace

MenuPanel* MenuPanel::Attach(engine::GameObject& panel, Look look, const std::string& cardPath) {
  auto* group = panel.GetComponent<engine::CanvasGroup>();
  if (!group) group = panel.AddComponent<engine::CanvasGroup>();
  auto* animator = panel.AddComponent<engine::Animator>();
  animator->updateMode = engine::AnimatorUpdateMode::kRealTime;
  auto* menuPanel = panel.AddComponent<MenuPanel>();
  menuPanel->group_ = group;
  menuPanel->animator_ = animator;
  animator->AddState("In", InClip(look, cardPath));
  animator->AddState(
      "Out", OutClip(look, cardPath).Event(kOutLength, [menuPanel] { menuPanel->FinishHide(); }));
  return menuPanel;
}

void MenuPanel::OnEnable() {
  // An object switched off halfway through its exit would otherwise come back with closing_ still
  // set, and Hide would then return at once.
  closing_ = false;
  if (group_) group_->interactable = true;
}

void MenuPanel::Show() {
  engine::GameObject& go = gameObject();
  if (!go.activeSelf()) {
    go.SetActive(true);  // the animator starts "In" from its first frame
    return;
  }
  // An open panel that is not leaving has nothing to replay.
  if (!closing_) return;
  closing_ = false;
  if (group_) group_->interactable = true;
  if (animator_) animator_->Play("In");
}

void MenuPanel::Hide() {
  engine::GameObject& go = gameObject();
  if (!go.activeSelf() || closing_) return;
  // A panel under a hidden parent cannot play; it simply hides.
  if (!go.activeInHierarchy() || !animator_) {
    go.SetActive(false);
    return;
  }
  closing_ = true;
  if (group_) group_->interactable = false;
  animator_->Play("Out");
}

void MenuPanel::FinishHide() {
  // Show may have cleared the flag during the exit; a late event must not hide the reopened panel.
  if (!closing_) return;
  closing_ = false;
  gameObject().SetActive(false);
}

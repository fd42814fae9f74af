// The UI system: routes touches to the widgets of every canvas and draws the canvases.
//
// Frame step 1 (right after input): ProcessInput looks at every touch. A touch that began this
// frame (or began and ended within it) is hit-tested against the topmost raycast target under it
// — canvases from the highest sortingOrder down, and within a canvas in reverse drawing order —
// skipping inactive objects, disabled widgets and subtrees whose canvas groups do not block
// raycasts. The press then belongs to the nearest enabled button or slider at or above that
// target (or to the rich-text link under it); a non-interactable one, or a target with no
// handler above it, swallows the press. Each finger is followed on its own, so two players can
// press two buttons in the same frame. A release over the pressed button clicks it: the `click`
// event is logged with the button's id (buttons without an id are not logged) and onClick runs.
// With no touch down and no press in flight the call returns at once and allocates nothing.
//
// Rendering: Draw paints every active canvas in sortingOrder, each object before its children
// and children in sibling order, with the canvas-group opacity and the button state applied
// through the painter's tint. Layout is computed while drawing or hit-testing, never per frame
// on its own, so a headless run pays nothing for it.
//
// Spaces: canvas units (1080×1920 reference, y down) for layout; game-area pixels (the space of
// engine.input() touches) for every query taking or returning a screen position.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/event_log.h"
#include "engine/core/math.h"
// Complete widget types, so callers of FindButton/FindSlider can pass the result straight on.
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_node.h"

namespace engine {

class Engine;
class Painter;
class Canvas;
class Component;
class GameObject;
class Graphic;
class RichText;
struct Touch;

class UISystem {
 public:
  explicit UISystem(Engine& engine);
  ~UISystem();
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  // ---- the frame ------------------------------------------------------------------------------
  /// Handles this frame's touches (see above). Called by the engine once per frame.
  void ProcessInput();
  /// Draws every active canvas through `painter`, after the world cameras. Restores the
  /// painter's transform and tint before returning.
  void Draw(Painter& painter);

  // ---- queries for game code ------------------------------------------------------------------
  /// The topmost graphic that catches a tap at `screenPosition` (game-area pixels), or null.
  /// Selectables without a graphic are reported as null too; use IsPointerOverUI for "any".
  Graphic* Raycast(Vec2 screenPosition) const;
  /// Whether a tap at `screenPosition` would land on the UI rather than pass to the game.
  bool IsPointerOverUI(Vec2 screenPosition) const;
  /// Both answers above from one pass over the canvases: `graphic` is Raycast's, `overUI`
  /// IsPointerOverUI's.
  struct PointerHit {
    Graphic* graphic = nullptr;
    bool overUI = false;
  };
  PointerHit PointerAt(Vec2 screenPosition) const;
  /// The button or slider a tap at `screenPosition` would press now: null when the tap would
  /// land on nothing, on a plain graphic, on a rich-text link, or on a widget that is not
  /// clickable. A script's `click` is taken when this is the button at its ScreenCenter.
  Selectable* SelectableAt(Vec2 screenPosition) const;
  /// Whether the press of `fingerId` began on the UI (stays true for the frame it ends in), so
  /// joysticks and other raw-touch readers can leave it alone.
  bool IsFingerCaptured(int64_t fingerId) const;
  /// A finger holds `widget` and is over it right now.
  bool IsPressed(const Selectable& widget) const;
  /// Resolves `object`'s geometry and canvas-group state; false when it is not under a canvas
  /// root. Works for inactive objects too (their layout is what it would be when shown).
  bool Resolve(const GameObject& object, UINode& out) const;
  /// Axis-aligned bounds of `object`'s rect, game-area pixels; empty when not under a canvas.
  std::optional<Rect> ScreenRect(const GameObject& object) const;
  /// Game-area pixels ↔ canvas units for the current window.
  Vec2 ScreenToCanvas(Vec2 screenPosition) const;
  Vec2 CanvasToScreen(Vec2 canvasPoint) const;
  /// Enabled, active in the hierarchy, under an active canvas and not faded out by a group.
  bool IsVisible(const Component& widget) const;

  // ---- automation -----------------------------------------------------------------------------
  /// A live button with `id`, preferring a visible one; null when none has it. Valid until the
  /// button is destroyed.
  Button* FindButton(const std::string& id);
  /// A live slider with `id`, preferring a visible one; null when none has it.
  Slider* FindSlider(const std::string& id);
  /// Would take a tap: enabled and active in the hierarchy, interactable, under an active canvas,
  /// and no enclosing canvas group is non-interactable or lets raycasts through.
  bool IsClickable(const Selectable& widget) const;
  /// The centre of `widget`'s rect, game-area pixels ({0, 0} when not under a canvas).
  Vec2 ScreenCenter(const Selectable& widget) const;
  /// Ids the game knows about even before their widgets exist (a script may name them).
  void DeclareIds(std::vector<std::string> ids);
  /// Declared, or the id of a button, slider or DumpedWidget at any time since start.
  bool IsKnownId(const std::string& id);
  /// Every visible widget in drawing order: {id, kind, text, rect: [x, y, w, h] in game-area
  /// pixels (axis-aligned bounds), interactable}; sliders add value, min and max. Graphics on a
  /// button's or slider's own object are part of that widget and not listed on their own. An
  /// object with a panel id (GameObject::SetPanelId) is listed as kind "panel" before its
  /// widgets, with interactable = its subtree takes taps. Controls that read raw touches report
  /// themselves through DumpedWidget (engine/ui/dumped_widget.h), e.g. kind "joystick".
  Json Dump() const;

  // ---- called by widgets ----------------------------------------------------------------------
  void RegisterCanvas(Canvas* canvas);
  void UnregisterCanvas(Canvas* canvas);
  /// Drops every press held by `widget` (it was disabled or destroyed) without a release.
  void ForgetTarget(const Component* widget);
  /// Remembers a button or slider id for IsKnownId.
  void RecordId(const std::string& id);
  /// A painter for measuring text outside rendering (headless link hit tests).
  const Painter& measurer() const;

 private:
  struct Press {
    int64_t finger = 0;
    Selectable* target = nullptr;
    RichText* linkText = nullptr;
    int link = -1;
    bool captured = false;  // began on a raycast target
    bool inside = false;    // over its target now
    bool done = false;      // released or cancelled; dropped at the next ProcessInput
  };
  struct Hit {
    Graphic* graphic = nullptr;
    const GameObject* object = nullptr;
    UINode node;
    Vec2 local;
  };

  void SortCanvases() const;
  Press* FindPress(int64_t finger);
  void BeginPress(const Touch& touch);
  void Release(Press& press, const Touch& touch);
  bool Inside(const Selectable& widget, Vec2 screenPosition) const;
  bool RaycastCanvases(Vec2 canvasPoint, Hit& hit) const;
  bool RaycastObject(const GameObject& object, const UINode& node, Vec2 canvasPoint,
                     Hit& hit) const;
  int LinkUnder(const Hit& hit) const;
  Selectable* HandlerOf(const Hit& hit) const;
  void Route(const Hit& hit, Press& press);
  void DrawObject(Painter& painter, const GameObject& object, const UINode& node,
                  const Affine2& toWindow, Color tint);
  void DumpObject(Json& out, const GameObject& object, const UINode& node,
                  const Affine2& toScreen) const;
  template <class T>
  T* FindWidget(const std::string& id);

  Engine& engine_;
  mutable std::vector<Canvas*> canvases_;  // sorted by (sortingOrder, sequence) before each use
  uint64_t nextCanvasSequence_ = 1;
  std::vector<Press> presses_;
  std::unordered_set<std::string> knownIds_;
  mutable std::unique_ptr<Painter> measurer_;
};

}  // namespace engine

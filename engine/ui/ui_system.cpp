// Sections: canvases · input (presses, hit testing, routing) · drawing · queries · automation.
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/render/painter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dumped_widget.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// Presses in flight at once: more fingers than any device reports.
constexpr size_t kExpectedPresses = 16;

bool Usable(const Component& c) {
  return !c.destroyed() && c.enabled();
}

// Looks at the object's own flag only. The walks that use it go from parent to child and skip the
// whole subtree of a hidden object, so ancestors need no second look.
bool Shown(const GameObject& o) {
  return o.activeSelf() && !o.destroyed();
}

// A selectable that is enabled but not interactable is still returned. That lets a greyed-out
// button stop the search in HandlerOf instead of passing its press on to a widget further up.
Selectable* FirstSelectable(const GameObject& object) {
  for (const auto& c : object.components()) {
    auto* s = AsUI<Selectable>(c.get(), UIRole::kSelectable);
    if (s && s->enabled()) return s;
  }
  return nullptr;
}

// Text of the first label at or below `object`: what a button says.
std::string LabelText(const GameObject& object) {
  // A label on the object itself decides the answer even when its text is empty; only children
  // with empty text let the search move on to the next sibling.
  for (const auto& c : object.components()) {
    if (!Usable(*c)) continue;
    if (auto* t = dynamic_cast<const Text*>(c.get())) return t->text;
    if (auto* r = dynamic_cast<const RichText*>(c.get())) return r->markup().plainText;
  }
  for (const Transform* child : object.transform().children()) {
    if (!Shown(child->gameObject())) continue;
    std::string text = LabelText(child->gameObject());
    if (!text.empty()) return text;
  }
  return {};
}

float Round1(float v) {
  return std::round(v * 10.0f) / 10.0f;
}

Json RectJson(const Rect& r) {
  return Json::array({Round1(r.x), Round1(r.y), Round1(r.w), Round1(r.h)});
}

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(engine) {
  presses_.reserve(kExpectedPresses);
}

UISystem::~UISystem() = default;

// ---- canvases -----------------------------------------------------------------------------------

void UISystem::RegisterCanvas(Canvas* canvas) {
  if (canvas->registered_) return;
  // 0 marks a canvas that has no number yet. The number survives UnregisterCanvas, so a canvas
  // that is registered again keeps its place among canvases of equal sortingOrder.
  if (canvas->sequence_ == 0) canvas->sequence_ = nextCanvasSequence_++;
  canvas->registered_ = true;
  canvases_.push_back(canvas);
}

void UISystem::UnregisterCanvas(Canvas* canvas) {
  if (!canvas->registered_) return;
  canvas->registered_ = false;
  std::erase(canvases_, canvas);
}

// Leaves the topmost canvas last: drawing runs through the list forwards, hit testing backwards.
// The sequence number settles ties, because std::sort does not keep the order of equal elements.
void UISystem::SortCanvases() const {
  // In place and allocation-free; sortingOrder is a public field and may change at any time.
  std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->sequence_ < b->sequence_;
  });
}

// ---- input --------------------------------------------------------------------------------------

void UISystem::ProcessInput() {
  const std::vector<Touch>& touches = engine_.input().touches();
  if (touches.empty() && presses_.empty()) return;
  // Finished presses are dropped at the next call, not when they end, so IsFingerCaptured still
  // answers true for a finger that was lifted during the current one.
  std::erase_if(presses_, [](const Press& p) { return p.done; });
  for (Press& p : presses_) {
    // A finger that vanished without an end counts as cancelled: its widget gets no OnPointerUp.
    if (!engine_.input().FindTouch(p.finger)) p.done = true;
  }
  bool sorted = false;
  for (const Touch& touch : touches) {
    Press* press = FindPress(touch.fingerId);
    if (touch.phase == TouchPhase::kBegan && press) {
      press->done = true;  // the finger id came back without an end we saw
      press = nullptr;
    }
    // A touch first seen when it has already ended still gets a press, so its widget receives
    // OnPointerDown and then OnPointerUp within this one call. A moving or resting touch without a
    // press is ignored below.
    bool begins =
        touch.phase == TouchPhase::kBegan || (!press && touch.phase == TouchPhase::kEnded);
    if (begins) {
      if (!sorted) SortCanvases();
      sorted = true;
      BeginPress(touch);
      // Fetched only now, because push_back in BeginPress may have moved the presses; the new one
      // is last.
      press = &presses_.back();
    }
    if (!press) continue;
    switch (touch.phase) {
      case TouchPhase::kEnded:
        Release(*press, touch);
        break;
      case TouchPhase::kCanceled:
        press->done = true;
        break;
      case TouchPhase::kMoved:
      case TouchPhase::kStationary:
      case TouchPhase::kBegan:
        // The target may already be null if the widget was disabled by its own OnPointerDown.
        // `inside` is refreshed for a resting finger too, since the widget can move away beneath
        // it; only real movement is reported as a drag.
        if (Selectable* target = press->target) {
          press->inside = Inside(*target, touch.position);
          if (touch.phase == TouchPhase::kMoved) {
            target->OnPointerDrag({touch.fingerId, touch.position, press->inside});
          }
        }
        break;
    }
  }
}

// Skips finished presses because one finger id can have both a finished record and a new one until
// the next cleanup.
UISystem::Press* UISystem::FindPress(int64_t finger) {
  for (Press& p : presses_) {
    if (!p.done && p.finger == finger) return &p;
  }
  return nullptr;
}

void UISystem::BeginPress(const Touch& touch) {
  Press press;
  press.finger = touch.fingerId;
  Hit hit;
  if (RaycastCanvases(ScreenToCanvas(touch.position), hit)) {
    // Set for whatever was hit, even if Route finds no widget to take the press: a plain image or
    // a disabled button still keeps the finger from counting as free.
    press.captured = true;
    Route(hit, press);
  }
  press.inside = press.target != nullptr;
  // Stored even when nothing was hit. Without the record, the later kEnded of this finger would
  // look like a touch never seen before and ProcessInput would begin a second press. It is stored
  // before the handler runs so that ForgetTarget can reach it.
  presses_.push_back(press);
  // The handler may disable the widget, which clears presses_.back().target.
  if (Selectable* target = press.target) {
    target->OnPointerDown({touch.fingerId, touch.position, true});
  }
}

void UISystem::Release(Press& press, const Touch& touch) {
  // The press is closed and its target cleared before any handler runs, so IsPressed is already
  // false inside OnPointerUp, and the press is not touched again afterwards.
  press.done = true;
  if (Selectable* target = press.target) {
    press.target = nullptr;
    if (target->destroyed()) return;
    target->OnPointerUp({touch.fingerId, touch.position, Inside(*target, touch.position)});
    return;
  }
  RichText* text = press.linkText;
  press.linkText = nullptr;
  if (!text || text->destroyed() || !text->onLink) return;
  // The layout is resolved afresh, as the text may have moved or been made non-interactable since
  // the finger went down.
  UINode node;
  Vec2 local;
  if (!Resolve(text->gameObject(), node) || !node.interactable ||
      !node.CanvasToLocal(ScreenToCanvas(touch.position), local)) {
    return;
  }
  // A link fires only if the finger lifts over the same link it pressed; sliding from link 0 to
  // link 1 triggers neither.
  if (text->LinkAt(measurer(), node.rect, local) != press.link) return;
  // The id and the handler are copied because the handler may replace the text or onLink, which
  // would otherwise destroy the string or the function while it is in use.
  std::string linkId = text->markup().links.at(static_cast<size_t>(press.link));
  auto handler = text->onLink;
  handler(linkId);
}

bool UISystem::Inside(const Selectable& widget, Vec2 screenPosition) const {
  UINode node;
  return Resolve(widget.gameObject(), node) &&
         node.ContainsCanvasPoint(ScreenToCanvas(screenPosition));
}

// Relies on the order left by SortCanvases, so callers sort first. The topmost canvas with a hit
// wins and the ones below are not tried.
bool UISystem::RaycastCanvases(Vec2 canvasPoint, Hit& hit) const {
  for (size_t i = canvases_.size(); i-- > 0;) {
    const Canvas* canvas = canvases_[i];
    if (!canvas->isActiveAndEnabled()) continue;
    const GameObject& root = canvas->gameObject();
    UINode node = UINode::Root(*canvas, root);
    if (node.blocksRaycasts && RaycastObject(root, node, canvasPoint, hit)) return true;
  }
  return false;
}

bool UISystem::RaycastObject(const GameObject& object, const UINode& node, Vec2 canvasPoint,
                             Hit& hit) const {
  // Children are drawn over their parent: they are tried first, the last sibling first.
  const std::vector<Transform*>& children = object.transform().children();
  // Children are tried before the parent's own rect is tested, so a child that sticks out of its
  // parent can still be hit there. A child that does not block raycasts is skipped with its whole
  // subtree.
  for (size_t i = children.size(); i-- > 0;) {
    const GameObject& child = children[i]->gameObject();
    if (!Shown(child)) continue;
    UINode childNode = UINode::Child(node, child);
    if (childNode.blocksRaycasts && RaycastObject(child, childNode, canvasPoint, hit)) return true;
  }
  // Most objects miss: the point test comes before looking at what they carry.
  Vec2 local;
  if (!node.CanvasToLocal(canvasPoint, local) || !node.rect.Contains(local)) return false;
  Graphic* target = nullptr;
  bool hasGraphic = false, hasSelectable = false;
  const auto& components = object.components();
  // Runs backwards because DrawObject paints components forwards: the last graphic is on top and
  // gets the first chance to be the target.
  for (size_t i = components.size(); i-- > 0;) {
    UIComponent* ui = AsUIComponent(components[i].get());
    if (!ui || ui->destroyed()) continue;
    if (ui->uiRole() == UIRole::kGraphic) {
      auto* g = static_cast<Graphic*>(ui);
      hasGraphic = true;
      if (!target && g->enabled() && g->raycastTarget) target = g;
    } else if (ui->uiRole() == UIRole::kSelectable && ui->enabled()) {
      hasSelectable = true;
    }
  }
  // With a raycast target the object is hit. With no graphic at all but an enabled selectable it
  // is an invisible tap zone, hit with a null graphic. If it has graphics but none accepts
  // raycasts, the point falls through, selectable or not.
  if (!target && (hasGraphic || !hasSelectable)) return false;
  hit = {target, &object, node, local};
  return true;
}

// Gives -1 when there is no link to press, which includes a hit without a graphic and a text whose
// groups are not interactable; the press then goes to the enclosing widget.
int UISystem::LinkUnder(const Hit& hit) const {
  auto* text = dynamic_cast<const RichText*>(hit.graphic);
  if (!text || !hit.node.interactable) return -1;
  return text->LinkAt(measurer(), hit.node.rect, hit.local);
}

// Climbs from the object that was hit, so a press on an icon inside a button reaches the button.
// The nearest enabled selectable ends the climb, whether or not it can be clicked.
Selectable* UISystem::HandlerOf(const Hit& hit) const {
  for (const Transform* t = &hit.object->transform(); t; t = t->parent()) {
    if (Selectable* s = FirstSelectable(t->gameObject())) return s;
  }
  return nullptr;
}

// A link takes precedence over the widget around it. If the nearest widget is not clickable, the
// press keeps neither target nor link and does nothing more than hold the finger captured.
void UISystem::Route(const Hit& hit, Press& press) {
  if (int link = LinkUnder(hit); link >= 0) {
    press.linkText = static_cast<RichText*>(hit.graphic);
    press.link = link;
    return;
  }
  Selectable* s = HandlerOf(hit);
  if (s && IsClickable(*s)) press.target = s;
}

// The press itself stays in the list, so the finger remains captured until it lifts, but no
// further events are sent and it ends without OnPointerUp.
void UISystem::ForgetTarget(const Component* widget) {
  for (Press& p : presses_) {
    if (p.target == widget) p.target = nullptr;
    if (p.linkText == widget) p.linkText = nullptr;
  }
}

const Painter& UISystem::measurer() const {
  // Measuring needs fonts, not a render target.
  if (!measurer_) measurer_ = std::make_unique<Painter>(nullptr, engine_.renderer());
  return *measurer_;
}

// ---- drawing ------------------------------------------------------------------------------------

void UISystem::Draw(Painter& painter) {
  // DrawObject sets the transform outright, so the painter's incoming one has no effect on the UI
  // and is only put back at the end. The incoming tint, by contrast, is multiplied into everything
  // drawn.
  Affine2 savedTransform = painter.transform();
  Color savedTint = painter.tint();
  SortCanvases();
  for (Canvas* canvas : canvases_) {
    if (!canvas->isActiveAndEnabled()) continue;
    const GameObject& root = canvas->gameObject();
    DrawObject(painter, root, UINode::Root(*canvas, root), canvas->CanvasToWindow(), savedTint);
  }
  painter.SetTransform(savedTransform);
  painter.SetTint(savedTint);
}

// Selectables are handled first, since they set the tint and scale that the graphics painted next
// depend on; children follow and so appear on top.
void UISystem::DrawObject(Painter& painter, const GameObject& object, const UINode& node,
                          const Affine2& toWindow, Color tint) {
  // Alpha is a product down the tree, so nothing below a group at 0 could show either.
  if (node.alpha <= 0.0f) return;
  UINode drawn = node;
  const auto& components = object.components();
  for (const auto& c : components) {
    auto* s = AsUI<Selectable>(c.get(), UIRole::kSelectable);
    if (!s || !s->enabled()) continue;
    // Must come before the children are walked: their nodes are computed from the rects that this
    // moves, so the fill and handle show the current value in this same draw.
    if (auto* slider = dynamic_cast<Slider*>(s)) slider->SyncVisuals();
    bool pressed = s->interactable && IsPressed(*s);
    Graphic* target = s->targetGraphic ? s->targetGraphic : object.GetComponent<Graphic>();
    if (target) {
      target->stateTint_ = !s->interactable ? s->disabledTint
                           : pressed        ? s->pressedTint
                                            : colors::kWhite;
    }
    auto* button = dynamic_cast<Button*>(s);
    if (pressed && button) {
      Vec2 c0 = node.rect.Center();
      // Scales about the centre of the rect. With a centre of (100, 50) and a scale of 0.9, the
      // corner (0, 0) moves to (10, 5). Only the drawn copy changes, and children inherit it; hit
      // testing resolves its own nodes, so the touch area does not shrink under the finger.
      drawn.toCanvas = drawn.toCanvas * Affine2::Translate(c0) *
                       Affine2::Scale({button->pressedScale, button->pressedScale}) *
                       Affine2::Translate(-c0);
    }
  }
  // node.alpha already contains every enclosing group, which is why children are handed the plain
  // `tint` below. Passing groupTint on would count a group twice, turning 0.5 into 0.25.
  Color groupTint = tint * Color{1.0f, 1.0f, 1.0f, node.alpha};
  const bool paced = object.redrawPace > 0.0;
  // The bracket spans the object and all its children, and must be closed by EndPaced; a return
  // added in between would leave it open.
  if (paced) painter.BeginPaced(object.redrawPace);
  for (const auto& c : components) {
    auto* g = AsUI<Graphic>(c.get(), UIRole::kGraphic);
    if (!g || !g->enabled()) continue;
    painter.SetTransform(toWindow * drawn.toCanvas);
    painter.SetTint(groupTint * g->stateTint_);
    g->Paint(painter, drawn.rect);
    g->stateTint_ = colors::kWhite;  // its selectable sets it again before the next draw
  }
  for (const Transform* child : object.transform().children()) {
    const GameObject& o = child->gameObject();
    if (Shown(o)) DrawObject(painter, o, UINode::Child(drawn, o), toWindow, tint);
  }
  if (paced) painter.EndPaced();
}

// ---- queries ------------------------------------------------------------------------------------

Graphic* UISystem::Raycast(Vec2 screenPosition) const {
  return PointerAt(screenPosition).graphic;
}

bool UISystem::IsPointerOverUI(Vec2 screenPosition) const {
  return PointerAt(screenPosition).overUI;
}

// overUI can be true while graphic is null, which is how a tap zone without graphics shows up, so
// a null result from Raycast does not mean that the point is free.
UISystem::PointerHit UISystem::PointerAt(Vec2 screenPosition) const {
  SortCanvases();
  Hit hit;
  if (!RaycastCanvases(ScreenToCanvas(screenPosition), hit)) return {};
  return {hit.graphic, true};
}

// Makes the same choice as Route without starting a press: a link at the point hides the widget
// around it, and a widget that is not clickable gives null.
Selectable* UISystem::SelectableAt(Vec2 screenPosition) const {
  SortCanvases();
  Hit hit;
  if (!RaycastCanvases(ScreenToCanvas(screenPosition), hit) || LinkUnder(hit) >= 0) return nullptr;
  Selectable* s = HandlerOf(hit);
  return s && IsClickable(*s) ? s : nullptr;
}

bool UISystem::IsFingerCaptured(int64_t fingerId) const {
  return std::any_of(presses_.begin(), presses_.end(),
                     [fingerId](const Press& p) { return p.finger == fingerId && p.captured; });
}

// A finger that slid off no longer counts, and counts again once it slides back, so the pressed
// look follows it.
bool UISystem::IsPressed(const Selectable& widget) const {
  return std::any_of(presses_.begin(), presses_.end(), [&widget](const Press& p) {
    return !p.done && p.target == &widget && p.inside;
  });
}

// Climbs to the root, then builds the nodes on the way back down. Fails, leaving `out` untouched,
// when the root has no live Canvas. Active and enabled flags are not checked here; callers that
// care test them separately.
bool UISystem::Resolve(const GameObject& object, UINode& out) const {
  const Transform* parent = object.transform().parent();
  if (!parent) {
    // GetComponent<Canvas>, without a dynamic_cast per component: only a Canvas has its role.
    const Canvas* canvas = nullptr;
    for (const auto& c : object.components()) {
      canvas = AsUI<Canvas>(c.get(), UIRole::kCanvas);
      if (canvas) break;
    }
    if (!canvas) return false;
    out = UINode::Root(*canvas, object);
    return true;
  }
  UINode parentNode;
  if (!Resolve(parent->gameObject(), parentNode)) return false;
  out = UINode::Child(parentNode, object);
  return true;
}

// The bounds are axis-aligned, so a rotated object reports a box larger than itself. At a canvas
// scale of 0.5, an unrotated 600 by 160 rect comes out as 300 by 80.
std::optional<Rect> UISystem::ScreenRect(const GameObject& object) const {
  UINode node;
  if (!Resolve(object, node)) return std::nullopt;
  float s = engine_.screen().canvasScale();
  return node.Bounds(Affine2::Scale({s, s}));
}

Vec2 UISystem::ScreenToCanvas(Vec2 screenPosition) const {
  return engine_.screen().ScreenToCanvas(screenPosition);
}

Vec2 UISystem::CanvasToScreen(Vec2 canvasPoint) const {
  return engine_.screen().CanvasToScreen(canvasPoint);
}

// Alpha means that of the canvas groups; a graphic's own transparency, or something drawn over the
// widget, does not make it invisible here.
bool UISystem::IsVisible(const Component& widget) const {
  if (!widget.isActiveAndEnabled()) return false;
  UINode node;
  return Resolve(widget.gameObject(), node) && node.canvas->isActiveAndEnabled() &&
         node.alpha > 0.0f;
}

// ---- automation ---------------------------------------------------------------------------------

template <class T>
T* UISystem::FindWidget(const std::string& id) {
  // Several widgets may share an id. The first visible one wins; failing that, the first live
  // match is returned although it is hidden, so callers must not assume the result can be seen.
  T* fallback = nullptr;
  for (Component* c : engine_.components()) {
    auto* w = dynamic_cast<T*>(c);
    if (!w || w->destroyed() || w->id != id) continue;
    if (IsVisible(*w)) return w;
    if (!fallback) fallback = w;
  }
  if (fallback) RecordId(id);
  return fallback;
}

Button* UISystem::FindButton(const std::string& id) {
  return FindWidget<Button>(id);
}

Slider* UISystem::FindSlider(const std::string& id) {
  return FindWidget<Slider>(id);
}

// Checks the widget's own state and its groups, but not whether another graphic covers it; that
// takes a raycast, as in SelectableAt.
bool UISystem::IsClickable(const Selectable& widget) const {
  if (!widget.isActiveAndEnabled() || !widget.interactable) return false;
  UINode node;
  return Resolve(widget.gameObject(), node) && node.canvas->isActiveAndEnabled() &&
         node.interactable && node.blocksRaycasts;
}

Vec2 UISystem::ScreenCenter(const Selectable& widget) const {
  UINode node;
  if (!Resolve(widget.gameObject(), node)) return {};
  return CanvasToScreen(node.toCanvas.Apply(node.rect.Center()));
}

void UISystem::DeclareIds(std::vector<std::string> ids) {
  // Recorded whether or not a widget carries the id at the moment, so IsKnownId accepts it from
  // now on.
  for (std::string& id : ids) RecordId(id);
}

void UISystem::RecordId(const std::string& id) {
  if (!id.empty()) knownIds_.insert(id);
}

bool UISystem::IsKnownId(const std::string& id) {
  if (id.empty()) return false;
  // An id found once stays known after its widget is gone, and only ids not yet recorded pay for
  // the scan over all components.
  if (knownIds_.contains(id)) return true;
  for (Component* c : engine_.components()) {
    auto* s = dynamic_cast<Selectable*>(c);
    auto* w = dynamic_cast<DumpedWidget*>(c);
    if ((s && s->id == id) || (w && w->dumpId() == id)) {
      RecordId(id);
      return true;
    }
  }
  return false;
}

// Entries form one flat list in drawing order: lower canvases first, parents before children.
Json UISystem::Dump() const {
  Json out = Json::array();
  SortCanvases();
  for (const Canvas* canvas : canvases_) {
    if (!canvas->isActiveAndEnabled()) continue;
    const GameObject& root = canvas->gameObject();
    DumpObject(out, root, UINode::Root(*canvas, root), canvas->CanvasToScreen());
  }
  return out;
}

void UISystem::DumpObject(Json& out, const GameObject& object, const UINode& node,
                          const Affine2& toScreen) const {
  if (node.alpha <= 0.0f) return;
  Json rect = RectJson(node.Bounds(toScreen));
  if (!object.panelId().empty()) {
    // A named panel comes before its widgets; "interactable" says whether its subtree takes taps.
    out.push_back({{"id", object.panelId()},
                   {"kind", "panel"},
                   {"text", ""},
                   {"rect", rect},
                   {"interactable", node.interactable && node.blocksRaycasts}});
  }
  // Keeps an object already listed as a widget from being listed again for its own graphic, such
  // as a button's image. The flag covers this object only, so a label child still gets its own
  // entry.
  bool listedAsWidget = false;
  for (const auto& c : object.components()) {
    auto* s = dynamic_cast<const Selectable*>(c.get());
    if (!s || !Usable(*s)) continue;
    listedAsWidget = true;
    Json entry = {{"id", s->id},
                  {"kind", s->kind()},
                  {"text", LabelText(object)},
                  {"rect", rect},
                  {"interactable", IsClickable(*s)}};
    if (auto* slider = dynamic_cast<const Slider*>(s)) {
      entry["value"] = slider->value;
      entry["min"] = slider->minValue;
      entry["max"] = slider->maxValue;
    }
    out.push_back(std::move(entry));
  }
  for (const auto& c : object.components()) {
    auto* w = dynamic_cast<const DumpedWidget*>(c.get());
    // Unlike a Selectable, which is listed even with an empty id, such a widget appears only when
    // it has one.
    if (!w || !Usable(*c) || w->dumpId().empty()) continue;
    listedAsWidget = true;
    Json entry = {
        {"id", w->dumpId()},
        {"kind", w->dumpKind()},
        {"text", ""},
        {"rect", rect},
        {"interactable", w->dumpInteractable() && node.interactable && node.blocksRaycasts}};
    w->AddDumpFields(entry);
    out.push_back(std::move(entry));
  }
  for (const auto& c : object.components()) {
    auto* g = dynamic_cast<const Graphic*>(c.get());
    if (!g || !Usable(*g) || listedAsWidget) continue;
    auto* rich = dynamic_cast<const RichText*>(g);
    // Among bare graphics only a rich text with links can report true; an image that merely blocks
    // taps reports false.
    bool takesTaps = rich && !rich->markup().links.empty() && g->raycastTarget &&
                     node.interactable && node.blocksRaycasts;
    out.push_back({{"id", g->id},
                   {"kind", g->kind()},
                   {"text", g->DumpText()},
                   {"rect", rect},
                   {"interactable", takesTaps}});
  }
  for (const Transform* child : object.transform().children()) {
    const GameObject& o = child->gameObject();
    if (Shown(o)) DumpObject(out, o, UINode::Child(node, o), toScreen);
  }
}

}  // namespace engine

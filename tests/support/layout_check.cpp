// Looking at a screen's layout from tests (see layout_check.h for what counts as broken).
#include "support/layout_check.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/fonts.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_node.h"
#include "engine/ui/ui_system.h"

namespace testing_support {

namespace {

// Walks the active canvases in drawing order, turns each visible label and picture into a box in
// canvas units, and returns one sentence per layout problem. Labels are laid out again with the
// engine's fonts and checked at once for fit, size and distance to the box they stand on. Overlaps
// are checked last, because they need the complete list of drawn things in order. Boxes are
// axis-aligned, so turned widgets are compared by their bounds.
struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float w() const { return x1 - x0; }
  float h() const { return y1 - y0; }
};

Box BoundsOf(const engine::Affine2& toCanvas, const engine::Rect& r) {
  const engine::Vec2 corners[4] = {toCanvas.Apply({r.x, r.y}), toCanvas.Apply({r.x + r.w, r.y}),
                                   toCanvas.Apply({r.x, r.y + r.h}),
                                   toCanvas.Apply({r.x + r.w, r.y + r.h})};
  // Starts from one corner and widens, since under a half turn the rect's first corner ends up as
  // the largest x and y.
  Box b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const engine::Vec2& c : corners) {
    b.x0 = std::min(b.x0, c.x);
    b.y0 = std::min(b.y0, c.y);
    b.x1 = std::max(b.x1, c.x);
    b.y1 = std::max(b.y1, c.y);
  }
  return b;
}

// Boxes that do not meet give a negative width or height, which callers must test for.
Box Intersection(const Box& a, const Box& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool Inside(const Box& inner, const Box& outer, float tolerance) {
  return inner.x0 >= outer.x0 - tolerance && inner.y0 >= outer.y0 - tolerance &&
         inner.x1 <= outer.x1 + tolerance && inner.y1 <= outer.y1 + tolerance;
}

std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name;
  for (const engine::Transform* t = object.transform().parent(); t; t = t->parent()) {
    path = t->gameObject().name + "/" + path;
  }
  return path;
}

// An object does not count as its own ancestor.
bool IsAncestor(const engine::GameObject& ancestor, const engine::GameObject& object) {
  for (const engine::Transform* t = object.transform().parent(); t; t = t->parent()) {
    if (&t->gameObject() == &ancestor) return true;
  }
  return false;
}

/// An object on the way down from a canvas root, with its resolved node.
struct Frame {
  // These pointers refer to nodes and frames on the call stack of Visit, so a frame is valid only
  // while its subtree is being visited.
  const engine::GameObject* object = nullptr;
  const engine::UINode* node = nullptr;
  const Frame* up = nullptr;
};

/// One drawn thing, in drawing order.
struct Drawn {
  const engine::GameObject* object = nullptr;
  const engine::Canvas* canvas = nullptr;
  Box box;
  std::string what;      // path and text, for messages
  bool checked = false;  // a button, a label or a labelled badge: must not cover others
  bool opaque = false;   // a solid shape that hides what lies below it
  // Covers nearly the whole canvas; being on top of it is no overlap.
  bool backdrop = false;
  bool text = false;     // a label
  bool content = false;  // a button, a label, a picture or a labelled badge (not a plain shape)
};

class Walker {
 public:
  Walker(engine::Engine& e, const LayoutRules& rules) : e_(e), rules_(rules) {}

  std::vector<std::string> Run() {
    std::vector<const engine::Canvas*> canvases;
    for (engine::Component* c : e_.components()) {
      auto* canvas = dynamic_cast<const engine::Canvas*>(c);
      if (canvas && canvas->isActiveAndEnabled()) canvases.push_back(canvas);
    }
    // Stable, so canvases with equal sorting order keep the order in which the engine lists them.
    std::stable_sort(canvases.begin(), canvases.end(), [](const auto* a, const auto* b) {
      return a->sortingOrder < b->sortingOrder;
    });
    for (const engine::Canvas* canvas : canvases) {
      const engine::GameObject& root = canvas->gameObject();
      Visit(root, engine::UINode::Root(*canvas, root), nullptr);
    }
    CheckOverlaps();
    return problems_;
  }

 private:
  static bool Shown(const engine::GameObject& o) { return o.activeSelf() && !o.destroyed(); }

  void Visit(const engine::GameObject& object, const engine::UINode& node, const Frame* up) {
    const Frame here{&object, &node, up};
    // Returning here leaves out the children as well.
    if (node.alpha <= 0.0f) return;
    const Box box = BoundsOf(node.toCanvas, node.rect);
    const bool button = object.GetComponent<engine::Button>() != nullptr;
    for (const auto& c : object.components()) {
      if (c->destroyed() || !c->enabled()) continue;
      if (auto* text = dynamic_cast<const engine::Text*>(c.get())) {
        VisitText(object, *text, node, up, button);
      } else if (auto* image = dynamic_cast<const engine::Image*>(c.get())) {
        // Faint decorations are no content to cover.
        if (image->color.a * node.alpha < 0.6f) continue;
        Drawn d{.object = &object, .canvas = node.canvas, .box = box, .what = PathOf(object)};
        // Both sides must reach 95% of the canvas; a full-width strip is not a backdrop.
        d.backdrop = box.w() >= engine::Canvas::kRect.w * 0.95f &&
                     box.h() >= engine::Canvas::kRect.h * 0.95f;
        // A picture may have transparent parts, so only a plain shape counts as hiding what is
        // below.
        d.opaque = !image->sprite && image->color.a * node.alpha >= 0.95f;
        d.checked = button || HasLabelChild(object);
        d.content = d.checked || static_cast<bool>(image->sprite);
        drawn_.push_back(std::move(d));
      }
    }
    // Children are added after their parent, which keeps the list in drawing order. The temporary
    // child node lives until the Visit call returns, long enough for the frames that point to it.
    for (const engine::Transform* child : object.transform().children()) {
      const engine::GameObject& o = child->gameObject();
      if (Shown(o)) Visit(o, engine::UINode::Child(node, o), &here);
    }
  }

  /// Fonts::Layout, remembered: the same labels come back on screen after screen and the
  /// shrink-to-fit search opens the font at many sizes.
  engine::TextLayout Lay(const std::string& text, const engine::TextLayoutRequest& r) {
    // Shared by all walkers in the process, whichever engine they look at.
    static std::map<std::string, engine::TextLayout> cache;
    // Each request field that is set must be part of the key, or two different requests would
    // share a result. Box sizes are rounded, so widths 199.6 and 200.3 both become 200 and use one
    // entry.
    std::string key = text + '\x1f' + std::to_string(r.pixelSize) + ',' +
                      std::to_string(r.minPixelSize) + ',' + std::to_string(r.bold) +
                      std::to_string(r.wrap) + ',' + std::to_string(std::lround(r.maxWidth)) + ',' +
                      std::to_string(std::lround(r.maxHeight)) + ',' +
                      std::to_string(std::lround(r.lineSpacing * 1000.0f));
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, e_.renderer().fonts().Layout(text, r)).first;
    return it->second;
  }

  static bool HasLabelChild(const engine::GameObject& object) {
    for (const engine::Transform* child : object.transform().children()) {
      if (child->gameObject().GetComponent<engine::Text>()) return true;
    }
    return false;
  }

  /// Whether the object's rect is drawn: it has a visible image of its own, or a child image
  /// filling it (a card's back).
  static bool BoxDrawn(const engine::GameObject& object, const engine::UINode& node) {
    // The bar is lower than for content in Visit: a panel at alpha 0.4 still frames its text,
    // although it is too faint to count as covered.
    auto visible = [](const engine::GameObject& o, float alpha) {
      const auto* image = o.GetComponent<engine::Image>();
      return image && image->enabled() && image->color.a * alpha >= 0.3f;
    };
    if (visible(object, node.alpha)) return true;
    const Box own = BoundsOf(node.toCanvas, node.rect);
    for (const engine::Transform* child : object.transform().children()) {
      const engine::GameObject& o = child->gameObject();
      if (!Shown(o)) continue;
      const engine::UINode cn = engine::UINode::Child(node, o);
      const Box b = BoundsOf(cn.toCanvas, cn.rect);
      // Only a direct child whose four edges lie within one canvas unit of the object's own counts
      // as filling it.
      if (visible(o, cn.alpha) && std::fabs(b.x0 - own.x0) < 1 && std::fabs(b.x1 - own.x1) < 1 &&
          std::fabs(b.y0 - own.y0) < 1 && std::fabs(b.y1 - own.y1) < 1)
        return true;
    }
    return false;
  }

  void VisitText(const engine::GameObject& object, const engine::Text& text,
                 const engine::UINode& node, const Frame* up, bool onButton) {
    if (text.text.empty() || text.style.color.a * node.alpha <= 0.05f) return;
    const std::string what = PathOf(object) + " \"" + text.text + "\"";
    const float scale = node.toCanvas.ScaleFactor();
    // Later steps divide by the scale, so a label shrunk to nothing is skipped.
    if (scale <= 1e-4f) return;
    const float boxW = std::fabs(node.rect.w) * scale, boxH = std::fabs(node.rect.h) * scale;
    const engine::TextStyle& style = text.style;
    // Size 40 at scale 0.5 is laid out at 20 pixels; the floor of 1 keeps tiny labels valid.
    const int size = std::max(1, static_cast<int>(std::lround(style.size * scale)));
    // A style without a minimum size passes 0 on.
    const int minSize = style.minSize > 0.0f
                            ? std::max(1, static_cast<int>(std::lround(style.minSize * scale)))
                            : 0;
    const engine::TextLayout layout = Lay(text.text, {.pixelSize = size,
                                                      .minPixelSize = minSize,
                                                      .bold = style.bold,
                                                      .wrap = style.wrap,
                                                      .maxWidth = boxW,
                                                      .maxHeight = boxH,
                                                      .lineSpacing = style.lineSpacing});
    if (!layout.fits) {
      problems_.push_back(
          what + ": needs " + std::to_string(layout.width) + "x" + std::to_string(layout.height) +
          " at size " + std::to_string(layout.pixelSize) + " but its box is " +
          std::to_string(std::lround(boxW)) + "x" + std::to_string(std::lround(boxH)));
    }
    // Looks at the size after shrinking, so a label that fits only by becoming tiny is still
    // reported.
    if (layout.pixelSize < rules_.minTextSize) {
      problems_.push_back(what + ": drawn at size " + std::to_string(layout.pixelSize) +
                          ", below the readable " +
                          std::to_string(static_cast<int>(rules_.minTextSize)));
    }

    // Where the painter puts the laid-out text inside the label's rect (local units).
    const float w = layout.width / scale, h = layout.height / scale;
    const engine::Rect& r = node.rect;
    float x = r.x, y = r.y;
    // In a rect 400 wide, a text of 300 moves 50 to the right when centred and 100 when
    // right-aligned.
    if (style.align == engine::TextAlign::kCenter) x += 0.5f * (r.w - w);
    if (style.align == engine::TextAlign::kRight) x += r.w - w;
    if (style.valign == engine::TextVAlign::kMiddle) y += 0.5f * (r.h - h);
    if (style.valign == engine::TextVAlign::kBottom) y += r.h - h;
    const engine::Rect ink{x, y, w, h};
    drawn_.push_back({.object = &object,
                      .canvas = node.canvas,
                      .box = BoundsOf(node.toCanvas, ink),
                      .what = what,
                      // A button's own label is part of the button.
                      .checked = !onButton,
                      .text = true,
                      .content = true});

    // The text in the box it is drawn on, in that box's own units (turned copies included).
    const Frame* box = up;
    while (box && !BoxDrawn(*box->object, *box->node)) box = box->up;
    // When no enclosing object draws a box, the text is measured against the canvas, with no side
    // margin required.
    engine::Rect pr = engine::Canvas::kRect;
    engine::Affine2 toBox = node.toCanvas;
    float boxScale = 1.0f;
    std::string where = "the canvas";
    float side = 0.0f;
    if (box) {
      pr = box->node->rect;
      // From label to canvas and back into the box. If box and label are turned together, the
      // turns cancel and left stays the reader's left.
      toBox = box->node->toCanvas.Inverse() * node.toCanvas;
      boxScale = std::max(box->node->toCanvas.ScaleFactor(), 1e-4f);
      where = box->object->name;
      // The margin grows with the drawn text size but has a lower limit. It is divided by the
      // box's scale because the distances are in box units: 10 canvas units at scale 0.5 are 20.
      side =
          std::max(rules_.minSideMargin, rules_.sideMargin * static_cast<float>(layout.pixelSize)) /
          boxScale;
    }
    const Box inBox = BoundsOf(toBox, ink);
    // Half a canvas unit, so rounding alone reports nothing.
    const float slack = 0.5f / boxScale;
    const float left = inBox.x0 - pr.x, right = pr.x + pr.w - inBox.x1;
    const float top = inBox.y0 - pr.y, bottom = pr.y + pr.h - inBox.y1;
    // The sides need the margin, while top and bottom only need the text not to stick out.
    if (std::min(left, right) < side - slack || std::min(top, bottom) < -slack) {
      auto units = [boxScale](float v) { return std::to_string(std::lround(v * boxScale)); };
      problems_.push_back(what + ": keeps " + units(left) + "/" + units(right) +
                          " (left/right) and " + units(top) + "/" + units(bottom) +
                          " (top/bottom) inside " + where + ", wants " + units(side) +
                          " at the sides");
    }
  }

  // Takes each checked item as the upper one and compares it with everything drawn before it on
  // the same canvas. A pair is dropped when one belongs to the other, when they barely touch, when
  // the upper lies wholly inside the lower, or when something solid separates them.
  void CheckOverlaps() {
    const float tol = rules_.overlapTolerance;
    for (size_t j = 0; j < drawn_.size(); ++j) {
      const Drawn& b = drawn_[j];
      if (!b.checked) continue;
      for (size_t i = 0; i < j; ++i) {
        const Drawn& a = drawn_[i];
        if (a.canvas != b.canvas || a.backdrop || a.object == b.object) continue;
        // A label on plain shapes is just text on a background; it must keep off content.
        if (b.text && !a.content) continue;
        if (IsAncestor(*a.object, *b.object) || IsAncestor(*b.object, *a.object)) continue;
        const Box cut = Intersection(a.box, b.box);
        // Both directions must exceed the tolerance; this also drops boxes that do not meet.
        if (cut.w() <= tol || cut.h() <= tol) continue;
        if (Inside(b.box, a.box, tol)) continue;  // sits on it
        bool hidden = false;
        // Searches what was drawn between the two for one solid shape over the whole shared area,
        // such as a dialog's panel above an old button and below a new label. Two shapes that
        // cover it only together do not count.
        for (size_t k = i + 1; k < j && !hidden; ++k) {
          const Drawn& c = drawn_[k];
          hidden = c.canvas == a.canvas && c.opaque && !c.backdrop && Inside(cut, c.box, tol);
        }
        if (hidden) continue;
        problems_.push_back(b.what + " covers " + a.what + " by " +
                            std::to_string(std::lround(cut.w())) + "x" +
                            std::to_string(std::lround(cut.h())));
      }
    }
  }

  engine::Engine& e_;
  // Held by reference, so the rules must outlive the walker; LayoutProblems finishes the walk
  // before it returns.
  const LayoutRules& rules_;
  std::vector<Drawn> drawn_;
  std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> LayoutProblems(engine::Engine& e, const LayoutRules& rules) {
  return Walker(e, rules).Run();
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  // The break comes before each line, so the list can follow straight after a heading's colon.
  for (const std::string& l : lines) out += "\n  " + l;
  return out;
}

}  // namespace testing_support

#include "engine/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Ids kept in history_; past this the oldest is dropped.
constexpr size_t kHistory = 16;
constexpr float kRingGap = 12.0f;    // canvas units between the widget and the ring
constexpr float kRingWidth = 10.0f;  // canvas units
constexpr float kStickNotch = 0.6f;  // a stick pushed this far counts as one d-pad press
constexpr float kStickRelease = 0.3f;

bool Contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

void FocusNavigator::Awake() {
  ring_ = CreateUIObject(engine(), "AnilloFoco", gameObject(),
                         RectSettings::At({0.0f, 0.0f}, {}, {10.0f, 10.0f}));
  // Four bars, so the ring keeps its width around a widget of any size; a dark edge outside a
  // gold one reads on light and dark panels alike.
  for (int layer = 0; layer < 2; ++layer) {
    // The dark bar spans -4 to 14 units and the gold one 0 to 10, so 4 dark units show on both
    // sides of the gold.
    const float inset = layer == 0 ? -4.0f : 0.0f;
    const float width = layer == 0 ? kRingWidth + 8.0f : kRingWidth;
    const Color color = layer == 0 ? Color::Hex(0x2B2D42) : Color::Hex(0xFFC93C);
    const RectSettings sides[4] = {
        {.anchorMin = {0, 0},
         .anchorMax = {1, 0},
         .pivot = {0.5f, 0},
         .anchoredPosition = {0, inset},
         .sizeDelta = {-2 * inset, width}},
        {.anchorMin = {0, 1},
         .anchorMax = {1, 1},
         .pivot = {0.5f, 1},
         .anchoredPosition = {0, -inset},
         .sizeDelta = {-2 * inset, width}},
        {.anchorMin = {0, 0},
         .anchorMax = {0, 1},
         .pivot = {0, 0.5f},
         .anchoredPosition = {inset, 0},
         .sizeDelta = {width, -2 * inset}},
        {.anchorMin = {1, 0},
         .anchorMax = {1, 1},
         .pivot = {1, 0.5f},
         .anchoredPosition = {-inset, 0},
         .sizeDelta = {width, -2 * inset}},
    };
    for (const RectSettings& side : sides) {
      // The bars must not catch taps: SelectableAt would otherwise be able to meet the ring
      // instead of the widget under it.
      Image* bar = CreateImage(
          engine(), "Borde", *ring_,
          {.rect = side, .color = color, .cornerRadius = width * 0.5f, .raycastTarget = false});
      bars_.push_back(&bar->gameObject());
    }
  }
  ring_->SetActive(false);
}

std::vector<FocusNavigator::Candidate> FocusNavigator::Candidates() const {
  std::vector<Candidate> out;
  UISystem& ui = const_cast<Engine&>(engine()).ui();
  for (Component* c : engine().components()) {
    auto* s = dynamic_cast<Selectable*>(c);
    // Focus is tracked by id, so a widget without one could not be found again.
    if (!s || s->destroyed() || s->id.empty() || !s->focusable || !ui.IsClickable(*s)) continue;
    const Vec2 centre = ui.ScreenCenter(*s);
    // Just the centre is tested: a widget covered at its edges still counts, one covered at its
    // centre does not.
    if (ui.SelectableAt(centre) != s) continue;
    out.push_back({s, centre.x, centre.y});
  }
  return out;
}

void FocusNavigator::SetFocus(const std::string& id) {
  // Keeps the event to real changes, since Refocus and Move may pick the id that already has the
  // focus.
  if (id == focused_) return;
  focused_ = id;
  engine().events().Emit("focus", {{"id", id}});
}

void FocusNavigator::Refocus(const std::vector<Candidate>& now) {
  auto has = [&](const std::string& id) {
    return std::any_of(now.begin(), now.end(),
                       [&](const Candidate& c) { return c.widget->id == id; });
  };
  std::string appeared;
  for (const std::string& p : preferred) {
    if (has(p) && !Contains(seen_, p)) {
      appeared = p;
      break;
    }
  }
  auto remember = [&](const std::string& id) {
    if (id.empty()) return;
    std::erase(history_, id);
    history_.push_back(id);
    if (history_.size() > kHistory) history_.erase(history_.begin());
  };
  if (!focused_.empty() && has(focused_)) {
    if (!appeared.empty() && appeared != focused_) {
      remember(focused_);
      SetFocus(appeared);
    }
    return;
  }
  remember(focused_);
  for (auto it = history_.rbegin(); it != history_.rend(); ++it) {
    if (*it != focused_ && has(*it)) {
      const std::string id = *it;
      SetFocus(id);
      return;
    }
  }
  for (const std::string& p : preferred) {
    if (has(p)) {
      SetFocus(p);
      return;
    }
  }
  if (now.empty()) {
    // Nothing to focus now: keep the name, so the widget takes it back when it returns.
    return;
  }
  // Reading order: rows from the top (within a small band), then from the left.
  const Candidate* first = &now.front();
  for (const Candidate& c : now) {
    const float dy = c.y - first->y;
    if (dy < -20.0f || (std::fabs(dy) <= 20.0f && c.x < first->x)) first = &c;
  }
  SetFocus(first->widget->id);
}

void FocusNavigator::Move(const std::vector<Candidate>& now, float dx, float dy) {
  const auto self = std::find_if(now.begin(), now.end(),
                                 [&](const Candidate& c) { return c.widget->id == focused_; });
  if (self == now.end()) return;
  UISystem& ui = engine().ui();
  const std::optional<Rect> own = ui.ScreenRect(self->widget->gameObject());
  auto along = [&](const Candidate& c) { return (c.x - self->x) * dx + (c.y - self->y) * dy; };
  auto across = [&](const Candidate& c) {
    return std::fabs((c.x - self->x) * dy - (c.y - self->y) * dx);
  };
  const Candidate* best = nullptr;
  if (dx != 0.0f) {
    // Sideways: the nearest widget of the same row (rects sharing some height); none, no move.
    for (const Candidate& c : now) {
      if (&c == &*self || along(c) <= 1.0f) continue;
      const std::optional<Rect> r = ui.ScreenRect(c.widget->gameObject());
      if (own && r && (r->y > own->y + own->h || r->y + r->h < own->y)) continue;
      if (!best || along(c) < along(*best)) best = &c;
    }
  } else {
    // Up and down: the next row in that direction (widgets within a band of the nearest count as
    // one row), then the one nearest across: how panels laid out in rows read.
    const float band = 60.0f * engine().screen().canvasScale();
    float nearest = -1.0f;
    for (const Candidate& c : now) {
      if (&c != &*self && along(c) > 1.0f && (nearest < 0.0f || along(c) < nearest))
        nearest = along(c);
    }
    for (const Candidate& c : now) {
      if (&c == &*self || along(c) <= 1.0f || along(c) > nearest + band) continue;
      if (!best || across(c) < across(*best)) best = &c;
    }
  }
  if (best) SetFocus(best->widget->id);
}

bool FocusNavigator::NeedsSettling(const std::string& id) const {
  return std::any_of(settleFirst.begin(), settleFirst.end(), [&](const std::string& entry) {
    return entry == id || (entry.ends_with('.') && id.starts_with(entry));
  });
}

void FocusNavigator::Update() {
  Input& input = engine().input();
  // Without input nothing below presses, moves or shows anything: the sticks are at rest (so a
  // held one lets go), and with the ring hidden the rest returns before looking at the widgets.
  if (input.idle() && !ringShown_) {
    stickHeld_ = false;
    return;
  }
  // How long the press keys have been still before this frame: a mashed or held key keeps it
  // near zero.
  const double realNow = engine().time().realtimeSinceStartup();
  const double stillFor = realNow - pressKeysLastDown_;
  bool pressKeyDown = input.GetKey(Key::kEnter) || input.GetKey(Key::kSpace) ||
                      input.GetKeyDown(Key::kEnter) || input.GetKeyDown(Key::kSpace) ||
                      input.AnyPadButtonDown(PadButton::kA);
  for (int slot = 1; slot <= Input::kMaxPads && !pressKeyDown; ++slot)
    pressKeyDown = input.GetPadButton(slot, PadButton::kA);
  if (pressKeyDown) pressKeysLastDown_ = realNow;
  for (const Touch& t : input.touches()) {
    if (t.phase == TouchPhase::kBegan) ringShown_ = false;
  }
  float dx = 0.0f, dy = 0.0f;  // screen directions, y down
  auto pressed = [&](Key key, PadButton button) {
    return input.GetKeyDown(key) || input.AnyPadButtonDown(button);
  };
  if (pressed(Key::kLeft, PadButton::kDpadLeft))
    dx = -1.0f;
  else if (pressed(Key::kRight, PadButton::kDpadRight))
    dx = 1.0f;
  else if (pressed(Key::kUp, PadButton::kDpadUp))
    dy = -1.0f;
  else if (pressed(Key::kDown, PadButton::kDpadDown))
    dy = 1.0f;
  // A stick steps once per push past its notch.
  float sx = 0.0f, sy = 0.0f;
  for (int slot = 1; slot <= Input::kMaxPads; ++slot) {
    const float x = input.GetPadAxis(slot, PadAxis::kLeftX),
                y = input.GetPadAxis(slot, PadAxis::kLeftY);
    if (std::fabs(x) + std::fabs(y) > std::fabs(sx) + std::fabs(sy)) {
      sx = x;
      sy = y;
    }
  }
  const float push = std::max(std::fabs(sx), std::fabs(sy));
  if (stickHeld_ && push < kStickRelease) stickHeld_ = false;
  if (!stickHeld_ && push > kStickNotch && dx == 0.0f && dy == 0.0f) {
    stickHeld_ = true;
    if (std::fabs(sx) > std::fabs(sy))
      dx = sx > 0 ? 1.0f : -1.0f;
    else
      dy = sy > 0 ? 1.0f : -1.0f;
  }
  const bool activate = input.GetKeyDown(Key::kEnter) || input.GetKeyDown(Key::kSpace) ||
                        input.AnyPadButtonDown(PadButton::kA);
  const bool moving = dx != 0.0f || dy != 0.0f;
  if (!moving && !activate && !ringShown_) return;

  std::vector<Candidate> now = Candidates();
  Refocus(now);
  if (moving) {
    if (!ringShown_) {
      // The first press only shows where the focus is.
      ringShown_ = true;
    } else if (auto* slider = dynamic_cast<Slider*>([&]() -> Selectable* {
                 for (const Candidate& c : now)
                   if (c.widget->id == focused_) return c.widget;
                 return nullptr;
               }());
               slider && dx != 0.0f) {
      slider->SetValue(slider->value + static_cast<int>(dx), true);
    } else {
      Move(now, dx, dy);
    }
  }
  if (activate) {
    ringShown_ = true;
    for (const Candidate& c : now) {
      auto* button = dynamic_cast<Button*>(c.widget);
      if (button && button->id == focused_) {
        // Too soon after the keys were busy: this press only shows where the focus is.
        if (!NeedsSettling(focused_) || stillFor >= settleSeconds) button->Click();
        break;
      }
    }
  }
  seen_.clear();
  for (const Candidate& c : now) seen_.push_back(c.widget->id);
}

void FocusNavigator::LateUpdate() {
  PlaceRing();
}

void FocusNavigator::PlaceRing() {
  UISystem& ui = engine().ui();
  Selectable* target = nullptr;
  if (ringShown_ && !focused_.empty()) {
    target = ui.FindButton(focused_);
    if (!target) target = ui.FindSlider(focused_);
    // Checked again here because the widget may have been covered or disabled since Update chose
    // it; the ring then hides while focused_ stays.
    if (target && (!ui.IsClickable(*target) || ui.SelectableAt(ui.ScreenCenter(*target)) != target))
      target = nullptr;
  }
  std::optional<Rect> rect;
  if (target) rect = ui.ScreenRect(target->gameObject());
  if (!rect) {
    if (ring_->activeSelf()) ring_->SetActive(false);
    return;
  }
  // The ring is pinned to its parent's top-left corner, so canvas coordinates fit as offsets as
  // long as that parent starts at the canvas origin.
  const Vec2 a = ui.ScreenToCanvas({rect->x, rect->y});
  const Vec2 b = ui.ScreenToCanvas({rect->x + rect->w, rect->y + rect->h});
  auto* rt = ring_->GetComponent<RectTransform>();
  // A widget from x 100 to 300 gets a ring starting at 78 and 244 wide: 12 units of gap and 10 of
  // bar on either side.
  rt->anchoredPosition = {std::min(a.x, b.x) - kRingGap - kRingWidth,
                          std::min(a.y, b.y) - kRingGap - kRingWidth};
  rt->sizeDelta = {std::fabs(b.x - a.x) + 2 * (kRingGap + kRingWidth),
                   std::fabs(b.y - a.y) + 2 * (kRingGap + kRingWidth)};
  if (!ring_->activeSelf()) ring_->SetActive(true);
}

}  // namespace engine

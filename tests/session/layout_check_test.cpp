// The look tests' layout check on small screens built for it: each broken layout a player would
// notice is reported once and names what breaks, and sound screens (turned copies included) give
// nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "support/layout_check.h"

namespace {

using engine::GameObject;
using engine::RectSettings;
using testing_support::JoinLines;
using testing_support::LayoutProblems;

// One row of the table: a screen to build and the complaint it should draw. The test builds it
// under a fresh canvas, runs a frame, and looks for the problem text inside each line the check
// reports, so a fragment of the wording is enough.
struct Case {
  const char* name;
  /// Builds the screen under the canvas root.
  std::function<void(engine::Engine&, GameObject&)> build;
  /// A part of every expected problem line; empty = a sound screen.
  const char* problem;
};

engine::TextStyle Style(float size, float minSize = 0.0f) {
  return {.size = size, .color = engine::colors::kWhite, .bold = true, .minSize = minSize};
}

/// A 400 × 120 button at `position` (its top-left) whose label is inset `inset` units a side.
void Button(engine::Engine& e, GameObject& root, const std::string& id, engine::Vec2 position,
            const std::string& label, engine::TextStyle style, float inset = 40.0f) {
  engine::Button* b = engine::CreateButton(e, id, root,
                                           {.id = id,
                                            .rect = RectSettings::At({0, 0}, position, {400, 120}),
                                            .color = {0.2f, 0.4f, 1, 1}});
  // The anchors span the whole button, so the size here is added to the button's own: an inset of
  // 40 gives a label box 400 - 80 = 320 wide and the full 120 high.
  engine::CreateLabel(e, "Label", b->gameObject(),
                      {.rect = {.anchorMin = {0, 0},
                                .anchorMax = {1, 1},
                                .pivot = {0.5f, 0.5f},
                                .sizeDelta = {-2 * inset, 0}},
                       .text = label,
                       .style = style});
}

// The alpha matters to the check: rows use a solid card where an overlap should count and a faint
// one where it should not.
void Card(engine::Engine& e, GameObject& root, const char* name, engine::Vec2 position,
          engine::Vec2 size, float alpha = 1.0f) {
  engine::CreateImage(e, name, root,
                      {.rect = RectSettings::At({0, 0}, position, size),
                       .color = engine::Color{1, 0.9f, 0.8f, alpha}});
}

// Creation order is part of each row, since a later object is drawn over an earlier one. Changing
// the order or the coordinates can change which problem a row shows.
const Case kCases[] = {
    {"a label that fits with room to spare",
     [](engine::Engine& e, GameObject& root) {
       Button(e, root, "ok", {100, 100}, "Play", Style(48, 24));
     },
     ""},
    {"a label too long for its box even at its smallest size",
     [](engine::Engine& e, GameObject& root) {
       // The text may shrink only from 48 to 40, which is not enough to get it into the 320 by 120
       // label box.
       Button(e, root, "long", {100, 100}, "Extraordinarily long", Style(48, 40));
     },
     "but its box is"},
    {"a label shrunk below a readable size",
     [](engine::Engine& e, GameObject& root) {
       engine::TextStyle oneLine = Style(48, 8);
       // Without wrapping the text has to shrink to fit on one line, and the low minimum of 8 lets
       // it, so the complaint is about legibility and not overflow.
       oneLine.wrap = false;
       Button(e, root, "tiny", {100, 100}, "Extraordinarily long words", oneLine);
     },
     "below the readable"},
    {"a label that touches its button's ends",
     [](engine::Engine& e, GameObject& root) {
       engine::TextStyle oneLine = Style(60, 20);
       oneLine.wrap = false;
       // With no inset the label box is as wide as the button, so text can fit its box and still
       // reach the button's ends.
       Button(e, root, "edge", {100, 100}, "Play again now", oneLine, 0.0f);
     },
     "at the sides"},
    {"a label wider than the invisible holder it sits in, drawn on the screen",
     [](engine::Engine& e, GameObject& root) {
       // The holder is 60 wide and the label 300, but the holder draws nothing, so a player sees
       // no edge being crossed.
       GameObject* holder = engine::CreateUIObject(e, "Holder", root,
                                                   RectSettings::At({0, 0}, {300, 300}, {60, 60}));
       engine::CreateLabel(e, "Word", *holder,
                           {.rect = RectSettings::At({0.5f, 0.5f}, {}, {300, 80}),
                            .text = "STOP!",
                            .style = Style(56)});
     },
     ""},
    {"a label running off the screen's edge",
     [](engine::Engine& e, GameObject& root) {
       // Anchored to the right edge and shifted 150 further right, the 300-wide box passes the
       // edge of the canvas.
       engine::CreateLabel(e, "Word", root,
                           {.rect = RectSettings::At({1, 0}, {150, 300}, {300, 80}),
                            .text = "STOP!",
                            .style = Style(56)});
     },
     "inside the canvas"},
    {"a button partly over another",
     [](engine::Engine& e, GameObject& root) {
       Button(e, root, "first", {100, 100}, "One", Style(48));
       // The first button spans 100 to 500 across and 100 to 220 down; this one starts at 300,
       // 160, so they share an area 200 by 60. The later button is the one named as covering.
       Button(e, root, "second", {300, 160}, "Two", Style(48));
     },
     "second covers"},
    {"a button partly over a solid card",
     [](engine::Engine& e, GameObject& root) {
       // The card starts at 450 and the button ends at 500, so a strip 50 wide is covered.
       Card(e, root, "Score", {450, 80}, {200, 300});
       Button(e, root, "menu", {100, 100}, "Menu", Style(48));
     },
     "menu covers Canvas/Score"},
    {"a button wholly on a card, a faint glow and a full-screen backdrop",
     [](engine::Engine& e, GameObject& root) {
       Card(e, root, "Glow", {0, 0}, {500, 500}, 0.2f);
       Card(e, root, "Backdrop", {0, 0}, {1080, 1920}, 0.7f);
       // The panel spans 50 to 650 across and 50 to 450 down, so the button at 100 to 500 by 100
       // to 220 lies wholly inside it.
       Card(e, root, "Panel", {50, 50}, {600, 400});
       Button(e, root, "inside", {100, 100}, "Go", Style(48));
     },
     ""},
    {"a card hidden under an opaque one before the button comes",
     [](engine::Engine& e, GameObject& root) {
       Card(e, root, "Under", {450, 80}, {200, 300});
       // The sheet spans 900 by 600 from the corner and hides the first card completely. Without
       // it, or with the two cards swapped, the button would partly cover a visible card, as in
       // the score row.
       Card(e, root, "Sheet", {0, 0}, {900, 600});
       Button(e, root, "top", {100, 100}, "Go", Style(48));
     },
     ""},
    {"a label turned to face the far player, inside its button",
     [](engine::Engine& e, GameObject& root) {
       engine::Button* b =
           engine::CreateButton(e, "far", root,
                                {.id = "far",
                                 .rect = RectSettings::At({0, 0}, {100, 100}, {400, 120}),
                                 .color = {1, 0.3f, 0.4f, 1}});
       // The label is a child and turns with the button. A half turn swaps opposite corners, so
       // the check must not take the turned corners for an overflow.
       b->gameObject().transform().localRotation = 180.0f;
       engine::CreateLabel(e, "Label", b->gameObject(),
                           {.rect = RectSettings::Stretch(20), .text = "Play", .style = Style(48)});
     },
     ""},
};

class LayoutCheckTest : public ::testing::TestWithParam<Case> {};

TEST_P(LayoutCheckTest, ReportsWhatAPlayerWouldSeeAsBroken) {
  engine::Engine e(engine::EngineSettings{.windowWidth = 540, .windowHeight = 960});
  e.events().echoErrors = false;
  engine::Canvas* canvas = engine::CreateCanvas(e);
  GetParam().build(e, canvas->gameObject());
  // The check reads the screen after a frame has run, so the screen must be built before this
  // call.
  e.RunFrame(1.0 / 60.0, {});
  const auto problems = LayoutProblems(e);
  const std::string expected = GetParam().problem;
  if (expected.empty()) {
    EXPECT_TRUE(problems.empty()) << JoinLines(problems);
  } else {
    // Stops here on an empty list, because the loop below would then compare nothing and pass.
    ASSERT_FALSE(problems.empty());
    for (const std::string& line : problems) {
      // Every line must match, so an unexpected second kind of problem on the same screen fails
      // the row too.
      EXPECT_NE(line.find(expected), std::string::npos) << line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutCheckTest, ::testing::ValuesIn(kCases), [](const auto& p) {
  std::string name;
  for (char c : std::string(p.param.name)) {
    // Test names may hold only letters, digits and underscores, so a comma followed by a space
    // becomes two underscores. Row names must still differ after this. The cast is needed because
    // isalnum is undefined for negative char values.
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  return name;
});

}  // namespace

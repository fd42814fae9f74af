// What scripts see of the UI: finding buttons by id, whether they take a tap, known ids and the
// dump of visible widgets.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/automation/script.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dumped_widget.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui_test_fixture.h"

namespace engine::uitest {
namespace {

// Centred in its parent, 400 by 200 canvas units. Several widgets share it and overlap, which does
// not matter to tests that only list or look up widgets.
const RectSettings kMiddle = RectSettings::At({0.5f, 0.5f}, {0, 0}, {400, 200});

// Turns each entry into "kind:id", or "kind:text" when the id is empty, so an image without either
// becomes "image:". An entry with an empty id must carry a "text" field, because reading a missing
// key from a const Json is not allowed.
std::vector<std::string> DumpedNames(const Json& dump) {
  std::vector<std::string> names;
  for (const Json& w : dump) {
    std::string id = w["id"];
    names.push_back(w["kind"].get<std::string>() + ":" +
                    (id.empty() ? w["text"].get<std::string>() : id));
  }
  return names;
}

TEST(UIDump, ListsOnlyVisibleWidgetsInDrawingOrder) {
  UIFixture f(1000, 1000);  // pillarboxed: rects are game-area pixels, not window pixels
  Engine& e = f.e;
  CreateButton(e, "Play", f.root(),
               {.id = "menu.games",
                .rect = RectSettings::At({0, 0}, {100, 200}, {400, 200}),
                .label = "Play"});
  // Has no label, so it adds a single entry, while "Play" adds its button and its text.
  CreateButton(e, "Locked", f.root(), {.id = "menu.locked", .rect = kMiddle})->interactable = false;
  CreateLabel(e, "Title", f.root(),
              {.rect = RectSettings::At({0.5f, 0}, {0, 0}, {600, 100}), .text = "Recess"});
  CreateRichLabel(e, "Body", f.root(), {.rect = kMiddle, .text = "see <link=x>this</link>"});
  CreateSlider(e, "Level", f.root(), {.id = "difficulty.slider", .rect = kMiddle, .value = 1});

  // From here on, widgets are hidden in four different ways: an inactive parent, a group with
  // alpha 0, a disabled component and an inactive canvas. None of them may appear in the dump.
  GameObject* hiddenPanel = CreateUIObject(e, "Hidden", f.root());
  CreateButton(e, "Secret", *hiddenPanel, {.id = "hidden.button", .rect = kMiddle});
  hiddenPanel->SetActive(false);
  GameObject* fadedPanel = CreateUIObject(e, "Faded", f.root());
  fadedPanel->AddComponent<CanvasGroup>()->SetAlpha(0);
  CreateLabel(e, "Ghost", *fadedPanel, {.text = "faded"});
  CreateImage(e, "Off", f.root())->SetEnabled(false);
  Canvas* other = CreateCanvas(e, {.name = "Other", .sortingOrder = 3});
  CreateButton(e, "Elsewhere", other->gameObject(), {.id = "other.button", .rect = kMiddle});
  other->gameObject().SetActive(false);

  Json dump = e.ui().Dump();
  // Order follows creation. The three nameless images at the end are parts of the slider; a
  // button's own image is not listed separately.
  EXPECT_EQ(DumpedNames(dump),
            (std::vector<std::string>{"button:menu.games", "text:Play", "button:menu.locked",
                                      "text:Recess", "richtext:see this",
                                      "slider:difficulty.slider", "image:", "image:", "image:"}));
  const Json& play = dump[0];
  EXPECT_EQ(play["text"], "Play");
  EXPECT_EQ(play["interactable"], true);
  // The canvas is 1920 units high and the window 1000 pixels, so a unit is about 0.52 pixels and x
  // = 100 becomes 52.08. The tolerance of 0.06 admits values rounded to one decimal.
  float s = 1000.0f / 1920.0f;
  std::vector<float> rect = play["rect"];
  ASSERT_EQ(rect.size(), 4u);
  EXPECT_NEAR(rect[0], 100 * s, 0.06f);
  EXPECT_NEAR(rect[1], 200 * s, 0.06f);
  EXPECT_NEAR(rect[2], 400 * s, 0.06f);
  EXPECT_NEAR(rect[3], 200 * s, 0.06f);
  EXPECT_EQ(dump[2]["interactable"], false);
  EXPECT_EQ(dump[4]["interactable"], true);  // it has a link
  EXPECT_EQ(dump[5]["value"], 1);
  EXPECT_EQ(dump[5]["max"], 2);

  hiddenPanel->SetActive(true);
  // The revealed button has no label, so exactly one entry is added.
  EXPECT_EQ(e.ui().Dump().size(), dump.size() + 1);
}

TEST_F(UITest, NamedPanelsAreDumpedBeforeTheirWidgetsWhileShown) {
  GameObject* pause = CreateUIObject(e, "Pause", root());
  pause->SetPanelId("pause");
  AddButton("pause.home", kMiddle, pause);
  pause->SetActive(false);
  Frame();
  EXPECT_EQ(DumpedNames(e.ui().Dump()), std::vector<std::string>{});

  pause->SetActive(true);
  Frame();
  // Switching off the group's interactivity leaves the panel visible: it is still listed, ahead of
  // its button, but marked as not interactable.
  pause->AddComponent<CanvasGroup>()->interactable = false;
  Json dump = e.ui().Dump();
  EXPECT_EQ(DumpedNames(dump), (std::vector<std::string>{"panel:pause", "button:pause.home"}));
  EXPECT_EQ(dump[0]["interactable"], false);
  // The panel has no rect settings of its own and covers the whole 540 by 960 game area.
  EXPECT_EQ(dump[0]["rect"], (Json::array({0, 0, 540, 960})));
}

// A control that reads raw touches and reports itself to dumps.
class Pad : public Component, public DumpedWidget {
 public:
  std::string id;
  bool takesTouches = true;
  const std::string& dumpId() const override { return id; }
  const char* dumpKind() const override { return "pad"; }
  bool dumpInteractable() const override { return takesTouches; }
  // Adds to the entry that the dump has already begun, so a widget can report extra fields beside
  // the common ones.
  void AddDumpFields(Json& entry) const override { entry["value"] = 3; }
};

TEST_F(UITest, DumpedWidgetsAreListedLikeButtonsWithTheirGroupsInteractivity) {
  GameObject* holder = CreateUIObject(e, "Holder", root());
  auto* group = holder->AddComponent<CanvasGroup>();
  Image* face = CreateImage(e, "Pad", *holder, {.rect = kMiddle});
  Pad* pad = face->gameObject().AddComponent<Pad>();
  pad->id = "test.pad";
  // The id is known as soon as it is set, without a frame or a dump in between.
  EXPECT_TRUE(e.ui().IsKnownId("test.pad"));

  Json dump = e.ui().Dump();
  ASSERT_EQ(dump.size(), 1u) << "the pad's own image is part of it: " << dump.dump();
  EXPECT_EQ(dump[0]["id"], "test.pad");
  EXPECT_EQ(dump[0]["kind"], "pad");
  EXPECT_EQ(dump[0]["interactable"], true);
  EXPECT_EQ(dump[0]["value"], 3);
  // Here a canvas unit is half a pixel, so 400 by 200 becomes 200 by 100. Centred on (270, 480),
  // its corner lies at (170, 430).
  EXPECT_EQ(dump[0]["rect"], Json::array({170.0, 430.0, 200.0, 100.0}));

  struct Case {
    bool takesTouches, groupInteractable, groupBlocks, expected;
  };
  // The reported value is true only when the pad takes touches and its group both allows
  // interaction and blocks raycasts. The first three rows turn off one condition each, and the
  // last has all three on.
  for (const Case c : {Case{false, true, true, false}, Case{true, false, true, false},
                       Case{true, true, false, false}, Case{true, true, true, true}}) {
    pad->takesTouches = c.takesTouches;
    group->interactable = c.groupInteractable;
    group->blocksRaycasts = c.groupBlocks;
    EXPECT_EQ(e.ui().Dump()[0]["interactable"], c.expected)
        << c.takesTouches << c.groupInteractable << c.groupBlocks;
  }
  // Without an id it is no widget of its own: its image is listed instead.
  pad->id.clear();
  EXPECT_EQ(e.ui().Dump()[0]["kind"], "image");
}

TEST_F(UITest, FindButtonPrefersAVisibleButtonAndForgetsDestroyedOnes) {
  Button* hidden = AddButton("dup", kMiddle);
  hidden->gameObject().SetActive(false);
  // With no visible candidate the hidden button is still returned, so a caller can tell a known
  // but hidden button from a missing one. IsClickable then says whether it takes a tap.
  EXPECT_EQ(e.ui().FindButton("dup"), hidden);
  EXPECT_FALSE(e.ui().IsClickable(*hidden));
  Button* shown = AddButton("dup", kMiddle);
  // Both buttons are now alive under the same id, and the visible one wins.
  EXPECT_EQ(e.ui().FindButton("dup"), shown);
  e.Destroy(&shown->gameObject());
  e.Destroy(&hidden->gameObject());
  EXPECT_EQ(e.ui().FindButton("dup"), nullptr);  // marked: no longer live
  Frame();
  EXPECT_EQ(e.ui().FindButton("dup"), nullptr);
  EXPECT_EQ(e.ui().FindButton(""), nullptr);
}

TEST_F(UITest, KnownIdsAreTheDeclaredOnesAndEveryWidgetIdSeen) {
  // Declaring makes an id known even though no widget carries it.
  e.ui().DeclareIds({"menu.settings", "tugwar.p1.pull"});
  Button* b = AddButton("pause.home", kMiddle);
  GameObject* inactive = CreateUIObject(e, "Later", root());
  inactive->SetActive(false);
  // Created under an inactive parent and destroyed without ever being shown, yet its id must still
  // count as seen.
  CreateButton(e, "Never", *inactive, {.id = "never.shown"});
  e.Destroy(&b->gameObject());
  e.Destroy(inactive);
  Frame();  // both destroyed before anybody asked
  for (const char* id : {"menu.settings", "tugwar.p1.pull", "pause.home", "never.shown"}) {
    EXPECT_TRUE(e.ui().IsKnownId(id)) << id;
  }
  EXPECT_FALSE(e.ui().IsKnownId("menu.unknown"));
  EXPECT_FALSE(e.ui().IsKnownId(""));
}

TEST_F(UITest, SelectableAtTellsWhetherATapWouldReachTheButton) {
  Button* b = AddButton("menu.games", kMiddle);
  Vec2 centre = e.ui().ScreenCenter(*b);
  EXPECT_EQ(e.ui().SelectableAt(centre), b);
  Image* overlay = CreateImage(e, "Overlay", root());
  // IsClickable looks at the button's own state, whereas SelectableAt asks what a tap at that
  // point would hit. A script needs the second answer to notice covered buttons.
  EXPECT_TRUE(e.ui().IsClickable(*b));  // clickable, yet covered
  EXPECT_EQ(e.ui().SelectableAt(centre), nullptr);
  // The overlay now lets taps through, so the next null result can only come from the button being
  // switched off.
  overlay->raycastTarget = false;
  b->interactable = false;
  EXPECT_EQ(e.ui().SelectableAt(centre), nullptr);
}

TEST_F(UITest, ScriptedClickAtScreenCentreGoesThroughTheRealInput) {
  GameObject* top = CreateUIObject(
      e, "P2", root(), {.anchorMin = {0, 0}, .anchorMax = {1, 0.5f}, .sizeDelta = {0, 0}});
  // Turning the panel moves the button away from where its unrotated rect would put it. The click
  // lands only if ScreenCenter applies the parent's rotation.
  top->transform().localRotation = 180;
  AddButton("redlight.p2.left", RectSettings::At({0, 1}, {40, -40}, {200, 200}), top);
  Button* target = e.ui().FindButton("redlight.p2.left");
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(e.ui().IsClickable(*target));
  // Touch events carry positions as fractions of the window, so the screen point has to be
  // converted first.
  Vec2 f = e.screen().ScreenToWindowFraction(e.ui().ScreenCenter(*target));
  // Press and release come in separate frames with the same finger number, as one continuous
  // touch. Only the finished tap is logged as a click.
  Frame({{.type = InputEvent::Type::kTouchDown, .finger = 100, .x = f.x, .y = f.y}});
  Frame({{.type = InputEvent::Type::kTouchUp, .finger = 100, .x = f.x, .y = f.y}});
  EXPECT_EQ(LoggedClicks(), std::vector<std::string>{"redlight.p2.left"});
}

// A script's `click`, `slider` and `dump` against a small scene, through the real script runner.
struct ScriptCase {
  const char* name;
  const char* script;
  std::vector<bool> taken;  // the `taken` of each logged click, in order
  // Ids of the buttons whose handler actually ran, in order. It stays empty when the tap was
  // refused.
  std::vector<std::string> handled;
  const char* error = "";  // part of the runner's error; empty = the script runs to its end
};

// Combines the parameter base with the plain UIFixture. UITest is itself a gtest test class, so
// using it here would give two Test bases.
class ScriptedUI : public ::testing::TestWithParam<ScriptCase>, public UIFixture {
 protected:
  ScriptedUI() {
    e.ui().DeclareIds({"menu.ranking"});  // a button this scene never builds
    // The buttons are 200 high at vertical offsets -400, 0, 300 and 600, so they do not overlap
    // and each case meets a single obstacle.
    AddButton("menu.games", RectSettings::At({0.5f, 0.5f}, {0, -400}, {400, 200}));
    GameObject* pause = CreateUIObject(e, "Pause", root());
    AddButton("pause.home", RectSettings::At({0.5f, 0.5f}, {0, 0}, {400, 200}), pause);
    pause->SetActive(false);
    GameObject* locked = CreateUIObject(e, "Locked", root());
    locked->AddComponent<CanvasGroup>()->interactable = false;
    AddButton("ladder.level.2", RectSettings::At({0.5f, 0.5f}, {0, 300}, {400, 200}), locked);
    AddButton("card.back", RectSettings::At({0.5f, 0.5f}, {0, 600}, {400, 200}));
    // Created after "card.back" and so drawn over it. At 500 by 300 on the same centre it covers
    // the 400 by 200 button completely and reaches no other.
    CreateImage(e, "Cover", root(), {.rect = RectSettings::At({0.5f, 0.5f}, {0, 600}, {500, 300})});
    CreateSlider(e, "Level", root(),
                 {.id = "difficulty.slider",
                  .rect = RectSettings::At({0.5f, 0}, {0, 200}, {600, 40}),
                  .onValueChanged = [this](int v) { values.push_back(v); }});
  }

  /// Runs `text` to its end (or its error); returns the runner's error.
  std::string Run(const std::string& text) {
    std::string error;
    std::optional<Script> script = ParseScript(text, "t.script", error);
    EXPECT_TRUE(script) << error;
    if (!script) return error;
    ScriptRunner runner(e, std::move(*script), "", nullptr);
    // The limit of 60 frames keeps a script that never finishes from hanging the test.
    for (int i = 0; i < 60 && !runner.finished(); ++i) {
      std::vector<InputEvent> input;
      // Fills `input` with the events the script wants for this frame, so it has to run before
      // Frame. A command can fail already here, for example on an unknown id, and then no frame is
      // run.
      runner.BeforeFrame(input);
      if (runner.failed()) break;
      Frame(input);
      runner.AfterFrame();
    }
    return runner.error();
  }

  std::vector<bool> Taken() const {
    std::vector<bool> taken;
    // Reads the logged events rather than the handlers, because refused clicks are logged as well,
    // with `taken` false.
    for (const Json& ev : events) {
      if (ev["kind"] == "click") taken.push_back(ev["taken"].get<bool>());
    }
    return taken;
  }

  std::vector<int> values;
};

TEST_P(ScriptedUI, ClickTakesTheTapOnlyWhenThePlayerCould) {
  const ScriptCase& c = GetParam();
  std::string error = Run(c.script);
  if (*c.error) {
    // Matches only part of the message, so the table can give the place and the reason without the
    // full wording.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  } else {
    EXPECT_EQ(error, "");
  }
  EXPECT_EQ(Taken(), c.taken);
  EXPECT_EQ(handled, c.handled);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptedUI,
    ::testing::Values(
        ScriptCase{"Visible", "click menu.games\n", {true}, {"menu.games"}},
        ScriptCase{"Twice",
                   "click menu.games\nclick menu.games\n",
                   {true, true},
                   {"menu.games", "menu.games"}},
        ScriptCase{"HiddenPanel", "click pause.home\n", {false}, {}},
        ScriptCase{"NonInteractableGroup", "click ladder.level.2\n", {false}, {}},
        ScriptCase{"CoveredByAnImage", "click card.back\n", {false}, {}},
        ScriptCase{"DeclaredButAbsent", "click menu.ranking\n", {false}, {}},
        ScriptCase{
            "UnknownId", "frames 1\nclick menu.nope\n", {}, {}, "t.script:2: unknown button id"},
        ScriptCase{"UnknownSlider",
                   "slider difficulty.nope 1\n",
                   {},
                   {},
                   "t.script:1: unknown slider id"}),
    [](const ::testing::TestParamInfo<ScriptCase>& p) { return std::string(p.param.name); });

// The slider's maximum is 2. Setting 2 is a change, the second 2 is not, 9 is clamped to 2 and
// again changes nothing, and 1 is a change, so the handler sees 2 and then 1. As a TEST_F on a
// parameterised fixture, this test has no parameter and must not call GetParam.
TEST_F(ScriptedUI, SliderCommandRunsTheChangeHandlerWithAWholeClampedValue) {
  EXPECT_EQ(
      Run("slider difficulty.slider 2\nslider difficulty.slider 2\nslider difficulty.slider 9\n"
          "slider difficulty.slider 1\n"),
      "");
  EXPECT_EQ(values, (std::vector<int>{2, 1}));  // repeats and clamped-to-same are no change
  EXPECT_EQ(e.ui().FindSlider("difficulty.slider")->value, 1);
}

TEST_F(ScriptedUI, DumpCommandWritesOneUiEventWithTheVisibleWidgets) {
  EXPECT_EQ(Run("dump\n"), "");
  std::vector<Json> dumps;
  for (const Json& ev : events) {
    if (ev["kind"] == "ui") dumps.push_back(ev);
  }
  ASSERT_EQ(dumps.size(), 1u);
  std::vector<std::string> ids;
  for (const Json& w : dumps[0]["widgets"]) {
    // Nameless parts such as the cover image are skipped, leaving just the ids to compare.
    if (!w["id"].get<std::string>().empty()) ids.push_back(w["id"]);
  }
  // Being listed depends on visibility alone: the locked and the covered button appear although
  // neither takes a tap, while "pause.home" is missing because its panel is inactive.
  EXPECT_EQ(ids, (std::vector<std::string>{"menu.games", "ladder.level.2", "card.back",
                                           "difficulty.slider"}));
}

}  // namespace
}  // namespace engine::uitest

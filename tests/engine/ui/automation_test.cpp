// What scripts see of the UI: finding buttons by id, whether they take a tap, known ids and the
// dump of visible widgets.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui_test_fixture.h"

namespace engine::uitest {
namespace {

const RectSettings kMiddle = RectSettings::At({0.5f, 0.5f}, {0, 0}, {400, 200});

std::vector<std::string> DumpedNames(const Json& dump) {
  std::vector<std::string> names;
  for (const Json& w : dump) {
    std::string id = w["id"];
    names.push_back(w["kind"].get<std::string>() + ":" + (id.empty() ? w["text"].get<std::string>() : id));
  }
  return names;
}

TEST(UIDump, ListsOnlyVisibleWidgetsInDrawingOrder) {
  UIFixture f(1000, 1000);  // pillarboxed: rects are game-area pixels, not window pixels
  Engine& e = f.e;
  CreateButton(e, "Play", f.root(),
               {.id = "menu.games", .rect = RectSettings::At({0, 0}, {100, 200}, {400, 200}), .label = "Play"});
  CreateButton(e, "Locked", f.root(), {.id = "menu.locked", .rect = kMiddle})->interactable = false;
  CreateLabel(e, "Title", f.root(), {.rect = RectSettings::At({0.5f, 0}, {0, 0}, {600, 100}), .text = "Recess"});
  CreateRichLabel(e, "Body", f.root(), {.rect = kMiddle, .text = "see <link=x>this</link>"});
  CreateSlider(e, "Level", f.root(), {.id = "difficulty.slider", .rect = kMiddle, .value = 1});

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
  EXPECT_EQ(DumpedNames(dump),
            (std::vector<std::string>{"button:menu.games", "text:Play", "button:menu.locked",
                                      "text:Recess", "richtext:see this", "slider:difficulty.slider",
                                      "image:", "image:", "image:"}));
  const Json& play = dump[0];
  EXPECT_EQ(play["text"], "Play");
  EXPECT_EQ(play["interactable"], true);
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
  EXPECT_EQ(e.ui().Dump().size(), dump.size() + 1);
}

TEST_F(UITest, FindButtonPrefersAVisibleButtonAndForgetsDestroyedOnes) {
  Button* hidden = AddButton("dup", kMiddle);
  hidden->gameObject().SetActive(false);
  EXPECT_EQ(e.ui().FindButton("dup"), hidden);
  EXPECT_FALSE(e.ui().IsClickable(*hidden));
  Button* shown = AddButton("dup", kMiddle);
  EXPECT_EQ(e.ui().FindButton("dup"), shown);
  e.Destroy(&shown->gameObject());
  e.Destroy(&hidden->gameObject());
  EXPECT_EQ(e.ui().FindButton("dup"), nullptr);  // marked: no longer live
  Frame();
  EXPECT_EQ(e.ui().FindButton("dup"), nullptr);
  EXPECT_EQ(e.ui().FindButton(""), nullptr);
}

TEST_F(UITest, KnownIdsAreTheDeclaredOnesAndEveryWidgetIdSeen) {
  e.ui().DeclareIds({"menu.settings", "tugwar.p1.pull"});
  Button* b = AddButton("pause.home", kMiddle);
  GameObject* inactive = CreateUIObject(e, "Later", root());
  inactive->SetActive(false);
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
  EXPECT_TRUE(e.ui().IsClickable(*b));  // clickable, yet covered
  EXPECT_EQ(e.ui().SelectableAt(centre), nullptr);
  overlay->raycastTarget = false;
  b->interactable = false;
  EXPECT_EQ(e.ui().SelectableAt(centre), nullptr);
}

TEST_F(UITest, ScriptedClickAtScreenCentreGoesThroughTheRealInput) {
  GameObject* top = CreateUIObject(e, "P2", root(), {.anchorMin = {0, 0}, .anchorMax = {1, 0.5f}, .sizeDelta = {0, 0}});
  top->transform().localRotation = 180;
  AddButton("redlight.p2.left", RectSettings::At({0, 1}, {40, -40}, {200, 200}), top);
  Button* target = e.ui().FindButton("redlight.p2.left");
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(e.ui().IsClickable(*target));
  Vec2 f = e.screen().ScreenToWindowFraction(e.ui().ScreenCenter(*target));
  Frame({{.type = InputEvent::Type::kTouchDown, .finger = 100, .x = f.x, .y = f.y}});
  Frame({{.type = InputEvent::Type::kTouchUp, .finger = 100, .x = f.x, .y = f.y}});
  EXPECT_EQ(LoggedClicks(), std::vector<std::string>{"redlight.p2.left"});
}

}  // namespace
}  // namespace engine::uitest

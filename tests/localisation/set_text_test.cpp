/*
 * Checks how a label component fills the text widget on its own object from the session's language
 * and table. The fixture puts a lambda over its own members into the static SetText::findSession
 * hook, so a test changes the session by assigning those members. A label is filled as soon as it
 * is added if a session exists; later changes reach it when a frame runs.
 */
#include "localisation/set_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace {

using Texts::LanguageCode;

class SetTextTest : public testing::Test {
 protected:
  void SetUp() override {
    // Reads sessionExists and language at each call, so an assignment in a test takes effect at
    // the label's next lookup.
    SetText::findSession = [this](engine::Engine&) -> std::optional<SetText::Session> {
      if (!sessionExists) return std::nullopt;
      return SetText::Session{language, &table};
    };
  }
  // The hook is static and outlives the fixture, while the lambda points into it, so it has to be
  // cleared after each test.
  void TearDown() override { SetText::findSession = nullptr; }

  // An object with a plain label (and a rich one when asked), then the SetText for `code`.
  SetText* MakeLabel(const std::string& code, bool withRich = false) {
    engine::GameObject* object = e.CreateObject("label");
    plain = object->AddComponent<engine::Text>();
    // A marker that tells a widget never written to from one that was set to an empty text.
    plain->text = "untouched";
    if (withRich) {
      rich = object->AddComponent<engine::RichText>();
      rich->text = "untouched";
    }
    // Added last because SetText fills its widget on being added, so the widgets must already be
    // there.
    return object->AddComponent<SetText>(code);
  }
  void Frame() { e.RunFrame(1.0 / 60, {}); }

  engine::Engine e;
  Texts::Texts table{"Code,EN,ES\ngreeting,Hello,Hola\n"};
  bool sessionExists = true;
  LanguageCode language = LanguageCode::EN;
  engine::Text* plain = nullptr;
  engine::RichText* rich = nullptr;
};

TEST_F(SetTextTest, FollowsALanguageChangeFromTheNextFrame) {
  SetText* label = MakeLabel("greeting");
  EXPECT_EQ(plain->text, "Hello");
  language = LanguageCode::ES;
  // Assigning the language alone changes nothing; the label notices it during the next frame.
  EXPECT_EQ(plain->text, "Hello");
  Frame();
  EXPECT_EQ(plain->text, "Hola");
  EXPECT_EQ(label->GetRawText(), "Hola");
  EXPECT_EQ(label->language_, LanguageCode::ES);
}

TEST_F(SetTextTest, LabelWithoutACode) {
  struct Case {
    LanguageCode sessionLanguage;
    const char* shown;
  };
  // The label remembers EN, so only another language makes it look the empty code up.
  const Case cases[] = {{LanguageCode::EN, "Missing"}, {LanguageCode::ES, " Key Not Found"}};
  for (const Case& c : cases) {
    language = c.sessionLanguage;
    // Each pass adds a new label and points plain at it; the label of the earlier pass stays in
    // the engine.
    MakeLabel("");
    EXPECT_EQ(plain->text, "Missing");
    Frame();
    Frame();
    EXPECT_EQ(plain->text, c.shown) << Texts::LanguageCodeName(c.sessionLanguage);
  }
}

TEST_F(SetTextTest, LabelCreatedBeforeTheSessionIsFilledOnceItExists) {
  sessionExists = false;
  SetText* label = MakeLabel("greeting");
  EXPECT_EQ(plain->text, "");
  Frame();
  // Without a session the label shows an empty text, not a fall-back, and textChanged stays false
  // until the first fill.
  EXPECT_EQ(plain->text, "");
  EXPECT_FALSE(label->textChanged);
  sessionExists = true;
  Frame();
  EXPECT_EQ(plain->text, "Hello");
  EXPECT_TRUE(label->textChanged);
}

TEST_F(SetTextTest, OnlyTheFirstWidgetKindPresentIsFilled) {
  // With both kinds on one object the plain label wins; the rich one is used only when there is no
  // plain one.
  MakeLabel("greeting", /*withRich=*/true);
  EXPECT_EQ(plain->text, "Hello");
  EXPECT_EQ(rich->text, "untouched");

  engine::GameObject* object = e.CreateObject("rich only");
  auto* richOnly = object->AddComponent<engine::RichText>();
  object->AddComponent<SetText>("greeting");
  EXPECT_EQ(richOnly->text, "Hello");
}

TEST_F(SetTextTest, MissingCodeShowsTheTableFallBack) {
  MakeLabel("farewell");
  EXPECT_EQ(plain->text, "farewell Key Not Found");
}

}  // namespace

/*
 * Fills a text widget from the session's table and refills it when the language changes. Awake
 * finds the widgets and makes the first attempt. Update repeats it each frame until a session
 * answers, then only compares languages.
 */
#include "localisation/set_text.h"

#include "engine/engine.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

void SetText::Awake() {
  textComponent = GetComponent<engine::Text>();
  textProUGUIComponent = GetComponent<engine::RichText>();
  ApplyText("");
  if (!textCode.empty()) {
    CheckAndChangeText();
    return;
  }
  ApplyText(kMissingText);
  textChanged = true;
}

void SetText::Update() {
  if (!textChanged) {
    CheckAndChangeText();
    return;
  }
  std::optional<Session> session = FindSession();
  if (session && session->language != language_) CheckAndChangeText();
}

void SetText::CheckAndChangeText() {
  std::optional<Session> session = FindSession();
  if (!session) return;
  // Update compares against this value; if it were not stored, a label in a non-EN session would
  // be refilled every frame.
  language_ = session->language;
  text_ = session->texts->GetText(language_, textCode);
  ApplyText(text_);
  textChanged = true;
}

void SetText::ApplyText(const std::string& text) {
  if (textComponent) {
    textComponent->text = text;
  } else if (textProUGUIComponent) {
    textProUGUIComponent->text = text;
  } else if (textProComponent) {
    textProComponent->text = text;
  }
}

std::optional<SetText::Session> SetText::FindSession() {
  if (!findSession) return std::nullopt;
  std::optional<Session> session = findSession(engine());
  // A session without a table counts as no session, so callers can dereference texts unchecked.
  if (session && !session->texts) return std::nullopt;
  return session;
}

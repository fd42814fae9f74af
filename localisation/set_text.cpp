#include "localisation/set_text.h"

#include "engine/engine.h"

void SetText::Awake() {
  TextSetter* fields[] = {&textComponent, &textProUGUIComponent, &textProComponent};
  for (size_t i = 0; i < widgetKinds.size(); ++i) {
    if (widgetKinds[i]) *fields[i] = widgetKinds[i](gameObject());
  }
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
  if (!findSession) return;
  std::optional<Session> session = findSession(engine());
  if (session && session->language != language_) CheckAndChangeText();
}

void SetText::CheckAndChangeText() {
  if (!findSession) return;
  std::optional<Session> session = findSession(engine());
  if (!session || !session->texts) return;
  language_ = session->language;
  text_ = session->texts->GetText(language_, textCode);
  ApplyText(text_);
  textChanged = true;
}

void SetText::ApplyText(const std::string& text) {
  for (const TextSetter* setter : {&textComponent, &textProUGUIComponent, &textProComponent}) {
    if (*setter) {
      (*setter)(text);
      return;
    }
  }
}

// SetText: a label that fills itself from the text table in the session's language and fills
// itself again on the first frame after the language changes (the settings panel's language
// arrows). The per-frame check compares two enumeration values, so a label costs nothing while
// the language stays the same, and no notification is needed when it changes.
//
// Two hooks keep this component free of the widget and session types, which live in other
// modules:
// - SetText::widgetKinds: how to find each of the three kinds of text widget on the label's
//   object (plain label, rich-text UI label, rich-text scene label) and set its text. Filled once
//   at boot, e.g. `SetText::widgetKinds[0] = SetText::WidgetKindOf<engine::Text>();` for any
//   widget component with a public `std::string text`.
// - SetText::findSession: the session object's current language and text table, or nullopt
//   while there is no session object yet (a label in the first scene keeps trying each frame).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "localisation/language_code.h"
#include "localisation/texts.h"

namespace engine {
class Engine;
}

class SetText : public engine::Component {
 public:
  /// Shows a text on one widget.
  using TextSetter = std::function<void(const std::string& text)>;
  /// One kind of text widget: a setter for the widget of that kind on `object`, or an empty
  /// function when the object has none.
  using WidgetKind = std::function<TextSetter(engine::GameObject& object)>;
  /// What a label reads of the session object.
  struct Session {
    /// The session's current language (`GameManager.language_`).
    Texts::LanguageCode language = Texts::LanguageCode::EN;
    /// The session's table (`GameManager.textsContainer_->texts_`); never null, valid for the
    /// session object's life.
    const Texts::Texts* texts = nullptr;
  };

  /// Shown by a label set up without a code: a fault in the scene's set-up.
  static constexpr const char* kMissingText = "Missing";

  /// The widget kinds in the order they are tried: plain label, rich-text UI label, rich-text
  /// scene label. Empty entries are kinds the game does not have.
  static inline std::array<WidgetKind, 3> widgetKinds{};
  /// The session as labels see it; nullopt (the default) while there is no session object.
  static inline std::function<std::optional<Session>(engine::Engine&)> findSession;

  /// The WidgetKind of a widget component `W` whose text is the public member `text`.
  template <class W>
  static WidgetKind WidgetKindOf() {
    return [](engine::GameObject& object) -> TextSetter {
      W* widget = object.GetComponent<W>();
      if (!widget) return {};
      return [widget](const std::string& text) { widget->text = text; };
    };
  }

  SetText() = default;
  /// A label showing `code`; the code is known when the component is created.
  explicit SetText(std::string code) : textCode(std::move(code)) {}

  /// The text code to show (set by the scene builder).
  std::string textCode;
  /// The label has been filled at least once.
  bool textChanged = false;
  /// The widgets found on the object when the label was created; an empty function when the
  /// object has no widget of that kind. Only the first one present is filled.
  TextSetter textComponent;
  TextSetter textProUGUIComponent;
  TextSetter textProComponent;
  /// The text last taken from the table.
  std::string text_;
  /// The language in which the label was last filled.
  Texts::LanguageCode language_ = Texts::LanguageCode::EN;

  /// Finds the widgets, shows the empty text, then fills the label from `textCode`, or shows
  /// "Missing" when there is no code.
  void Awake() override;
  /// Fills the label when it has never been filled or the session's language has changed.
  void Update() override;

  /// Looks `textCode` up in the session's language and shows it; does nothing while there is no
  /// session object (the next frame tries again).
  void CheckAndChangeText();
  /// The text as looked up, for code that needs the label's text.
  const std::string& GetRawText() const { return text_; }
  /// Shows `text` on the first widget present, in the order of the three fields above.
  void ApplyText(const std::string& text);
};

// SetText: a label that fills itself from the text table in the session's language and fills
// itself again on the first frame after the language changes (the settings panel's language
// arrows). The per-frame check compares two enumeration values, so a label costs nothing while
// the language stays the same, and no notification is needed when it changes.
//
// The label sits on the object of its text widget: an engine::Text, else an engine::RichText.
// The session object lives in another module, so labels reach it through one hook,
// SetText::findSession, which the session sets when it starts (its language_ and the table of its
// textsContainer_); while the hook is unset or answers nullopt there is no session yet, and a
// label in the first scene keeps trying each frame.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "localisation/language_code.h"
#include "localisation/texts.h"

namespace engine {
class Engine;
class Text;
class RichText;
}  // namespace engine

class SetText : public engine::Component {
 public:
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

  /// The session as labels see it; nullopt (or unset) while there is no session object. Called
  /// on the main thread, once or twice per label and frame, so it must be cheap.
  static inline std::function<std::optional<Session>(engine::Engine&)> findSession;

  SetText() = default;
  /// A label showing `code`; the code is known when the component is created.
  explicit SetText(std::string code) : textCode(std::move(code)) {}

  /// The text code to show (set by the scene builder).
  std::string textCode;
  /// The label has been filled at least once.
  bool textChanged = false;
  /// The widgets found on the object when the label was created (null when absent); only the
  /// first one present is filled. Our engine has one rich-text widget for the interface and the
  /// scene, so the search fills textProUGUIComponent and leaves textProComponent to a builder
  /// that wants a rich-text label the interface does not own.
  engine::Text* textComponent = nullptr;
  engine::RichText* textProUGUIComponent = nullptr;
  engine::RichText* textProComponent = nullptr;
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

 private:
  std::optional<Session> FindSession();
};

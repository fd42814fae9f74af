// The privacy consent window: once per installation, users whose device locale names one of the
// listed European countries accept the data-use policy. Showing and accepting are analytics
// events; "GDPR_SHOWN" = 1 records acceptance, or that the device is outside the list.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "localisation/language_code.h"
#include "services/consent.h"

namespace engine {
class Button;
class Engine;
class GameObject;
class Image;
class RichText;
class Text;
}  // namespace engine

class GDPR : public engine::Component {
 public:
  /// Preference key: 1 once consent is settled (services/consent.h).
  static constexpr const char* kPrefShown = consent::kPrefShown;
  /// The maker's privacy-policy page (link target in the text and OpenPrivacyPolicy).
  static constexpr const char* kPrivacyPolicyUrl = "https://www.pinwickgames.com/privacy-policy";
  /// The countries whose users are asked (services/consent.h).
  static constexpr const auto& kCountries = consent::kCountries;

  /// The texts of one language of the window.
  struct Textos {
    std::string_view title;
    std::string_view accept;
    std::string_view body;
    std::string_view link;
  };

  // Scene objects.
  engine::Image* blackCurtain = nullptr;
  engine::GameObject* GDPRWindow = nullptr;
  engine::Text* acceptButtonText = nullptr;
  engine::RichText* GDPRText = nullptr;
  /// The country read from the device locale at start; nullopt when none could be read.
  std::optional<std::string> localeCountry;
  /// The window's heading (not part of the consent text itself).
  engine::Text* titleText = nullptr;
  /// A tap zone laid over the link of GDPRText (automation id "consent.policy").
  engine::Button* policyButton = nullptr;
  /// Size of GDPRText's rect, canvas units (it is pinned, so this is its laid-out box).
  engine::Vec2 textSize{};

  /// Stores "GDPR_SHOWN" = 1 (saved at once), hides the window, sends ("GDPR", "Aceptar").
  void AcceptGDPR();
  /// Opens the privacy-policy page in the browser.
  void OpenPrivacyPolicy();

  /// The texts shown for `language`: Spanish, French, Portuguese and Italian have their own,
  /// every other language reads the English ones.
  static Textos TextosFor(Texts::LanguageCode language);
  /// The rich-text markup of the body for `language`: the body, then the link text inside a
  /// link region to the privacy-policy page, coloured blue.
  static std::string BodyMarkup(Texts::LanguageCode language);
  /// Whether `country` is one of kCountries, compared exactly ("es" is not "ES").
  static bool IsEuCountry(std::string_view country) { return consent::IsEuCountry(country); }

  void Start() override;

 private:
  bool IsUserInEurope();
  bool IsEu(size_t i) const;
  /// The country of the device's default locale; nullopt when there is none.
  static std::optional<std::string> GetLocaleCode(engine::Engine& engine);
  void EnableGDPRWindow(bool enable);
  void SetGDPRTexts();
  void PlacePolicyButton();
};

/// Builds the consent window (panel "consent", buttons consent.accept and consent.policy) over
/// everything under `canvasRoot`; its GDPR component decides at start whether it shows.
void BuildConsentWindow(engine::Engine& engine, engine::GameObject& canvasRoot);

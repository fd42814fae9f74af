// The settings panel, opened from the menu over whatever is shown: language arrows, sound and
// music switches, the app's version, the maker's store page, the rating flow and the maker's
// pages on three social networks. It closes with its own animation, also on the back key.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "localisation/language_code.h"

namespace engine {
class Engine;
class GameObject;
class Text;
}  // namespace engine

class Ctrl_Settings : public engine::Component {
 public:
  /// Trigger of the panel's closing animation (on the panel's Animator).
  static constexpr const char* kTriggerOut = "HUDsettings_OUT";
  /// Seconds of game time between the closing trigger and hiding the panel.
  static constexpr float kCloseSeconds = 0.6f;

  /// The languages offered, in the order the arrows cycle through them.
  std::vector<Texts::LanguageCode> lIdiomas;
  /// Each language's display name (same length and order), shown as written.
  std::vector<std::string> aIdiomas;
  /// Sound switch markers: [0] shown while sound is off, [1] while it is on.
  std::array<engine::GameObject*, 2> aSonidoOp{};
  /// Music switch markers, same convention.
  std::array<engine::GameObject*, 2> aMusicaOp{};
  /// The maker's developer page in the application store.
  std::string moreGamesAndroid;
  engine::Text* txtVersion = nullptr;
  engine::Text* txtIdioma = nullptr;

  /// Shows the panel (its object); cancels a close still running.
  void Mostrar();
  /// Plays the closing animation and hides the panel 0.6 s of game time later; click.
  void CerrarSettings();
  void ClickSonido();
  void ClickMusica();
  /// dir: -1 back, +1 forward through lIdiomas (wrapping). Stores the choice under "PP_language".
  void ClickCambiarIdioma(int dir);
  void ClickMoreGames();
  void ClickRate();
  void PressFacebookButton();
  void PressTwitterButton();
  void PressInstagramButton();

  /// True between CerrarSettings and the panel being hidden.
  bool closing() const { return closing_; }

  void OnEnable() override;
  void Update() override;

 private:
  engine::Routine EsperarCerrar();
  void ActualizarSonido();
  void ActualizarMusica();
  void ActualizarIdioma();

  bool refreshed_ = false;
  bool closing_ = false;
  engine::RoutineId closeRoutine_;
};

/// Builds the settings panel (panel id "settings", hidden) under `canvasRoot`, a canvas's root
/// object. Returns its controller, valid while the scene lives.
Ctrl_Settings* BuildSettingsPanel(engine::Engine& engine, engine::GameObject& canvasRoot);

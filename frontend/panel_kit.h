// What the party panels (players, cup, records) each need while they build and answer taps: the
// menu's click, a text in the player's language and a button's colour.
#pragma once

#include <string>

#include "audio/audio_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "session/game_manager.h"

namespace panel_kit {

/// The menu's click sound, when the audio manager is up.
inline void PlayClick() {
  if (AudioManager::Instance) AudioManager::Instance->PlayClick(1.0f);
}

/// `code`'s text in the current language; the code itself while no game manager runs.
inline std::string T(const char* code) {
  return GameManager::Instance ? GameManager::Instance->sTraduccion(code) : std::string(code);
}

/// Paints `button`'s background image (a null button or one without an image is left alone).
inline void Tint(engine::Button* button, engine::Color color) {
  if (!button) return;
  if (auto* image = dynamic_cast<engine::Image*>(button->targetGraphic)) image->color = color;
}

}  // namespace panel_kit

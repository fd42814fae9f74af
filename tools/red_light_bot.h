// A scripted Red Light, Green Light player for balance runs and tests: it taps the lit step button
// at a steady rate through the real touch input, stops a little after the warning blink starts and
// starts again a little after the light turns green, so it never steps on red.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "games/greenredlight/ctrl_correr_green_red_light.h"
#include "games/greenredlight/ctrl_game_green_red_light.h"

struct RedLightBotSettings {
  int player = 1;
  float stepsPerSecond = 6.0f;
  /// Seconds of game time after the first flash of the warning blink at which it stops.
  float stopAfterBlink = 0.25f;
  /// Seconds of game time after green (and after the countdown) at which it starts again.
  float resumeAfterGreen = 0.25f;
};

class RedLightBot {
 public:
  RedLightBot(engine::Engine& engine, RedLightBotSettings settings)
      : engine_(engine), s_(settings) {
    observer_ = engine_.events().AddObserver([this](const engine::Json& ev) { Observe(ev); });
  }
  ~RedLightBot() { engine_.events().RemoveObserver(observer_); }
  RedLightBot(const RedLightBot&) = delete;
  RedLightBot& operator=(const RedLightBot&) = delete;

  /// Adds this frame's touches to `events`; call once before each frame.
  void BeforeFrame(std::vector<engine::InputEvent>& events) {
    const int64_t finger = 100 + s_.player;
    if (lifting_) {
      events.push_back({.type = engine::InputEvent::Type::kTouchUp,
                        .finger = finger,
                        .x = liftAt_.x,
                        .y = liftAt_.y});
      lifting_ = false;
      return;
    }
    Ctrl_GameGreenRedLight* game = Ctrl_GameGreenRedLight::Instance;
    if (!game || game->metaAlcanzada()) return;
    const double now = engine_.time().time();
    if (!game->iniciado) return;
    if (!started_) {
      started_ = true;
      greenAt_ = now;
    }
    if (!green_ || now < greenAt_ + s_.resumeAfterGreen) return;
    if (blinkAt_ >= 0.0 && now >= blinkAt_ + s_.stopAfterBlink) return;
    if (now < lastTap_ + 1.0 / s_.stepsPerSecond - 1e-6) return;
    const auto* pair = game->lBotonesCorrer[static_cast<size_t>(s_.player - 1)];
    const std::string id =
        "redlight.p" + std::to_string(s_.player) + (pair->tocaDerecha ? ".right" : ".left");
    engine::Button* button = engine_.ui().FindButton(id);
    if (!button) return;
    liftAt_ = engine_.screen().ScreenToWindowFraction(engine_.ui().ScreenCenter(*button));
    events.push_back({.type = engine::InputEvent::Type::kTouchDown,
                      .finger = finger,
                      .x = liftAt_.x,
                      .y = liftAt_.y});
    lifting_ = true;
    lastTap_ = now;
    ++taps;
  }

  int taps = 0;

 private:
  void Observe(const engine::Json& ev) {
    if (ev.value("kind", "") != "sound") return;
    const std::string clip = ev.value("clip", "");
    const double gt = ev.value("gt", 0.0);
    if (clip == "audio_intermitente" && blinkAt_ < 0.0) blinkAt_ = gt;
    if (clip == "audio_luzRoja") green_ = false;
    if (clip == "audio_luzVerde") {
      green_ = true;
      greenAt_ = gt;
      blinkAt_ = -1.0;
    }
  }

  engine::Engine& engine_;
  RedLightBotSettings s_;
  int observer_ = 0;
  bool started_ = false;
  bool green_ = true;
  double greenAt_ = 0.0;
  double blinkAt_ = -1.0;
  double lastTap_ = -1e9;
  bool lifting_ = false;
  engine::Vec2 liftAt_;
};

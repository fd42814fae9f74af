// A scripted Red Light, Green Light player for balance runs: a reference person (balance::Person)
// who taps the lit step button of their pair through the real touch input at their sustained
// rate, and reads the light as a person does.
//
// Green: they start tapping their reaction time after the light turns green (or the countdown
// ends), each reaction off the person's mean by their timing error. The warning blink: they know
// the light turns red two flashes (0.8 s) after the first flash, and plan their last tap two timing
// deviations before that moment, missing the plan by their timing error (normal, the person's sd);
// they cannot act on the first flash sooner than their reaction time. A tap that lands on red is a
// fault, as for anyone; once they see red (their reaction time after it) they stop in any case.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "games/greenredlight/ctrl_correr_green_red_light.h"
#include "games/greenredlight/ctrl_game_green_red_light.h"
#include "tools/balance_harness.h"

class RedLightBot {
 public:
  /// Seconds from the first flash of the warning blink to red.
  static constexpr double kBlinkSeconds = 0.8;

  RedLightBot(engine::Engine& engine, int player, uint64_t seed, const balance::Person& person)
      : engine_(engine), player_(player), person_(person), random_(seed) {
    observer_ = engine_.events().AddObserver([this](const engine::Json& ev) { Observe(ev); });
  }
  ~RedLightBot() { engine_.events().RemoveObserver(observer_); }
  RedLightBot(const RedLightBot&) = delete;
  RedLightBot& operator=(const RedLightBot&) = delete;

  /// Adds this frame's touches to `events`; call once before each frame.
  void BeforeFrame(std::vector<engine::InputEvent>& events) {
    const int64_t finger = 100 + player_;
    if (lifting_) {
      events.push_back(balance::TouchUp(finger, liftAt_));
      lifting_ = false;
      return;
    }
    Ctrl_GameGreenRedLight* game = Ctrl_GameGreenRedLight::Instance;
    if (!game || game->metaAlcanzada() || !game->iniciado) return;
    const double now = engine_.time().time();
    if (!started_) {  // the countdown's end is the first green
      started_ = true;
      goAt_ = now + Reaction();
      stopAt_ = 1e18;
    }
    if (now < goAt_ || now >= stopAt_) return;
    if (now < lastTap_ + 1.0 / person_.tapsPerSecond - 1e-6) return;
    const auto* pair = game->lBotonesCorrer[static_cast<size_t>(player_ - 1)];
    const std::string id =
        "redlight.p" + std::to_string(player_) + (pair->tocaDerecha ? ".right" : ".left");
    engine::Button* button = engine_.ui().FindButton(id);
    if (!button) return;
    liftAt_ = balance::ButtonFraction(engine_, *button);
    events.push_back(balance::TouchDown(finger, liftAt_));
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
    if (clip == "audio_intermitente" && !blinking_) {
      blinking_ = true;
      const double plan = gt + kBlinkSeconds - 2.0 * person_.timingSdSeconds +
                          random_.Normal(0.0, person_.timingSdSeconds);
      stopAt_ = std::max(plan, gt + Reaction());
    }
    if (clip == "audio_luzRoja") stopAt_ = std::min(stopAt_, gt + Reaction());
    if (clip == "audio_luzVerde") {
      blinking_ = false;
      goAt_ = gt + Reaction();
      stopAt_ = 1e18;
    }
  }

  /// One reaction: the person's mean off by their timing error, never under 0.1 s.
  double Reaction() {
    return std::max(0.1, random_.Normal(person_.reactionSeconds, person_.timingSdSeconds));
  }

  engine::Engine& engine_;
  int player_;
  balance::Person person_;
  balance::PlayerRandom random_;
  int observer_ = 0;
  bool started_ = false;
  bool blinking_ = false;
  double goAt_ = 1e18;
  double stopAt_ = 1e18;
  double lastTap_ = -1e9;
  bool lifting_ = false;
  engine::Vec2 liftAt_;
};

// Game time, real time and the time scale, advanced once per frame by the engine.
#pragma once

#include <functional>

namespace engine {

class Time {
 public:
  /// Length of one physics step, seconds of game time.
  static constexpr float kFixedDeltaTime = 1.0f / 60.0f;
  /// Longest real frame the engine accepts; a longer stall is treated as this long.
  static constexpr float kMaxFrameTime = 0.25f;

  /// Multiplier from real to game time; 0 freezes game time, physics and game-time waits.
  float timeScale() const { return timeScale_; }
  /// Sets the time scale (clamped to >= 0) and reports a change through the listener.
  void SetTimeScale(float scale);

  /// Seconds of game (scaled) time since start.
  double time() const { return time_; }
  /// Scaled length of the current frame, seconds.
  float deltaTime() const { return deltaTime_; }
  /// Unscaled length of the current frame, seconds.
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// Seconds of real time since start (headless: frames / 60).
  double realtimeSinceStartup() const { return realtime_; }
  /// Frames started since the engine began; the first frame is 0.
  long frameCount() const { return frameCount_; }

  /// Starts a new frame that lasted `realSeconds` (clamped to kMaxFrameTime).
  void BeginFrame(double realSeconds);

  /// Puts game time back to `seconds` and the scale to `scale` (a match played again from the
  /// moment it began); real time and the frame count go on.
  void RestoreGameTime(double seconds, float scale) {
    time_ = seconds;
    SetTimeScale(scale);
  }

  /// Called with the new scale whenever it changes.
  std::function<void(float)> onTimeScaleChanged;

 private:
  float timeScale_ = 1.0f;
  double time_ = 0.0;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double realtime_ = 0.0;
  long frameCount_ = -1;
};

}  // namespace engine

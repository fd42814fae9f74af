// When a window draws and how long it sleeps. A window is redrawn only when what it would show
// changes (or the system asks): a still screen, such as the pause panel, costs next to nothing.
// A long-unchanged screen is still redrawn now and then, should anything have slipped past the
// fingerprint. Slow decorations (a sun turning a few degrees a second) are shown at their own
// pace: when they are all that changed, the window waits until their pace is due.
//
// A screen that has stood still for a moment, where nothing can change without input (see
// Engine::framesMaySlowWhenStill), runs its frames slower: the window sleeps until an event
// arrives, a slow decoration is due, or a tenth of a second has passed.
//
// Pure: the caller passes the clock readings and what changed, so a test drives it with a fake
// clock. The headless backend never asks it anything (its frames are exactly 1/60 s).
#pragma once

#include <limits>

namespace engine {

struct FramePacingSettings {
  /// The fastest frame rate, frames per second: without vsync the loop sleeps out the rest of
  /// each frame itself.
  double targetFrameRate = 60.0;
  /// Seconds after which an unchanged screen is drawn again anyway.
  double redrawAtLeastEvery = 2.0;
  /// Seconds without a change or input after which a still screen may run slower frames.
  double stillAfter = 0.5;
  /// The longest frame of a still screen, seconds.
  double stillFrame = 0.1;
};

/// What one frame found, against the picture last shown.
struct FrameFacts {
  /// Real seconds since start-up at the end of the frame's update.
  double now = 0.0;
  /// The window lost its content or must be shown again (exposed, resized, restored).
  bool redrawRequested = false;
  /// Device events arrived this frame.
  bool hadInput = false;
  /// What the screen shows, apart from slow decorations, differs from the picture shown.
  bool steadyChanged = false;
  /// A slow decoration differs from the picture shown.
  bool pacedChanged = false;
  /// Seconds between a slow decoration's visible steps; infinity when there is none.
  double pace = std::numeric_limits<double>::infinity();
  /// Nothing on screen can change without input.
  bool maySlowWhenStill = false;
};

/// The pacer's answer for one frame.
struct FramePlan {
  /// Draw and present this frame.
  bool present = false;
  /// This is the first frame presented (start-up measurements look for it).
  bool first = false;
  /// The whole picture is drawn, not only what changed since the one shown: the first frame, a
  /// redraw the system asked for, and the now-and-then redraw of an unchanged screen.
  bool whole = false;
  /// Seconds from the frame's start the loop may sleep beyond one frame at the target rate;
  /// 0 = an ordinary frame.
  double idleSeconds = 0.0;
};

/// Decides frame by frame; one per window, asked once per frame.
class FramePacer {
 public:
  explicit FramePacer(FramePacingSettings settings = {}) : settings_(settings) {}

  /// Whether this frame is drawn and how long the loop may then idle. A frame it answers
  /// `present` for counts as drawn at `facts.now`.
  FramePlan Plan(const FrameFacts& facts);

  const FramePacingSettings& settings() const { return settings_; }

 private:
  FramePacingSettings settings_;
  bool presented_ = false;
  /// Real seconds of the last frame drawn (-1: none yet).
  double lastDrawn_ = -1.0;
  /// Real seconds of the last frame with input, a redraw request or a steady change.
  double lastChange_ = 0.0;
};

/// How the loop waits out the rest of a frame.
struct FrameWait {
  /// Seconds to sleep; 0 starts the next frame at once.
  double seconds = 0.0;
  /// A device event ends the sleep early (a still screen's long wait).
  bool wakeOnEvent = false;
};

/// The wait after a frame that began `elapsed` seconds ago, given the pacer's `idleSeconds`: the
/// rest of one frame at the target rate, or of the longer idle wait. `eventHeld`: an event already
/// waits for the next frame, so the loop must not wait for another.
FrameWait PlanFrameWait(double elapsed, double idleSeconds, bool eventHeld,
                        const FramePacingSettings& settings = {});

}  // namespace engine

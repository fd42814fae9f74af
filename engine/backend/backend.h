// Where frames come from: a real SDL window (sdl_backend), a page in a browser (web_backend) or
// nothing at all (headless_backend).
// Only engine/backend touches SDL's window and renderer set-up.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/backend/pads.h"
#include "engine/input/input_event.h"

struct SDL_Rect;
struct SDL_Renderer;

namespace engine {

class Engine;

struct BackendSettings {
  int width = 540;  // window (or headless frame) size, pixels
  int height = 960;
  const char* title = "Recess";
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool headless() const = 0;
  /// Seconds of real time since the previous frame began (headless: exactly 1/60).
  virtual double BeginFrame() = 0;
  /// Appends the device events that arrived since the last call.
  virtual void PollEvents(std::vector<InputEvent>& out) = 0;
  /// The renderer whose output is the window (headless: an offscreen software renderer of the
  /// same size, made on first use). Owned by the backend.
  virtual SDL_Renderer* renderer() = 0;
  /// Shows what was drawn (headless: nothing).
  virtual void Present() = 0;
  /// Whether the renderer's target keeps its pixels from one frame to the next and the window
  /// can be shown a part of it at a time (PresentRects): a software GL driver, which pays for
  /// every pixel drawn and shown.
  virtual bool canPresentRects() const { return false; }
  /// Shows only `rects` (window pixels) of what was drawn; the rest of the window stays as it
  /// was. Only when canPresentRects().
  virtual void PresentRects(const std::vector<SDL_Rect>& rects) { (void)rects; }
  /// Sleeps so that frames do not run faster than 60 per second (headless: never sleeps). A
  /// longer `idleSeconds` lets a still screen sleep up to that long from the frame's start, waking
  /// at once when a device event arrives.
  virtual void WaitForNextFrame(double idleSeconds) = 0;
  /// True once after the window's content was lost or must be shown again whatever the game
  /// draws (exposed, resized, restored); a window that redraws only on change asks this.
  virtual bool TakeRedrawRequest() { return false; }
  /// The game controllers (headless: only virtual pads, started when the first is attached).
  virtual PadHub& pads() = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
};

/// A window being opened on a thread of its own: most of that time is the system's graphics
/// driver loading, and the game can boot meanwhile. Until Take() the caller must not touch SDL's
/// video (windows, the screen saver, events); other SDL subsystems may start once WaitForVideo()
/// returns.
class PendingBackend {
 public:
  virtual ~PendingBackend() = default;
  /// Waits until SDL's video has started; false when it could not (no display).
  virtual bool WaitForVideo() = 0;
  /// True once the window is open (or failed to): Take() would not wait.
  virtual bool Ready() const = 0;
  /// Waits for the window; null when none could be opened (the reason went to stderr).
  virtual std::unique_ptr<Backend> Take() = 0;
};

/// Runs `frame` until it returns false: a plain loop on the desktop. In the browser each call is
/// one animation frame of the page and RunFrames never returns (the objects of the caller's
/// frame stay alive).
void RunFrames(const std::function<bool()>& frame);
/// Lets the page around the game (the browser build) ask the running engine about its screen,
/// for the browser tests' taps; nothing elsewhere. `engine` must outlive the run.
void AttachPage(Engine& engine);

/// A backend with no window and no audio device. Never fails.
std::unique_ptr<Backend> MakeHeadlessBackend(const BackendSettings& settings);
/// Starts opening a resizable window with an accelerated renderer (software when none is
/// available) on a thread of its own; Take() gives null when SDL cannot open one (the reason is
/// written to stderr).
std::unique_ptr<PendingBackend> OpenSdlBackendInBackground(const BackendSettings& settings);

}  // namespace engine

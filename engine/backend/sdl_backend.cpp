#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "engine/backend/backend.h"
#include "engine/backend/compose_table.h"
#include "engine/backend/frame_pacer.h"
#include "engine/backend/gl_driver_preload.h"
#include "engine/core/time.h"
#include "engine/platform/software_gl.h"
#include "engine/platform/threads.h"

namespace engine {
namespace {

/// RECESS_WHOLE_FRAMES=1: every frame drawn and shown whole, even where a part could be.
bool WholeFramesAsked() {
  const char* whole = std::getenv("RECESS_WHOLE_FRAMES");
  return whole && *whole == '1';
}

Key KeyFromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::kA) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::k0) + (k - SDLK_0));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::kBack;
    case SDLK_SPACE:
      return Key::kSpace;
    case SDLK_RETURN:
      return Key::kEnter;
    case SDLK_LEFT:
      return Key::kLeft;
    case SDLK_RIGHT:
      return Key::kRight;
    case SDLK_UP:
      return Key::kUp;
    case SDLK_DOWN:
      return Key::kDown;
    case SDLK_F11:
      return Key::kF11;
    case SDLK_BACKSPACE:
      return Key::kBackspace;
    default:
      return Key::kUnknown;
  }
}

class SdlBackend final : public Backend {
 public:
  /// Opens the window and its renderer; `videoStarted` is told once whether SDL's video is up,
  /// whatever happens next, and `afterVideo` runs just before that (whether it is up or not).
  bool Open(const BackendSettings& s, const std::function<void(bool)>& videoStarted,
            const std::function<void()>& afterVideo = {}) {
    // We turn mouse presses into a finger ourselves; SDL's own synthesis would double them.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // A click that also gives the window the focus presses what it lands on. Without this, SDL
    // on X11 drops any click handled within 10 ms of a focus change, which is every click made
    // while the game was still starting (they are handled together in the first frame).
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    const bool videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!videoUp) std::fprintf(stderr, "recess: cannot start video: %s\n", SDL_GetError());
    if (afterVideo) afterVideo();
    videoStarted(videoUp);
    if (!videoUp) return false;
    // Asking for OpenGL at once spares SDL from making the window again for the renderer.
    constexpr Uint32 kFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(s.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                               s.height, kFlags | SDL_WINDOW_OPENGL);
    if (!window_) {
      window_ = SDL_CreateWindow(s.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                                 s.height, kFlags);
    }
    if (!window_) {
      std::fprintf(stderr, "recess: cannot open a window: %s\n", SDL_GetError());
      return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      std::fprintf(stderr, "recess: cannot create a renderer: %s\n", SDL_GetError());
      return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    FindPartialPresent();
    return true;
  }

  /// With Mesa's software GL on X11 (llvmpipe, softpipe) the back buffer is plain memory that a
  /// swap copies to the window and keeps: a part of it can be shown alone
  /// (GLX_MESA_copy_sub_buffer), and a frame need only redraw what changed. Hardware drivers
  /// swap buffers whose contents are undefined afterwards; they keep the whole-frame present.
  /// Call with the renderer's GL context current.
  void FindPartialPresent() {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || std::strcmp(info.name, "opengl") != 0) return;
    if (WholeFramesAsked()) return;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name || (!std::strstr(name, "llvmpipe") && !std::strstr(name, "softpipe"))) return;
    using GetDisplay = void* (*)();
    using GetDrawable = unsigned long (*)();
    using QueryExtensions = const char* (*)(void*, int);
    // GLX's own functions come straight from the libGL SDL has loaded: what glXGetProcAddress
    // hands out for a name may be a dispatch stub that is not the function asked for (one such
    // call returned garbage for the extension list). Not loaded: whole frames.
    void* gl = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!gl) return;
    auto getDisplay = reinterpret_cast<GetDisplay>(dlsym(gl, "glXGetCurrentDisplay"));
    auto getDrawable = reinterpret_cast<GetDrawable>(dlsym(gl, "glXGetCurrentDrawable"));
    auto query = reinterpret_cast<QueryExtensions>(dlsym(gl, "glXQueryExtensionsString"));
    if (!getDisplay || !getDrawable || !query) return;
    void* display = getDisplay();
    const unsigned long drawable = getDrawable();
    const char* extensions = display ? query(display, 0) : nullptr;
    if (!drawable || !extensions || !std::strstr(extensions, "GLX_MESA_copy_sub_buffer")) return;
    copySubBuffer_ = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    display_ = display;
    drawable_ = drawable;
  }

  /// Drawable pixels per window point (above 1 on a high-density display).
  float PixelsPerPoint() const {
    int points = 0, unused = 0;
    SDL_GetWindowSize(window_, &points, &unused);
    return points > 0 ? static_cast<float>(width_) / static_cast<float>(points) : 0.0f;
  }

  /// Leaves the renderer's GL context current on no thread, for the thread that draws to take.
  void ReleaseContext() {
    if (window_ && SDL_GL_GetCurrentContext()) SDL_GL_MakeCurrent(window_, nullptr);
  }

  /// The last steps, on the thread that runs the frames.
  void Finish() { last_ = SDL_GetPerformanceCounter(); }

  ~SdlBackend() override {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  bool headless() const override { return false; }

  double BeginFrame() override {
    uint64_t now = SDL_GetPerformanceCounter();
    double dt =
        static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = now;
    frameStart_ = now;
    return dt;
  }

  void PollEvents(std::vector<InputEvent>& out) override {
    if (pendingResize_) {
      out.push_back({.type = InputEvent::Type::kResize,
                     .width = width_,
                     .height = height_,
                     .pixelsPerPoint = PixelsPerPoint()});
      pendingResize_ = false;
    }
    if (held_) {
      held_ = false;
      Translate(heldEvent_, out);
    }
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) Translate(ev, out);
  }

  SDL_Renderer* renderer() override { return renderer_; }
  void Present() override { SDL_RenderPresent(renderer_); }
  bool canPresentRects() const override { return copySubBuffer_ != nullptr; }
  void PresentRects(const std::vector<SDL_Rect>& rects) override {
    if (rects.empty() || !copySubBuffer_) return;
    // Runs the renderer's queued draws (its GL context current on this thread).
    SDL_RenderFlush(renderer_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // One copy of the box round them all: outside the rectangles the back buffer already holds
    // what the window shows (every change was shown), so the box shows the same pixels, and
    // Mesa waits for the X server after every copy, a round trip each.
    SDL_Rect box = rects.front();
    for (const SDL_Rect& r : rects) SDL_UnionRect(&box, &r, &box);
    // GL counts rows from the bottom.
    copySubBuffer_(display_, drawable_, box.x, h - box.y - box.h, box.w, box.h);
  }
  bool TakeRedrawRequest() override { return std::exchange(redraw_, false); }

  void WaitForNextFrame(double idleSeconds) override {
    if (!padsTried_) {
      padsTried_ = true;
      // Pads are welcome, not needed (the game plays on keys and touches without them), so they
      // start once the first frame is shown; those plugged in already arrive as if just plugged.
      if (std::string why; !pads_.Start(why)) std::fprintf(stderr, "recess: %s\n", why.c_str());
    }
    if (kHostPacesFrames) return;
    // No vsync under Xvfb and on some desktops: cap the frame rate ourselves and sleep when idle.
    const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    const FrameWait wait = PlanFrameWait(elapsed, idleSeconds, held_);
    if (wait.seconds <= 0.0) return;
    const int ms = static_cast<int>(wait.seconds * 1000.0);
    if (wait.wakeOnEvent) {
      // The event is kept for PollEvents, in its place at the front.
      held_ = SDL_WaitEventTimeout(&heldEvent_, ms) == 1;
      return;
    }
    SDL_Delay(static_cast<Uint32>(ms));
  }
  PadHub& pads() override { return pads_; }
  int width() const override { return width_; }
  int height() const override { return height_; }

 private:
  void Translate(const SDL_Event& ev, std::vector<InputEvent>& out) {
    using T = InputEvent::Type;
    switch (ev.type) {
      case SDL_QUIT:
        out.push_back({.type = T::kQuit});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        T t = ev.type == SDL_FINGERDOWN ? T::kTouchDown
              : ev.type == SDL_FINGERUP ? T::kTouchUp
                                        : T::kTouchMove;
        out.push_back({.type = t,
                       .finger = static_cast<int64_t>(ev.tfinger.fingerId),
                       .x = ev.tfinger.x,
                       .y = ev.tfinger.y});
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
        out.push_back({.type = ev.type == SDL_MOUSEBUTTONDOWN ? T::kMouseDown : T::kMouseUp,
                       .x = MouseX(ev.button.x),
                       .y = MouseY(ev.button.y)});
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
        out.push_back({.type = T::kMouseMove, .x = MouseX(ev.motion.x), .y = MouseY(ev.motion.y)});
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (ev.key.repeat) break;
        Key k = KeyFromSdl(ev.key.keysym.sym);
        if (k == Key::kF11 && ev.type == SDL_KEYDOWN) ToggleFullscreen();
        out.push_back({.type = ev.type == SDL_KEYDOWN ? T::kKeyDown : T::kKeyUp, .key = k});
        break;
      }
      case SDL_APP_WILLENTERBACKGROUND:
        out.push_back({.type = T::kFocusLost});
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        out.push_back({.type = T::kFocusGained});
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.push_back({.type = T::kFocusLost});
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
          out.push_back({.type = T::kFocusGained});
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          SDL_GetRendererOutputSize(renderer_, &width_, &height_);
          out.push_back({.type = T::kResize,
                         .width = width_,
                         .height = height_,
                         .pixelsPerPoint = PixelsPerPoint()});
        }
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            redraw_ = true;
            break;
          default:
            break;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        redraw_ = true;
        break;
      default:
        pads_.Translate(ev, out);
        break;
    }
  }
  // Mouse coordinates come in window points; with a high-dpi drawable they differ from pixels.
  float MouseX(int x) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    return static_cast<float>(x) / static_cast<float>(w);
  }
  float MouseY(int y) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    return static_cast<float>(y) / static_cast<float>(h);
  }
  void ToggleFullscreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

  // Real pads, plugged in and out at any time.
  PadHub pads_{false};
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  // glXCopySubBufferMESA(display, drawable, x, y, w, h), when a part of a frame can be shown.
  using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);
  CopySubBuffer copySubBuffer_ = nullptr;
  void* display_ = nullptr;
  unsigned long drawable_ = 0;
  int width_ = 0, height_ = 0;
  uint64_t last_ = 0, frameStart_ = 0;
  // An event that ended a still screen's wait, handed out first by the next PollEvents.
  SDL_Event heldEvent_{};
  bool held_ = false;
  bool pendingResize_ = true;
  bool redraw_ = true;
  bool padsTried_ = false;
};

/// The window opening on a thread of its own. The video subsystem starts there, then the window
/// and the renderer; the thread that asked may boot the game meanwhile but must not touch SDL's
/// video until Take().
class PendingSdlBackend final : public PendingBackend {
 public:
  explicit PendingSdlBackend(const BackendSettings& settings)
      : backend_(std::make_unique<SdlBackend>()), video_(videoStarted_.get_future()) {
    if (!kThreadsAvailable) {
      // The browser: the canvas is there at once.
      opened_ = backend_->Open(settings, [this](bool up) { videoStarted_.set_value(up); });
      done_ = true;
      return;
    }
    const auto env = [](const char* name) -> const char* { return std::getenv(name); };
    const bool x11 = VideoWillBeX11(env);
    // Frames are redrawn in part only on X11 (GLX_MESA_copy_sub_buffer), and not when whole
    // frames are asked for: only there can llvmpipe's threads cost more than they draw. Set
    // before the window's thread starts, while nothing else reads the environment.
    if (x11 && !WholeFramesAsked()) ChooseSoftwareGlThreads();
    // Set here, before any thread of the window's, and put back once SDL's video is up.
    if (x11) compose_.emplace();
    thread_ = std::thread([this, settings] {
      // The GL driver loads beside SDL's video start, which never touches GL. Both are done
      // before the thread that waits for the video goes on: the environment is put back while
      // nobody else reads it, and the window is made with its driver loaded.
      std::thread preload([] { PreloadGlDriver(); });
      auto joinPreload = [this, &preload] {
        if (preload.joinable()) preload.join();
        compose_.reset();
      };
      opened_ = backend_->Open(
          settings, [this](bool up) { videoStarted_.set_value(up); }, joinPreload);
      joinPreload();
      backend_->ReleaseContext();
      // SDL keeps a little state for each thread that called it.
      SDL_TLSCleanup();
      done_ = true;
    });
  }
  ~PendingSdlBackend() override {
    if (thread_.joinable()) thread_.join();
  }

  bool WaitForVideo() override { return video_.get(); }
  bool Ready() const override { return done_; }

  std::unique_ptr<Backend> Take() override {
    if (thread_.joinable()) thread_.join();
    if (!opened_ || !backend_) return nullptr;
    backend_->Finish();
    return std::move(backend_);
  }

 private:
  std::unique_ptr<SdlBackend> backend_;
  /// SDL's video start skips the compose table SDL's input method would read for nothing.
  std::optional<EmptyComposeTable> compose_;
  std::promise<bool> videoStarted_;
  std::future<bool> video_;
  bool opened_ = false;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace

std::unique_ptr<PendingBackend> OpenSdlBackendInBackground(const BackendSettings& settings) {
  return std::make_unique<PendingSdlBackend>(settings);
}

}  // namespace engine

#include "engine/backend/app.h"

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/audio/audio_system.h"
#include "engine/automation/script.h"
#include "engine/backend/backend.h"
#include "engine/backend/frame_pacer.h"
#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/platform/threads.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"

namespace engine {

namespace {

volatile std::sig_atomic_t endSignal = 0;

extern "C" void OnEndSignal(int signal) {
  endSignal = signal;
}

// A logout (SIGHUP), systemctl or kill (SIGTERM) and Ctrl-C (SIGINT) end the game as closing the
// window does: the frame finishes, saves are written and the exit status is 0. A second one
// while the game is ending kills it at once (SA_RESETHAND). Writing past a file-size limit and
// into a closed pipe are errors the writer sees (EFBIG, EPIPE), never a kill.
void InstallSignalHandlers() {
  // SDL would turn SIGINT and SIGTERM into a quit event of its own, but only with a window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "a signal";
  }
}

/// --help, --version and the game's own option checks: the status to end with before anything
/// is opened, if the run ends there.
std::optional<int> AnswerWithoutRunning(const AppOptions& options, const AppHooks& hooks) {
  if (options.help) {
    std::fputs(UsageText(hooks.matchOptionsUsage).c_str(), stdout);
    return kExitOk;
  }
  if (options.version) {
    std::printf("recess %s\n", RECESS_VERSION);
    return kExitOk;
  }
  if (std::string error; hooks.checkOptions && !hooks.checkOptions(options, error)) {
    std::fprintf(stderr, "recess: %s\n", error.c_str());
    return kExitUsage;
  }
  return std::nullopt;
}

/// The --script file, read whole; false (with the reason on stderr) when it cannot be run.
bool LoadScriptOption(const AppOptions& options, std::optional<Script>& script) {
  if (options.scriptPath.empty()) return true;
  std::string error;
  script = LoadScript(options.scriptPath, error);
  if (script) return true;
  std::fprintf(stderr, "recess: %s\n", error.c_str());
  return false;
}

/// The engine's settings from the command line (the window size is the backend's); an empty
/// `dataDir` when there is no folder to use.
EngineSettings SettingsFor(const AppOptions& options) {
  EngineSettings settings;
  settings.headless = options.headless;
  settings.offline = options.offline;
  settings.seed =
      options.seed
          ? *options.seed
          : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  settings.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  settings.systemLanguage = options.systemLanguage;
  settings.localeCountry = options.localeCountry;
  // The engine opens the event log before anything can report into it.
  settings.eventsPath = options.eventsPath;
  // The window must not wait for the sound card.
  settings.openAudioInBackground = !options.headless && kThreadsAvailable;
  return settings;
}

int NoWindow() {
  std::fprintf(stderr,
               "recess: no window could be opened; run with --headless to play without one\n");
  return kExitNoWindow;
}

/// Everything between the engine's birth and the first scene: --pref overrides, the game's boot,
/// the sounds, the page and the first scene. False (with the reason on stderr) is a usage error.
bool StartGame(Engine& engine, const AppOptions& options, const AppHooks& hooks) {
  for (const std::string& p : options.prefs) {
    if (!engine.prefs().ApplyOverride(p)) {
      std::fprintf(stderr, "recess: --pref needs KEY=VALUE, not '%s'\n",
                   ShownScriptWord(p).c_str());
      return false;
    }
  }
  if (hooks.boot && !hooks.boot(engine, options)) return false;
  AttachPage(engine);

  const std::string first = options.scene.empty() ? hooks.firstScene : options.scene;
  // An unknown scene is reported (stderr and the event log) by the engine itself.
  return engine.LoadSceneImmediately(first);
}

/// Waits for the window opening in the background; null when it could not be opened.
std::unique_ptr<Backend> TakeWindow(Engine& engine, PendingBackend& opening,
                                    const BackendSettings& bs) {
  // While the window is still opening, the first frame's art and text are rasterised here.
  if (!opening.Ready()) engine.renderer().PrepareFirstFrame(bs.width, bs.height);
  // The window's first events tell the engine its real size (a high-density display).
  std::unique_ptr<Backend> backend = opening.Take();
  if (backend) engine.platform().SetDisplayPending(false);
  return backend;
}

/// The script's `screenshot`: draws the current frame and writes it as a PNG at `path`.
bool TakeScreenshot(Engine& engine, Backend& backend, const std::string& path) {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::path(path).parent_path();
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  SDL_Renderer* r = backend.renderer();
  engine.Render(r);
  // The script runner reports the failure as an error; the reason goes to the debug log.
  std::string why;
  if (SaveRendererPng(r, path, &why)) return true;
  engine.Log("screenshot " + path + ": " + why);
  return false;
}

/// A window's side of a frame: draw and present when the pacer says so, then sleep.
class WindowFrames {
 public:
  void AfterUpdate(Engine& engine, Backend& backend, bool hadInput) {
    const RenderSystem::FramePrint now = engine.renderer().FingerprintParts(backend.renderer());
    const FramePlan plan = pacer_.Plan({.now = engine.time().realtimeSinceStartup(),
                                        .redrawRequested = backend.TakeRedrawRequest(),
                                        .hadInput = hadInput,
                                        .steadyChanged = now.steady != shown_.steady,
                                        .pacedChanged = now.paced != shown_.paced,
                                        .pace = now.pace,
                                        .maySlowWhenStill = engine.framesMaySlowWhenStill()});
    if (plan.present) {
      // Where the window keeps its pixels, only the parts of the frame that changed are drawn
      // and shown.
      if (!backend.canPresentRects()) {
        engine.Render(backend.renderer());
        backend.Present();
      } else if (engine.renderer().RenderChanged(backend.renderer(), changed_, plan.whole)) {
        backend.PresentRects(changed_);
      } else {
        backend.Present();
      }
      shown_ = now;
    }
    // Start-up measurements look for this line.
    if (plan.first) engine.Log("first frame presented");
    if (!started_) {
      started_ = true;
      // What the first frame does not need waits for it: the sound card and the mixer open
      // (the music joins in when its samples are ready), and the boot's sounds are rendered, on
      // threads of their own.
      engine.audio().StartDevice();
      engine.audio().PrerenderClips();
    }
    backend.WaitForNextFrame(plan.idleSeconds);
  }

 private:
  FramePacer pacer_;
  RenderSystem::FramePrint shown_;
  std::vector<SDL_Rect> changed_;
  bool started_ = false;
};

/// The run's frames, one at a time: input, the script, the engine's frame, the window.
class Frames {
 public:
  Frames(Engine& engine, Backend& backend, ScriptRunner* runner, const AppOptions& options)
      : engine_(engine), backend_(backend), runner_(runner), options_(options) {}

  /// One frame; false ends the run.
  bool Next() {
    if (engine_.quitRequested()) return false;
    events_.clear();
    double dt = backend_.BeginFrame();
    backend_.PollEvents(events_);
    if (runner_) {
      runner_->BeforeFrame(events_);
      if (runner_->failed()) return false;
      // A headless run ends with its script; a window stays open for the player.
      if (runner_->finished() && options_.headless && events_.empty()) return false;
    }
    engine_.RunFrame(dt, events_);
    if (runner_) runner_->AfterFrame();
    if (!backend_.headless()) window_.AfterUpdate(engine_, backend_, !events_.empty());
    if (options_.maxSeconds > 0.0 &&
        engine_.time().realtimeSinceStartup() + 1e-6 >= options_.maxSeconds)
      return false;
    if (endSignal != 0 && !engine_.quitRequested()) {
      engine_.Log(std::string("ending on ") + SignalName(endSignal));
      engine_.RequestQuit();
    }
    return true;
  }

 private:
  Engine& engine_;
  Backend& backend_;
  ScriptRunner* runner_;
  const AppOptions& options_;
  std::vector<InputEvent> events_;
  WindowFrames window_;
};

/// After the last frame: everything a window close does (components' OnDestroy, the last save)
/// while the event log can still report how its writes went. Returns the exit status.
int Finish(Engine& engine, std::optional<ScriptRunner>& runner) {
  const std::string scriptError = runner && runner->failed() ? runner->error() : "";
  runner.reset();
  engine.Shutdown();
  if (!scriptError.empty()) {
    std::fprintf(stderr, "recess: %s\n", scriptError.c_str());
    return kExitUsage;
  }
  // The log lost a line: EventLog has said so on stderr, once.
  if (engine.events().writeFailed()) return kExitEventLogLost;
  return kExitOk;
}

}  // namespace

int RunApp(const AppOptions& options, const AppHooks& hooks) {
  InstallSignalHandlers();
  if (std::optional<int> status = AnswerWithoutRunning(options, hooks)) return *status;
  std::optional<Script> script;
  if (!LoadScriptOption(options, script)) return kExitUsage;
  EngineSettings settings = SettingsFor(options);
  if (settings.dataDir.empty()) {
    // Never a folder of our own choosing in whatever folder the game was started from.
    std::fprintf(stderr,
                 "recess: no folder for the game's data: neither XDG_DATA_HOME nor HOME is an "
                 "absolute path; set HOME, or give --data-dir DIR\n");
    return kExitNoDataFolder;
  }

  BackendSettings bs{settings.windowWidth, settings.windowHeight, "Recess"};
  std::unique_ptr<Backend> backend;
  // A window opens on a thread of its own while the engine and the first scene start here: the
  // first frame waits for whichever takes longer, not for both.
  std::unique_ptr<PendingBackend> opening;
  if (options.headless) {
    backend = MakeHeadlessBackend(bs);
    settings.windowWidth = backend->width();
    settings.windowHeight = backend->height();
  } else {
    opening = OpenSdlBackendInBackground(bs);
    // Without a display nothing is started at all. The audio device may open on a thread of its
    // own once SDL's video is up.
    if (!opening->WaitForVideo()) return NoWindow();
  }

  Engine engine(settings);
  // The engine has said why on stderr (a folder, a pipe nobody reads, no such folder, ...).
  if (!engine.eventsOpen()) return kExitUsage;
  if (opening) engine.platform().SetDisplayPending(true);
  if (!StartGame(engine, options, hooks)) return kExitUsage;
  if (opening) {
    backend = TakeWindow(engine, *opening, bs);
    opening.reset();
    if (!backend) return NoWindow();
  }

  std::optional<ScriptRunner> runner;
  if (script) {
    auto screenshot = [&](const std::string& path) {
      return TakeScreenshot(engine, *backend, path);
    };
    runner.emplace(engine, std::move(*script), options.screenshotDir, screenshot, &backend->pads());
  }

  Frames frames(engine, *backend, runner ? &*runner : nullptr, options);
  // The browser calls it once per animation frame of the page.
  RunFrames([&frames] { return frames.Next(); });
  return Finish(engine, runner);
}

int RunAppFromCommandLine(int argc, char** argv, const AppHooks& hooks) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<AppOptions> options = ParseCommandLine(args, error);
  if (!options) {
    std::fprintf(stderr, "recess: %s\n", error.c_str());
    return kExitUsage;
  }
  return RunApp(*options, hooks);
}

}  // namespace engine

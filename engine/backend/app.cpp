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

}  // namespace

int RunApp(const AppOptions& options, const AppHooks& hooks) {
  InstallSignalHandlers();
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

  std::optional<Script> script;
  if (!options.scriptPath.empty()) {
    std::string error;
    script = LoadScript(options.scriptPath, error);
    if (!script) {
      std::fprintf(stderr, "recess: %s\n", error.c_str());
      return kExitUsage;
    }
  }

  EngineSettings settings;
  settings.headless = options.headless;
  settings.offline = options.offline;
  settings.seed =
      options.seed
          ? *options.seed
          : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  settings.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  if (settings.dataDir.empty()) {
    // Never a folder of our own choosing in whatever folder the game was started from.
    std::fprintf(stderr,
                 "recess: no folder for the game's data: neither XDG_DATA_HOME nor HOME is an "
                 "absolute path; set HOME, or give --data-dir DIR\n");
    return kExitNoDataFolder;
  }
  settings.systemLanguage = options.systemLanguage;
  settings.localeCountry = options.localeCountry;

  BackendSettings bs{settings.windowWidth, settings.windowHeight, "Recess"};
  std::unique_ptr<Backend> backend;
  // A window opens on a thread of its own while the engine and the first scene start here: the
  // first frame waits for whichever takes longer, not for both.
  std::unique_ptr<PendingBackend> opening;
  auto noWindow = [] {
    std::fprintf(stderr,
                 "recess: no window could be opened; run with --headless to play without one\n");
    return kExitNoWindow;
  };
  if (options.headless) {
    backend = MakeHeadlessBackend(bs);
    settings.windowWidth = backend->width();
    settings.windowHeight = backend->height();
  } else {
    opening = OpenSdlBackendInBackground(bs);
    // Without a display nothing is started at all. The audio device may open on a thread of its
    // own once SDL's video is up.
    if (!opening->WaitForVideo()) return noWindow();
  }

  // The engine opens the event log before anything can report into it.
  settings.eventsPath = options.eventsPath;
  // The window must not wait for the sound card.
  settings.openAudioInBackground = !options.headless && kThreadsAvailable;
  Engine engine(settings);
  // The engine has said why on stderr (a folder, a pipe nobody reads, no such folder, ...).
  if (!engine.eventsOpen()) return kExitUsage;
  if (opening) engine.platform().SetDisplayPending(true);
  for (const std::string& p : options.prefs) {
    if (!engine.prefs().ApplyOverride(p)) {
      std::fprintf(stderr, "recess: --pref needs KEY=VALUE, not '%s'\n",
                   ShownScriptWord(p).c_str());
      return kExitUsage;
    }
  }
  if (hooks.boot && !hooks.boot(engine, options)) return kExitUsage;
  // The sounds the boot made are rendered beside the window opening, not in its first frames.
  engine.audio().PrerenderClips();
  AttachPage(engine);

  const std::string first = options.scene.empty() ? hooks.firstScene : options.scene;
  // An unknown scene is reported (stderr and the event log) by the engine itself.
  if (!engine.LoadSceneImmediately(first)) return kExitUsage;
  if (opening) {
    // While the window is still opening, the first frame's art and text are rasterised here.
    if (!opening->Ready()) engine.renderer().PrepareFirstFrame(bs.width, bs.height);
    // The window's first events tell the engine its real size (a high-density display).
    backend = opening->Take();
    opening.reset();
    if (!backend) return noWindow();
    engine.platform().SetDisplayPending(false);
  }

  auto screenshot = [&](const std::string& path) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    SDL_Renderer* r = backend->renderer();
    engine.Render(r);
    // The script runner reports the failure as an error; the reason goes to the debug log.
    std::string why;
    if (SaveRendererPng(r, path, &why)) return true;
    engine.Log("screenshot " + path + ": " + why);
    return false;
  };
  std::optional<ScriptRunner> runner;
  if (script)
    runner.emplace(engine, std::move(*script), options.screenshotDir, screenshot, &backend->pads());

  std::vector<InputEvent> events;
  bool presented = false;
  // A window is redrawn only when what it would show changes (or the system asks): a still
  // screen, such as the pause panel, costs next to nothing. A long-unchanged screen is still
  // redrawn now and then, should anything have slipped past the fingerprint.
  // Slow decorations (a sun turning a few degrees a second) are shown at their own pace: when
  // they are all that changed, the window waits until their pace is due.
  //
  // A screen that has stood still for a moment, where nothing can change without input (see
  // Engine::framesMaySlowWhenStill), runs its frames slower: the window sleeps until an event
  // arrives, a slow decoration is due, or a tenth of a second has passed.
  RenderSystem::FramePrint shown;
  std::vector<SDL_Rect> changed;
  double lastDrawn = -1.0;
  double lastChange = 0.0;
  constexpr double kRedrawAtLeastEvery = 2.0;
  constexpr double kStillAfter = 0.5;
  constexpr double kStillFrame = 0.1;
  // One frame; false ends the run. The browser calls it once per animation frame of the page.
  auto frame = [&]() -> bool {
    if (engine.quitRequested()) return false;
    events.clear();
    double dt = backend->BeginFrame();
    backend->PollEvents(events);
    if (runner) {
      runner->BeforeFrame(events);
      if (runner->failed()) return false;
      // A headless run ends with its script; a window stays open for the player.
      if (runner->finished() && options.headless && events.empty()) return false;
    }
    engine.RunFrame(dt, events);
    if (runner) runner->AfterFrame();
    if (!backend->headless()) {
      const RenderSystem::FramePrint now = engine.renderer().FingerprintParts(backend->renderer());
      const double t = engine.time().realtimeSinceStartup();
      const double since = t - lastDrawn;
      const bool redraw = backend->TakeRedrawRequest();
      const bool pacedDue = now.paced != shown.paced && since + 1e-3 >= now.pace;
      if (redraw || !events.empty() || now.steady != shown.steady) lastChange = t;
      if (redraw || !presented || now.steady != shown.steady || pacedDue ||
          since >= kRedrawAtLeastEvery) {
        // Where the window keeps its pixels, only the parts of the frame that changed are drawn
        // and shown; the whole frame when the system asks, and now and then.
        const bool whole = redraw || !presented || since >= kRedrawAtLeastEvery;
        if (!backend->canPresentRects()) {
          engine.Render(backend->renderer());
          backend->Present();
        } else if (engine.renderer().RenderChanged(backend->renderer(), changed, whole)) {
          backend->PresentRects(changed);
        } else {
          backend->Present();
        }
        shown = now;
        lastDrawn = t;
      }
      if (!presented) {
        // Start-up measurements look for this line.
        presented = true;
        engine.Log("first frame presented");
      }
      double idle = 0.0;
      if (t - lastChange >= kStillAfter && engine.framesMaySlowWhenStill()) {
        idle = std::min(kStillFrame, kRedrawAtLeastEvery - (t - lastDrawn));
        // A slow decoration still turns at its own pace.
        if (std::isfinite(now.pace)) idle = std::min(idle, lastDrawn + now.pace - t);
      }
      backend->WaitForNextFrame(idle);
    }
    if (options.maxSeconds > 0.0 &&
        engine.time().realtimeSinceStartup() + 1e-6 >= options.maxSeconds)
      return false;
    if (endSignal != 0 && !engine.quitRequested()) {
      engine.Log(std::string("ending on ") + SignalName(endSignal));
      engine.RequestQuit();
    }
    return true;
  };
  RunFrames(frame);
  // Everything a window close does (components' OnDestroy, the last save) while the event log
  // can still report how its writes went.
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

#include "engine/backend/app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/automation/script.h"
#include "engine/backend/backend.h"
#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/platform/threads.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"

namespace engine {

int RunApp(const AppOptions& options, const AppHooks& hooks) {
  if (options.help) {
    std::fputs(UsageText(hooks.matchOptionsUsage).c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("recess %s\n", RECESS_VERSION);
    return 0;
  }
  if (std::string error; hooks.checkOptions && !hooks.checkOptions(options, error)) {
    std::fprintf(stderr, "recess: %s\n", error.c_str());
    return 2;
  }

  std::optional<Script> script;
  if (!options.scriptPath.empty()) {
    std::string error;
    script = LoadScript(options.scriptPath, error);
    if (!script) {
      std::fprintf(stderr, "recess: %s\n", error.c_str());
      return 2;
    }
  }

  EngineSettings settings;
  settings.headless = options.headless;
  settings.seed =
      options.seed
          ? *options.seed
          : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  settings.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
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
    return 1;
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
  if (!engine.eventsOpen()) return 1;
  if (opening) engine.platform().SetDisplayPending(true);
  for (const std::string& p : options.prefs) {
    if (!engine.prefs().ApplyOverride(p)) {
      std::fprintf(stderr, "recess: --pref needs KEY=VALUE, not '%s'\n",
                   ShownScriptWord(p).c_str());
      return 2;
    }
  }
  if (hooks.boot && !hooks.boot(engine, options)) return 2;
  AttachPage(engine);

  const std::string first = options.scene.empty() ? hooks.firstScene : options.scene;
  // An unknown scene is reported (stderr and the event log) by the engine itself.
  if (!engine.LoadSceneImmediately(first)) return 2;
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
        engine.Render(backend->renderer());
        backend->Present();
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
    return !(options.maxSeconds > 0.0 &&
             engine.time().realtimeSinceStartup() + 1e-6 >= options.maxSeconds);
  };
  RunFrames(frame);
  if (runner && runner->failed()) {
    std::fprintf(stderr, "recess: %s\n", runner->error().c_str());
    return 2;
  }
  return 0;
}

int RunAppFromCommandLine(int argc, char** argv, const AppHooks& hooks) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<AppOptions> options = ParseCommandLine(args, error);
  if (!options) {
    std::fprintf(stderr, "recess: %s\n", error.c_str());
    return 2;
  }
  return RunApp(*options, hooks);
}

}  // namespace engine

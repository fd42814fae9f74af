// The engine: owns every object and subsystem and runs one frame at a time in this order:
//   1. input (device events or a script's commands), then UI pointer handling
//   2. Start of components that became active since the last frame
//   3. physics: fixed 1/60 s steps out of the scaled frame time; callbacks after each step
//   4. Update of every active component, in creation order
//   5. routines whose wait is over
//   6. LateUpdate
//   7. end of frame: destroy what was marked, then a pending scene load and its notification
//   8. render (by the caller, through Render) and audio bookkeeping
// Headless, every frame is exactly 1/60 s of real time, so a run is a pure function of its seed
// and its script.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event_log.h"
#include "engine/core/frame_tap.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/routine.h"

struct SDL_Renderer;

namespace engine {

class PhysicsWorld;
class UISystem;
class AudioSystem;
class RenderSystem;
class Prefs;
class Assets;
class Platform;
class DataDirLock;

struct EngineSettings {
  bool headless = true;
  uint64_t seed = 1;
  /// Where prefs.json and the local service files live; empty keeps preferences in memory only.
  std::string dataDir;
  /// Root of the asset tree (art/, text/, scenes/); empty = the built-in default.
  std::string assetDir;
  /// Pretend system language (an English name such as "Spanish"); empty = from the environment.
  std::string systemLanguage;
  /// Nothing leaves the machine (--offline): the game makes no network request.
  bool offline = false;
  /// Pretend locale country ("" = none); unset = from the environment.
  std::optional<std::string> localeCountry;
  int windowWidth = 540;
  int windowHeight = 960;
  /// Event log file opened before anything else starts, so start-up problems (a corrupt store)
  /// reach it; '-' = standard output, empty = none.
  std::string eventsPath;
  /// Opens the audio device on a thread of its own, so that a slow or failing device does not
  /// hold up the first frame; sounds started meanwhile play silently (loops join in once the
  /// device is open). Otherwise the engine's constructor opens it.
  bool openAudioInBackground = false;
};

class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  /// Shutdown, then the subsystems go.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineSettings& settings() const { return settings_; }
  /// False when settings().eventsPath was given but could not be opened.
  bool eventsOpen() const { return eventsOpen_; }
  /// True when another running game holds the data folder (see DataDirLock): this one may read
  /// its files but writes none, and keeps its preferences in memory only.
  bool dataDirReadOnly() const { return dataDirReadOnly_; }

  // ---- objects --------------------------------------------------------------------------------
  /// Creates an active object (under `parent` when given). Valid until destroyed.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  /// Marks `object` and its children for destruction at the end of this frame.
  void Destroy(GameObject* object);
  /// Marks one component for destruction at the end of this frame.
  void Destroy(Component* component);
  /// Keeps the root of `object`'s hierarchy alive across scene loads.
  void DontDestroyOnLoad(GameObject* object);
  /// First active object named `name` (a "a/b" path searches below root "a"), or null.
  GameObject* Find(const std::string& name) const;
  /// First active object with `tag`, or null; all of them.
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindObjectsWithTag(const std::string& tag) const;
  /// First live component of type T on an active object, or null.
  template <class T>
  T* FindObjectOfType() const {
    for (Component* c : components_) {
      if (!c || c->destroyed()) continue;
      if (auto* t = dynamic_cast<T*>(c); t && c->gameObject().activeInHierarchy()) return t;
    }
    return nullptr;
  }
  /// Every live object, roots and children, in creation order.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  /// Every live component in creation order (entries may be null until the end of the frame).
  const std::vector<Component*>& components() const { return components_; }

  // ---- scenes ---------------------------------------------------------------------------------
  /// Asks for scene `name` at the end of this frame. Unknown names are an `error` event and
  /// return false; nothing changes then.
  bool LoadScene(const std::string& name);
  /// Reloads the active scene at the end of this frame.
  void ReloadScene();
  /// Loads `name` now (start-up, tests). Returns false for an unknown scene.
  bool LoadSceneImmediately(const std::string& name);
  const std::string& activeScene() const { return activeScene_; }
  /// Whether a window may slow its frames down while the screen stands still (it wakes at once
  /// on input). A scene where something can change at any moment without input, such as a match
  /// in play, turns this off; while game time stands still (a pause) frames may slow anyway.
  /// Every scene load turns it back on.
  bool framesMaySlowWhenStill() const { return framesMaySlow_ || time_.timeScale() == 0.0f; }
  void SetFramesMaySlowWhenStill(bool allowed) { framesMaySlow_ = allowed; }
  /// Called with the scene's name after a scene has finished loading. Returns a handle.
  int AddSceneLoadedListener(std::function<void(const std::string&)> listener);
  void RemoveSceneLoadedListener(int handle);

  // ---- the frame ------------------------------------------------------------------------------
  /// Runs steps 1–7 of a frame that lasted `realSeconds`, with these input events; with a frame
  /// tap set, runs the frames the tap plans for them instead.
  void RunFrame(double realSeconds, const std::vector<InputEvent>& events);
  /// Sets (or with null removes) the frame tap; it must outlive its use or be removed first.
  void SetFrameTap(FrameTap* tap) { tap_ = tap; }
  /// Step 8: draws the current state into `renderer` (whose output size is the window size).
  void Render(SDL_Renderer* renderer);
  /// What Render would draw now, as a fingerprint (see RenderSystem::Fingerprint).
  uint64_t FrameFingerprint(SDL_Renderer* renderer);
  /// The app went to the background (`paused` true) or came back: every active component's
  /// OnApplicationPause, at once.
  void SendApplicationPause(bool paused);
  /// Set when something asked the app to end (a quit event, Platform::Quit).
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }
  /// Ends the run as closing the window does: every object is destroyed (components see
  /// OnDisable/OnDestroy) and unsaved preferences are saved. The subsystems stay, so the event
  /// log can still be asked how its writes went. Once; the destructor calls it too.
  void Shutdown();

  // ---- subsystems -------------------------------------------------------------------------------
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  EventLog& events() { return events_; }
  Input& input() { return input_; }
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  RoutineScheduler& routines() { return routines_; }
  PhysicsWorld& physics() { return *physics_; }
  UISystem& ui() { return *ui_; }
  AudioSystem& audio() { return *audio_; }
  RenderSystem& renderer() { return *render_; }
  Prefs& prefs() { return *prefs_; }
  Assets& assets() { return *assets_; }
  Platform& platform() { return *platform_; }

  /// A line of the debug log: written as a `log` event.
  void Log(const std::string& text) { events_.Log(text); }
  /// Something failed that the game survives: written as an `error` event (and to stderr).
  void ReportError(const std::string& text) { events_.Error(text); }

 private:
  friend class GameObject;
  friend class Component;
  void RegisterComponent(Component* c);
  void RegisterPanel(GameObject* object);
  void ReportPanels();
  void QueueStart(Component* c);
  void RunStarts();
  void EndOfFrame();
  void DestroyNow(GameObject* object);
  /// Takes the places DestroyNow left empty out of the object list, in one pass.
  void CloseObjectGaps();
  /// Between these, DestroyNow leaves its objects on the object list and the end frees them all
  /// with one pass over it, in the order they were destroyed: tearing down a scene of n objects
  /// costs n, not n squared.
  void BeginTeardown();
  void EndTeardown();
  void DestroyComponentNow(Component* c);
  void DoLoadScene(const std::string& name);
  void RunOneFrame(double realSeconds, const std::vector<InputEvent>& events);

  EngineSettings settings_;
  Time time_;
  FrameTap* tap_ = nullptr;
  std::vector<TapFrame> tapFrames_;
  Random random_;
  EventLog events_;
  Input input_;
  Screen screen_;
  RoutineScheduler routines_{time_};
  std::unique_ptr<DataDirLock> dataDirLock_;
  bool dataDirReadOnly_ = false;
  std::unique_ptr<Assets> assets_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<RenderSystem> render_;
  std::unique_ptr<UISystem> ui_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  bool objectGaps_ = false;  // objects_ holds empty places (only while a batch is destroyed)
  std::vector<Component*> components_;
  // The live components whose Update / LateUpdate may do something, in creation order: the frame
  // walks these instead of every component (most sit on hidden objects or keep the empty
  // default). A component joins when it goes live, and leaves at the end of a frame once it is
  // no longer live, destroyed, or its class turns out to keep the empty default.
  /// Takes every component marked destroyed off the component, update and start lists at once.
  void SweepDoomed();
  struct Listed {
    Component* component;  // null once destroyed, until the end of the frame
    uint64_t order;
  };
  std::vector<Listed> updaters_;
  std::vector<Listed> lateUpdaters_;
  // Where the Update / LateUpdate walks are (npos outside them), so that a component joining in
  // the middle of one is met exactly when a walk over every component would meet it.
  size_t updateAt_ = static_cast<size_t>(-1);
  size_t lateUpdateAt_ = static_cast<size_t>(-1);
  uint64_t nextComponentOrder_ = 0;
  bool componentsNulled_ = false;  // an entry of components_ was cleared since the last compaction
  std::vector<Component*> startQueue_;
  std::vector<GameObject*> destroyQueue_;
  bool inTeardown_ = false;
  uint32_t tornDown_ = 0;  // objects destroyed in the current teardown
  std::vector<Component*> componentDestroyQueue_;
  std::string activeScene_;
  std::optional<std::string> pendingScene_;
  struct Listener {
    int handle;
    std::function<void(const std::string&)> fn;
  };
  std::vector<Listener> sceneListeners_;
  int nextListener_ = 1;
  /// Drops cleared entries, and components that no longer need a call, from the lists above.
  void CompactComponents();
  /// Puts a component that just went live into the update lists it belongs to.
  void ListForUpdates(Component* c);
  struct PanelState {
    GameObject* object;
    bool reported;
  };
  std::vector<PanelState> panels_;
  bool quitRequested_ = false;
  bool framesMaySlow_ = true;
  bool eventsOpen_ = true;
  bool inFrame_ = false;
  bool shutDown_ = false;
};

}  // namespace engine

#include "engine/engine.h"

#include <algorithm>
#include <cassert>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/audio/audio_system.h"
#include "engine/automation/script.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/file_io.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/ui_system.h"

// The asserts state programmer errors and stay on in every build (see CMakeLists.txt).
#ifdef NDEBUG
#error "Recess is built with its asserts on: remove NDEBUG from the compile flags"
#endif

namespace engine {

Engine::Engine(EngineSettings settings) : settings_(std::move(settings)), random_(settings_.seed) {
  events_.SetClock(&time_);
  if (!settings_.eventsPath.empty()) eventsOpen_ = events_.OpenFile(settings_.eventsPath);
  time_.onTimeScaleChanged = [this](float v) { events_.Emit("timescale", {{"value", v}}); };
  screen_.SetWindowSize(settings_.windowWidth, settings_.windowHeight);
  if (!settings_.dataDir.empty()) {
    // Two games on one folder would remove each other's temporary files and replace each
    // other's saves; the second one plays on without writing there.
    dataDirLock_ = std::make_unique<DataDirLock>(settings_.dataDir);
    if (dataDirLock_->state() == DataDirLock::State::kInUse) {
      dataDirReadOnly_ = true;
      ReportError(PrintableText("the data folder " + settings_.dataDir +
                                " is in use by another running game; this one keeps its "
                                "preferences in memory only and writes nothing there"));
    }
  }
  assets_ = std::make_unique<Assets>(*this);
  prefs_ = std::make_unique<Prefs>(*this);
  platform_ = std::make_unique<Platform>(*this);
  physics_ = std::make_unique<PhysicsWorld>(*this);
  audio_ = std::make_unique<AudioSystem>(*this);
  render_ = std::make_unique<RenderSystem>(*this);
  ui_ = std::make_unique<UISystem>(*this);
}

Engine::~Engine() {
  Shutdown();
}

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  // Components see OnDisable/OnDestroy while every subsystem is still alive. Every root goes,
  // so objects already queued by Destroy must not be queued twice.
  destroyQueue_.clear();
  for (auto& obj : objects_) {
    if (!obj->transform().parent()) destroyQueue_.push_back(obj.get());
  }
  auto roots = destroyQueue_;
  destroyQueue_.clear();
  // As a scene unload does: everything is doomed first, so the components leave the engine's
  // lists in one pass rather than one scan of every list each (n squared at every exit).
  for (auto& obj : objects_) {
    obj->destroyed_ = true;
    for (auto& c : obj->components_) c->destroyed_ = true;
  }
  SweepDoomed();
  BeginTeardown();
  for (GameObject* root : roots) DestroyNow(root);
  EndTeardown();
  routines_.Purge();
  if (prefs_) prefs_->SaveIfChanged();
}

// ---- objects ----------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* obj = owned.get();
  objects_.push_back(std::move(owned));
  if (parent) obj->transform().SetParent(&parent->transform());
  // Read after SetParent, so that the parent's state counts in the first value.
  obj->wasActive_ = obj->activeInHierarchy();
  if (parent && parent->persistent_) obj->persistent_ = true;
  return obj;
}

// The whole subtree is marked at once, so Find and the update walks skip it from here on, while
// the memory stays until the queue is worked off. A second Destroy on the object or a descendant
// returns early. A child destroyed before its parent leaves both in the queue, which EndOfFrame
// allows for.
void Engine::Destroy(GameObject* object) {
  if (!object || object->destroyed_) return;
  std::function<void(GameObject*)> mark = [&](GameObject* o) {
    o->destroyed_ = true;
    for (auto& c : o->components_) c->destroyed_ = true;
    for (Transform* t : o->transform().children()) mark(&t->gameObject());
  };
  mark(object);
  destroyQueue_.push_back(object);
}

void Engine::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  component->destroyed_ = true;
  componentDestroyQueue_.push_back(component);
}

// Marks from the root down even when given a child, because DoLoadScene checks the flag on root
// objects only and takes their subtrees along.
void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  std::function<void(GameObject*)> mark = [&](GameObject* o) {
    o->persistent_ = true;
    for (Transform* t : o->transform().children()) mark(&t->gameObject());
  };
  mark(&object->transform().root()->gameObject());
}

GameObject* Engine::Find(const std::string& name) const {
  size_t slash = name.find('/');
  for (const auto& o : objects_) {
    if (!o || o->destroyed_ || !o->activeInHierarchy()) continue;
    if (slash == std::string::npos) {
      if (o->name == name) return o.get();
    } else if (!o->transform().parent() && o->name == name.substr(0, slash)) {
      if (Transform* t = o->transform().Find(name.substr(slash + 1))) {
        if (t->gameObject().activeInHierarchy()) return &t->gameObject();
      }
    }
  }
  return nullptr;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
  for (const auto& o : objects_) {
    if (o && !o->destroyed_ && o->tag == tag && o->activeInHierarchy()) return o.get();
  }
  return nullptr;
}

std::vector<GameObject*> Engine::FindObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_) {
    if (o && !o->destroyed_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
  }
  return out;
}

void Engine::RegisterComponent(Component* c) {
  // The number only grows and the update lists are sorted by it, so a component switched off and
  // on again returns to its old place.
  c->order_ = nextComponentOrder_++;
  components_.push_back(c);
}

namespace {

/// Inserts `c` into `list` (kept in creation order); `walkAt` is the index a walk over the list is
/// at, moved along when the insertion lands at or before it.
template <class Entry>
void InsertInOrder(std::vector<Entry>& list, Component* c, uint64_t order, size_t& walkAt) {
  auto it = std::lower_bound(list.begin(), list.end(), order,
                             [](const Entry& e, uint64_t o) { return e.order < o; });
  const size_t at = static_cast<size_t>(it - list.begin());
  list.insert(it, Entry{c, order});
  // With the walk at index 2, an insertion at 1 pushes the running entry to 3; moving walkAt to 3
  // as well keeps it from running twice. An insertion at 3 leaves walkAt alone, and the walk gets
  // there next. The value -1 means that no walk is going on.
  if (walkAt != static_cast<size_t>(-1) && at <= walkAt) ++walkAt;
}

}  // namespace

void Engine::ListForUpdates(Component* c) {
  // The flag keeps a component that is disabled and enabled again before the next compaction from
  // being listed twice.
  if (c->updates_ && !c->inUpdaters_) {
    c->inUpdaters_ = true;
    InsertInOrder(updaters_, c, c->order_, updateAt_);
  }
  if (c->lateUpdates_ && !c->inLateUpdaters_) {
    c->inLateUpdaters_ = true;
    InsertInOrder(lateUpdaters_, c, c->order_, lateUpdateAt_);
  }
}

// An entry goes when its component was destroyed, no longer wants the call or is not live.
// Clearing the flag lets ListForUpdates add the component again later.
void Engine::CompactComponents() {
  std::erase_if(updaters_, [](const Listed& e) {
    Component* c = e.component;
    if (c && c->updates_ && c->live_) return false;
    if (c) c->inUpdaters_ = false;
    return true;
  });
  std::erase_if(lateUpdaters_, [](const Listed& e) {
    Component* c = e.component;
    if (c && c->lateUpdates_ && c->live_) return false;
    if (c) c->inLateUpdaters_ = false;
    return true;
  });
  if (!componentsNulled_) return;
  componentsNulled_ = false;
  std::erase(components_, nullptr);
}

void Engine::RegisterPanel(GameObject* object) {
  // Starting as not reported means a visible panel logs its first event at the next ReportPanels,
  // while a hidden one logs nothing.
  panels_.push_back({object, false});
}

void Engine::QueueStart(Component* c) {
  // Called whenever a component goes live.
  ListForUpdates(c);
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  startQueue_.push_back(c);
}

void Engine::RunStarts() {
  // By index: a Start may create objects whose components queue themselves; they start now too.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    // Cleared before the checks, so a component disabled before its turn can be queued again when
    // it next goes live.
    c->startQueued_ = false;
    if (c->destroyed_ || c->started_ || !c->live_) continue;
    c->started_ = true;
    c->Start();
  }
  startQueue_.clear();
}

// ---- destruction --------------------------------------------------------------------------------

void Engine::DestroyComponentNow(Component* c) {
  if (c->live_) {
    c->live_ = false;
    c->OnDisable();
  }
  c->OnDestroy();
  routines_.StopAll(c);
  componentsNulled_ = true;
  // A scene unload takes all its components off the lists in one pass (SweepDoomed).
  if (c->swept_) {
    c->inUpdaters_ = c->inLateUpdaters_ = false;
    return;
  }
  std::replace(components_.begin(), components_.end(), c, static_cast<Component*>(nullptr));
  auto forget = [c](Listed& e) {
    if (e.component == c) e.component = nullptr;
  };
  if (c->inUpdaters_) std::for_each(updaters_.begin(), updaters_.end(), forget);
  if (c->inLateUpdaters_) std::for_each(lateUpdaters_.begin(), lateUpdaters_.end(), forget);
  c->inUpdaters_ = c->inLateUpdaters_ = false;
  std::erase(startQueue_, c);
}

void Engine::SweepDoomed() {
  // One pass over each list instead of one per component: unloading a scene of n components
  // costs n, not n squared.
  auto doomed = [](const Component* c) { return c && c->destroyed_; };
  for (Component*& c : components_) {
    if (!doomed(c)) continue;
    c->swept_ = true;
    c = nullptr;
    componentsNulled_ = true;
  }
  for (std::vector<Listed>* list : {&updaters_, &lateUpdaters_}) {
    for (Listed& e : *list) {
      if (e.component && e.component->swept_) e.component = nullptr;
    }
  }
  std::erase_if(startQueue_, [](const Component* c) { return c && c->swept_; });
}

void Engine::DestroyNow(GameObject* object) {
  // Children first, so that a parent's OnDestroy still finds a consistent tree above it.
  auto children = object->transform().children();
  for (Transform* t : children) DestroyNow(&t->gameObject());
  for (auto& c : object->components_) DestroyComponentNow(c.get());
  for (auto& p : panels_) {
    if (p.object != object) continue;
    if (p.reported) events_.Panel(object->panelId(), false);
    p.object = nullptr;
  }
  std::erase_if(panels_, [](const PanelState& p) { return p.object == nullptr; });
  if (Transform* parent = object->transform().parent()) {
    std::erase(parent->children_, &object->transform());
    Transform::ChildrenChanged(parent);
  }
  object->transform().parent_ = nullptr;
  if (inTeardown_) {
    object->unlinked_ = true;
    object->unlinkOrder_ = tornDown_++;
    return;
  }
  // The object goes now, as before; its place in the list is closed once the whole batch is
  // gone (CloseObjectGaps), so that destroying n objects moves the list once, not n times.
  auto it = std::find_if(objects_.begin(), objects_.end(),
                         [object](const auto& p) { return p.get() == object; });
  if (it != objects_.end()) {
    std::unique_ptr<GameObject> dying = std::move(*it);
    objectGaps_ = true;
  }
}

void Engine::CloseObjectGaps() {
  if (!objectGaps_) return;
  objectGaps_ = false;
  std::erase(objects_, nullptr);
}

void Engine::BeginTeardown() {
  assert(!inTeardown_ && "Teardowns do not nest.");
  inTeardown_ = true;
  tornDown_ = 0;
}

void Engine::EndTeardown() {
  inTeardown_ = false;
  if (tornDown_ == 0) return;
  std::vector<std::unique_ptr<GameObject>> freed(tornDown_);
  size_t kept = 0;
  for (size_t i = 0; i < objects_.size(); ++i) {
    std::unique_ptr<GameObject>& o = objects_[i];
    if (!o) continue;
    if (o->unlinked_) {
      freed[o->unlinkOrder_] = std::move(o);
    } else if (kept++ != i) {
      objects_[kept - 1] = std::move(o);
    }
  }
  objects_.resize(kept);
  tornDown_ = 0;
  // Freed one by one in the order they were destroyed, as DestroyNow alone frees them.
  for (std::unique_ptr<GameObject>& o : freed) o.reset();
}

void Engine::EndOfFrame() {
  // Components destroyed on their own (their object lives on).
  auto comps = std::move(componentDestroyQueue_);
  componentDestroyQueue_.clear();
  for (Component* c : comps) {
    GameObject& owner = c->gameObject();
    if (owner.destroyed_) continue;  // goes with its object below
    DestroyComponentNow(c);
    std::erase_if(owner.components_, [c](const auto& p) { return p.get() == c; });
    ++owner.componentsVersion_;
  }
  while (!destroyQueue_.empty()) {
    auto roots = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (GameObject* o : roots) {
      // Skip objects already removed with a destroyed ancestor.
      bool alive = std::any_of(objects_.begin(), objects_.end(),
                               [o](const auto& p) { return p.get() == o; });
      if (alive) DestroyNow(o);
    }
    CloseObjectGaps();
  }
  routines_.Purge();
  if (pendingScene_) {
    std::string name = *pendingScene_;
    pendingScene_.reset();
    DoLoadScene(name);
  }
  CompactComponents();
  ReportPanels();
}

void Engine::ReportPanels() {
  for (auto& p : panels_) {
    bool visible = p.object->activeInHierarchy();
    if (visible == p.reported) continue;
    p.reported = visible;
    events_.Panel(p.object->panelId(), visible);
  }
}

// ---- scenes -----------------------------------------------------------------------------------

bool Engine::LoadScene(const std::string& name) {
  if (!SceneRegistry::Global().Find(name)) {
    ReportError("unknown scene '" + ShownScriptWord(name) + "'");
    return false;
  }
  pendingScene_ = name;
  return true;
}

void Engine::ReloadScene() {
  if (!activeScene_.empty()) pendingScene_ = activeScene_;
}

bool Engine::LoadSceneImmediately(const std::string& name) {
  if (!SceneRegistry::Global().Find(name)) {
    ReportError("unknown scene '" + ShownScriptWord(name) + "'");
    return false;
  }
  DoLoadScene(name);
  CompactComponents();
  ReportPanels();
  return true;
}

void Engine::DoLoadScene(const std::string& name) {
  const SceneBuilder* builder = SceneRegistry::Global().Find(name);
  assert(builder && "DoLoadScene needs a registered scene; LoadScene checks the name.");
  std::vector<GameObject*> doomed;
  for (auto& o : objects_) {
    if (!o->persistent_ && !o->transform().parent()) doomed.push_back(o.get());
  }
  for (GameObject* o : doomed) {
    std::function<void(GameObject*)> mark = [&](GameObject* x) {
      x->destroyed_ = true;
      for (auto& c : x->components_) c->destroyed_ = true;
      for (Transform* t : x->transform().children()) mark(&t->gameObject());
    };
    mark(o);
  }
  SweepDoomed();
  BeginTeardown();
  for (GameObject* o : doomed) DestroyNow(o);
  EndTeardown();
  routines_.Purge();
  activeScene_ = name;
  framesMaySlow_ = true;
  physics_->ResetLayerCollisions();
  render_->SceneLoaded();
  if (tap_) tap_->BeforeSceneBuild(name);
  (*builder)(*this);
  events_.Scene(name);
  auto listeners = sceneListeners_;
  for (auto& l : listeners) l.fn(name);
}

int Engine::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
  sceneListeners_.push_back({nextListener_, std::move(listener)});
  return nextListener_++;
}

void Engine::RemoveSceneLoadedListener(int handle) {
  std::erase_if(sceneListeners_, [handle](const Listener& l) { return l.handle == handle; });
}

// ---- the frame ----------------------------------------------------------------------------------

void Engine::SendApplicationPause(bool paused) {
  // The size is read on each turn, so a handler may create components; those already live get the
  // call as well.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->live_ && !c->destroyed_) c->OnApplicationPause(paused);
  }
}

void Engine::RunFrame(double realSeconds, const std::vector<InputEvent>& events) {
  if (!tap_) {
    RunOneFrame(realSeconds, events);
    return;
  }
  tapFrames_.clear();
  tap_->Plan(realSeconds, events, tapFrames_);
  // The tap may be asked again from inside a frame (a scene load): run our own copy.
  std::vector<TapFrame> frames;
  frames.swap(tapFrames_);
  for (const TapFrame& f : frames) {
    audio_->silent = f.unseen;
    RunOneFrame(f.realSeconds, f.events);
  }
  audio_->silent = false;
}

void Engine::RunOneFrame(double realSeconds, const std::vector<InputEvent>& events) {
  inFrame_ = true;
  time_.BeginFrame(realSeconds);

  // 1. input
  for (const InputEvent& e : events) {
    if (e.type == InputEvent::Type::kResize) {
      screen_.SetWindowSize(e.width, e.height);
      // A point is what the system takes for a density-independent pixel (a phone's dp, the
      // browser's CSS pixel): 160 of them to the inch.
      if (e.pixelsPerPoint > 0.0f) screen_.dpi = 160.0f * e.pixelsPerPoint;
    }
    if (e.type == InputEvent::Type::kQuit) quitRequested_ = true;
  }
  input_.BeginFrame(events, screen_);
  for (int change : input_.padChanges())
    events_.Emit("gamepad", {{"slot", change > 0 ? change : -change}, {"connected", change > 0}});
  if (input_.focusLost()) SendApplicationPause(true);
  if (input_.focusGained()) SendApplicationPause(false);
  ui_->ProcessInput();

  // 2. Start
  RunStarts();

  // 3. physics
  physics_->Simulate(time_.deltaTime());

  // 4. Update (by index: an Update may create components; they start next frame)
  for (updateAt_ = 0; updateAt_ < updaters_.size(); ++updateAt_) {
    Component* c = updaters_[updateAt_].component;
    if (c && c->updates_ && c->started_ && c->live_ && !c->destroyed_) c->Update();
  }
  updateAt_ = static_cast<size_t>(-1);

  // 5. routines
  routines_.Tick();

  // 6. LateUpdate
  for (lateUpdateAt_ = 0; lateUpdateAt_ < lateUpdaters_.size(); ++lateUpdateAt_) {
    Component* c = lateUpdaters_[lateUpdateAt_].component;
    if (c && c->lateUpdates_ && c->started_ && c->live_ && !c->destroyed_) c->LateUpdate();
  }
  lateUpdateAt_ = static_cast<size_t>(-1);

  // 7. end of frame
  EndOfFrame();

  // 8. audio bookkeeping (rendering is the caller's, through Render)
  audio_->Update();
  inFrame_ = false;
}

void Engine::Render(SDL_Renderer* renderer) {
  render_->Render(renderer);
}
uint64_t Engine::FrameFingerprint(SDL_Renderer* renderer) {
  return render_->Fingerprint(renderer);
}

}  // namespace engine

/*
 * Checks, by driving a real engine for a few frames, when component hooks run, how transforms
 * combine, what lookups return, and how scenes and panels change. Small components append strings
 * to a journal vector, and each test compares that journal with the exact sequence it expects.
 * Most tests follow one path: create objects, run frames, change something, then look at the
 * journal, the object list or the events taken by the recorder. The journal is shared with the
 * engine by raw pointer, so it has to outlive the engine. Scenes come from builder functions
 * registered under a name, and the tests load them by that name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/scene/scene_registry.h"
#include "support/event_recorder.h"

using engine::Component;
using engine::Engine;
using engine::GameObject;
using testing_support::RunFrames;

namespace {

// Writes every hook it receives into a shared journal, prefixed by its name.
class Journal : public Component {
 public:
  // Keeps a raw pointer to the caller's vector, so components with different names can write to
  // one list and their relative order stays visible.
  Journal(std::vector<std::string>* out, std::string name) : out_(out), name_(std::move(name)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // Joins name and hook with a dot, so Start on the component named "a" is written as "a.Start".
  void Note(const char* hook) { out_->push_back(name_ + "." + hook); }
  std::vector<std::string>* out_;
  std::string name_;
};

// AddComponent on an active object runs Awake and OnEnable before it returns, while Start waits
// for the first frame. The second frame adds just Update and LateUpdate, which shows that Start
// runs once.
TEST(Lifecycle, HooksRunInFrameOrder) {
  std::vector<std::string> j;
  Engine e;  // declared after the journal: components write to it while the engine shuts down
  GameObject* a = e.CreateObject("a");
  a->AddComponent<Journal>(&j, "a");
  EXPECT_EQ(j, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  j.clear();
  RunFrames(e, 2);
  EXPECT_EQ(j, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.Update",
                                         "a.LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectAwakesOnFirstActivation) {
  std::vector<std::string> j;
  Engine e;  // declared after the journal: components write to it while the engine shuts down
  GameObject* parent = e.CreateObject("parent");
  // The parent is switched off before the child exists, so the child is inactive through its
  // parent although its own flag was never touched.
  parent->SetActive(false);
  GameObject* child = e.CreateObject("child", parent);
  child->AddComponent<Journal>(&j, "c");
  RunFrames(e, 1);
  EXPECT_TRUE(j.empty()) << "a component under an inactive parent must not wake up";
  parent->SetActive(true);
  EXPECT_EQ(j, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  RunFrames(e, 1);
  // The journal was not cleared, so entries 0 and 1 are Awake and OnEnable, and Start is entry 2.
  EXPECT_EQ(j.at(2), "c.Start");
}

// Switching an object off and on calls its hooks at once, inside SetActive, whereas Destroy puts
// them off until the frame ends.
TEST(Lifecycle, DeactivateAndDestroyCallDisableThenDestroyAtEndOfFrame) {
  std::vector<std::string> j;
  Engine e;  // declared after the journal: components write to it while the engine shuts down
  GameObject* a = e.CreateObject("a");
  a->AddComponent<Journal>(&j, "a");
  RunFrames(e, 1);
  j.clear();
  a->SetActive(false);
  a->SetActive(true);
  EXPECT_EQ(j, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
  j.clear();
  e.Destroy(a);
  EXPECT_TRUE(j.empty()) << "destruction waits for the end of the frame";
  // The object still counts as listed after Destroy; it leaves the list during the next frame.
  EXPECT_EQ(e.objects().size(), 1u);
  RunFrames(e, 1);
  // The exact comparison also proves that an object already marked for destruction gets no Update
  // or LateUpdate in its last frame.
  EXPECT_EQ(j, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
  EXPECT_TRUE(e.objects().empty());
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  // Creates one object from inside Update, while the engine is running its components. The flag
  // keeps later frames from spawning more, which would add further entries to the journal.
  struct Spawner : Component {
    std::vector<std::string>* j;
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      engine().CreateObject("b")->AddComponent<Journal>(j, "b");
    }
  };
  std::vector<std::string> j;
  Engine e;  // declared after the journal: components write to it while the engine shuts down
  // The journal pointer is set after AddComponent returns. That is early enough because the
  // component first reads it in Update, which needs a frame to run.
  e.CreateObject("a")->AddComponent<Spawner>()->j = &j;
  RunFrames(e, 1);
  // Awake and OnEnable of the new object happen during the frame that made it, but it gets neither
  // Start nor Update there.
  EXPECT_EQ(j, (std::vector<std::string>{"b.Awake", "b.OnEnable"}));
  RunFrames(e, 1);
  EXPECT_EQ(j.at(2), "b.Start");
  EXPECT_EQ(j.at(3), "b.Update");
}

// A child's position is scaled, then rotated, then moved by its parent. Here (1, 0) times 2 is (2,
// 0), turned by 90 degrees it is (0, 2), and adding (10, 0) gives (10, 2).
TEST(Transform, ParentChildWorldPositionRotationAndScale) {
  Engine e;
  GameObject* p = e.CreateObject("p");
  GameObject* c = e.CreateObject("c", p);
  p->transform().localPosition = {10, 0};
  p->transform().localRotation = 90;
  p->transform().localScale = {2, 2};
  c->transform().localPosition = {1, 0};
  engine::Vec2 w = c->transform().position();
  EXPECT_NEAR(w.x, 10.0f, 1e-4f);
  EXPECT_NEAR(w.y, 2.0f, 1e-4f);
  EXPECT_NEAR(c->transform().rotation(), 90.0f, 1e-4f);
  // Setting a world position has to undo the parent's transform. World (0, 0) is (-10, 0) from the
  // parent, (0, 10) after turning back by 90 degrees, and (0, 5) after halving, which is the local
  // position to be stored.
  c->transform().SetPosition({0, 0});
  EXPECT_NEAR(c->transform().position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(c->transform().position().y, 0.0f, 1e-4f);
  // Without a parent, local and world values are the same, so keeping the world pose must leave
  // position 0 and rotation 90 in the local fields.
  c->transform().SetParent(nullptr, /*keepWorld=*/true);
  EXPECT_NEAR(c->transform().localPosition.x, 0.0f, 1e-4f);
  EXPECT_NEAR(c->transform().localRotation, 90.0f, 1e-4f);
}

// Engine lookups accept a bare name or a slash-separated path, and pass over an object whose
// parent is inactive even if the object itself was never switched off. Find on a transform
// searches its children and still returns such an object.
TEST(Objects, FindByNamePathAndTagSkipInactive) {
  Engine e;
  GameObject* root = e.CreateObject("Canvas");
  GameObject* btn = e.CreateObject("Play", root);
  btn->tag = "boton_jump";
  EXPECT_EQ(e.Find("Canvas/Play"), btn);
  EXPECT_EQ(e.FindWithTag("boton_jump"), btn);
  root->SetActive(false);
  EXPECT_EQ(e.Find("Play"), nullptr);
  EXPECT_EQ(e.FindWithTag("boton_jump"), nullptr);
  EXPECT_EQ(root->transform().Find("Play"), &btn->transform());
}

// ---- scenes ---------------------------------------------------------------------------------

struct Marker : Component {};

// Each scene leaves one object with a distinct name, so a lookup by name tells which scene is
// present.
void BuildSceneA(Engine& e) {
  e.CreateObject("fromA")->AddComponent<Marker>();
}
void BuildSceneB(Engine& e) {
  e.CreateObject("fromB")->AddComponent<Marker>();
}
// These objects register the builders while the program's globals are initialised, so the names
// can be loaded by the time a test runs.
engine::SceneRegistrar regA("TestSceneA", &BuildSceneA);
engine::SceneRegistrar regB("TestSceneB", &BuildSceneB);

TEST(Scenes, LoadTakesEffectAtEndOfFrameAndKeepsPersistentObjects) {
  Engine e;
  testing_support::EventRecorder rec(e);
  // Loaded before the listener is added, so the listener hears of the second scene alone, while
  // the recorder, attached earlier, sees both.
  ASSERT_TRUE(e.LoadSceneImmediately("TestSceneA"));
  GameObject* keeper = e.CreateObject("keeper");
  e.DontDestroyOnLoad(keeper);
  std::vector<std::string> loaded;
  e.AddSceneLoadedListener([&](const std::string& n) { loaded.push_back(n); });

  // Sits on the persistent object so that it can be read after the scene change. It looks for the
  // old scene's object right after asking for the new one, which shows that LoadScene merely
  // queues the change.
  struct LoadOnUpdate : Component {
    void Update() override {
      engine().LoadScene("TestSceneB");
      seenA = engine().Find("fromA") != nullptr;
    }
    bool seenA = false;
  };
  auto* loader = keeper->AddComponent<LoadOnUpdate>();
  RunFrames(e, 1);
  EXPECT_TRUE(loader->seenA) << "the old scene is still there during the frame that asks";
  EXPECT_EQ(e.Find("fromA"), nullptr);
  EXPECT_NE(e.Find("fromB"), nullptr);
  EXPECT_NE(e.Find("keeper"), nullptr);
  EXPECT_EQ(loaded, (std::vector<std::string>{"TestSceneB"}));
  EXPECT_EQ(e.activeScene(), "TestSceneB");
  auto scenes = rec.OfKind("scene");
  // Entry 0 is the immediate load of the first scene, and entry 1 is the queued load.
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[1]["name"], "TestSceneB");
}

// A reload goes through the same end-of-frame change, so a frame must run before the rebuilt
// object is looked up. An unknown name is refused at the call: it returns false, records one error
// containing the name, and leaves the active scene alone.
TEST(Scenes, ReloadRebuildsAndUnknownNameIsAnError) {
  Engine e;
  testing_support::EventRecorder rec(e);
  ASSERT_TRUE(e.LoadSceneImmediately("TestSceneA"));
  GameObject* first = e.Find("fromA");
  e.ReloadScene();
  RunFrames(e, 1);
  ASSERT_NE(e.Find("fromA"), nullptr);
  EXPECT_EQ(e.FindObjectOfType<Marker>()->gameObject().name, "fromA");
  (void)first;
  EXPECT_FALSE(e.LoadScene("NoSuchScene"));
  RunFrames(e, 1);
  EXPECT_EQ(e.activeScene(), "TestSceneA");
  auto errors = rec.OfKind("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0]["text"].get<std::string>().find("NoSuchScene"), std::string::npos);
}

// A scene unload and the shutdown free their objects in one pass once every OnDestroy of the
// batch has run: each object freed once, in the order the objects were destroyed (children first),
// and the objects that stay keep their places on the list.
class Freed : public Component {
 public:
  Freed(std::vector<std::string>* out, std::string name) : out_(out), name_(std::move(name)) {}
  // Writes a different word from the destructor, so the journal separates the end of an object's
  // life in the engine from the release of its memory.
  void OnDestroy() override { out_->push_back("destroy " + name_); }
  ~Freed() override { out_->push_back("free " + name_); }

 private:
  std::vector<std::string>* out_;
  std::string name_;
};

// A scene builder receives nothing but the engine, so the journal reaches it through this global.
// It must be set before the teardown scene is loaded, because the builder hands its value to each
// component.
std::vector<std::string>* gTeardownJournal = nullptr;

// Creates r1, r1a, r1b, r2, r2a, r2b in that order, parents before children. Teardown is expected
// to put the children first, so the two orders cannot be confused.
void BuildTeardownScene(Engine& e) {
  for (const char* root : {"r1", "r2"}) {
    GameObject* r = e.CreateObject(root);
    r->AddComponent<Freed>(gTeardownJournal, root);
    for (const char* leaf : {"a", "b"}) {
      const std::string name = std::string(root) + leaf;
      e.CreateObject(name, r)->AddComponent<Freed>(gTeardownJournal, name);
    }
  }
}
engine::SceneRegistrar regTeardown("TestTeardown", &BuildTeardownScene);

// Reads the names in list order, which lets a test check position as well as presence.
std::vector<std::string> ObjectNames(const Engine& e) {
  std::vector<std::string> out;
  for (const auto& o : e.objects()) out.push_back(o->name);
  return out;
}

TEST(Scenes, UnloadAndShutdownFreeEveryObjectOnceChildrenFirstAndKeepTheRestInOrder) {
  std::vector<std::string> j;
  gTeardownJournal = &j;
  {
    Engine e;
    // Carries no Freed component, so it shows up in the list checks but never in the journal.
    GameObject* early = e.CreateObject("early");
    e.DontDestroyOnLoad(early);
    ASSERT_TRUE(e.LoadSceneImmediately("TestTeardown"));
    GameObject* late = e.CreateObject("late");
    e.DontDestroyOnLoad(late);
    late->AddComponent<Freed>(&j, "late");
    j.clear();
    // Loading the scene that is already active still tears down the old copy and builds a new one.
    // The persistent objects stay out of the journal because they are not destroyed.
    ASSERT_TRUE(e.LoadSceneImmediately("TestTeardown"));
    const std::vector<std::string> unload = {
        "destroy r1a", "destroy r1b", "destroy r1", "destroy r2a", "destroy r2b", "destroy r2",
        "free r1a",    "free r1b",    "free r1",    "free r2a",    "free r2b",    "free r2"};
    EXPECT_EQ(j, unload);
    // The survivors close up in their old order, and the rebuilt objects are added behind them.
    EXPECT_EQ(ObjectNames(e),
              (std::vector<std::string>{"early", "late", "r1", "r1a", "r1b", "r2", "r2a", "r2b"}));
    EXPECT_EQ(e.Find("r1a")->transform().parent(), &e.Find("r1")->transform());
    j.clear();
    // Called by hand so that the empty list can be checked while the engine still exists. The
    // journal is compared after the engine's destructor too, so a second release there would show
    // up as extra entries.
    e.Shutdown();
    EXPECT_TRUE(e.objects().empty());
  }
  const std::vector<std::string> shutdown = {
      "destroy late", "destroy r1a", "destroy r1b", "destroy r1", "destroy r2a",
      "destroy r2b",  "destroy r2",  "free late",   "free r1a",   "free r1b",
      "free r1",      "free r2a",    "free r2b",    "free r2"};
  EXPECT_EQ(j, shutdown);
  // The journal is local to this test, so the global must not keep its address afterwards.
  gTeardownJournal = nullptr;
}

// Visibility is compared from frame to frame, not call by call. Of all the switches here two are
// recorded: the first frame in which the panel shows, and its destruction, which counts as
// becoming hidden.
TEST(Panels, VisibilityChangesAreLoggedOncePerFrame) {
  Engine e;
  testing_support::EventRecorder rec(e);
  GameObject* panel = e.CreateObject("Pause");
  panel->SetPanelId("pause");
  panel->SetActive(false);
  RunFrames(e, 1);
  EXPECT_TRUE(rec.OfKind("panel").empty()) << "a panel made hidden in its first frame never showed";
  panel->SetActive(true);
  RunFrames(e, 1);
  panel->SetActive(false);
  panel->SetActive(true);  // hidden and shown in one frame: nothing to report
  RunFrames(e, 1);
  e.Destroy(panel);
  RunFrames(e, 1);
  auto p = rec.OfKind("panel");
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0]["id"], "pause");
  EXPECT_EQ(p[0]["visible"], true);
  EXPECT_EQ(p[1]["visible"], false);
}

}  // namespace

namespace {

// Looks objects up from its OnDestroy, as a component that hands something over on its way out.
class Looker : public Component {
 public:
  explicit Looker(std::vector<std::string>* out) : out_(out) {}
  void OnDestroy() override {
    GameObject* kept = engine().Find("kept");
    GameObject* other = engine().FindWithTag("doomed");
    // Writes three answers as one entry: whether "kept" is found, the first object tagged
    // "doomed", and how many carry that tag. "kept,-,0" means the living object is found and no
    // doomed one is.
    out_->push_back(std::string(kept ? "kept" : "-") + "," + (other ? other->name : "-") + "," +
                    std::to_string(engine().FindObjectsWithTag("doomed").size()));
  }

 private:
  std::vector<std::string>* out_;
};

}  // namespace

// Objects destroyed in one batch (the end of a frame, a scene unload, the exit) leave the list
// together; meanwhile lookups see only what is still alive, and the list keeps its order.
TEST(Lifecycle, LookupsDuringABatchOfDestructionsSeeOnlyTheLiving) {
  std::vector<std::string> j;
  Engine e;
  GameObject* kept = e.CreateObject("kept");
  std::vector<GameObject*> doomed;
  for (int i = 0; i < 3; ++i) {
    GameObject* o = e.CreateObject("d" + std::to_string(i));
    o->tag = "doomed";
    o->AddComponent<Looker>(&j);
    // Children have no Looker, so the journal gets three entries, yet they must vanish with their
    // parents for the list to shrink to two.
    e.CreateObject("child", o);
    doomed.push_back(o);
  }
  GameObject* last = e.CreateObject("last");
  RunFrames(e, 1);
  for (GameObject* o : doomed) e.Destroy(o);
  RunFrames(e, 1);
  // Marked together: the batch is dead to lookups from its first OnDestroy on.
  EXPECT_EQ(j, (std::vector<std::string>{"kept,-,0", "kept,-,0", "kept,-,0"}));
  ASSERT_EQ(e.objects().size(), 2u);
  EXPECT_EQ(e.objects()[0].get(), kept);
  EXPECT_EQ(e.objects()[1].get(), last);
  EXPECT_EQ(e.Find("d1"), nullptr);
  // Creating an object afterwards shows that the list still takes new entries once the batch has
  // been removed.
  EXPECT_EQ(e.CreateObject("again")->name, "again");
  EXPECT_EQ(e.objects().size(), 3u);
}

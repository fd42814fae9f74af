// A small state machine that plays animation clips on its object and its descendants, driven
// by named parameters (int, float, bool) and triggers, like the animators of popular engines.
//
//   auto* anim = obj->AddComponent<Animator>();
//   anim->AddState("Idle", idleClip, {.loop = true});
//   anim->AddState("Run", runClip, {.loop = true, .speedParameter = "velocidad"});
//   anim->AddState("Jump", jumpClip);
//   anim->AddTransition("Idle", "Run", {.conditions = {Condition::Greater("velocidad", 0.1f)}});
//   anim->AddTransition("Run", "Idle", {.conditions = {Condition::Less("velocidad", 0.1f)}});
//   anim->AddAnyStateTransition("Jump", {.conditions = {Condition::Trigger("jump")}});
//   anim->AddTransition("Jump", "Idle", {.hasExitTime = true});
//
// Each Update: the first transition whose conditions hold is taken (any-state transitions
// first, then the current state's, in the order added; at most one per frame); the triggers
// among its conditions are consumed. Then the current state advances by the frame time times
// its speed, writes its tracks and fires the events it passed. A trigger no transition uses
// stays set until one does or ResetTrigger clears it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim_clip.h"
#include "engine/scene/component.h"

namespace engine {

class AlphaControl;

enum class AnimatorUpdateMode {
  kGameTime,  // scaled time: stands still while the time scale is 0
  kRealTime,  // unscaled time: countdowns and result screens play while the game is stopped
};

/// One test of a transition; every condition of a transition must hold.
struct Condition {
  enum class Kind { kTrigger, kIsTrue, kIsFalse, kGreater, kLess, kEquals, kNotEquals };
  Kind kind = Kind::kTrigger;
  std::string parameter;
  /// Compared with a float or int parameter (ints as floats).
  float threshold = 0.0f;

  /// The trigger `name` is set (and is consumed when the transition is taken).
  static Condition Trigger(std::string name) { return {Kind::kTrigger, std::move(name), 0}; }
  /// The bool `name` is true / false.
  static Condition IsTrue(std::string name) { return {Kind::kIsTrue, std::move(name), 0}; }
  static Condition IsFalse(std::string name) { return {Kind::kIsFalse, std::move(name), 0}; }
  /// The float or int `name` is greater / less than, equal / not equal to `v`.
  static Condition Greater(std::string name, float v) {
    return {Kind::kGreater, std::move(name), v};
  }
  static Condition Less(std::string name, float v) { return {Kind::kLess, std::move(name), v}; }
  static Condition Equals(std::string name, float v) { return {Kind::kEquals, std::move(name), v}; }
  static Condition NotEquals(std::string name, float v) {
    return {Kind::kNotEquals, std::move(name), v};
  }
};

struct StateSettings {
  /// Starts over at the end of the clip (events fire once per loop); otherwise holds the last
  /// frame.
  bool loop = false;
  /// Playback rate; 1 plays the clip at its own length. Negative counts as 0.
  float speed = 1.0f;
  /// When not empty, the rate is also multiplied by this float parameter (e.g. "velocidad").
  std::string speedParameter;
};

struct TransitionSettings {
  /// All must hold; an empty list with no exit time is taken at once.
  std::vector<Condition> conditions;
  /// Also wait until the state has played `exitTime` of its clip (1 = one full pass; a looping
  /// state counts its loops, so 2 = two passes).
  bool hasExitTime = false;
  float exitTime = 1.0f;
  /// Any-state transitions only: may restart the state they lead to while it plays.
  bool canTransitionToSelf = false;
};

class Animator : public Component {
 public:
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::kGameTime;
  /// Multiplies every state's rate.
  float speed = 1.0f;
  /// Deactivating the object (or disabling this component) forgets the current state, so that
  /// showing it again plays the default state from its start. Parameters and triggers are kept.
  bool resetOnEnable = true;

  // ---- building (scene code) --------------------------------------------------------------------
  /// Adds state `name` playing `clip`; the first state added is the default one. A second state
  /// with the same name is an error (reported, ignored).
  void AddState(const std::string& name, AnimClip clip, StateSettings settings = {});
  /// The same with a clip that several animators share (copies of one object made many times).
  void AddState(const std::string& name, std::shared_ptr<const AnimClip> clip,
                StateSettings settings = {});
  /// The state played when the animator starts or is shown again.
  void SetDefaultState(const std::string& name);
  /// From state `from` to state `to`. Parameters named in the conditions are declared with the
  /// condition's type (trigger, bool, float) unless declared already.
  void AddTransition(const std::string& from, const std::string& to, TransitionSettings settings);
  /// From whatever state plays to `to` (exit times are ignored here).
  void AddAnyStateTransition(const std::string& to, TransitionSettings settings);
  /// Declares parameters with default values.
  void AddFloat(const std::string& name, float value = 0.0f);
  void AddInt(const std::string& name, int value = 0);
  void AddBool(const std::string& name, bool value = false);
  void AddTrigger(const std::string& name);

  // ---- parameters
  // ---------------------------------------------------------------------------------
  /// Setting an undeclared parameter, or one of another type, is reported once per name and
  /// ignored; getters return 0 / false for them.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetFloat(const std::string& name, float value);
  void SetInteger(const std::string& name, int value);
  void SetBool(const std::string& name, bool value);
  float GetFloat(const std::string& name) const;
  int GetInteger(const std::string& name) const;
  bool GetBool(const std::string& name) const;
  /// True while the trigger is set and not yet consumed.
  bool GetTrigger(const std::string& name) const;

  // ---- playback
  // -----------------------------------------------------------------------------------
  /// Plays state `name` from its start (restarting it if it is already playing) and writes its
  /// first frame at once. Unknown names are reported and return false.
  bool Play(const std::string& name);
  /// Name of the playing state; empty before any state exists.
  const std::string& currentState() const;
  /// True while state `name` is the current one.
  bool IsPlaying(const std::string& name) const;
  /// True while the current state still has something to play (loops always do).
  bool IsPlaying() const;
  /// Seconds of clip time into the current pass of the current state.
  float stateTime() const { return static_cast<float>(time_); }
  /// Passes played of the current state (1.5 = halfway through the second pass).
  float normalizedTime() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  enum class ParamType { kFloat, kInt, kBool, kTrigger };
  struct Param {
    std::string name;
    ParamType type;
    float value;  // ints and bools stored exactly (|int| < 2^24)
  };
  /// Where a track's path led when last looked up: the objects along it, from the animator's
  /// child down to the target. Trusted while nothing below the animator's object changed and the
  /// names along it still match the path.
  struct ResolvedPath {
    static constexpr int kMaxDepth = 4;  // deeper paths are looked up every time
    uint64_t version = 0;
    int depth = 0;  // 0: nothing remembered
    Transform* chain[kMaxDepth] = {};
    // An alpha track's control on the target, and the target's components version then.
    Transform* alphaOf = nullptr;
    AlphaControl* alpha = nullptr;
    uint64_t alphaVersion = 0;
  };
  struct State {
    std::string name;
    std::shared_ptr<const AnimClip> clip;  // shared so that an event can replace states safely
    StateSettings settings;
    std::vector<bool> reportedMissing;  // per track: a missing target was reported
    std::vector<ResolvedPath> targets;  // per track
  };
  struct Transition {
    int from;  // -1 = any state
    int to;
    TransitionSettings settings;
  };

  int FindState(const std::string& name) const;
  Param* FindParam(const std::string& name);
  const Param* FindParam(const std::string& name) const;
  Param* ParamForSet(const std::string& name, ParamType type);
  void Declare(const std::string& name, ParamType type, float value);
  void DeclareFor(const Condition& c);
  bool Holds(const Condition& c) const;
  bool Ready(const Transition& t) const;
  void TakeTransitions();
  void Enter(int state);
  /// Advances the current state by `delta` seconds of clip time, writes the pose, fires events.
  void Advance(double delta);
  /// Fires the current clip's events with lo < time <= hi (lo <= time when `fromStart`).
  /// Returns false once an event changed the state or stopped this animator.
  bool FireEvents(const AnimClip& clip, double lo, double hi, bool fromStart);
  void ApplyPose(float time);
  /// The object track `track` of state `state` writes on, or null when the path leads nowhere.
  Transform* TargetOf(State& state, size_t track, const std::string& path);
  bool StillRunning(uint64_t generation) const;
  void ReportOnce(const std::string& what);

  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::vector<Param> params_;
  std::vector<std::string> reported_;
  int default_ = -1;
  int current_ = -1;
  double time_ = 0.0;        // clip time into the current pass
  int passes_ = 0;           // completed passes of the current state
  bool fresh_ = true;        // the current pass has not fired its time-0 events yet
  uint64_t generation_ = 0;  // bumped whenever the current state is entered or forgotten
};

}  // namespace engine

/*
 * Plays clips as a state machine: named parameters decide which state runs, and the running
 * state's clip is posed onto objects and fires callbacks. Update takes at most one transition,
 * then Advance moves the clock, writes the pose and fires the events passed. Callbacks and
 * activation changes can re-enter this class, so states are addressed by index and generation_
 * tells a running Advance that its state was entered anew or dropped. Paths and alpha controls
 * found for tracks are remembered per state and checked against version counters before reuse.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/alpha_control.h"
#include "engine/engine.h"

namespace engine {
namespace {
// Frame times add up 1/60 s steps in floats; an event placed on a frame boundary must fire in
// that frame, not the next one. The same slack on both ends of a range keeps "exactly once".
constexpr double kTimeEpsilon = 1e-5;
// A very short looping clip under a long frame would otherwise fire its events many times.
constexpr int kMaxPassesPerFrame = 16;

// Indexed by ParamType cast to int, so the names must stay in the enum's order.
const char* TypeName(int type) {
  static const char* const kNames[] = {"float", "int", "bool", "trigger"};
  return kNames[type];
}
}  // namespace

// ---- building
// -------------------------------------------------------------------------------------

void Animator::AddState(const std::string& name, AnimClip clip, StateSettings settings) {
  AddState(name, std::make_shared<const AnimClip>(std::move(clip)), std::move(settings));
}

void Animator::AddState(const std::string& name, std::shared_ptr<const AnimClip> clip,
                        StateSettings settings) {
  // A null clip becomes an empty one of length 0, so the rest of the class can use a state's clip
  // without a null check.
  if (!clip) clip = std::make_shared<const AnimClip>();
  if (FindState(name) >= 0) {
    ReportOnce("animator on '" + gameObject().name + "' already has a state '" + name + "'");
    return;
  }
  // Starts at 1 so the state runs at its plain rate until someone sets the parameter. A float
  // declared earlier keeps its own value.
  if (!settings.speedParameter.empty()) Declare(settings.speedParameter, ParamType::kFloat, 1.0f);
  size_t tracks = clip->tracks().size();
  // Both per-track vectors are sized here and indexed by track number in ApplyPose, which relies
  // on the clip being const. The count is read before the clip is moved.
  states_.push_back({name, std::move(clip), std::move(settings), std::vector<bool>(tracks, false),
                     std::vector<ResolvedPath>(tracks)});
  if (default_ < 0) default_ = static_cast<int>(states_.size()) - 1;
}

void Animator::SetDefaultState(const std::string& name) {
  int s = FindState(name);
  if (s < 0) {
    ReportOnce("animator on '" + gameObject().name + "' has no state '" + name + "'");
    return;
  }
  default_ = s;
}

void Animator::AddTransition(const std::string& from, const std::string& to,
                             TransitionSettings settings) {
  int a = FindState(from);
  int b = FindState(to);
  if (a < 0 || b < 0) {
    ReportOnce("animator on '" + gameObject().name + "' has no state '" + (a < 0 ? from : to) +
               "' for a transition");
    return;
  }
  for (const Condition& c : settings.conditions) DeclareFor(c);
  transitions_.push_back({a, b, std::move(settings)});
}

void Animator::AddAnyStateTransition(const std::string& to, TransitionSettings settings) {
  int b = FindState(to);
  if (b < 0) {
    ReportOnce("animator on '" + gameObject().name + "' has no state '" + to +
               "' for a transition");
    return;
  }
  for (const Condition& c : settings.conditions) DeclareFor(c);
  transitions_.push_back({-1, b, std::move(settings)});
}

void Animator::AddFloat(const std::string& name, float value) {
  Declare(name, ParamType::kFloat, value);
}
void Animator::AddInt(const std::string& name, int value) {
  Declare(name, ParamType::kInt, static_cast<float>(value));
}
void Animator::AddBool(const std::string& name, bool value) {
  Declare(name, ParamType::kBool, value ? 1.0f : 0.0f);
}
void Animator::AddTrigger(const std::string& name) {
  Declare(name, ParamType::kTrigger, 0.0f);
}

// The first declaration wins: a repeat changes neither type nor value, and a differing type is
// only reported. Conditions can therefore name a parameter that scene code has already set up.
void Animator::Declare(const std::string& name, ParamType type, float value) {
  if (const Param* p = FindParam(name)) {
    if (p->type != type) {
      ReportOnce("animator on '" + gameObject().name + "': parameter '" + name + "' is a " +
                 TypeName(static_cast<int>(p->type)) + ", not a " +
                 TypeName(static_cast<int>(type)));
    }
    return;
  }
  params_.push_back({name, type, value});
}

void Animator::DeclareFor(const Condition& c) {
  switch (c.kind) {
    case Condition::Kind::kTrigger:
      Declare(c.parameter, ParamType::kTrigger, 0.0f);
      return;
    case Condition::Kind::kIsTrue:
    case Condition::Kind::kIsFalse:
      Declare(c.parameter, ParamType::kBool, 0.0f);
      return;
    // Looking first avoids a type report for an int. A bool or trigger of that name is also left
    // alone, and Holds then fails the numeric test.
    default:
      // An int declared earlier keeps its type; otherwise numbers are floats.
      if (!FindParam(c.parameter)) Declare(c.parameter, ParamType::kFloat, 0.0f);
      return;
  }
}

// ---- parameters
// -----------------------------------------------------------------------------------

Animator::Param* Animator::FindParam(const std::string& name) {
  for (Param& p : params_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

const Animator::Param* Animator::FindParam(const std::string& name) const {
  for (const Param& p : params_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

// Setters write only through the pointer returned here, so an unknown name or a wrong type leaves
// every parameter as it was.
Animator::Param* Animator::ParamForSet(const std::string& name, ParamType type) {
  Param* p = FindParam(name);
  if (p && p->type == type) return p;
  ReportOnce("animator on '" + gameObject().name + "' has no " + TypeName(static_cast<int>(type)) +
             " parameter '" + name + "'");
  return nullptr;
}

void Animator::SetTrigger(const std::string& name) {
  if (Param* p = ParamForSet(name, ParamType::kTrigger)) p->value = 1.0f;
}
void Animator::ResetTrigger(const std::string& name) {
  if (Param* p = ParamForSet(name, ParamType::kTrigger)) p->value = 0.0f;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (Param* p = ParamForSet(name, ParamType::kFloat)) p->value = value;
}
void Animator::SetInteger(const std::string& name, int value) {
  if (Param* p = ParamForSet(name, ParamType::kInt)) p->value = static_cast<float>(value);
}
void Animator::SetBool(const std::string& name, bool value) {
  if (Param* p = ParamForSet(name, ParamType::kBool)) p->value = value ? 1.0f : 0.0f;
}

float Animator::GetFloat(const std::string& name) const {
  const Param* p = FindParam(name);
  return p && p->type == ParamType::kFloat ? p->value : 0.0f;
}
int Animator::GetInteger(const std::string& name) const {
  const Param* p = FindParam(name);
  return p && p->type == ParamType::kInt ? static_cast<int>(p->value) : 0;
}
bool Animator::GetBool(const std::string& name) const {
  const Param* p = FindParam(name);
  return p && p->type == ParamType::kBool && p->value != 0.0f;
}
bool Animator::GetTrigger(const std::string& name) const {
  const Param* p = FindParam(name);
  return p && p->type == ParamType::kTrigger && p->value != 0.0f;
}

// ---- playback
// -------------------------------------------------------------------------------------

int Animator::FindState(const std::string& name) const {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool Animator::Play(const std::string& name) {
  int s = FindState(name);
  if (s < 0) {
    ReportOnce("animator on '" + gameObject().name + "' has no state '" + name + "'");
    return false;
  }
  // Events at time 0 do not fire here: Enter sets fresh_, and the next Advance fires them. On an
  // inactive animator the choice still stands, since OnEnable keeps a state that is already set
  // and poses it.
  Enter(s);
  // Write the first frame now, so that nothing shows the old pose for a frame.
  if (isActiveAndEnabled()) ApplyPose(0.0f);
  return true;
}

// Before anything is entered this names the default state, the one that would play. The result
// refers into states_, so adding a state can invalidate it; copy the name to keep it.
const std::string& Animator::currentState() const {
  static const std::string kNone;
  int s = current_ >= 0 ? current_ : default_;
  return s >= 0 ? states_[static_cast<size_t>(s)].name : kNone;
}

bool Animator::IsPlaying(const std::string& name) const {
  return !states_.empty() && currentState() == name;
}

bool Animator::IsPlaying() const {
  if (current_ < 0) return default_ >= 0;
  const State& s = states_[static_cast<size_t>(current_)];
  if (s.settings.loop && s.clip->length() > 0.0f) return true;
  // fresh_ makes a zero-length clip count as playing until its first Advance, so its events at
  // time 0 still have their turn.
  return fresh_ || time_ < s.clip->length() - kTimeEpsilon;
}

float Animator::normalizedTime() const {
  if (current_ < 0) return 0.0f;
  double len = states_[static_cast<size_t>(current_)].clip->length();
  // A zero-length clip has no fraction to compute: it jumps from 0 to 1 at its first Advance,
  // which lets a transition with exit time 1 leave it.
  if (len <= 0.0) return fresh_ ? 0.0f : 1.0f;
  // In a 0.5 s loop with one pass done and time_ at 0.25, this gives (0.5 + 0.25) / 0.5 = 1.5.
  return static_cast<float>((passes_ * len + time_) / len);
}

// The counter rises even when the same state is re-entered. Comparing state numbers would miss
// such a restart, and the old pass would go on firing events.
void Animator::Enter(int state) {
  current_ = state;
  time_ = 0.0;
  passes_ = 0;
  fresh_ = true;
  ++generation_;
}

void Animator::OnEnable() {
  // A current state survives disabling only when resetOnEnable is false, or when Play chose one
  // meanwhile; it then resumes from time_.
  if (current_ < 0 && default_ >= 0) Enter(default_);
  if (current_ >= 0) ApplyPose(static_cast<float>(time_));
}

void Animator::OnDisable() {
  // Needed even when the state is kept: a callback may disable and re-enable the animator, and the
  // active check alone would not notice.
  ++generation_;
  if (resetOnEnable) current_ = -1;
}

void Animator::Update() {
  if (current_ < 0) {
    if (default_ < 0) return;
    Enter(default_);
  }
  // Transitions go first, so a newly entered state receives this frame's time and speed. The state
  // reference below must be taken after this call.
  TakeTransitions();
  const State& s = states_[static_cast<size_t>(current_)];
  const Time& clock = engine().time();
  double dt =
      updateMode == AnimatorUpdateMode::kRealTime ? clock.unscaledDeltaTime() : clock.deltaTime();
  double rate = static_cast<double>(speed) * s.settings.speed;
  if (!s.settings.speedParameter.empty()) rate *= GetFloat(s.settings.speedParameter);
  // Rates multiply: 1 * 2 * 0.5 runs at normal speed. At rate 0 the call still matters, because it
  // rewrites the pose and fires the time-0 events of a fresh state.
  Advance(dt * std::max(0.0, rate));
}

// ---- transitions
// ----------------------------------------------------------------------------------

bool Animator::Holds(const Condition& c) const {
  const Param* p = FindParam(c.parameter);
  // A missing parameter or one of the wrong type fails every kind of test, including kIsFalse and
  // kNotEquals.
  if (!p) return false;
  switch (c.kind) {
    case Condition::Kind::kTrigger:
      return p->type == ParamType::kTrigger && p->value != 0.0f;
    case Condition::Kind::kIsTrue:
      return p->type == ParamType::kBool && p->value != 0.0f;
    case Condition::Kind::kIsFalse:
      return p->type == ParamType::kBool && p->value == 0.0f;
    default:
      break;
  }
  if (p->type != ParamType::kFloat && p->type != ParamType::kInt) return false;
  switch (c.kind) {
    case Condition::Kind::kGreater:
      return p->value > c.threshold;
    case Condition::Kind::kLess:
      return p->value < c.threshold;
    case Condition::Kind::kEquals:
      return p->value == c.threshold;
    case Condition::Kind::kNotEquals:
      return p->value != c.threshold;
    default:
      return false;
  }
}

bool Animator::Ready(const Transition& t) const {
  // Without this, an any-state transition whose conditions stay true would restart its target
  // every frame. A transition added from a state to itself has from >= 0 and is not held back.
  if (t.from < 0 && t.to == current_ && !t.settings.canTransitionToSelf) return false;
  for (const Condition& c : t.settings.conditions) {
    if (!Holds(c)) return false;
  }
  if (t.from >= 0 && t.settings.hasExitTime) {
    // fresh_ guarantees at least one Advance before leaving, even with exitTime 0. The slack
    // accepts a time that rounding left just short of the mark.
    return !fresh_ && normalizedTime() + kTimeEpsilon >= t.settings.exitTime;
  }
  return true;
}

void Animator::TakeTransitions() {
  // Any-state transitions win over the current state's own, like in popular engines.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Transition& t : transitions_) {
      bool candidate = pass == 0 ? t.from < 0 : t.from == current_;
      if (!candidate || !Ready(t)) continue;
      for (const Condition& c : t.settings.conditions) {
        // Triggers are cleared only once the whole transition is ready, so a failed attempt uses
        // none up. FindParam cannot return null here, as Ready has just found each trigger set.
        if (c.kind == Condition::Kind::kTrigger) FindParam(c.parameter)->value = 0.0f;
      }
      Enter(t.to);
      // Stopping here keeps to one transition per frame; going on would test the rest against the
      // new current_.
      return;
    }
  }
}

// ---- clip time, pose and events
// -------------------------------------------------------------------

bool Animator::StillRunning(uint64_t generation) const {
  return generation == generation_ && isActiveAndEnabled();
}

void Animator::Advance(double delta) {
  const int state = current_;
  // The state owns its clip for good (states are never removed), so a plain pointer serves
  // while only the pose is written. An event may do anything, so a clip with events is also held
  // here for as long as they run.
  const AnimClip* clip = states_[static_cast<size_t>(state)].clip.get();
  std::shared_ptr<const AnimClip> held;
  if (!clip->events().empty()) held = states_[static_cast<size_t>(state)].clip;
  // A zero-length clip never loops: subtracting 0 would not bring end down.
  const bool loop = states_[static_cast<size_t>(state)].settings.loop && clip->length() > 0.0f;
  const double len = clip->length();
  const uint64_t generation = generation_;
  const double from = time_;
  // Read before clearing: it makes the first event range include time 0, while IsPlaying and Ready
  // must see the state as started.
  const bool fromStart = fresh_;
  fresh_ = false;

  double end = time_ + delta;
  int wraps = 0;
  if (!loop) {
    // Snapping to the exact length makes normalizedTime 1. Once there, later calls have from ==
    // end == len, so the final events do not repeat.
    if (end >= len - kTimeEpsilon) end = len;
  } else {
    // With len 0.5, time_ 0.4 and delta 0.7, end goes 1.1, 0.6, 0.1 and wraps is 2. The ranges
    // fired below are then 0.4 to 0.5, 0 to 0.5 and 0 to 0.1.
    while (end >= len - kTimeEpsilon && wraps < kMaxPassesPerFrame) {
      end -= len;
      ++wraps;
    }
    // Past the cap, whole passes left over are dropped: they fire nothing and are not added to
    // passes_. With len 0.01 and delta 0.255 from 0, 16 passes leave 0.095, which folds to about
    // 0.005.
    if (end >= len) end = std::fmod(end, len);
    // Wrapping within the slack can leave end just below zero.
    end = std::max(0.0, end);
  }
  // Every piece of state is final before the first callback runs.
  time_ = end;
  passes_ += wraps;
  ApplyPose(static_cast<float>(end));
  // The running check is needed before any event too, since an active track may have switched this
  // animator off while the pose was written.
  if (!held || !StillRunning(generation)) return;  // no events to fire

  double lo = from;
  bool start = fromStart;
  for (int i = 0; i < wraps; ++i) {
    if (!FireEvents(*clip, lo, len, start)) return;
    lo = 0.0;
    // Later passes include time 0. If a wrap lands exactly on 0, those events fire now, and the
    // next frame, no longer fresh, skips them.
    start = true;
  }
  FireEvents(*clip, lo, end, start);
}

bool Animator::FireEvents(const AnimClip& clip, double lo, double hi, bool fromStart) {
  const uint64_t generation = generation_;
  for (const AnimEvent& e : clip.events()) {
    double t = e.time;
    // An event at 0.1 fires in a frame ending at 0.099995, being within the slack of hi. The next
    // frame starts from that lo, and the same slack excludes it.
    bool after = fromStart ? t >= lo - kTimeEpsilon : t > lo + kTimeEpsilon;
    if (!after) continue;
    // Events are sorted by time, so none after this one can be in range.
    if (t > hi + kTimeEpsilon) break;
    if (e.callback) e.callback();
    if (!StillRunning(generation)) return false;
  }
  return true;
}

void Animator::ApplyPose(float time) {
  // Needs current_ >= 0. The index is read once, so every track written comes from the same state
  // even if showing an object changes current_.
  const size_t state = static_cast<size_t>(current_);
  // Not held: writing the pose runs no clip code, and the state keeps its clip (see Advance).
  const AnimClip* clip = states_[state].clip.get();
  const std::vector<AnimTrack>& tracks = clip->tracks();
  for (size_t i = 0; i < tracks.size(); ++i) {
    const AnimTrack& track = tracks[i];
    // By index each time: showing or hiding an object may run code that adds states.
    Transform* target = TargetOf(states_[state], i, track.path);
    AlphaControl* alpha = nullptr;
    if (target && track.property == AnimProperty::kAlpha) {
      ResolvedPath& resolved = states_[state].targets[i];
      const uint64_t version = target->gameObject().componentsVersion();
      // A null result is remembered as well, so a target without the control is searched again
      // only when its components change.
      if (resolved.alphaOf != target || resolved.alphaVersion != version) {
        resolved.alphaOf = target;
        resolved.alphaVersion = version;
        resolved.alpha = target->gameObject().GetComponent<AlphaControl>();
      }
      alpha = resolved.alpha;
    }
    const bool gone = !target || target->gameObject().destroyed();
    bool missing = gone || (track.property == AnimProperty::kAlpha && !alpha);
    if (missing) {
      // The flag is never cleared, so each track reports at most once. The track is still tried on
      // later poses and works once its target appears.
      if (!states_[state].reportedMissing[i]) {
        states_[state].reportedMissing[i] = true;
        engine().ReportError("animator on '" + gameObject().name + "', state '" +
                             states_[state].name + "': no " +
                             (gone ? "object at '" : "alpha control on '") + track.path + "'");
      }
      continue;
    }
    Vec2 v = track.Sample(time);
    switch (track.property) {
      case AnimProperty::kPosition:
        target->localPosition = v;
        break;
      case AnimProperty::kScale:
        target->localScale = v;
        break;
      case AnimProperty::kRotation:
        target->localRotation = v.x;
        break;
      case AnimProperty::kAlpha:
        alpha->SetAlpha(v.x);
        break;
      case AnimProperty::kActive:
        target->gameObject().SetActive(v.x > 0.5f);
        break;
    }
  }
}

Transform* Animator::TargetOf(State& state, size_t track, const std::string& path) {
  if (path.empty()) return &transform();
  ResolvedPath& resolved = state.targets[track];
  const uint64_t version = transform().subtreeVersion();
  // A lookup is reused only if the subtree version matches and every name on the chain still
  // equals its path segment.
  if (resolved.version == version && resolved.depth > 0) {
    // The objects are alive (freeing one below this object changes its version); a renamed
    // one sends the track back to a full look-up.
    std::string_view rest = path;
    bool same = true;
    for (int k = 0; k < resolved.depth && same; ++k) {
      // For "a/b" the first step cuts "a" and leaves "b"; the last step takes all that remains.
      const size_t slash = k + 1 == resolved.depth ? std::string_view::npos : rest.find('/');
      const std::string& name = resolved.chain[k]->gameObject().name;
      const std::string_view segment = rest.substr(0, slash);
      same = name.size() == segment.size() && name == segment;
      if (slash != std::string_view::npos) rest.remove_prefix(slash + 1);
    }
    if (same) return resolved.chain[resolved.depth - 1];
  }
  resolved.version = version;
  // Cleared first, so a failed Find leaves nothing remembered and the path is looked up again at
  // the next pose.
  resolved.depth = 0;
  Transform* target = transform().Find(path);
  if (!target) return nullptr;
  int depth = 0;
  for (const Transform* t = target; t && t != &transform(); t = t->parent()) ++depth;
  // The chain must have one object per segment: "a/b" has one slash and needs depth 2. Otherwise
  // the name check above could not line up, so the target is returned without being remembered.
  if (depth > ResolvedPath::kMaxDepth ||
      depth != static_cast<int>(std::count(path.begin(), path.end(), '/')) + 1) {
    return target;
  }
  resolved.depth = depth;
  // Filled from the target upwards: for depth 2, chain[1] is the target and chain[0] its parent.
  for (Transform* t = target; depth > 0; t = t->parent()) resolved.chain[--depth] = t;
  return target;
}

void Animator::ReportOnce(const std::string& what) {
  // Compares the full text, so errors repeated every frame reach the engine once per animator,
  // while another name or type makes a new report.
  if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
  reported_.push_back(what);
  engine().ReportError(what);
}

}  // namespace engine

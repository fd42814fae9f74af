/*
 * Drives coroutines from wait to wait. Start runs a routine to its first co_await, which leaves
 * the wait in the promise; Arm turns that into a target time and frame stamp, and Tick resumes the
 * entries that Ready accepts. Stopping only marks entries dead, and Purge destroys their frames
 * once no resume is on the call stack.
 */
#include "engine/scene/routine.h"

#include <algorithm>

#include "engine/core/time.h"

namespace engine {
namespace {
// Headless frames add up 1/60 s steps; a wait of exactly N frames must not slip by one.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_) {
    if (e.handle) e.handle.destroy();
  }
}

void RoutineScheduler::Arm(Entry& e) {
  const RoutineWait& w = e.handle.promise().wait;
  e.frame = time_.frameCount();
  switch (w.kind) {
    case RoutineWait::Kind::kGameSeconds:
      // The target is absolute: a 0.5 s wait begun at game time 10.0 ends at 10.5.
      e.target = time_.time() + w.seconds;
      break;
    case RoutineWait::Kind::kRealSeconds:
      e.target = time_.realtimeSinceStartup() + w.seconds;
      break;
    default:
      e.target = 0.0;
      break;
  }
}

bool RoutineScheduler::Ready(const Entry& e) const {
  const RoutineWait& w = e.handle.promise().wait;
  switch (w.kind) {
    case RoutineWait::Kind::kNone:
      return true;
    case RoutineWait::Kind::kGameSeconds:
      // The frame test makes even a zero-second wait last until the next frame. With the epsilon,
      // a clock at 0.4999999 already meets a target of 0.5.
      return time_.frameCount() > e.frame && time_.time() + kTimeEpsilon >= e.target;
    case RoutineWait::Kind::kRealSeconds:
      return time_.frameCount() > e.frame &&
             time_.realtimeSinceStartup() + kTimeEpsilon >= e.target;
    case RoutineWait::Kind::kNextFrame:
      return time_.frameCount() > e.frame;
    case RoutineWait::Kind::kUntil:
      // An empty condition counts as met, so it waits just one frame.
      return time_.frameCount() > e.frame && (!w.until || w.until());
  }
  return true;
}

void RoutineScheduler::ResumeEntry(size_t index) {
  // Copy the handle: the resumed code may start routines and reallocate the list.
  Routine::Handle h = entries_[index].handle;
  h.promise().wait = {};
  // A counter rather than a flag, because a resumed routine may start another: when the inner
  // resume ends, Purge must still be held off for the outer one.
  ++ticking_;
  h.resume();
  --ticking_;
  // Looked up again because the list may have been reallocated. The index still holds, since
  // nothing is erased while ticking_ is above zero.
  Entry& e = entries_[index];
  if (h.done()) {
    e.dead = true;
  } else if (!e.dead) {
    Arm(e);
  }
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  uint64_t id = nextId_++;
  entries_.push_back({id, owner, h, 0.0, time_.frameCount(), false});
  ResumeEntry(entries_.size() - 1);
  // Routines started inside the first run are appended behind this one, so the last entry may
  // belong to another id.
  const Entry& e = entries_.back().id == id
                       ? entries_.back()
                       : *std::find_if(entries_.begin(), entries_.end(),
                                       [id](const Entry& x) { return x.id == id; });
  if (e.dead) {
    if (ticking_ == 0) Purge();
    return {};
  }
  return {id};
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& e : entries_) {
    if (e.id == id.value) e.dead = true;
  }
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto& e : entries_) {
    // Only marked, since the caller may be the very routine being stopped and its frame is still
    // executing.
    if (e.owner == owner) e.dead = true;
  }
}

void RoutineScheduler::Tick() {
  // Routines started during this tick have already run to their first wait; they are checked
  // against the frame stamp, so none resumes twice in one frame.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].dead || !Ready(entries_[i])) continue;
    ResumeEntry(i);
  }
  Purge();
}

void RoutineScheduler::Purge() {
  if (ticking_ > 0) return;
  std::erase_if(entries_, [](Entry& e) {
    if (!e.dead) return false;
    e.handle.destroy();
    return true;
  });
}

int RoutineScheduler::CountAlive(const Component* owner) const {
  int n = 0;
  for (const auto& e : entries_) {
    if (!e.dead && (!owner || e.owner == owner)) ++n;
  }
  return n;
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  for (const auto& e : entries_) {
    if (e.id == id.value) return !e.dead;
  }
  return false;
}

}  // namespace engine

// Resumable routines on C++20 coroutines. A routine belongs to the component that started it and
// dies with it (destroyed, deactivated or disabled). Write `co_await WaitSeconds(1.0f);` as a
// statement of its own, take routine parameters by value, and never make a capturing lambda a
// coroutine.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { kNone, kGameSeconds, kRealSeconds, kNextFrame, kUntil };
  Kind kind = Kind::kNone;
  double seconds = 0.0;         // length of the wait, as asked
  std::function<bool()> until;  // kUntil: resume once this returns true
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Hands the coroutine frame to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

namespace detail {
struct WaitAwaitable {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` of game time (stands still while the time scale is 0).
inline detail::WaitAwaitable WaitSeconds(float seconds) {
  return {{RoutineWait::Kind::kGameSeconds, static_cast<double>(seconds), {}}};
}
/// Waits `seconds` of real (unscaled) time.
inline detail::WaitAwaitable WaitRealtime(float seconds) {
  return {{RoutineWait::Kind::kRealSeconds, static_cast<double>(seconds), {}}};
}
/// Waits until the next frame.
inline detail::WaitAwaitable NextFrame() {
  return {{RoutineWait::Kind::kNextFrame, 0.0, {}}};
}
/// Waits until `condition` holds, checked once per frame. The callable must not capture
/// anything that dies before the routine. Build a capturing condition in a statement of its own
/// and `co_await WaitUntil(condition)` on the named function: GCC 12 destroys a capturing lambda
/// written inside the co_await expression twice.
inline detail::WaitAwaitable WaitUntil(std::function<bool()> condition) {
  return {{RoutineWait::Kind::kUntil, 0.0, std::move(condition)}};
}

/// Names a started routine so that it can be stopped; 0 is "none".
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

class Component;
class Time;

/// Owns every running coroutine frame. Frames are destroyed after the tick, never inside a resume.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs `routine` at once up to its first wait; returns its id (0 when it finished at once).
  RoutineId Start(Component* owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Component* owner);
  /// Resumes every routine whose wait is over. Called once per frame.
  void Tick();
  /// Destroys the frames of stopped or finished routines.
  void Purge();
  /// Number of live (not stopped, not finished) routines; `owner` null counts all.
  int CountAlive(const Component* owner = nullptr) const;
  bool IsRunning(RoutineId id) const;

 private:
  struct Entry {
    uint64_t id;
    Component* owner;
    Routine::Handle handle;
    double target;  // game or real time at which a timed wait ends
    long frame;     // frame in which the wait began
    bool dead;
  };
  void Arm(Entry& e);
  bool Ready(const Entry& e) const;
  void ResumeEntry(size_t index);

  const Time& time_;
  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
  int ticking_ = 0;
};

}  // namespace engine

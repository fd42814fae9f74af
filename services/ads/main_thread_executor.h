// Hands work from SDK threads to the main thread. Any thread may Post an action; the main thread
// runs the queued actions once per frame with Drain. Actions run exactly once, in the order they
// were posted (so one producer's actions keep their order), on the thread that created the
// executor. The queue is bounded: a producer gone wrong cannot grow it without limit, and the
// actions it could not take are counted for the owner to report.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Brackwyn {

class MainThreadExecutor {
 public:
  using Action = std::function<void()>;
  /// Most actions waiting at once; further posts are dropped (and counted) until a Drain.
  static constexpr size_t kMaxPending = 65536;

  /// The creating thread becomes the main thread.
  MainThreadExecutor();
  MainThreadExecutor(const MainThreadExecutor&) = delete;
  MainThreadExecutor& operator=(const MainThreadExecutor&) = delete;

  /// Queues `action` to run on the main thread at the next Drain, or drops it when kMaxPending
  /// are waiting. Safe from any thread.
  void Post(Action action);
  /// Main thread only: runs every action queued before the call, in order. Actions posted while
  /// it runs (also by the actions themselves) wait for the next Drain, so one frame never runs
  /// an unbounded chain. Returns how many ran.
  size_t Drain();
  /// Actions waiting for the next Drain. Safe from any thread.
  size_t pending() const;
  /// Actions dropped because the queue was full since the last call; resets the count. Safe
  /// from any thread.
  size_t TakeDropped();
  /// Drops every waiting action without running it (the owner is going away).
  void Discard();
  bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

 private:
  const std::thread::id mainThread_;
  mutable std::mutex mutex_;
  std::vector<Action> queue_;
  size_t dropped_ = 0;
  std::vector<Action> running_;  // main thread only; kept to reuse its storage
  bool draining_ = false;        // main thread only
};

}  // namespace Brackwyn

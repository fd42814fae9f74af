/*
 * Collects actions from any thread in a locked queue and runs them in posting order when Drain is
 * called on the thread that built the object. Drain swaps the batch out first, so work posted
 * meanwhile waits for the next call.
 */
#include "services/ads/main_thread_executor.h"

#include <cassert>
#include <utility>

namespace Brackwyn {

MainThreadExecutor::MainThreadExecutor() : mainThread_(std::this_thread::get_id()) {}

void MainThreadExecutor::Post(Action action) {
  assert(action && "MainThreadExecutor::Post needs a callable action.");
  std::lock_guard lock(mutex_);
  // A full queue turns away the new action and keeps the older ones; TakeDropped returns the
  // number lost and resets it.
  if (queue_.size() >= kMaxPending) {
    ++dropped_;
    return;
  }
  queue_.push_back(std::move(action));
}

size_t MainThreadExecutor::TakeDropped() {
  std::lock_guard lock(mutex_);
  return std::exchange(dropped_, 0);
}

size_t MainThreadExecutor::Drain() {
  assert(IsMainThread() && "MainThreadExecutor::Drain must run on the thread that created it.");
  assert(!draining_ && "MainThreadExecutor::Drain must not be called from one of its actions.");
  draining_ = true;
  {
    std::lock_guard lock(mutex_);
    running_.swap(queue_);
  }
  // Run outside the lock: an action may post more work, and producers must never wait for it.
  size_t count = running_.size();
  for (Action& action : running_) action();
  running_.clear();
  draining_ = false;
  return count;
}

size_t MainThreadExecutor::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void MainThreadExecutor::Discard() {
  // Outlives the lock, so destructors of captured objects run without holding it.
  std::vector<Action> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(queue_);
  }
}

}  // namespace Brackwyn

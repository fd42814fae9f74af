// The threads on which a local service completes its asynchronous calls, as a real SDK would on
// threads of its own. Joined by WaitForAll (and on destruction), never detached. Where there are
// no threads, a completion runs before Run returns.
#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/threads.h"

namespace sdk {

class CompletionThreads {
 public:
  CompletionThreads() = default;
  CompletionThreads(const CompletionThreads&) = delete;
  CompletionThreads& operator=(const CompletionThreads&) = delete;
  ~CompletionThreads() { WaitForAll(); }

  /// Runs `work` on a new thread; with `waitHere` the call returns only once it has finished.
  void Run(std::function<void()> work, bool waitHere) {
    if (!engine::kThreadsAvailable) {
      // No threads here (the browser): the completion runs at once, as a joined thread would.
      work();
      return;
    }
    std::thread worker(std::move(work));
    if (waitHere) {
      worker.join();
      return;
    }
    std::lock_guard lock(mutex_);
    threads_.push_back(std::move(worker));
  }

  /// Joins every thread started so far, including ones that a completion itself started.
  void WaitForAll() {
    for (;;) {
      std::vector<std::thread> threads;
      {
        std::lock_guard lock(mutex_);
        if (threads_.empty()) return;
        threads.swap(threads_);
      }
      for (std::thread& t : threads) {
        if (t.joinable()) t.join();
      }
    }
  }

 private:
  std::mutex mutex_;  // guards threads_
  std::vector<std::thread> threads_;
};

}  // namespace sdk

// A multicast callback list for the ads manager's public events: any number of subscribers, each
// removed by the handle it got. Main thread only.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Brackwyn {

template <class Callback>
class CallbackList;

template <class... Args>
class CallbackList<std::function<void(Args...)>> {
 public:
  using Callback = std::function<void(Args...)>;

  /// Subscribes `callback`; returns the handle for Remove (never 0).
  int Add(Callback callback) {
    entries_.push_back({nextHandle_, std::move(callback)});
    return nextHandle_++;
  }
  /// Unsubscribes; an unknown handle does nothing.
  void Remove(int handle) {
    std::erase_if(entries_, [handle](const Entry& e) { return e.handle == handle; });
  }
  bool HasSubscribers() const { return !entries_.empty(); }
  /// Calls the subscribers present when the call starts, in subscription order; one that is
  /// removed by an earlier one during the call is still called (as with a delegate's
  /// invocation list), so a subscriber may unsubscribe itself safely.
  void Invoke(Args... args) const {
    if (entries_.empty()) return;
    auto snapshot = entries_;
    for (auto& e : snapshot) e.fn(args...);
  }
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    int handle;
    Callback fn;
  };
  std::vector<Entry> entries_;
  int nextHandle_ = 1;
};

}  // namespace Brackwyn

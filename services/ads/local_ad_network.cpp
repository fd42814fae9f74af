// Sections: the core (timed queue, worker, fill decisions, screen state) · banner view ·
// full-screen ads · the network's operations.
#include "services/ads/local_ad_network.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/random.h"
#include "engine/platform/threads.h"

namespace Brackwyn {

namespace {
constexpr int kErrorNoFill = 3;
constexpr int kErrorNotReady = 4;
constexpr int kErrorAlreadyShowing = 5;
}  // namespace

// ---- the core ----------------------------------------------------------------------------------

/// The part of a full-screen ad the core needs once the ad is on screen.
class LocalFullScreenHooks {
 public:
  virtual ~LocalFullScreenHooks() = default;
  /// Worker: the close button was pressed.
  virtual void Dismiss() = 0;
};

struct LocalAdNetwork::Core {
  using Task = std::function<void()>;

  explicit Core(LocalAdNetworkSettings s) : settings(Sane(s)), random(s.seed) {}

  /// Most tasks one OnFrame runs; the rest wait for the next frame. Far above what a frame of
  /// real traffic queues, it only stops a task that keeps itself due from holding the frame.
  static constexpr int kMaxTasksPerFrame = 10000;

  // Tiny positive timings become the smallest the network takes: a banner that reloads every
  // 1e-20 s would be due again the moment it ran.
  static LocalAdNetworkSettings Sane(LocalAdNetworkSettings s) {
    // Written as a negated comparison so that NaN counts as negative and becomes 0. Zero itself is
    // kept, because it means no delay, or no reload for the banner. With a minimum of 0.01, -3
    // gives 0, 0 stays 0 and 0.001 gives 0.01.
    auto atLeast = [](double& v, double min) {
      if (!(v >= 0.0)) v = 0.0;
      if (v > 0.0 && v < min) v = min;
    };
    atLeast(s.latencySeconds, LocalAdNetworkSettings::kMinLatencySeconds);
    atLeast(s.closeDelaySeconds, LocalAdNetworkSettings::kMinCloseDelaySeconds);
    atLeast(s.bannerRefreshSeconds, LocalAdNetworkSettings::kMinBannerRefreshSeconds);
    return s;
  }

  const LocalAdNetworkSettings settings;

  // Timed queue. Tasks with the same due time run in the order they were scheduled.
  std::mutex mutex;
  std::condition_variable workCv;
  std::condition_variable doneCv;
  std::multimap<double, Task> tasks;
  // Moves only in Advance, so it stands still while a drain runs and the tasks of one frame see
  // the same time.
  double clock = 0.0;
  bool draining = false;
  int drainBudget = 0;  // tasks the current drain may still run
  bool stopping = false;
  std::thread worker;

  // Worker only.
  engine::Random random;  // the engine's draws: a seed fills the same requests everywhere
  size_t nextHouseAd = 0;

  // Screen state, shared by the main thread and the worker.
  mutable std::mutex screenMutex;
  LocalAdDisplayState display;
  const void* bannerOwner = nullptr;
  // Set and cleared together with display.fullScreen, under the same lock. This reference keeps
  // the ad alive while it is on screen, even if the game lets go of its own pointer.
  std::shared_ptr<LocalFullScreenHooks> displayedAd;
  int screenWidth = 1080;
  int screenHeight = 1920;
  float screenDpi = 160.0f;
  sdk::RequestConfiguration configuration;
  LocalAdImpressions impressions;

  // Under screenMutex.
  void CountImpression(LocalAdKind kind) {
    switch (kind) {
      case LocalAdKind::kInterstitial:
        ++impressions.interstitial;
        break;
      case LocalAdKind::kRewarded:
        ++impressions.rewarded;
        break;
      case LocalAdKind::kRewardedInterstitial:
        ++impressions.rewardedInterstitial;
        break;
      case LocalAdKind::kAppOpen:
        ++impressions.appOpen;
        break;
      case LocalAdKind::kNone:
        break;
    }
  }

  // Call with mutex held. The map is ordered by due time, so looking at the first entry is enough.
  bool HasDueTask() const { return !tasks.empty() && tasks.begin()->first <= clock; }

  // Adds a task but does not wake the worker; only Advance starts a drain. A task with zero delay
  // that is scheduled during a drain is already due and runs in that drain, budget permitting,
  // otherwise it waits for the next frame. After Stop has begun, new tasks are discarded.
  void Schedule(double delaySeconds, Task task) {
    std::lock_guard lock(mutex);
    if (stopping) return;
    // At a clock of 1e15 neighbouring doubles are 0.125 apart, so adding 0.01 rounds back to 1e15.
    // The step below then makes the task due at 1e15 + 0.125 instead of at once.
    double due = clock + std::max(0.0, delaySeconds);
    // A delay too small to move a large clock must still be in the future.
    if (delaySeconds > 0.0 && due <= clock) due = std::nextafter(clock, HUGE_VAL);
    tasks.emplace(due, std::move(task));
  }

  double Now() {
    std::lock_guard lock(mutex);
    return clock;
  }

  void RunWorker() {
    std::unique_lock lock(mutex);
    for (;;) {
      workCv.wait(lock, [this] { return stopping || (draining && HasDueTask()); });
      if (stopping) return;
      RunFirstTask(lock);
    }
  }

  // Runs the first due task with `lock` released, and ends the drain when its budget is spent
  // or nothing more is due. Called and returns with `lock` held.
  void RunFirstTask(std::unique_lock<std::mutex>& lock) {
    auto it = tasks.begin();
    Task task = std::move(it->second);
    tasks.erase(it);
    lock.unlock();
    task();
    task = nullptr;  // release captured ads outside the lock
    lock.lock();
    if (--drainBudget <= 0 || !HasDueTask()) {
      draining = false;
      doneCv.notify_all();
    }
  }

  void Advance(double now) {
    std::unique_lock lock(mutex);
    clock = std::max(clock, now);
    if (stopping || !HasDueTask()) return;
    draining = true;
    drainBudget = kMaxTasksPerFrame;
    if (!worker.joinable()) {
      // No threads here (the browser): the caller's thread is the worker.
      while (draining && !stopping) RunFirstTask(lock);
      return;
    }
    workCv.notify_one();
    doneCv.wait(lock, [this] { return !draining || stopping; });
  }

  // The order matters: the flag is set under the lock so the worker cannot miss it between testing
  // its condition and going to sleep, and the join comes before the queue is emptied so that no
  // task is still running. A task already started finishes first; the rest never run.
  void Stop() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    workCv.notify_all();
    doneCv.notify_all();
    if (worker.joinable()) worker.join();
    // Takes the leftover tasks out of the queue so that their captured ads and callbacks are
    // destroyed after both locks below have been released.
    std::multimap<double, Task> dropped;
    {
      std::lock_guard lock(mutex);
      dropped.swap(tasks);
    }
    std::lock_guard lock(screenMutex);
    displayedAd.reset();
  }

  // Worker: one fill decision, then the house ad to serve.
  bool DecideFill() {
    return random.Chance(static_cast<float>(std::clamp(settings.fillRate, 0.0, 1.0)));
  }
  const HouseAd* NextHouseAd() {
    const std::span<const HouseAd> ads = settings.houseAds;
    const HouseAd* ad = ads.empty() ? &LadderHouseAd() : &ads[nextHouseAd % ads.size()];
    ++nextHouseAd;
    return ad;
  }

  // Call with screenMutex held. At 320 dpi, 50 points are 100 pixels.
  float PointsToPixels(int points) const { return static_cast<float>(points) * screenDpi / 160.0f; }
};

namespace {

sdk::AdError NoFill() {
  return {kErrorNoFill, "No fill."};
}

// ---- banner view -------------------------------------------------------------------------------

class LocalBannerView : public sdk::BannerView,
                        public std::enable_shared_from_this<LocalBannerView> {
 public:
  LocalBannerView(std::weak_ptr<LocalAdNetwork::Core> core, sdk::AdSize size,
                  sdk::AdPosition position)
      : core_(std::move(core)), size_(size), position_(position) {}

  void LoadAd(const sdk::AdRequest& request) override {
    (void)request;
    auto core = core_.lock();
    if (!core || destroyed_) return;
    // The task owns a reference to the view, so the view lives until its answer even if the game
    // drops it. This needs the view to be held by a shared_ptr, as CreateBannerView makes it.
    core->Schedule(core->settings.latencySeconds, [self = shared_from_this()] { self->Answer(); });
  }

  void Show() override {
    // Remembered even when no ad has loaded yet; Answer then puts the view on screen as soon as a
    // load is filled.
    wantShown_ = true;
    if (ad_.load()) Put(true);
  }

  void Hide() override {
    wantShown_ = false;
    Put(false);
  }

  void Destroy() override {
    // Set before the view is taken off. If an answer on the worker is about to show the view, Put
    // sees the flag under the screen lock and refuses, so the banner cannot come back. Later
    // answers return early, which also ends the reload chain.
    destroyed_ = true;
    OnBannerAdLoaded.Clear();
    OnBannerAdLoadFailed.Clear();
    OnAdFullScreenContentOpened.Clear();
    OnAdFullScreenContentClosed.Clear();
    OnAdPaid.Clear();
    Put(false);
  }

  float GetHeightInPixels() const override {
    auto core = core_.lock();
    // Once the network is gone there is no screen density to convert with, so the height is 0.
    // Otherwise it is the size given at creation, whether or not the banner is visible.
    if (!core) return 0.0f;
    std::lock_guard lock(core->screenMutex);
    return core->PointsToPixels(size_.height);
  }

 private:
  // Worker: the answer to a load or to the view's own reload.
  void Answer() {
    auto core = core_.lock();
    if (!core || destroyed_) return;
    if (core->DecideFill()) {
      // Replaced only on a fill. When a reload fails, the previous ad stays and remains on screen.
      ad_ = core->NextHouseAd();
      ++fills_;
      if (wantShown_) Put(true);
      OnBannerAdLoaded.Raise();
    } else {
      OnBannerAdLoadFailed.Raise(NoFill());
    }
    // Reloads go on after a failed fill too. The next one counts from the current clock, so a long
    // pause does not pile them up: with 60 s, a jump from 10 to 300 runs one overdue reload and
    // sets the next for 360.
    if (core->settings.bannerRefreshSeconds > 0.0) {
      core->Schedule(core->settings.bannerRefreshSeconds,
                     [self = shared_from_this()] { self->Answer(); });
    }
  }

  // Puts this view on screen or takes it off (only if it is the one on screen).
  void Put(bool visible) {
    auto core = core_.lock();
    if (!core) return;
    std::lock_guard lock(core->screenMutex);
    auto& banner = core->display.banner;
    if (visible && !destroyed_) {
      const int fill = fills_.load();
      // Counts a fill once, however often the view is hidden and shown. Fill 1 shown, hidden and
      // shown again adds one impression; fill 2 adds the next.
      if (fill > 0 && fill != shownFill_) {
        shownFill_ = fill;
        ++core->impressions.banner;
      }
      // The view shown last takes over the strip from whichever view had it. The earlier view's
      // Hide or Destroy then finds another owner and leaves the strip alone. The pointer is only
      // compared, never dereferenced.
      core->bannerOwner = this;
      banner.visible = true;
      banner.anchor = position_;
      banner.size = size_;
      banner.ad = ad_.load();
    } else if (core->bannerOwner == this) {
      core->bannerOwner = nullptr;
      banner = {};
    }
  }

  std::weak_ptr<LocalAdNetwork::Core> core_;
  const sdk::AdSize size_;
  const sdk::AdPosition position_;
  std::atomic<const HouseAd*> ad_{nullptr};
  std::atomic<int> fills_{0};
  int shownFill_ = 0;  // under the core's screenMutex
  std::atomic<bool> wantShown_{false};
  std::atomic<bool> destroyed_{false};
};

// ---- full-screen ads ---------------------------------------------------------------------------

/// What the four full-screen formats share: a loaded house ad, presenting and dismissing.
template <class Base>
class LocalFullScreenAd : public Base,
                          public LocalFullScreenHooks,
                          public std::enable_shared_from_this<LocalFullScreenAd<Base>> {
 public:
  LocalFullScreenAd(std::weak_ptr<LocalAdNetwork::Core> core, LocalAdKind kind)
      : core_(std::move(core)), kind_(kind) {}

  // True from a filled load until the ad is first presented or destroyed. It does not look at
  // whether another ad occupies the screen; Present decides that.
  bool CanShowAd() const override { return !destroyed_ && ad_.load() != nullptr && !shown_; }

  void Destroy() override {
    destroyed_ = true;
    this->OnAdFullScreenContentOpened.Clear();
    this->OnAdFullScreenContentClosed.Clear();
    this->OnAdFullScreenContentFailed.Clear();
    this->OnAdImpressionRecorded.Clear();
    this->OnAdPaid.Clear();
    ClearOwnEvents();
    auto core = core_.lock();
    if (!core) return;
    std::lock_guard lock(core->screenMutex);
    // Clears the screen only if this very ad is on it, so destroying a waiting or already closed
    // ad does not remove another one. An ad destroyed while showing raises neither a reward nor a
    // closed event.
    if (core->displayedAd.get() == static_cast<LocalFullScreenHooks*>(this)) {
      core->displayedAd.reset();
      core->display.fullScreen = {};
    }
  }

  /// Worker: the load was answered with `ad`.
  void Fill(const HouseAd* ad) { ad_ = ad; }

  void Dismiss() override {
    // The ad may have been destroyed between the button press and this task. The screen state was
    // already cleared by CloseFullScreenAd, so a handler that reads it here finds no trace of this
    // ad.
    if (destroyed_) return;
    Rewarded();
    this->OnAdFullScreenContentClosed.Raise();
  }

 protected:
  virtual void ClearOwnEvents() {}
  /// Worker, just before the closed event: the user watched the ad to its close button.
  virtual void Rewarded() {}

  /// Main: answers a load request after the network's latency, filled or not as it decides.
  /// `Derived` is the concrete ad, whose own load events are raised.
  template <class Derived>
  void LoadAfterLatency() {
    auto core = core_.lock();
    if (!core || destroyed_) return;
    auto self = std::static_pointer_cast<Derived>(this->shared_from_this());
    // The core is captured weakly because the queue belongs to the core: a strong reference inside
    // a task would make the core own itself. The ad is captured strongly so that it is still there
    // to receive the answer.
    core->Schedule(core->settings.latencySeconds, [self, weak = core_] {
      auto c = weak.lock();
      if (!c || self->destroyed()) return;
      if (c->DecideFill()) {
        self->Fill(c->NextHouseAd());
        self->OnAdLoaded.Raise();
      } else {
        self->OnAdFailedToLoad.Raise(NoFill());
      }
    });
  }

  /// Main: asks the worker to put the ad on screen.
  void RequestPresent() {
    auto core = core_.lock();
    if (!core || destroyed_) return;
    // Show returns before anything is decided; the outcome arrives as an event. If Show is called
    // twice in one frame, the first request presents the ad and the second finds it already shown
    // and reports kErrorNotReady.
    core->Schedule(0.0, [self = this->shared_from_this()] { self->Present(); });
  }

  std::weak_ptr<LocalAdNetwork::Core> core_;

 private:
  // Worker.
  void Present() {
    auto core = core_.lock();
    if (!core || destroyed_) return;
    if (!CanShowAd()) {
      this->OnAdFullScreenContentFailed.Raise({kErrorNotReady, "The ad is not ready to be shown."});
      return;
    }
    const double now = core->Now();
    bool otherAdUp = false;
    {
      // Testing for another ad and claiming the screen happen under one lock, so two ads cannot
      // both find it free. The result is kept in otherAdUp and the events are raised after the
      // lock is released, because a handler that reads the display state would need the same
      // mutex.
      std::lock_guard lock(core->screenMutex);
      otherAdUp = core->display.fullScreen.visible;
      if (!otherAdUp) {
        // Presented at 12.0 with a delay of 2.0, the ad can be closed from 14.0 on. The stored
        // closeAvailable stays false; display() works it out for every copy it returns.
        core->display.fullScreen = {
            .visible = true,
            .format = kind_,
            .ad = ad_.load(),
            .shownAtSeconds = now,
            .closeAvailableAtSeconds = now + core->settings.closeDelaySeconds,
            .closeAvailable = false};
        core->displayedAd = this->shared_from_this();
        core->CountImpression(kind_);
      }
    }
    if (otherAdUp) {
      this->OnAdFullScreenContentFailed.Raise(
          {kErrorAlreadyShowing, "Another full-screen ad is already showing."});
      return;
    }
    // Set only on success. An ad refused because another one was showing keeps its load and can be
    // presented later.
    shown_ = true;  // a loaded ad is shown once
    this->OnAdFullScreenContentOpened.Raise();
    this->OnAdImpressionRecorded.Raise();
  }

  const LocalAdKind kind_;
  std::atomic<const HouseAd*> ad_{nullptr};
  std::atomic<bool> shown_{false};
  std::atomic<bool> destroyed_{false};

 protected:
  bool destroyed() const { return destroyed_; }
};

class LocalInterstitialAd : public LocalFullScreenAd<sdk::InterstitialAd> {
 public:
  explicit LocalInterstitialAd(std::weak_ptr<LocalAdNetwork::Core> core)
      : LocalFullScreenAd(std::move(core), LocalAdKind::kInterstitial) {}

  void LoadAd(const sdk::AdRequest& request) override {
    (void)request;
    LoadAfterLatency<LocalInterstitialAd>();
  }
  void Show() override { RequestPresent(); }

 protected:
  // Called from Destroy for the events the shared base does not clear itself.
  void ClearOwnEvents() override {
    OnAdLoaded.Clear();
    OnAdFailedToLoad.Clear();
  }
};

class LocalRewardedAd : public LocalFullScreenAd<sdk::RewardedAd> {
 public:
  explicit LocalRewardedAd(std::weak_ptr<LocalAdNetwork::Core> core)
      : LocalFullScreenAd(std::move(core), LocalAdKind::kRewarded) {}

  void LoadAd(const sdk::AdRequest& request) override {
    (void)request;
    LoadAfterLatency<LocalRewardedAd>();
  }
  void Show() override { RequestPresent(); }

 protected:
  void ClearOwnEvents() override {
    OnAdLoaded.Clear();
    OnAdFailedToLoad.Clear();
    OnUserEarnedReward.Clear();
  }
  // Reached only through Dismiss, so the reward depends on the close button having been pressed on
  // an ad that was not destroyed.
  void Rewarded() override { OnUserEarnedReward.Raise({"coins", 1.0}); }
};

// Has no load of its own: ScheduleCompletionLoad creates and fills it before the game receives it,
// so it can be shown straight away.
class LocalRewardedInterstitialAd : public LocalFullScreenAd<sdk::RewardedInterstitialAd> {
 public:
  explicit LocalRewardedInterstitialAd(std::weak_ptr<LocalAdNetwork::Core> core)
      : LocalFullScreenAd(std::move(core), LocalAdKind::kRewardedInterstitial) {}

  void Show(std::function<void(sdk::Reward)> onReward) override {
    // Replaces the callback of an earlier Show, so one dismissal does not reward through both.
    // With an empty callback the ad still shows and nobody is told of the reward.
    onReward_.Clear();
    if (onReward) onReward_.Subscribe(std::move(onReward));
    RequestPresent();
  }

 protected:
  void ClearOwnEvents() override { onReward_.Clear(); }
  void Rewarded() override { onReward_.Raise({"coins", 1.0}); }

 private:
  sdk::AdEvent<sdk::Reward> onReward_;
};

// Like the rewarded interstitial, it is handed over already filled. It adds no events of its own,
// so the base's empty ClearOwnEvents is enough.
class LocalAppOpenAd : public LocalFullScreenAd<sdk::AppOpenAd> {
 public:
  explicit LocalAppOpenAd(std::weak_ptr<LocalAdNetwork::Core> core)
      : LocalFullScreenAd(std::move(core), LocalAdKind::kAppOpen) {}
  void Show() override { RequestPresent(); }
};

}  // namespace

// ---- the network's operations
// --------------------------------------------------------------------

LocalAdNetwork::LocalAdNetwork(LocalAdNetworkSettings settings)
    : core_(std::make_shared<Core>(settings)) {
  if (engine::kThreadsAvailable)
    core_->worker = std::thread([core = core_.get()] { core->RunWorker(); });
}

// Ads and views the game still holds may outlive the network. Their weak pointers then no longer
// lock, and loading, showing or hiding them does nothing.
LocalAdNetwork::~LocalAdNetwork() {
  core_->Stop();
}

void LocalAdNetwork::SetRequestConfiguration(const sdk::RequestConfiguration& configuration) {
  std::lock_guard lock(core_->screenMutex);
  core_->configuration = configuration;
}

LocalAdImpressions LocalAdNetwork::impressions() const {
  std::lock_guard lock(core_->screenMutex);
  return core_->impressions;
}

sdk::RequestConfiguration LocalAdNetwork::requestConfiguration() const {
  std::lock_guard lock(core_->screenMutex);
  return core_->configuration;
}

void LocalAdNetwork::SetiOSAppPauseOnBackground(bool pause) {
  (void)pause;
}

void LocalAdNetwork::Initialize(std::function<void(const sdk::InitializationStatus&)> onComplete) {
  // Even with no delay the callback does not run inside this call: it comes from the worker during
  // a later OnFrame.
  core_->Schedule(0.0, [onComplete = std::move(onComplete)] {
    sdk::InitializationStatus status;
    status.adapterReady["local"] = true;
    if (onComplete) onComplete(status);
  });
}

std::string LocalAdNetwork::GetVersion() const {
  return "recess-local-ads 1.0";
}

sdk::AdSize LocalAdNetwork::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(
    int width) const {
  std::lock_guard lock(core_->screenMutex);
  // SetScreen keeps the density above zero, so the division holds. A 480 × 800 screen at 320 dpi
  // is 240 × 400 points, and 15 % of 400 gives a height of 60. At 400 pixels high it would be 30,
  // raised to 50.
  const float pointsPerPixel = 160.0f / core_->screenDpi;
  const int screenWidthPoints = static_cast<int>(std::lround(core_->screenWidth * pointsPerPixel));
  const float screenHeightPoints = static_cast<float>(core_->screenHeight) * pointsPerPixel;
  // As the store SDKs size it: at most 15 % of the screen height or 90 points, at least 50.
  const int height = static_cast<int>(
      std::lround(std::clamp(std::min(screenHeightPoints * 0.15f, 90.0f), 50.0f, 90.0f)));
  // Only kFullWidth is replaced by the screen's width; another width is returned unchanged, even
  // if it is wider than the screen.
  return {width == sdk::AdSize::kFullWidth ? screenWidthPoints : width, height,
          sdk::AdSize::Type::kAnchoredAdaptive};
}

std::shared_ptr<sdk::BannerView> LocalAdNetwork::CreateBannerView(const std::string& adUnitId,
                                                                  sdk::AdSize size,
                                                                  sdk::AdPosition position) {
  (void)adUnitId;
  return std::make_shared<LocalBannerView>(core_, size, position);
}

std::shared_ptr<sdk::InterstitialAd> LocalAdNetwork::CreateInterstitialAd(
    const std::string& adUnitId) {
  (void)adUnitId;
  return std::make_shared<LocalInterstitialAd>(core_);
}

std::shared_ptr<sdk::RewardedAd> LocalAdNetwork::CreateRewardedAd(const std::string& adUnitId) {
  (void)adUnitId;
  return std::make_shared<LocalRewardedAd>(core_);
}

namespace {
// Answers a load that delivers its ad through a completion callback.
template <class Local, class Ad>
void ScheduleCompletionLoad(const std::shared_ptr<LocalAdNetwork::Core>& core,
                            sdk::LoadCompletion<Ad> onComplete) {
  // Weak for the same reason as in LoadAfterLatency: the task sits in a queue that the core owns.
  std::weak_ptr<LocalAdNetwork::Core> weak = core;
  core->Schedule(core->settings.latencySeconds, [weak, onComplete = std::move(onComplete)] {
    auto c = weak.lock();
    // With no callback to answer, the task ends before the fill decision, so it uses up neither a
    // random draw nor a house ad.
    if (!c || !onComplete) return;
    if (!c->DecideFill()) return onComplete(nullptr, NoFill());
    auto ad = std::make_shared<Local>(weak);
    ad->Fill(c->NextHouseAd());
    onComplete(ad, std::nullopt);
  });
}
}  // namespace

void LocalAdNetwork::LoadRewardedInterstitialAd(
    const std::string& adUnitId, const sdk::AdRequest& request,
    sdk::LoadCompletion<sdk::RewardedInterstitialAd> onComplete) {
  (void)adUnitId;
  (void)request;
  ScheduleCompletionLoad<LocalRewardedInterstitialAd>(core_, std::move(onComplete));
}

void LocalAdNetwork::LoadAppOpenAd(const std::string& adUnitId, sdk::ScreenOrientation orientation,
                                   const sdk::AdRequest& request,
                                   sdk::LoadCompletion<sdk::AppOpenAd> onComplete) {
  (void)adUnitId;
  (void)orientation;
  (void)request;
  ScheduleCompletionLoad<LocalAppOpenAd>(core_, std::move(onComplete));
}

void LocalAdNetwork::OnFrame(double realtimeSeconds) {
  core_->Advance(realtimeSeconds);
}

void LocalAdNetwork::SetScreen(int widthPixels, int heightPixels, float dpi) {
  std::lock_guard lock(core_->screenMutex);
  // Sizes are kept at 1 or more. A density that is zero, negative or NaN fails the comparison
  // below and becomes 160, where one point is one pixel.
  core_->screenWidth = std::max(1, widthPixels);
  core_->screenHeight = std::max(1, heightPixels);
  core_->screenDpi = dpi > 0.0f ? dpi : 160.0f;
}

LocalAdDisplayState LocalAdNetwork::display() const {
  const double now = core_->Now();
  std::lock_guard lock(core_->screenMutex);
  LocalAdDisplayState state = core_->display;
  // Computed on the copy from the current clock, so the stored state needs no update when the
  // delay runs out.
  state.fullScreen.closeAvailable =
      state.fullScreen.visible && now >= state.fullScreen.closeAvailableAtSeconds;
  return state;
}

bool LocalAdNetwork::CloseFullScreenAd() {
  const double now = core_->Now();
  std::shared_ptr<LocalFullScreenHooks> ad;
  {
    std::lock_guard lock(core_->screenMutex);
    auto& shown = core_->display.fullScreen;
    // The moment of availability itself counts: with 14.0, a press at 13.9 is refused and one at
    // 14.0 is taken. A second press in the same frame finds nothing visible and returns false.
    if (!shown.visible || now < shown.closeAvailableAtSeconds || !core_->displayedAd) return false;
    shown = {};
    // Moved out so that the task below holds the ad until its closed event has been raised, while
    // the screen is already free for the next one.
    ad = std::move(core_->displayedAd);
  }
  core_->Schedule(0.0, [ad] { ad->Dismiss(); });
  return true;
}

}  // namespace Brackwyn

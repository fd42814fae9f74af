// AppOpenAdLoading: covers the first seconds of the app with a loading screen and, on every N-th
// opening (the ads manager's m_appOpenAdFrequency), uses them to show an app-open ad. The screen
// comes at every opening, due or not, so the ad never appears abruptly; the app proper starts
// (m_InitApp) only when the screen goes away.
//
// Start (once): m_StopApp runs; when app-open ads are off or the start-up check has been done this
// run, m_InitApp runs at once and nothing is shown. Otherwise the openings counter under
// PP_TIMES_OPENED is counted on and saved before any ad is asked for; on a due opening the ad is
// shown as soon as it is loaded (already, or when it arrives within 2 s of game time), and the
// screen stays up behind it until it is dismissed; otherwise the screen goes after 2 s.
//
// The manager raises no OnAppOpenAdClosed when it refuses to show the ad or the ad fails to
// present. The screen does not wait for a close that never comes: when ShowAppOpenAd() leaves
// m_appOpenShowing false (refused), or m_appOpenShowing turns false again without a close
// (failed to present), the screen is hidden and m_InitApp runs, once, as after a dismissal.
//
// From its building until m_InitApp runs, the manager's m_startUpInProgress is set: a return to
// the app during the splash or the loading screen shows no app-open ad of its own, so the start-up
// order (screen, ad on a due opening, then the menu) and the count of the opening hold whatever
// the focus does.
//
// Every subscription to the manager's events ends on every path that ends the screen, and in
// OnDestroy, so a later load or dismissal never reaches this component.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Brackwyn {

class AppOpenAdLoading : public engine::Component {
 public:
  /// Preference key of the openings counter since the last due opening (23 characters).
  static constexpr const char* PP_TIMES_OPENED = "PP_TIMES_OPENED_APPOPEN";
  /// Panel id of the loading screen this component's builder makes.
  static constexpr const char* kLoadingPanel = "loading";
  /// Game seconds the screen waits for an ad (or stays up when none is due).
  static constexpr float kWaitSeconds = 2.0f;

  // ---- scene values and state, in declaration order ------------------------------------------
  /// The loading screen, shown and hidden by activating it. Non-owning; may be null.
  engine::GameObject* m_loadingScreen = nullptr;
  /// Run first, when the component starts: hold the app back.
  std::vector<std::function<void()>> m_StopApp;
  /// Run when the start-up is done: start the app.
  std::vector<std::function<void()>> m_InitApp;
  /// The running wait routine (empty = none).
  engine::RoutineId m_waitForAppOpenAdCR{};

  /// True once m_InitApp has run.
  bool appStarted() const { return appStarted_; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Show();
  void Hide();
  engine::Routine WaitAndHide(bool isFake, bool appOpenAdLoaded);
  void OnAppOpenAdLoaded();
  void OnAppOpenAdClosed();
  /// Asks the manager to show the ad; hides at once when it refuses.
  void ShowAd();
  void RunInitApp();
  void Unsubscribe();
  void ReleaseStartUp();

  friend AppOpenAdLoading* BuildAppOpenAdLoading(engine::Engine&,
                                                 std::vector<std::function<void()>>,
                                                 std::vector<std::function<void()>>);

  int loadedHandle_ = 0;
  int closedHandle_ = 0;
  /// The ad's show has been started; the screen waits for its dismissal.
  bool awaitingClose_ = false;
  bool appStarted_ = false;
  /// This screen set the manager's m_startUpInProgress and clears it when the app starts.
  bool holdsStartUp_ = false;
};

/// Makes the start-up loading screen (panel "loading": the logo, a turning burst and the
/// translated "Loading…" over the paper background, on a canvas above the scene's) and, on an
/// inactive object, the AppOpenAdLoading that drives it, with `stopApp` and `initApp` as its action
/// lists. Activate the returned component's object to start it. Owned by the current scene.
AppOpenAdLoading* BuildAppOpenAdLoading(engine::Engine& engine,
                                        std::vector<std::function<void()>> stopApp,
                                        std::vector<std::function<void()>> initApp);

}  // namespace Brackwyn

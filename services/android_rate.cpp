/*
 * Runs the review as two asynchronous steps, request then launch, inside a coroutine that polls
 * once per frame for each answer. RateAndroid notifies the ads manager before it starts the
 * coroutine. A missing client or an error in either step ends in Fallback, which opens the store
 * page.
 */
#include "services/android_rate.h"

#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "services/ads/admob_ads_manager.h"

namespace {

/// What one asynchronous step of the review flow answered.
struct ReviewStep {
  // The callbacks set this last, because the coroutine reads the other fields as soon as it is
  // true.
  bool done = false;
  sdk::ReviewErrorCode code = sdk::ReviewErrorCode::kNoError;
  std::shared_ptr<sdk::ReviewInfo> info;
};

}  // namespace

void AndroidRate::Start() {
  if (Instance && Instance != this) {
    // A second component removes itself and leaves the first one as Instance.
    engine().Destroy(this);
    return;
  }
  Instance = this;
  if (!_reviewManager) _reviewManager = std::make_unique<sdk::LocalReviewService>();
}

void AndroidRate::OnDestroy() {
  // The test keeps a destroyed duplicate from clearing the surviving component's pointer.
  if (Instance == this) Instance = nullptr;
}

void AndroidRate::RateAndroid() {
  if (Brackwyn::AdmobAdsManager* ads = Brackwyn::AdmobAdsManager::Instance)
    ads->SetAppPausedInternally();
  if (!_reviewManager) {
    // Called before the component started: there is no client yet, so the store page it is.
    Fallback();
    return;
  }
  StartCoroutine(InitAndroidRateFlowRequestOperation());
}

engine::Routine AndroidRate::InitAndroidRateFlowRequestOperation() {
  // The callback shares ownership, so an answer that comes after the coroutine is gone still has a
  // record to write to.
  auto request = std::make_shared<ReviewStep>();
  _reviewManager->RequestReviewFlow(
      [request](sdk::ReviewErrorCode code, std::shared_ptr<sdk::ReviewInfo> info) {
        request->code = code;
        request->info = std::move(info);
        request->done = true;
      });
  while (!request->done) {
    co_await engine::NextFrame();
  }
  // An answer without an error but without info also counts as a failure, since the launch needs
  // the info.
  if (request->code != sdk::ReviewErrorCode::kNoError || !request->info) {
    engine().Log(std::string("Android Request flow operation error: ") +
                 sdk::ReviewErrorCodeName(request->code));
    Fallback();
    co_return;
  }

  co_await engine::NextFrame();
  auto launch = std::make_shared<ReviewStep>();
  _reviewManager->LaunchReviewFlow(request->info, [launch](sdk::ReviewErrorCode code) {
    launch->code = code;
    launch->done = true;
  });
  while (!launch->done) {
    co_await engine::NextFrame();
  }
  if (launch->code != sdk::ReviewErrorCode::kNoError) {
    engine().Log(std::string("Android Request launch operation error: ") +
                 sdk::ReviewErrorCodeName(launch->code));
    Fallback();
  }
}

void AndroidRate::Fallback() {
  const std::string address = androidRateUrl + engine().platform().AppIdentifier();
  if (!address.empty()) engine().platform().OpenURL(address);
}

// The rating component: one instance, the review flow's two steps, and the store page whenever
// a step fails (always on a desktop).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/platform.h"
#include "frontend/front_fixture.h"
#include "services/ads/admob_ads_manager.h"
#include "services/android_rate.h"

using testing_support::FrontTest;
using testing_support::RunFrames;

namespace {

// Joined from two parts at run time: the desktop test checks that androidRateUrl followed by the
// platform's AppIdentifier() gives exactly this text, so a change to either part fails here.
constexpr const char* kStorePage =
    "https://play.google.com/store/apps/details?id=com.recess.playground";

/// A review flow that answers each step with the code the test chose.
class ScriptedReview : public sdk::ReviewService {
 public:
  ScriptedReview(sdk::ReviewErrorCode request, sdk::ReviewErrorCode launch)
      : request_(request), launch_(launch) {}
  // Answers before it returns, so a component that launches from the callback does so within the
  // same call. Review info is handed over only with kNoError; any other code comes with null.
  void RequestReviewFlow(RequestDone done) override {
    ++requests;
    done(request_, request_ == sdk::ReviewErrorCode::kNoError ? std::make_shared<sdk::ReviewInfo>()
                                                              : nullptr);
  }
  // Notes whether the info object reached the second step, which shows the component passed on
  // what the request gave it.
  void LaunchReviewFlow(std::shared_ptr<sdk::ReviewInfo> info, LaunchDone done) override {
    ++launches;
    launchedWithInfo = info != nullptr;
    done(launch_);
  }
  int requests = 0;
  int launches = 0;
  bool launchedWithInfo = false;

 private:
  sdk::ReviewErrorCode request_;
  sdk::ReviewErrorCode launch_;
};

class AndroidRateTest : public FrontTest {};

TEST_F(AndroidRateTest, OnADesktopTheFlowFailsOnceAndTheStorePageOpens) {
  Start();
  ASSERT_NE(AndroidRate::Instance, nullptr);
  auto* ads = Brackwyn::AdmobAdsManager::Instance;
  // Cleared first, so finding it true afterwards proves that the rating call set it.
  ads->m_appPausedInternally = false;
  AndroidRate::Instance->RateAndroid();
  RunFrames(*e, 3);
  EXPECT_TRUE(ads->m_appPausedInternally);
  EXPECT_EQ(LogCount("Android Request flow operation error: NotSupported"), 1);
  EXPECT_EQ(OpenedLinks(), std::vector<std::string>{kStorePage});
  EXPECT_EQ(std::string(kStorePage),
            AndroidRate::Instance->androidRateUrl + e->platform().AppIdentifier());
}

TEST_F(AndroidRateTest, EachStepsErrorIsLoggedAndReplacedByTheStorePage) {
  using Code = sdk::ReviewErrorCode;
  struct Case {
    const char* name;
    Code request, launch;
    // The request-fails row expects 0 launches because the second step must not start without a
    // successful first one.
    const char* line;  // nullptr: no error line, no store page
    int launches;
  };
  const Case cases[] = {
      {"request fails", Code::kNetwork, Code::kNoError,
       "Android Request flow operation error: NetworkError", 0},
      {"launch fails", Code::kNoError, Code::kInternal,
       "Android Request launch operation error: InternalError", 1},
      {"both succeed", Code::kNoError, Code::kNoError, nullptr, 1},
  };
  for (const Case& c : cases) {
    // Each case boots anew: the exact counts below need a log and a list of opened links without
    // entries from the previous case.
    Boot();
    auto review = std::make_unique<ScriptedReview>(c.request, c.launch);
    // Ownership moves to the component on the next line; this plain pointer stays usable for
    // reading the counters only while the component keeps the service.
    ScriptedReview* flow = review.get();
    e->FindObjectOfType<AndroidRate>()->UseReviewService(std::move(review));
    RunFrames(*e, 1);
    AndroidRate::Instance->RateAndroid();
    RunFrames(*e, 3);
    EXPECT_EQ(flow->requests, 1) << c.name;
    EXPECT_EQ(flow->launches, c.launches) << c.name;
    // Checked only when a launch is expected, since the flag stays false if the second step never
    // runs.
    if (c.launches) {
      EXPECT_TRUE(flow->launchedWithInfo) << c.name;
    }
    if (c.line) {
      EXPECT_EQ(LogCount(c.line), 1) << c.name;
      EXPECT_EQ(OpenedLinks(), std::vector<std::string>{kStorePage}) << c.name;
    } else {
      EXPECT_TRUE(OpenedLinks().empty()) << c.name;
    }
  }
}

TEST_F(AndroidRateTest, ASecondComponentRemovesItselfAndTheFirstStays) {
  Start();
  AndroidRate* first = AndroidRate::Instance;
  ASSERT_NE(first, nullptr);
  engine::GameObject* go = e->CreateObject("AnotherRate");
  // The pointer is not followed after the frames below, because the component is gone by then; the
  // object is asked for it instead.
  auto* second = go->AddComponent<AndroidRate>();
  RunFrames(*e, 2);
  EXPECT_EQ(AndroidRate::Instance, first);
  EXPECT_EQ(go->GetComponent<AndroidRate>(), nullptr);
  (void)second;
  // It keeps working across a scene load (the boot keeps its object).
  ASSERT_TRUE(e->LoadScene(testing_support::kFrontTestScene));
  RunFrames(*e, 2);
  EXPECT_EQ(AndroidRate::Instance, first);
}

}  // namespace

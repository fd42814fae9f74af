// AndroidRate: asks the platform's in-app review flow for a rating and falls back to the game's
// own page in the store when the flow fails (always on a desktop, which has no such flow).
// Lives for the whole run; the boot keeps its object alive.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "services/sdk/review_service.h"

class AndroidRate : public engine::Component {
 public:
  /// The single rating component; null when none lives.
  static inline AndroidRate* Instance = nullptr;

  /// Review-flow client, created at start (the local one unless UseReviewService set another).
  std::unique_ptr<sdk::ReviewService> _reviewManager;
  /// Prefix of the fall-back address; the app's identifier is appended.
  std::string androidRateUrl = "https://play.google.com/store/apps/details?id=";

  /// Tells the ads manager the coming pause is ours, then runs the review flow (store page on
  /// failure).
  void RateAndroid();

  /// Replaces the review-flow client (tests, another platform). Before Start.
  void UseReviewService(std::unique_ptr<sdk::ReviewService> service) {
    _reviewManager = std::move(service);
  }

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine InitAndroidRateFlowRequestOperation();
  void Fallback();
};

// The rating component: asks the platform for a rating, falling back to the store page.
#pragma once

#include <string>

#include "engine/scene/component.h"

class AndroidRate : public engine::Component {
 public:
  /// The single rating component; null when none lives.
  static inline AndroidRate* Instance = nullptr;
  std::string androidRateUrl = "https://play.google.com/store/apps/details?id=";

  void RateAndroid();

  void Awake() override;
  void OnDestroy() override;
};

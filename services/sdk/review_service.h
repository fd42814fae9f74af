// The platform's in-app review flow, as the rating component uses it: request a review-info
// object, then launch the flow with it. Both steps complete asynchronously; completions run on
// the main thread. A platform without such a flow answers every request with an error, so the
// caller falls back to the store page.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace sdk {

/// Opaque token of one granted review request.
struct ReviewInfo {
  std::string token;
};

/// An error code of the review flow; kNoError means success. Names are written to the log.
enum class ReviewErrorCode { kNoError, kNotSupported, kPlayStoreNotFound, kNetwork, kInternal };

inline const char* ReviewErrorCodeName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::kNoError:
      return "NoError";
    case ReviewErrorCode::kNotSupported:
      return "NotSupported";
    case ReviewErrorCode::kPlayStoreNotFound:
      return "PlayStoreNotFound";
    case ReviewErrorCode::kNetwork:
      return "NetworkError";
    case ReviewErrorCode::kInternal:
      return "InternalError";
  }
  return "Unknown";
}

class ReviewService {
 public:
  using RequestDone = std::function<void(ReviewErrorCode, std::shared_ptr<ReviewInfo>)>;
  using LaunchDone = std::function<void(ReviewErrorCode)>;
  virtual ~ReviewService() = default;

  /// Asks for the flow; `done` gets the error code and, without error, the review info.
  virtual void RequestReviewFlow(RequestDone done) = 0;
  /// Launches the flow; `done` gets the error code. The platform decides whether a dialog shows.
  virtual void LaunchReviewFlow(std::shared_ptr<ReviewInfo> info, LaunchDone done) = 0;
};

/// The desktop's review service: there is no in-app review, so every request answers
/// kNotSupported at once.
class LocalReviewService : public ReviewService {
 public:
  void RequestReviewFlow(RequestDone done) override {
    done(ReviewErrorCode::kNotSupported, nullptr);
  }
  void LaunchReviewFlow(std::shared_ptr<ReviewInfo>, LaunchDone done) override {
    done(ReviewErrorCode::kNotSupported);
  }
};

}  // namespace sdk

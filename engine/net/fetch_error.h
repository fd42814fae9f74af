// Why a download or an image fetch failed. Failures are expected outcomes of talking to a server
// we do not control, so they travel as values, never as exceptions.
#pragma once

namespace engine {

enum class FetchError {
  kNone,
  /// Refused before any network use: bad syntax, or a scheme other than http/https (also a
  /// redirect that tried to switch to such a scheme).
  kRefusedUrl,
  /// Name lookup, connection, TLS or transfer failure (also a body cut short).
  kNetwork,
  /// The server answered with a status other than 2xx.
  kHttpStatus,
  /// The declared or received body (or the header block) is larger than the cap.
  kTooLarge,
  /// The total time ran out, or the transfer stayed below the low-speed limit too long.
  kTimeout,
  kTooManyRedirects,
  /// Stopped by the caller; an image fetcher never delivers this one.
  kCancelled,
  /// Not a PNG or JPEG, incomplete, or rejected by the decoder.
  kDecode,
  /// Zero width or height, or larger than the allowed dimensions.
  kImageSize,
};

/// A short stable name ("too_large"), for logs and error events. Static storage.
inline const char* FetchErrorName(FetchError e) {
  switch (e) {
    case FetchError::kNone:
      return "none";
    case FetchError::kRefusedUrl:
      return "refused_url";
    case FetchError::kNetwork:
      return "network";
    case FetchError::kHttpStatus:
      return "http_status";
    case FetchError::kTooLarge:
      return "too_large";
    case FetchError::kTimeout:
      return "timeout";
    case FetchError::kTooManyRedirects:
      return "too_many_redirects";
    case FetchError::kCancelled:
      return "cancelled";
    case FetchError::kDecode:
      return "decode";
    case FetchError::kImageSize:
      return "image_size";
  }
  return "unknown";
}

}  // namespace engine

// A bounded, cancellable HTTP(S) GET on libcurl for addresses that come from outside (remote
// configuration, a server we do not control). It blocks the calling thread, so run it on a worker;
// another thread stops it through an HttpCancelToken. Only http and https are ever used, also
// across redirects, and every resource is capped: body and header bytes, redirects, total time,
// connect time and a minimum speed.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/fetch_error.h"

namespace engine {

struct HttpGetSettings {
  /// https is always allowed; false also refuses plain http (first address and redirects).
  bool allowHttp = true;
  /// Redirects followed at most; one more is kTooManyRedirects. 0 follows none.
  int maxRedirects = 3;
  /// Body cap in bytes: a larger Content-Length is refused before the body is read, and a body
  /// without one is aborted as soon as it grows past the cap.
  std::size_t maxBytes = 2 * 1024 * 1024;
  /// Cap on all response header lines together, bytes (redirect responses included).
  std::size_t maxHeaderBytes = 64 * 1024;
  /// Addresses longer than this are refused, characters.
  std::size_t maxUrlLength = 2048;
  /// Milliseconds for name lookup plus connection (plus TLS handshake).
  long connectTimeoutMs = 10000;
  /// Milliseconds for the whole transfer, redirects included.
  long timeoutMs = 30000;
  /// A transfer slower than lowSpeedBytesPerSecond for lowSpeedSeconds in a row is aborted
  /// (kTimeout): a server trickling bytes cannot hold the download open.
  long lowSpeedBytesPerSecond = 1024;
  long lowSpeedSeconds = 10;
  std::string userAgent = "Recess";
};

struct HttpGetResult {
  /// kNone on success; otherwise `message` says why.
  FetchError error = FetchError::kNone;
  /// One line for a log or an `error` event; empty on success.
  std::string message;
  /// Status of the last response received, 0 when none arrived.
  long status = 0;
  /// The body of the final response (at most maxBytes); empty on failure.
  std::vector<uint8_t> body;

  bool ok() const { return error == FetchError::kNone; }
};

/// Lets any thread stop an HttpGet promptly. Owned by the caller; must outlive the HttpGet call it
/// is passed to. Once cancelled it stays cancelled: later calls with it fail at once.
class HttpCancelToken {
 public:
  HttpCancelToken() = default;
  HttpCancelToken(const HttpCancelToken&) = delete;
  HttpCancelToken& operator=(const HttpCancelToken&) = delete;

  /// Any thread. The running transfer stops within one wake-up of its wait (no network wait).
  void Cancel();
  bool cancelled() const { return cancelled_.load(std::memory_order_acquire); }

 private:
  friend class HttpTransfer;
  /// Set by the transfer while it waits on `multi` (a CURLM*), so Cancel can wake it.
  bool Attach(void* multi);
  void Detach();

  std::atomic<bool> cancelled_{false};
  std::mutex mutex_;
  void* multi_ = nullptr;
};

/// Opens and initialises libcurl once for the process (see curl_library.h); later calls do
/// nothing. Any thread: the first HttpGet calls it itself. Returns false (and every HttpGet then
/// fails with kNetwork, saying why) when libcurl cannot be loaded or started.
bool InitNetwork();

/// Why `url` would be refused without touching the network ("" when it is allowed): empty, too
/// long, containing NUL or control characters, malformed, no host, or a scheme other than
/// https (and http when allowed), or libcurl missing. Any thread.
std::string RefuseUrl(const std::string& url, const HttpGetSettings& settings);

/// Downloads `url`, blocking the calling thread until done, failed, timed out or cancelled.
/// Never throws; touches no engine object, so any thread may call it. The first call opens
/// libcurl (InitNetwork).
HttpGetResult HttpGet(const std::string& url, const HttpGetSettings& settings,
                      HttpCancelToken& cancel);

}  // namespace engine

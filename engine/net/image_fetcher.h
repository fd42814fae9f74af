// Downloads pictures from addresses we do not control (the cross-promotion button's picture comes
// from remote configuration) on worker threads, and hands each finished download back on the main
// thread. A picture reaches the game only after it has been checked: http/https only, bounded size
// and time (see HttpGetSettings), a PNG or JPEG signature, sane dimensions, and a full decode.
//
//   ImageFetcher fetcher(engine.events());
//   ImageRequest picture = fetcher.Fetch(url, [this](const ImageFetchResult& r) { ... });
//   ... once per frame: fetcher.Poll();
//
// Failures arrive as a result with an error and are also written as one `error` event.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/fetch_error.h"
#include "engine/net/http_get.h"

namespace engine {

class EventLog;

/// A decoded picture: RGBA, 8 bits a channel, rows from the top, no padding between rows.
struct DecodedImage {
  int width = 0;
  int height = 0;
  /// width * height * 4 bytes.
  std::vector<uint8_t> rgba;
};

struct ImageFetchSettings {
  /// Limits of every download (schemes, size cap, redirects, timeouts).
  HttpGetSettings http;
  /// Larger pictures are refused before decoding (kImageSize): a small file can declare a huge
  /// picture and exhaust memory while decoding.
  int maxWidth = 2048;
  int maxHeight = 2048;
  /// Downloads run at the same time at most; the rest wait in order. At least 1.
  int workers = 2;
};

struct ImageFetchResult {
  /// The address that was asked for.
  std::string url;
  /// kNone on success. Never kCancelled: a cancelled fetch delivers nothing.
  FetchError error = FetchError::kNone;
  /// One line saying why it failed; empty on success.
  std::string message;
  /// The picture on success; empty (0 × 0) on failure.
  DecodedImage image;

  bool ok() const { return error == FetchError::kNone; }
};

/// Checks and decodes `bytes` as a PNG or JPEG no larger than the settings allow. Any thread;
/// the result's url is left empty. SDL_image must have been initialised (an ImageFetcher does it).
ImageFetchResult DecodeImage(std::span<const uint8_t> bytes, const ImageFetchSettings& settings);

namespace detail {
struct ImageFetchState;
}

/// The caller's handle on one fetch. Main thread only. Destroying it (or Cancel) stops the
/// download and guarantees its callback never runs, so a component can capture `this` and keep
/// the handle as a member. A default-constructed handle belongs to no fetch.
class [[nodiscard]] ImageRequest {
 public:
  ImageRequest() = default;
  ~ImageRequest() { Cancel(); }
  ImageRequest(ImageRequest&& other) noexcept = default;
  ImageRequest& operator=(ImageRequest&& other) noexcept;
  ImageRequest(const ImageRequest&) = delete;
  ImageRequest& operator=(const ImageRequest&) = delete;

  /// True while the handle belongs to a fetch that was not cancelled.
  bool valid() const;
  /// True once the fetcher's Poll has delivered the result (success or failure).
  bool done() const;
  /// The delivered result; only meaningful when done(). Valid while the handle lives.
  const ImageFetchResult& result() const;
  /// Stops the fetch; its callback will not run. Safe to call more than once.
  void Cancel();

 private:
  friend class ImageFetcher;
  explicit ImageRequest(std::shared_ptr<detail::ImageFetchState> state)
      : state_(std::move(state)) {}
  std::shared_ptr<detail::ImageFetchState> state_;
};

class ImageFetcher {
 public:
  /// Called on the main thread from Poll with the finished fetch. It may cancel or destroy any
  /// ImageRequest, and start new fetches, but must not destroy the fetcher.
  using Callback = std::function<void(const ImageFetchResult&)>;

  /// Starts the worker threads. Main thread. `events` receives an `error` event per failed fetch
  /// and must outlive the fetcher.
  explicit ImageFetcher(EventLog& events, ImageFetchSettings settings = {});
  /// Cancels every download (waiting or running), joins the workers and delivers nothing more.
  /// Returns promptly: a running transfer is woken, not waited out.
  ~ImageFetcher();
  ImageFetcher(const ImageFetcher&) = delete;
  ImageFetcher& operator=(const ImageFetcher&) = delete;

  /// Queues a download of `url`. Main thread. An address that is refused outright still
  /// completes through Poll (kRefusedUrl), so callers handle one path only.
  ImageRequest Fetch(const std::string& url, Callback onDone = {});

  /// Delivers every fetch finished since the last call: stores its result in its request, writes
  /// an `error` event for a failure, then runs its callback. Main thread, once per frame.
  /// Returns how many results were delivered.
  int Poll();

  /// Blocks until no download is waiting or running (their results then wait for Poll), or until
  /// `timeout` passes. Returns true when idle. For tests and headless tools; never call it from
  /// the frame loop.
  bool WaitUntilIdle(std::chrono::milliseconds timeout);

  const ImageFetchSettings& settings() const { return settings_; }

 private:
  using StatePtr = std::shared_ptr<detail::ImageFetchState>;
  struct Finished {
    StatePtr state;
    ImageFetchResult result;
  };

  void WorkerLoop();
  /// Without threads: starts queued downloads while fewer than `workers` run.
  void StartWithoutThreads();
  ImageFetchResult Run(detail::ImageFetchState& state);

  EventLog& events_;
  const ImageFetchSettings settings_;

  std::mutex mutex_;
  std::condition_variable wake_;  // work queued or stopping
  std::condition_variable idle_;  // a download finished
  std::deque<StatePtr> queue_;
  std::vector<StatePtr> running_;
  std::vector<Finished> finished_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace engine

/*
 * Downloads pictures on worker threads and delivers them, decoded to RGBA, on the thread that
 * calls Poll. Fetch queues a shared state; a worker moves it from queue_ to running_, downloads
 * and decodes without holding the lock, and puts the result in finished_ for Poll to hand out. One
 * mutex guards these lists and the stop flag. Each state is shared by its handle and the lists, so
 * it survives whichever lets go first.
 */
#include "engine/net/image_fetcher.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstring>
#include <optional>

#include "engine/core/event_log.h"

namespace engine {

namespace detail {

struct ImageFetchState {
  // Written before the state is queued and left alone afterwards, so the worker reads it without a
  // lock.
  std::string url;
  /// Any thread: set by the handle or the fetcher's destructor, read by the worker.
  HttpCancelToken cancel;
  // Main thread only from here on.
  ImageFetcher::Callback onDone;
  /// The handle let go of the fetch: nothing may be delivered.
  bool dropped = false;
  bool delivered = false;
  ImageFetchResult result;
};

}  // namespace detail

// ---- checking and decoding ---------------------------------------------------------------------

namespace {

enum class ImageFormat { kPng, kJpeg };

struct Probe {
  ImageFormat format;
  uint32_t width;
  uint32_t height;
};

uint32_t Be32(const uint8_t* p) {
  // Each byte is widened to unsigned before the shift; as a promoted int, a first byte of 0x80 or
  // more would run into the sign bit. The bytes 0, 0, 1, 0 give 256.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint32_t Be16(const uint8_t* p) {
  return (uint32_t{p[0]} << 8) | uint32_t{p[1]};
}

std::optional<Probe> ProbePng(std::span<const uint8_t> b) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 24 bytes reach just past the fields read here: the signature at 0, the chunk's length at 8,
  // its type at 12, width at 16 and height at 20.
  if (b.size() < 24 || std::memcmp(b.data(), kSignature, 8) != 0) return std::nullopt;
  if (std::memcmp(b.data() + 12, "IHDR", 4) != 0) return std::nullopt;
  return Probe{ImageFormat::kPng, Be32(b.data() + 16), Be32(b.data() + 20)};
}

// Walks the JPEG markers up to the first start-of-frame, which holds the dimensions.
std::optional<Probe> ProbeJpeg(std::span<const uint8_t> b) {
  if (b.size() < 4 || b[0] != 0xff || b[1] != 0xd8 || b[2] != 0xff) return std::nullopt;
  size_t i = 2;
  while (i + 4 <= b.size()) {
    if (b[i] != 0xff) return std::nullopt;
    const uint8_t marker = b[i + 1];
    if (marker == 0xff) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {  // markers without a length
      i += 2;
      continue;
    }
    if (marker == 0xd9 || marker == 0xda) return std::nullopt;  // image data before any frame
    // The length counts its own two bytes but not the marker's two. A segment at 2 with length 16
    // is therefore followed by a marker at 2 + 2 + 16 = 20.
    const uint32_t length = Be16(b.data() + i + 2);
    if (length < 2) return std::nullopt;
    // 0xc4, 0xc8 and 0xcc lie within the range of frame markers but do not start a frame.
    const bool startOfFrame =
        marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (startOfFrame) {
      // From the marker on come two bytes of length, one of precision, two of height and two of
      // width. That makes a length of at least 7 and needs i + 9 bytes, and it puts height before
      // width.
      if (length < 7 || i + 9 > b.size()) return std::nullopt;
      return Probe{ImageFormat::kJpeg, Be16(b.data() + i + 7), Be16(b.data() + i + 5)};
    }
    i += 2 + length;
  }
  return std::nullopt;
}

ImageFetchResult Failed(FetchError error, std::string message) {
  ImageFetchResult r;
  r.error = error;
  r.message = std::move(message);
  return r;
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

ImageFetchResult DecodeImage(std::span<const uint8_t> bytes, const ImageFetchSettings& settings) {
  // The dimensions are read from the header first, so an oversized picture is refused before a
  // decoder allocates memory for it.
  std::optional<Probe> probe = ProbePng(bytes);
  if (!probe) probe = ProbeJpeg(bytes);
  if (!probe) return Failed(FetchError::kDecode, "not a PNG or JPEG image");
  if (probe->width == 0 || probe->height == 0 ||
      probe->width > static_cast<uint32_t>(settings.maxWidth) ||
      probe->height > static_cast<uint32_t>(settings.maxHeight)) {
    return Failed(FetchError::kImageSize, "picture of " + std::to_string(probe->width) + "x" +
                                              std::to_string(probe->height) +
                                              " pixels is not allowed");
  }
  if (bytes.size() > INT_MAX) return Failed(FetchError::kTooLarge, "file too large to decode");

  // The type is forced so that only the PNG or JPEG decoder ever sees the bytes.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw)
    return Failed(FetchError::kDecode, std::string("cannot read the image: ") + SDL_GetError());
  // The 1 makes SDL_image close rw itself, on failure as well, so it must not be closed again
  // here.
  SurfacePtr decoded(IMG_LoadTyped_RW(rw, 1, probe->format == ImageFormat::kPng ? "PNG" : "JPG"));
  if (!decoded)
    return Failed(FetchError::kDecode,
                  std::string("the decoder rejected the image: ") + IMG_GetError());
  // The limits were applied to the probed size, so a picture that decodes to another one has not
  // been checked and is refused.
  if (decoded->w != static_cast<int>(probe->width) ||
      decoded->h != static_cast<int>(probe->height)) {
    return Failed(FetchError::kDecode, "decoded size differs from the declared size");
  }
  // RGBA32 names the byte order R, G, B, A in memory, whatever the machine's endianness.
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba)
    return Failed(FetchError::kDecode, std::string("cannot convert the image: ") + SDL_GetError());

  ImageFetchResult r;
  r.image.width = rgba->w;
  r.image.height = rgba->h;
  // A surface's rows may be padded, its pitch then exceeding width times 4, so rows are copied one
  // by one into a tightly packed buffer.
  const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
  r.image.rgba.resize(rowBytes * static_cast<size_t>(rgba->h));
  if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row =
        static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    std::memcpy(r.image.rgba.data() + static_cast<size_t>(y) * rowBytes, row, rowBytes);
  }
  if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
  return r;
}

// ---- the request handle ------------------------------------------------------------------------

ImageRequest& ImageRequest::operator=(ImageRequest&& other) noexcept {
  if (this != &other) {
    // Assigning over a live request cancels it; without the self-assignment test a request would
    // cancel itself.
    Cancel();
    state_ = std::move(other.state_);
  }
  return *this;
}

bool ImageRequest::valid() const {
  return state_ != nullptr;
}

bool ImageRequest::done() const {
  return state_ && state_->delivered;
}

const ImageFetchResult& ImageRequest::result() const {
  assert(done() &&
         "ImageRequest::result() was read before the fetch was delivered; check done() first.");
  return state_->result;
}

void ImageRequest::Cancel() {
  if (!state_) return;
  // The token alone would not do: the result may already be waiting in finished_, where only this
  // flag makes Poll skip it.
  state_->dropped = true;
  state_->onDone = nullptr;
  state_->cancel.Cancel();
  state_.reset();
}

// ---- the fetcher -------------------------------------------------------------------------------

ImageFetcher::ImageFetcher(EventLog& events, ImageFetchSettings settings)
    : events_(events), settings_(std::move(settings)) {
  assert(settings_.workers >= 1 && "ImageFetchSettings::workers must be at least 1.");
  // libcurl opens with the first download, on a worker: a failure to load it is that
  // download's error event.
  // Loads the decoders here, on the main thread, so that workers never race to do it.
  const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
  if ((IMG_Init(wanted) & wanted) != wanted) {
    events_.Error(std::string("image fetcher: PNG or JPEG decoder missing: ") + IMG_GetError());
  }
  // The assert may be compiled out, and with no worker the queue would never drain.
  const int count = std::max(1, settings_.workers);
  workers_.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

ImageFetcher::~ImageFetcher() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Cancelling the running downloads keeps the joins below from waiting on the network. The lock
    // must be released before joining, since each worker takes it once more to retire its state.
    for (auto& s : queue_) s->cancel.Cancel();
    for (auto& s : running_) s->cancel.Cancel();
    queue_.clear();
  }
  wake_.notify_all();
  for (auto& t : workers_) t.join();
}

ImageRequest ImageFetcher::Fetch(const std::string& url, Callback onDone) {
  auto state = std::make_shared<detail::ImageFetchState>();
  state->url = url;
  state->onDone = std::move(onDone);
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(state);
  }
  wake_.notify_one();
  return ImageRequest(std::move(state));
}

void ImageFetcher::WorkerLoop() {
  // SDL keeps its per-thread error text in storage it frees only for its own threads.
  struct ThreadCleanup {
    ~ThreadCleanup() { SDL_TLSCleanup(); }
  } cleanup;
  for (;;) {
    StatePtr state;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      state = std::move(queue_.front());
      queue_.pop_front();
      // Done under the same lock as the pop, so the destructor and WaitUntilIdle find the state in
      // one list or the other.
      running_.push_back(state);
    }
    ImageFetchResult result = Run(*state);
    {
      std::lock_guard lock(mutex_);
      running_.erase(std::find(running_.begin(), running_.end(), state));
      if (!state->cancel.cancelled()) finished_.push_back({state, std::move(result)});
    }
    idle_.notify_all();
  }
}

ImageFetchResult ImageFetcher::Run(detail::ImageFetchState& state) {
  ImageFetchResult result;
  // A cancelled fetch leaves here with a result that carries no error, yet it is not delivered:
  // the token stays cancelled and WorkerLoop discards the result.
  if (!state.cancel.cancelled()) {
    HttpGetResult got = HttpGet(state.url, settings_.http, state.cancel);
    if (!got.ok()) {
      result = Failed(got.error, std::move(got.message));
    } else if (!state.cancel.cancelled()) {
      result = DecodeImage(got.body, settings_);
    }
  }
  result.url = state.url;
  return result;
}

int ImageFetcher::Poll() {
  std::vector<Finished> batch;
  {
    std::lock_guard lock(mutex_);
    // The lock covers only the swap, so a callback may call Fetch, which takes the same mutex.
    // Results that finish meanwhile wait for the next Poll.
    batch.swap(finished_);
  }
  int delivered = 0;
  for (Finished& f : batch) {
    detail::ImageFetchState& s = *f.state;  // kept alive by f.state while the callback runs
    // Tested just before each delivery, because a callback earlier in the batch may have cancelled
    // this request.
    if (s.dropped) continue;
    s.result = std::move(f.result);
    // Set before the callback, so that done() and result() already work inside it.
    s.delivered = true;
    ++delivered;
    if (!s.result.ok()) {
      std::string where = s.url.size() > 200 ? s.url.substr(0, 200) + "..." : s.url;
      events_.Error("image fetch failed (" + std::string(FetchErrorName(s.result.error)) +
                    "): " + s.result.message + " [" + where + "]");
    }
    // Moved to a local so that a callback cancelling its own request, which clears onDone, does
    // not destroy the function being run.
    Callback onDone = std::move(s.onDone);
    s.onDone = nullptr;
    if (onDone) onDone(s.result);
  }
  return delivered;
}

bool ImageFetcher::WaitUntilIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // Finished results may still be waiting for Poll when this returns true; false means the timeout
  // passed first.
  return idle_.wait_for(lock, timeout, [this] { return queue_.empty() && running_.empty(); });
}

}  // namespace engine

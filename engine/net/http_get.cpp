/*
 * Performs a blocking GET through libcurl's multi interface, whose wait another thread can
 * interrupt. HttpGet checks the token and the address, makes sure libcurl is initialised and hands
 * over to an HttpTransfer, which sets the options, attaches itself to the token, drives the
 * transfer and translates libcurl's code into a result. The token's mutex guards the one pointer
 * shared with a cancelling thread. The size caps are enforced in callbacks that libcurl runs on
 * the calling thread.
 */
#include "engine/net/http_get.h"

#include "engine/net/curl_library.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace engine {

void HttpCancelToken::Cancel() {
  // The flag is raised before the lock is taken, and Attach tests it under that lock. So either
  // Attach sees the flag and refuses, or it has stored its handle already and the code below wakes
  // it.
  cancelled_.store(true, std::memory_order_release);
  // Held during the wake-up too: Detach needs the same mutex and runs before the handle is
  // destroyed, so the handle cannot vanish in the middle of the call.
  std::lock_guard lock(mutex_);
  // A transfer is attached only once libcurl is open.
  if (multi_) Curl()->multi_wakeup(static_cast<CURLM*>(multi_));
}

bool HttpCancelToken::Attach(void* multi) {
  std::lock_guard lock(mutex_);
  if (cancelled()) return false;
  multi_ = multi;
  return true;
}

void HttpCancelToken::Detach() {
  std::lock_guard lock(mutex_);
  multi_ = nullptr;
}

namespace {

struct UrlDeleter {
  void operator()(CURLU* u) const { Curl()->url_cleanup(u); }
};
struct CurlStringDeleter {
  void operator()(char* s) const { Curl()->free(s); }
};
using CurlString = std::unique_ptr<char, CurlStringDeleter>;

// The string from url_get belongs to the caller and must go back through curl_free, hence the
// owning pointer. A part that is absent or unreadable comes back as null.
CurlString GetPart(CURLU* url, CURLUPart part) {
  char* out = nullptr;
  if (Curl()->url_get(url, part, &out, 0) != CURLUE_OK) return CurlString{};
  return CurlString{out};
}

std::string Lower(std::string s) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 0x7f may have.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

HttpGetResult Fail(FetchError error, std::string message, long status = 0) {
  HttpGetResult r;
  r.error = error;
  r.message = std::move(message);
  r.status = status;
  return r;
}

}  // namespace

namespace {
// Lets HttpGet skip InitNetwork once it has succeeded. After a failure it stays false, and each
// HttpGet asks again but gets the stored answer.
std::atomic<bool> g_networkReady{false};
}  // namespace

bool InitNetwork() {
  // Runs once per process; a null table ends it before global_init is reached.
  static const bool ready = [] {
    const CurlApi* curl = Curl();
    return curl && curl->global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  }();
  g_networkReady = ready;
  return ready;
}

std::string RefuseUrl(const std::string& url, const HttpGetSettings& settings) {
  if (url.empty()) return "empty address";
  if (url.size() > settings.maxUrlLength)
    return "address longer than " + std::to_string(settings.maxUrlLength) + " characters";
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f) return "address contains a control character";
  }
  // Look at the scheme ourselves first: libcurl's parser would guess one for "example.com/x" and
  // reject "javascript:..." with a vaguer message.
  const auto colon = url.find(':');
  // An address such as "example.com:80/x" gets past this test, but its scheme then reads
  // "example.com" and is refused as not allowed.
  if (colon == std::string::npos || colon == 0) return "address has no scheme";
  const std::string scheme = Lower(url.substr(0, colon));
  const bool allowed = scheme == "https" || (scheme == "http" && settings.allowHttp);
  if (!allowed) return "scheme '" + scheme + "' is not allowed";
  // libcurl would read "http:///x" as host "x"; an address from outside must say what it means.
  if (url.compare(colon, 3, "://") != 0 || url.size() <= colon + 3 || url[colon + 3] == '/') {
    return "address has no host";
  }

  std::string missing;
  if (!Curl(&missing)) return missing;
  std::unique_ptr<CURLU, UrlDeleter> parsed(Curl()->url());
  if (!parsed) return "out of memory";
  if (Curl()->url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
    return "malformed address";
  CurlString host = GetPart(parsed.get(), CURLUPART_HOST);
  if (!host || host.get()[0] == '\0') return "address has no host";
  return "";
}

// One transfer: owns the easy and multi handles and the counters its callbacks update.
class HttpTransfer {
 public:
  HttpTransfer(const HttpGetSettings& settings, HttpCancelToken& cancel)
      : settings_(settings), cancel_(cancel) {}
  ~HttpTransfer() {
    // Detaching comes first so that no Cancel can reach a handle being torn down. The easy handle
    // must then leave the multi handle before either is cleaned up, and the checks cover a Run
    // that stopped halfway.
    if (attached_) cancel_.Detach();
    if (multi_ && easy_) Curl()->multi_remove_handle(multi_, easy_);
    if (easy_) Curl()->easy_cleanup(easy_);
    if (multi_) Curl()->multi_cleanup(multi_);
  }
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  HttpGetResult Run(const std::string& url) {
    easy_ = Curl()->easy_init();
    multi_ = Curl()->multi_init();
    if (!easy_ || !multi_) return Fail(FetchError::kNetwork, "libcurl could not start a transfer");
    if (!Configure(url)) return Fail(FetchError::kNetwork, "libcurl refused the transfer settings");
    if (Curl()->multi_add_handle(multi_, easy_) != CURLM_OK)
      return Fail(FetchError::kNetwork, "libcurl could not start a transfer");
    // Catches a cancellation that came after HttpGet's first check. The early returns in this
    // method leave the clean-up to the destructor.
    if (!cancel_.Attach(multi_)) return Fail(FetchError::kCancelled, "cancelled");
    attached_ = true;

    CURLcode done = CURLE_OK;
    if (!Wait(done)) return Fail(FetchError::kCancelled, "cancelled");
    return Finish(done);
  }

 private:
  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<HttpTransfer*>(user);
    const size_t n = size * count;
    // The running total is checked because a response need not declare its length. With the
    // default cap of 2097152 bytes a body of exactly that size passes; a chunk that would exceed
    // it is dropped whole.
    if (self->body_.size() + n > self->settings_.maxBytes) {
      self->tooLarge_ = true;
      return 0;  // aborts the transfer with CURLE_WRITE_ERROR
    }
    self->body_.insert(self->body_.end(), data, data + n);
    return n;
  }

  static size_t OnHeader(char*, size_t size, size_t count, void* user) {
    auto* self = static_cast<HttpTransfer*>(user);
    const size_t n = size * count;
    // Not reset between responses, so the headers of a chain of redirects share one cap.
    self->headerBytes_ += n;
    if (self->headerBytes_ > self->settings_.maxHeaderBytes) {
      self->tooLarge_ = true;
      return 0;
    }
    return n;
  }

  bool Configure(const std::string& url) {
    const char* protocols = settings_.allowHttp ? "http,https" : "https";
    bool ok = true;
    // easy_setopt is variadic and converts nothing, so each value must already have the type
    // libcurl expects: that is why numbers are passed as 1L or cast to long. After the first
    // refusal the remaining options are skipped.
    auto set = [&](CURLoption option, auto value) {
      ok = ok && Curl()->easy_setopt(easy_, option, value) == CURLE_OK;
    };
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_PROTOCOLS_STR, protocols);
    set(CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_FAILONERROR, 1L);  // a 4xx/5xx ends before its body is read
    set(CURLOPT_MAXREDIRS, static_cast<long>(settings_.maxRedirects));
    set(CURLOPT_NOSIGNAL, 1L);  // no SIGALRM from a worker thread
    set(CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs);
    set(CURLOPT_TIMEOUT_MS, settings_.timeoutMs);
    set(CURLOPT_LOW_SPEED_LIMIT, settings_.lowSpeedBytesPerSecond);
    set(CURLOPT_LOW_SPEED_TIME, settings_.lowSpeedSeconds);
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxBytes));
    set(CURLOPT_USERAGENT, settings_.userAgent.c_str());
    set(CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(this));
    set(CURLOPT_ERRORBUFFER, errorBuffer_);
    return ok;
  }

  // Drives the transfer until libcurl reports it done (true, with its code) or the token is
  // cancelled (false). The poll wakes at least every 100 ms as a backstop for a missed wake-up.
  bool Wait(CURLcode& done) {
    for (;;) {
      if (cancel_.cancelled()) return false;
      int running = 0;
      if (Curl()->multi_perform(multi_, &running) != CURLM_OK) {
        done = CURLE_FAILED_INIT;
        return true;
      }
      // Messages are read before polling, so a transfer that ended in this round returns at once
      // instead of sitting out the poll. A failure of the multi interface itself is also returned
      // as done, with a code that Finish reports as kNetwork.
      int queued = 0;
      while (CURLMsg* msg = Curl()->multi_info_read(multi_, &queued)) {
        if (msg->msg == CURLMSG_DONE) {
          done = msg->data.result;
          return true;
        }
      }
      if (Curl()->multi_poll(multi_, nullptr, 0, 100, nullptr) != CURLM_OK) {
        done = CURLE_FAILED_INIT;
        return true;
      }
    }
  }

  std::string CurlMessage(CURLcode code) const {
    return errorBuffer_[0] ? std::string(errorBuffer_) : std::string(Curl()->easy_strerror(code));
  }

  HttpGetResult Finish(CURLcode code) {
    long status = 0;
    Curl()->easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    // Tested before the code, because a callback that aborts shows up only as a write error, which
    // the switch would turn into kNetwork.
    if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
      return Fail(FetchError::kTooLarge,
                  "response larger than " + std::to_string(settings_.maxBytes) + " bytes", status);
    }
    switch (code) {
      case CURLE_OK:
        break;
      case CURLE_HTTP_RETURNED_ERROR:
        return Fail(FetchError::kHttpStatus, "HTTP status " + std::to_string(status), status);
      case CURLE_OPERATION_TIMEDOUT:
        return Fail(FetchError::kTimeout, "timed out: " + CurlMessage(code), status);
      case CURLE_TOO_MANY_REDIRECTS:
        return Fail(FetchError::kTooManyRedirects,
                    "more than " + std::to_string(settings_.maxRedirects) + " redirects", status);
      case CURLE_UNSUPPORTED_PROTOCOL:
        return Fail(FetchError::kRefusedUrl, "redirect to a scheme that is not allowed", status);
      case CURLE_URL_MALFORMAT:
        return Fail(FetchError::kRefusedUrl, "malformed address: " + CurlMessage(code), status);
      default:
        return Fail(FetchError::kNetwork, CurlMessage(code), status);
    }
    // CURLOPT_FAILONERROR stops only statuses of 400 and up. A 304, for example, arrives here with
    // CURLE_OK and still has to count as a failure.
    if (status < 200 || status > 299)
      return Fail(FetchError::kHttpStatus, "HTTP status " + std::to_string(status), status);
    HttpGetResult r;
    r.status = status;
    r.body = std::move(body_);
    return r;
  }

  // Both are references, so the settings and the token must outlive the transfer; HttpGet keeps it
  // on its own stack.
  const HttpGetSettings& settings_;
  HttpCancelToken& cancel_;
  CURL* easy_ = nullptr;
  CURLM* multi_ = nullptr;
  bool attached_ = false;
  bool tooLarge_ = false;
  size_t headerBytes_ = 0;
  // Moved into the result only on success, so a failed transfer never hands out a partial body.
  std::vector<uint8_t> body_;
  // libcurl may write here for as long as the easy handle exists, so it is a member rather than a
  // local of Configure. It starts zeroed, which lets CurlMessage fall back to the general text for
  // the code.
  char errorBuffer_[CURL_ERROR_SIZE] = {};
};

HttpGetResult HttpGet(const std::string& url, const HttpGetSettings& settings,
                      HttpCancelToken& cancel) {
  if (cancel.cancelled()) return Fail(FetchError::kCancelled, "cancelled");
  if (std::string why = RefuseUrl(url, settings); !why.empty())
    return Fail(FetchError::kRefusedUrl, why);
  // libcurl is opened by the first download, on the thread that makes it.
  if (!g_networkReady && !InitNetwork()) {
    std::string why = "libcurl could not be started";
    // Replaces the general text only when the library could not be opened; if global_init failed,
    // the sentence above stands.
    Curl(&why);
    return Fail(FetchError::kNetwork, why);
  }
  HttpTransfer transfer(settings, cancel);
  return transfer.Run(url);
}

}  // namespace engine

// Downloads in the browser go through its fetch(), never blocking the page: the same address
// checks and caps as the desktop's libcurl transfers (http/https only, also after redirects; a
// body cap checked on the declared length and on every chunk as it arrives; a time limit). The
// browser follows redirects itself and does not count them for us: the final address is checked.
#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

#include "engine/net/http_get.h"
#include "engine/net/url_shape.h"

namespace engine {

namespace {

struct Pending {
  HttpCancelToken* cancel = nullptr;
  std::function<void(HttpGetResult)> done;
  /// Why the address was refused before any download; "" when it was not.
  std::string refused;
};
std::map<int, Pending>& PendingFetches() {
  static std::map<int, Pending> pending;
  return pending;
}
int g_nextFetch = 1;

// clang-format off
EM_JS(void, StartFetch, (int id, const char* url, double maxBytes, int timeoutMs, int allowHttp), {
  const finish = (error, status, bytes, message) => {
    let ptr = 0;
    if (bytes && bytes.length) {
      ptr = _malloc(bytes.length);
      HEAPU8.set(bytes, ptr);
    }
    const text = allocateUTF8(message || "");
    _recess_fetch_done(id, error, status, ptr, bytes ? bytes.length : 0, text);
  };
  // Error numbers: 1 refused address, 2 network, 3 HTTP status, 4 too large, 5 timeout.
  const controller = new AbortController();
  let timedOut = false;
  const timer = setTimeout(() => { timedOut = true; controller.abort(); }, timeoutMs);
  (Module.recessFetches = Module.recessFetches || {})[id] = controller;
  const done = (error, status, bytes, message) => {
    clearTimeout(timer);
    delete Module.recessFetches[id];
    finish(error, status, bytes, message);
  };
  const tooLarge = "body larger than " + maxBytes + " bytes";
  const read = async (response) => {
    const final = String(response.url || "");
    if (!(final.startsWith("https://") || (allowHttp && final.startsWith("http://"))))
      return done(1, 0, null, "redirected to an address that is not allowed");
    if (!response.ok) return done(3, response.status, null, "HTTP status " + response.status);
    if (Number(response.headers.get("Content-Length") || -1) > maxBytes) {
      controller.abort();
      return done(4, response.status, null, tooLarge);
    }
    const reader = response.body.getReader();
    const chunks = [];
    let total = 0;
    for (;;) {
      const part = await reader.read();
      if (part.done) break;
      total += part.value.length;
      if (total > maxBytes) {
        controller.abort();
        return done(4, response.status, null, tooLarge);
      }
      chunks.push(part.value);
    }
    const body = new Uint8Array(total);
    let at = 0;
    for (const c of chunks) { body.set(c, at); at += c.length; }
    done(0, response.status, body, "");
  };
  fetch(UTF8ToString(url), {signal: controller.signal, credentials: "omit", redirect: "follow",
                            referrerPolicy: "no-referrer"})
      .then(read)
      .catch((e) => {
        if (!(id in Module.recessFetches)) return;
        if (timedOut) return done(5, 0, null, "no answer within " + timeoutMs + " ms");
        done(2, 0, null, "network error: " + String((e && e.message) || e));
      });
});
// clang-format on

// clang-format off
EM_JS(void, AbortFetch, (int id), {
  const c = Module.recessFetches && Module.recessFetches[id];
  if (c) {
    delete Module.recessFetches[id];
    c.abort();
  }
  _recess_fetch_forget(id);
});
// clang-format on

FetchError ErrorOf(int code) {
  switch (code) {
    case 0:
      return FetchError::kNone;
    case 1:
      return FetchError::kRefusedUrl;
    case 3:
      return FetchError::kHttpStatus;
    case 4:
      return FetchError::kTooLarge;
    case 5:
      return FetchError::kTimeout;
    default:
      return FetchError::kNetwork;
  }
}

// clang-format off
EM_JS(void, RefuseLater, (int id), {
  const timer = setTimeout(() =>
                                {
                                  delete Module.recessFetches[id];
                                  _recess_fetch_done(id, 1, 0, 0, 0, 0);
                                },
                           0);
  (Module.recessFetches = Module.recessFetches || {})[id] = {abort : () => clearTimeout(timer)};
});
// clang-format on

}  // namespace

void HttpCancelToken::Cancel() {
  cancelled_.store(true, std::memory_order_release);
  // The download's id travels in the pointer slot the desktop uses for libcurl's handle.
  if (multi_) AbortFetch(static_cast<int>(reinterpret_cast<intptr_t>(multi_)));
  multi_ = nullptr;
}

bool HttpCancelToken::Attach(void* handle) {
  if (cancelled()) return false;
  multi_ = handle;
  return true;
}

void HttpCancelToken::Detach() {
  multi_ = nullptr;
}

// The one friend of HttpCancelToken in this build: ties a browser download to its token.
class HttpTransfer {
 public:
  static bool Attach(HttpCancelToken& token, int id) {
    return token.Attach(reinterpret_cast<void*>(static_cast<intptr_t>(id)));
  }
  static void Detach(HttpCancelToken& token) { token.Detach(); }
};

bool InitNetwork() {
  return true;
}

std::string RefuseUrl(const std::string& url, const HttpGetSettings& settings) {
  if (std::string why = RefuseUrlShape(url, settings); !why.empty()) return why;
  const bool parsed = EM_ASM_INT(
      {
        try {
          return new URL(UTF8ToString($0)).hostname.length > 0 ? 1 : 0;
        } catch (e) {
          return 0;
        }
      },
      url.c_str());
  return parsed ? "" : "malformed address";
}

HttpGetResult HttpGet(const std::string& url, const HttpGetSettings&, HttpCancelToken&) {
  HttpGetResult r;
  r.error = FetchError::kNetwork;
  r.message = "the page downloads only without blocking: " + url.substr(0, 200);
  return r;
}

void HttpGetWithoutThread(const std::string& url, const HttpGetSettings& settings,
                          HttpCancelToken& cancel, std::function<void(HttpGetResult)> done) {
  const int id = g_nextFetch++;
  if (!HttpTransfer::Attach(cancel, id)) return;  // cancelled already: nothing will run
  Pending& pending = PendingFetches()[id];
  pending.cancel = &cancel;
  pending.done = std::move(done);
  pending.refused = RefuseUrl(url, settings);
  if (!pending.refused.empty()) {
    // Answered from the browser's loop like every other download: the caller is still busy.
    RefuseLater(id);
    return;
  }
  StartFetch(id, url.c_str(), static_cast<double>(settings.maxBytes),
             static_cast<int>(settings.timeoutMs), settings.allowHttp ? 1 : 0);
}

}  // namespace engine

extern "C" {

/// The browser's answer to download `id`; `body` and `message` were allocated for us.
EMSCRIPTEN_KEEPALIVE void recess_fetch_done(int id, int error, int status, uint8_t* body, int size,
                                            char* message) {
  using namespace engine;
  std::unique_ptr<uint8_t, decltype(&std::free)> ownedBody(body, &std::free);
  std::unique_ptr<char, decltype(&std::free)> ownedMessage(message, &std::free);
  auto it = PendingFetches().find(id);
  if (it == PendingFetches().end()) return;
  Pending pending = std::move(it->second);
  PendingFetches().erase(it);
  HttpGetResult r;
  r.error = pending.refused.empty() ? ErrorOf(error) : FetchError::kRefusedUrl;
  r.message = pending.refused.empty() ? (message ? message : "") : pending.refused;
  r.status = status;
  if (r.ok() && body) r.body.assign(body, body + size);
  HttpTransfer::Detach(*pending.cancel);
  if (pending.done) pending.done(std::move(r));
}

/// A cancelled download: its callback must never run (its token may be gone already).
EMSCRIPTEN_KEEPALIVE void recess_fetch_forget(int id) {
  engine::PendingFetches().erase(id);
}
}

/*
 * Looks up libcurl's functions at run time and offers them as one table of pointers. Curl() runs
 * Open() on its first call and keeps the outcome, good or bad, for the process. Callers get either
 * a complete table or null, so they need not test single entries.
 */
#include "engine/net/curl_library.h"

#include "engine/platform/dynamic_library.h"

namespace engine {
namespace {

struct Loaded {
  CurlApi api{};
  bool ok = false;
  std::string why;
};

template <typename F>
bool Find(void* lib, const char* name, F& out, std::string& why) {
  return FindFunction(lib, name, "libcurl", out, why);
}

Loaded Open() {
  Loaded l;
  // The library stays loaded for the rest of the process: its handles may live that long.
  void* lib = OpenLibrary("libcurl.so.4", "libcurl", l.why);
  if (!lib) return l;
  CurlApi& a = l.api;
  std::string& why = l.why;
  // The &= below does not short-circuit as && would, so each name is looked up even after an
  // earlier one failed; a single failure leaves ok false.
  bool ok = Find(lib, "curl_global_init", a.global_init, why);
  ok &= Find(lib, "curl_easy_init", a.easy_init, why);
  ok &= Find(lib, "curl_easy_setopt", a.easy_setopt, why);
  ok &= Find(lib, "curl_easy_getinfo", a.easy_getinfo, why);
  ok &= Find(lib, "curl_easy_cleanup", a.easy_cleanup, why);
  ok &= Find(lib, "curl_easy_strerror", a.easy_strerror, why);
  ok &= Find(lib, "curl_free", a.free, why);
  ok &= Find(lib, "curl_multi_init", a.multi_init, why);
  ok &= Find(lib, "curl_multi_add_handle", a.multi_add_handle, why);
  ok &= Find(lib, "curl_multi_remove_handle", a.multi_remove_handle, why);
  ok &= Find(lib, "curl_multi_perform", a.multi_perform, why);
  ok &= Find(lib, "curl_multi_info_read", a.multi_info_read, why);
  ok &= Find(lib, "curl_multi_poll", a.multi_poll, why);
  ok &= Find(lib, "curl_multi_wakeup", a.multi_wakeup, why);
  ok &= Find(lib, "curl_multi_cleanup", a.multi_cleanup, why);
  ok &= Find(lib, "curl_url", a.url, why);
  ok &= Find(lib, "curl_url_set", a.url_set, why);
  ok &= Find(lib, "curl_url_get", a.url_get, why);
  ok &= Find(lib, "curl_url_cleanup", a.url_cleanup, why);
  l.ok = ok;
  return l;
}

}  // namespace

const CurlApi* Curl(std::string* why) {
  // The language runs this initialiser once even when threads arrive together, the others waiting
  // for it. A failed load is not tried again.
  static const Loaded loaded = Open();
  if (!loaded.ok && why) *why = loaded.why;
  return loaded.ok ? &loaded.api : nullptr;
}

}  // namespace engine

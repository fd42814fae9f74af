// libcurl, opened the first time a download needs it rather than when the game starts: its tree
// of libraries (TLS, Kerberos, LDAP, ...) costs every start some milliseconds of the dynamic
// loader, and most runs download nothing before their first frame, many nothing at all.
// The game still needs libcurl 4 installed (packages declare it); without it downloads fail
// with one clear message and everything else works.
#pragma once

#include <curl/curl.h>

#include <string>

namespace engine {

/// The libcurl functions the engine calls, with libcurl's own signatures.
struct CurlApi {
  decltype(&curl_global_init) global_init;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_free) free;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_info_read) multi_info_read;
  decltype(&curl_multi_poll) multi_poll;
  decltype(&curl_multi_wakeup) multi_wakeup;
  decltype(&curl_multi_cleanup) multi_cleanup;
  decltype(&curl_url) url;
  decltype(&curl_url_set) url_set;
  decltype(&curl_url_get) url_get;
  decltype(&curl_url_cleanup) url_cleanup;
};

/// libcurl, opened on the first call (any thread; later calls return at once). Null when the
/// library or one of its functions is missing; `why` then says which, in one sentence. Valid for
/// the whole process.
const CurlApi* Curl(std::string* why = nullptr);

}  // namespace engine

#include "engine/net/url_shape.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

std::string RefuseUrlShape(const std::string& url, const HttpGetSettings& settings) {
  if (url.empty()) return "empty address";
  if (url.size() > settings.maxUrlLength)
    return "address longer than " + std::to_string(settings.maxUrlLength) + " characters";
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f) return "address contains a control character";
  }
  // Look at the scheme ourselves first: a URL parser would guess one for "example.com/x" and
  // reject "javascript:..." with a vaguer message.
  const auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return "address has no scheme";
  const std::string scheme = Lower(url.substr(0, colon));
  const bool allowed = scheme == "https" || (scheme == "http" && settings.allowHttp);
  if (!allowed) return "scheme '" + scheme + "' is not allowed";
  // libcurl would read "http:///x" as host "x"; an address from outside must say what it means.
  if (url.compare(colon, 3, "://") != 0 || url.size() <= colon + 3 || url[colon + 3] == '/') {
    return "address has no host";
  }
  return "";
}

}  // namespace engine

// The checks of an address from outside that need no URL parser, shared by the desktop's
// downloads (http_get.cpp, which then parses with libcurl) and the browser's (web_http_get.cpp).
#pragma once

#include <string>

#include "engine/net/http_get.h"

namespace engine {

/// Why `url` is refused before parsing ("" when it may go on): empty, too long, control
/// characters, no scheme or one not allowed, no "//host".
std::string RefuseUrlShape(const std::string& url, const HttpGetSettings& settings);

}  // namespace engine

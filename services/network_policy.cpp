/*
 * Decides whether a fetch may go out by testing the offline switches, then consent, then headless
 * mode; the first that applies gives the verdict. Only the headless test looks at the address,
 * which is reduced to its host and compared with the loopback forms. Nothing is cached, so a
 * changed preference counts at the next call.
 */
#include "services/network_policy.h"

#include <algorithm>
#include <cctype>

#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "services/consent.h"

namespace network_policy {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The host of an http(s) address, lower case, brackets kept for IPv6; "" when there is none.
std::string HostOf(std::string_view url) {
  const std::string lower = Lower(url);
  std::string_view rest = lower;
  if (rest.starts_with("http://")) {
    rest.remove_prefix(7);
  } else if (rest.starts_with("https://")) {
    rest.remove_prefix(8);
  } else {
    return "";
  }
  // Cutting the path and query off first keeps a later '@' from being taken for the end of user
  // info: "user@host:80/a@b" gives "host".
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const size_t at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
  // Handled before the port cut, since an IPv6 host contains colons; without a ']' npos + 1 wraps
  // to 0 and the host is empty.
  if (rest.starts_with("[")) return std::string(rest.substr(0, rest.find(']') + 1));
  return std::string(rest.substr(0, rest.find(':')));
}

bool IsLoopbackIpv4(std::string_view host) {
  // Four dotted decimal parts, the first 127.
  int parts = 0;
  std::string_view rest = host;
  while (true) {
    const size_t dot = rest.find('.');
    const std::string_view part = rest.substr(0, dot);
    // One to three digits is what keeps stoi from throwing; the empty test also rejects a trailing
    // dot.
    if (part.empty() || part.size() > 3 ||
        !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    if (std::stoi(std::string(part)) > 255) return false;
    if (parts == 0 && part != "127") return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  return parts == 4;
}

bool ConsentPending(engine::Engine& e) {
  if (e.prefs().GetInt(consent::kPrefShown, 0) != 0) return false;
  return consent::IsEuCountry(e.platform().LocaleCountry());
}

}  // namespace

bool IsLoopbackAddress(std::string_view url) {
  const std::string host = HostOf(url);
  return host == "localhost" || host == "[::1]" || IsLoopbackIpv4(host);
}

Verdict ForAddress(engine::Engine& e, std::string_view url) {
  if (e.settings().offline || e.prefs().GetInt(kPrefOffline, 0) == 1) return Verdict::kOffline;
  if (ConsentPending(e)) return Verdict::kAwaitingConsent;
  // Tested last, so even a loopback address is refused while offline or awaiting consent.
  if (e.settings().headless && !IsLoopbackAddress(url)) return Verdict::kHeadless;
  return Verdict::kAllowed;
}

const char* Describe(Verdict verdict) {
  switch (verdict) {
    case Verdict::kAllowed:
      return "";
    case Verdict::kOffline:
      return "offline";
    case Verdict::kAwaitingConsent:
      return "waiting for the consent window";
    case Verdict::kHeadless:
      return "headless run";
  }
  return "";
}

}  // namespace network_policy
